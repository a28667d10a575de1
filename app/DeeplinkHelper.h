#pragma once

#include <string>
#include <vector>

/// Takes a link the app was opened with.
class IntentHandler {
public:
    /// True when the handler took the link.
    virtual bool handleIntent(const std::string& url) = 0;

protected:
    ~IntentHandler() = default;
};

/// Routes links that open the app: until the game asks for waiting links only the latest one is kept,
/// afterwards every registered handler sees each link at once. Main thread only.
class IntentDispatcher {
public:
    IntentDispatcher() = delete;

    /// While waiting: keeps the link (replacing an earlier one) and answers true. When ready: asks every
    /// handler in registration order and answers the OR of their results.
    static bool dispatchIntent(const std::string& url);
    /// Switches to ready and hands a waiting link to every handler, once.
    static void processCachedUrl();
    /// Handlers are not owned and never removed.
    static void addHandler(IntentHandler* handler);
};

/// The Java side's entry for links that open the app.
class DeeplinkHelper {
public:
    DeeplinkHelper() = delete;

    /// Hands the link to the dispatcher; never fails.
    static bool open(const std::string& url) { return IntentDispatcher::dispatchIntent(url); }
};
