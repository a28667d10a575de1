#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace zorvan {

/// Facade of the own event server's pipeline: filters event names and queues the accepted ones as
/// records {"eventType", "params"?}. Main thread only.
class PKStats {
public:
    PKStats() = delete;

    /// Queues {"eventType": name} when the name passes the filters.
    static void onEvent(const std::string& name);
    /// Queues {"eventType": name, "params": params} when the name passes the filters.
    static void onEvent(const std::string& name, const nlohmann::json& params);
    /// Parses `params` as JSON first; text that does not parse is logged and dropped.
    static void onEvent(const std::string& name, const std::string& params);
    /// Conversion data is not used by the game.
    static void reportAppsFlyerConversionData(const std::string& data);
    /// The app's life-cycle notices. The pipeline does nothing with them yet.
    static void onAppLaunch();
    static void onAppEnterBackground();
    static void onAppEnterForeground();

    /// True when the default filter ("Game…", "Notification…") or the game's ("Game_", "Level_",
    /// "Revive_") accepts the name.
    [[nodiscard]] static bool passesFilters(const std::string& name);
    /// The records queued and not yet handed to the server, oldest first.
    [[nodiscard]] static std::vector<nlohmann::json> queuedEvents();
};

}  // namespace zorvan
