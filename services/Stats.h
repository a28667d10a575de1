#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

/// The one entry through which the game reports what happens. Each event goes, in this order, to the
/// analytics service on the Java side, to the own event server (which keeps the names its filter
/// accepts) and, when the name has an attribution token, to the attribution service. Main thread only;
/// nothing is reported back to the caller.
class Stats {
public:
    static constexpr const char* PARAM_USD_PRICE = "usdPrice";

    Stats() = delete;

    /// An event without parameters (with the common parameters when any are set).
    static void onEvent(const std::string& name);
    /// An event with an object (or null) of parameters; the common parameters win over same-named ones.
    static void onEvent(const std::string& name, const nlohmann::json& params);

    static void setUserProperty(const std::string& name, int value);
    static void setUserProperty(const std::string& name, const std::string& value);

    /// Merges the members of an object into the parameters added to every event.
    static void addCommonParameters(const nlohmann::json& params);
    static void clearCommonParameter(const std::string& name);
    static void clearCommonParameters(const std::vector<std::string>& names);

    /// The app's life-cycle notices, passed to the own event server's pipeline; nothing is reported back.
    static void onAppLaunch();
    static void onAppEnterBackground();
    static void onAppEnterForeground();
};

/// The 6-character attribution token of an analytics event name, or nullptr when the name has none.
const char* getAdjustKey(const char* eventName);
