/*
 * Hands incoming URLs to a list of handlers, but holds them back until processCachedUrl has run.
 * Until then only the latest URL is kept; afterwards each one goes straight to the handlers.
 */
#include "app/DeeplinkHelper.h"

#include "app/RemoteNotificationHandler.h"

#include "engine/base/Singleton.h"

#include <mutex>

namespace {

/// The game's one handler; stateless, so one object serves every dispatcher state.
RemoteNotificationHandler& gameHandler() {
    static RemoteNotificationHandler handler;
    return handler;
}

struct DispatcherState {
    DispatcherState() { handlers.push_back(&gameHandler()); }

    bool ready = false;
    std::string cachedUrl;
    std::vector<IntentHandler*> handlers;  // not owned
};

DispatcherState& state() {
    return *engine::Singleton<DispatcherState>::get();
}

}  // namespace

bool IntentDispatcher::dispatchIntent(const std::string& url) {
    DispatcherState& s = state();
    if (!s.ready) {
        // Replaces an earlier waiting URL; the true below means kept, not handled.
        s.cachedUrl = url;
        return true;
    }
    bool taken = false;
    // Iterates over a copy, so a handler may call addHandler meanwhile.
    const auto handlers = s.handlers;
    // The call stands left of ||, so later handlers still run after one has taken the URL.
    for (IntentHandler* handler : handlers) taken = handler->handleIntent(url) || taken;
    return taken;
}

void IntentDispatcher::processCachedUrl() {
    DispatcherState& s = state();
    s.ready = true;
    if (s.cachedUrl.empty())
        return;
    const std::string url = s.cachedUrl;
    // Cleared before the handlers run, so a nested call does not deliver it twice.
    s.cachedUrl.clear();
    const auto handlers = s.handlers;
    for (IntentHandler* handler : handlers) handler->handleIntent(url);
}

void IntentDispatcher::addHandler(IntentHandler* handler) {
    if (handler)
        state().handlers.push_back(handler);
}
