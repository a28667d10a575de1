/*
 * Stands in for the Java side of static calls and keeps a readable record of them. handle()
 * registers a closure with JavaBridge; when a call arrives, the closure turns the arguments into
 * text, appends a JavaCall and returns the scripted answer in the type that the signature asks
 * for. Tests compare the recorded text, so its format is part of what they rely on.
 */
#include "tests/support/JavaSideRecorder.h"

#include "engine/platform/JavaBridge.h"

#include <cstdio>
#include <variant>

namespace testing_support {
namespace {

std::string number(double value) {
    char buffer[32];
    // %g keeps six significant digits: 0.5 stays 0.5, but 1234567 becomes 1.23457e+06, so close
    // values can read the same.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

template <class T>
std::string list(const std::optional<std::vector<T>>& values) {
    if (!values)
        return "null";
    std::string out = "[";
    // The comma goes before every element but the first, so an empty array gives [] while a
    // missing one gives null. Bytes come out as numbers, not as characters.
    for (std::size_t i = 0; i < values->size(); ++i) out += (i ? "," : "") + std::to_string((*values)[i]);
    return out + "]";
}

std::string describe(const engine::JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return number(v); }
        std::string operator()(double v) const { return number(v); }
        // The quotes tell the text "null" from a null string.
        std::string operator()(const engine::JavaString& v) const { return v ? "\"" + *v + "\"" : "null"; }
        std::string operator()(const engine::JavaIntArray& v) const { return list(v); }
        std::string operator()(const engine::JavaLongArray& v) const { return list(v); }
        std::string operator()(const engine::JavaByteArray& v) const { return list(v); }
    };
    return std::visit(Visitor{}, value);
}

/// The answer in the type the signature's result code asks for.
engine::JavaValue answerFor(const std::string& signature, const JavaAnswer& answer) {
    // The result code is what follows the closing bracket: "(I)Z" gives "Z". A code not listed
    // below, such as V for void, ends in the empty monostate.
    const std::string result = signature.substr(signature.find(')') + 1);
    if (result == "Z")
        return answer.z;
    if (result == "I")
        return answer.i;
    if (result == "J")
        return answer.j;
    if (result == "F")
        return answer.f;
    if (result == "D")
        return answer.d;
    if (result == "Ljava/lang/String;")
        return answer.text;
    if (result == "[I")
        return engine::JavaIntArray(answer.ints);
    if (result == "[B")
        return engine::JavaByteArray(answer.bytes);
    return std::monostate{};
}

}  // namespace

JavaSideRecorder::~JavaSideRecorder() {
    // The closures hold a pointer to this recorder, so none may stay registered after it is gone.
    for (const Key& key : m_registered) {
        engine::JavaBridge::unregisterStaticMethod(key.className, key.method, key.signature);
    }
}

void JavaSideRecorder::handle(const std::string& className, const std::string& method, const std::string& signature,
                              JavaAnswer answer) {
    m_registered.push_back({className, method, signature});
    // Signature and answer are captured by value, so the closure does not depend on the caller's
    // arguments. Changing the answer later takes another handle() call.
    engine::JavaBridge::registerStaticMethod(
        className, method, signature,
        [this, className, method, signature, answer](const std::vector<engine::JavaValue>& args) {
            JavaCall call{className, method, signature, {}};
            for (const auto& arg : args) call.args.push_back(describe(arg));
            m_calls.push_back(std::move(call));
            return answerFor(signature, answer);
        });
}

std::vector<JavaCall> JavaSideRecorder::callsOf(const std::string& method) const {
    std::vector<JavaCall> matching;
    for (const JavaCall& call : m_calls) {
        // Only the name is compared, so overloads and methods of the same name in other classes
        // are returned together.
        if (call.method == method)
            matching.push_back(call);
    }
    return matching;
}

}  // namespace testing_support
