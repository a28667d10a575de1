/*
 * Turns the JSON catalogue into shape entries, chance curves keyed by group text, and two rules.
 * Creating the shared object loads the asset at once: load fetches the text, loadFromText empties
 * the old state and parses, and readDocument fills the members in the order shapes, groups, rules.
 * Values of the wrong type inside an element are skipped and leave defaults, whereas a wrong
 * container type ends the reading with what was stored so far. Both cases still leave a usable
 * object, and problems with the document as a whole are only logged.
 */
#include "game/board/ShapeConfig.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>

namespace {

/// Numbers only; out-of-range values are clamped so the conversion stays defined.
void readNumber(const nlohmann::json& j, const char* key, int& out) {
    // A missing key or a value that is not a number leaves out as it was, so the caller's default
    // survives.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        return;
    if (it->is_number_float()) {
        const double value = it->get<double>();
        constexpr double kMax = std::numeric_limits<int>::max();
        constexpr double kMin = std::numeric_limits<int>::min();
        // Casting a double outside the int range is undefined, hence the bounds come first. 3.9
        // becomes 3 and 1e12 becomes 2147483647.
        out = value >= kMax   ? std::numeric_limits<int>::max()
              : value <= kMin ? std::numeric_limits<int>::min()
                              : static_cast<int>(value);
    } else if (it->is_number_unsigned()) {
        // The parser stores non-negative integers as unsigned, so this is the usual branch:
        // 5000000000 is read whole in 64 bits and then clamped to 2147483647.
        const auto value = it->get<std::uint64_t>();
        out = value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                  : static_cast<int>(value);
    } else {
        const auto value = it->get<std::int64_t>();
        out = value > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
              : value < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                        : static_cast<int>(value);
    }
}

void readNumber(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        return;
    const double value = it->get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    // The lower bound is the negated maximum because numeric_limits<float>::min() is the smallest
    // positive normal value, not the most negative one. 1e39 is clamped to the largest float.
    out = value >= kMax    ? std::numeric_limits<float>::max()
          : value <= -kMax ? -std::numeric_limits<float>::max()
                           : static_cast<float>(value);
}

}  // namespace

void from_json(const nlohmann::json& j, ShapeItemConfig& item) {
    if (!j.is_object())
        return;
    auto cells = j.find("cells");
    // The type is tested first because get<std::string>() throws on any other type.
    if (cells != j.end() && cells->is_string())
        item.cells = cells->get<std::string>();
    readNumber(j, "group", item.group);
}

void from_json(const nlohmann::json& j, GroupConfig& curve) {
    if (!j.is_object())
        return;
    readNumber(j, "x", curve.x);
    readNumber(j, "y", curve.y);
    readNumber(j, "z", curve.z);
}

void from_json(const nlohmann::json& j, Config& rule) {
    if (!j.is_object())
        return;
    readNumber(j, "x", rule.x);
    readNumber(j, "y", rule.y);
}

ShapeConfig* ShapeConfig::shared() {
    return engine::Singleton<ShapeConfig>::get();
}

void ShapeConfig::resetForTest() {
    engine::Singleton<ShapeConfig>::reset();
}

ShapeConfig::ShapeConfig() {
    load();
}

void ShapeConfig::load() {
    loadFromText(engine::FileUtils::shared()->getStringFromFile(kAssetName));
}

void ShapeConfig::loadFromText(const std::string& text) {
    // Everything is reset before parsing, so text that cannot be parsed leaves an empty catalogue,
    // not the previous one. References to earlier entries are no longer valid after this.
    m_shapes.clear();
    m_groups.clear();
    m_rule1 = Config();
    m_rule2 = Config();
    nlohmann::json root = engine::parseJsonInput(text);
    if (root.is_discarded()) {
        engine::log("[ShapeConfig]: %s is missing or not valid JSON", kAssetName);
    } else if (!readDocument(root)) {
        engine::log("[ShapeConfig]: %s has a container of the wrong type; reading stopped there", kAssetName);
    }
    if (m_shapes.empty()) {
        engine::log("[ShapeConfig]: ERROR: the catalogue %s holds no shapes; only single cells can be dealt",
                    kAssetName);
    }
}

// False means a container had the wrong type. A root that is not an object returns true with
// nothing read; the caller's check for an empty catalogue then reports it.
bool ShapeConfig::readDocument(const nlohmann::json& root) {
    if (!root.is_object())
        return true;
    if (auto shapes = root.find("shapes"); shapes != root.end()) {
        if (!shapes->is_array())
            return false;
        std::vector<ShapeItemConfig> entries;
        entries.reserve(shapes->size());
        for (const auto& element : *shapes) {
            ShapeItemConfig entry;
            // An element that is not an object still gets an entry, with empty cells and group 0,
            // so indices match the positions in the array.
            from_json(element, entry);
            entries.push_back(std::move(entry));
        }
        m_shapes = std::move(entries);
    }
    if (auto groups = root.find("groups"); groups != root.end()) {
        if (!groups->is_object())
            return false;
        // Keys come in sorted order, and each group is stored as soon as it is read. With "1" an
        // array, "2" a number and "3" an array, only "1" is kept and the rules below are not
        // reached.
        for (const auto& [key, value] : groups->items()) {
            if (!value.is_array())
                return false;
            std::vector<GroupConfig> curves;
            for (const auto& element : value) {
                GroupConfig curve;
                from_json(element, curve);
                curves.push_back(curve);
            }
            m_groups[key] = std::move(curves);
        }
    }
    // A rule that is not an object keeps its zeros and does not stop the reading.
    if (auto rule = root.find("rule1"); rule != root.end())
        from_json(*rule, m_rule1);
    if (auto rule = root.find("rule2"); rule != root.end())
        from_json(*rule, m_rule2);
    return true;
}

const std::vector<GroupConfig>& ShapeConfig::getGroupConfig(int group) const {
    // A static empty list gives the returned reference something that outlives the call.
    static const std::vector<GroupConfig> kNone;
    // The match is on text: group 3 finds the key "3" but not "03".
    auto it = m_groups.find(std::to_string(group));
    return it == m_groups.end() ? kNone : it->second;
}

ParameterWeight ShapeConfig::getEasyWeight() {
    // The struct's float weights start at 0, so a weight not set here would count for nothing.
    ParameterWeight weight;
    weight.allClearWeight = 1000.0f;
    weight.maxLinesWeight = 1.0f;
    weight.firstLinesWeight = 0.8f;
    weight.bottomEdgeWeight = 1.0f;
    weight.rightEdgeWeight = 1.0f;
    weight.leftEdgeWeight = 1.0f;
    weight.topEdgeWeight = 1.0f;
    weight.cellCountWeight = 1.0f;
    weight.clearingOnly = false;
    weight.scale = 1;
    return weight;
}
