/*
 * Answers static Java calls from a process-wide map of handlers guarded by one mutex. The call
 * templates in the header turn their arguments into JavaValue and come through invoke, which looks
 * up the exact triple, records the call if asked and runs the handler. A miss comes back as
 * nullopt, which the templates turn into a zero value.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"

namespace engine {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::mutex mutex;
    std::map<Key, JavaBridge::Handler> handlers;
    bool recording = false;
    std::vector<JavaBridge::Call> calls;
};

Registry& registry() {
    return *Singleton<Registry>::get();
}

}  // namespace

void JavaBridge::registerStaticMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, Handler handler) {
    // invoke tells a miss by an empty handler, so an empty one stored here would be reported as a
    // missing class.
    ENGINE_CHECK(static_cast<bool>(handler), "JavaBridge", "handler is empty");
    std::lock_guard lock(registry().mutex);
    registry().handlers[Key(className, method, signature)] = std::move(handler);
}

void JavaBridge::unregisterStaticMethod(const std::string& className, const std::string& method,
                                        const std::string& signature) {
    std::lock_guard lock(registry().mutex);
    registry().handlers.erase(Key(className, method, signature));
}

bool JavaBridge::hasStaticMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) {
    std::lock_guard lock(registry().mutex);
    return registry().handlers.count(Key(className, method, signature)) > 0;
}

std::optional<JavaValue> JavaBridge::invoke(const std::string& className, const std::string& method,
                                            const std::string& signature, std::vector<JavaValue> args) {
    // A copy, so the running handler stays alive even if it replaces or unregisters its own entry.
    Handler handler;
    bool classKnown = false;
    {
        std::lock_guard lock(registry().mutex);
        auto& handlers = registry().handlers;
        auto it = handlers.find(Key(className, method, signature));
        if (it != handlers.end()) {
            handler = it->second;
        } else {
            // Keys sort by class first, so the lower bound lands on the class's first entry if it
            // has one. This only chooses which failure is logged.
            auto first = handlers.lower_bound(Key(className, "", ""));
            classKnown = first != handlers.end() && std::get<0>(first->first) == className;
        }
        // Recorded before the handler runs, so an outer call stands ahead of the calls its handler
        // makes.
        if (registry().recording)
            registry().calls.push_back({className, method, signature, args, bool(handler)});
    }
    if (!handler) {
        // What the JNI lookup reports when the class or the method is missing.
        if (!classKnown) {
            platformLog(6, "JavaBridge", "Failed to find class %s", className.c_str());
        } else {
            platformLog(6, "JavaBridge", "Failed to find static method id of %s (signature %s) in %s", method.c_str(),
                        signature.c_str(), className.c_str());
        }
        // Distinct from a handler that answers monostate: convertResult returns the zero value for
        // nullopt without logging a wrong type.
        return std::nullopt;
    }
    // The handler runs unlocked: it may call back into the bridge.
    return handler(args);
}

void JavaBridge::logWrongResult(const std::string& className, const std::string& method) {
    platformLog(6, "JavaBridge", "%s.%s answered a value of another type than its signature", className.c_str(),
                method.c_str());
}

// Switching recording off keeps the calls gathered so far; clearRecordedCalls drops them.
void JavaBridge::setRecording(bool recording) {
    std::lock_guard lock(registry().mutex);
    registry().recording = recording;
}

std::vector<JavaBridge::Call> JavaBridge::recordedCalls() {
    std::lock_guard lock(registry().mutex);
    return registry().calls;
}

void JavaBridge::clearRecordedCalls() {
    std::lock_guard lock(registry().mutex);
    registry().calls.clear();
}

}  // namespace engine
