/*
 * Holds the remote configuration as one JSON object and converts values when they are read. The
 * constructor fills m_values with the defaults, and loadFile and set then replace single keys. The
 * getters go by the stored JSON type, so a file may write 3 or "3" for the same key.
 */
#include "host/java/DesktopRemoteConfig.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace host {

nlohmann::json DesktopRemoteConfig::defaults() {
    // Chosen so a desktop run sees every feature: the tutorial on first use, one revive per game from
    // the first game, daily tasks open, the prompts and ads at moderate intervals, no experiments.
    return {
        {"enable_tutorial", 1},       {"daily_task_open", 1},          {"level_rate_show", 3},
        {"level_inter_control", 2},   {"revive_control", 1},           {"first_review_control", 0},
        {"first_interstitial", 3},    {"enter_ad_interval", 60},       {"done_ad_interval", 60},
        {"level_ad_interval", 60},    {"drop_replay_ad_interval", 60}, {"drop_done_ad_interval", 60},
        {"rate_interval", "3,10,30"}, {"coin_interval", "3,2"},        {"follow_us", "5,15,40"},
        {"login_guide", "2,100,3"},   {"Banner_AB_test", "-1,-1"},     {"interstitial_abtest_group", "-1,-1"},
        {"vexlo_ad_test", ""},
    };
}

DesktopRemoteConfig::DesktopRemoteConfig() : m_values(defaults()) {}

// Also drops the keys that a file or set has added.
void DesktopRemoteConfig::reset() {
    m_values = defaults();
}

void DesktopRemoteConfig::set(const std::string& key, const nlohmann::json& value) {
    m_values[key] = value;
}

bool DesktopRemoteConfig::loadFile(const std::string& path) {
    auto* files = engine::FileUtils::shared();
    if (!files->isFileExist(path))
        return false;
    nlohmann::json doc = engine::parseJsonInput(files->getStringFromFile(path));
    if (!doc.is_object()) {
        engine::log("[RemoteConfig] %s is not a JSON object, keeping the defaults", path.c_str());
        return false;
    }
    // The type check comes first, so a wrong document changes nothing. A key's value is replaced
    // whole, not merged in depth, and keys without a default are added.
    for (const auto& [key, value] : doc.items()) m_values[key] = value;
    return true;
}

int DesktopRemoteConfig::getInt(const std::string& key) const {
    auto found = m_values.find(key);
    if (found == m_values.end())
        return 0;
    if (found->is_number()) {
        bool saturated = false;
        const int value = engine::jsonToInt32(*found, &saturated).value_or(0);
        if (saturated)
            engine::log("[RemoteConfig] %s is out of the integer range; saturated to %d", key.c_str(), value);
        return value;
    }
    if (found->is_boolean())
        return found->get<bool>() ? 1 : 0;
    if (found->is_string()) {
        // strtoll saturates where atoi would overflow.
        const long long value = std::strtoll(found->get_ref<const std::string&>().c_str(), nullptr, 10);
        // Text such as "3000000000" fits in long long and is cut to 2147483647 here. "3,10,30"
        // gives 3, since reading stops at the comma, and text without a leading number gives 0.
        const long long clamped = std::clamp<long long>(value, INT_MIN, INT_MAX);
        if (clamped != value)
            engine::log("[RemoteConfig] %s is out of the integer range; saturated to %lld", key.c_str(), clamped);
        return static_cast<int>(clamped);
    }
    // Null, arrays and objects have no integer form.
    return 0;
}

std::string DesktopRemoteConfig::getString(const std::string& key) const {
    auto found = m_values.find(key);
    if (found == m_values.end())
        return {};
    if (found->is_string())
        return found->get<std::string>();
    // Whole numbers only: 1.5 and true go on to dump(), which gives "1.5" and "true".
    if (found->is_number_integer())
        return std::to_string(found->get<long long>());
    // dump() would turn null into the text "null".
    if (found->is_null())
        return {};
    return found->dump();
}

}  // namespace host
