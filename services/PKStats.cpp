/*
 * Collects accepted game events in memory as JSON records. The text form of onEvent parses its
 * parameters and hands them to the JSON form, so the same name test guards every entry.
 */
#include "services/PKStats.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace zorvan {
namespace {

using json = nlohmann::json;

struct Queue {
    std::vector<json> records;
};

std::vector<json>& queue() {
    return engine::Singleton<Queue>::get()->records;
}

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start of the text.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool PKStats::passesFilters(const std::string& name) {
    // Case matters: "Game_done" passes, while "game_done" and "Ad_revive_show" are dropped.
    return startsWith(name, "Game") || startsWith(name, "Notification") || startsWith(name, "Level_") ||
           startsWith(name, "Revive_");
}

void PKStats::onEvent(const std::string& name) {
    if (!passesFilters(name))
        return;
    queue().push_back(json{{"eventType", name}});
}

void PKStats::onEvent(const std::string& name, const json& params) {
    if (!passesFilters(name))
        return;
    queue().push_back(json{{"eventType", name}, {"params", params}});
}

void PKStats::onEvent(const std::string& name, const std::string& params) {
    // With exceptions turned off, bad text comes back as a discarded value instead of throwing.
    json parsed = json::parse(params, nullptr, false);
    if (parsed.is_discarded()) {
        engine::log("[PKStats] dropped event %s: parameters are not JSON", name.c_str());
        return;
    }
    onEvent(name, parsed);
}

void PKStats::reportAppsFlyerConversionData(const std::string&) {}

void PKStats::onAppLaunch() {}

void PKStats::onAppEnterBackground() {}

void PKStats::onAppEnterForeground() {}

std::vector<json> PKStats::queuedEvents() {
    // Callers get a copy, so changing it does not drain the queue.
    return queue();
}

}  // namespace zorvan
