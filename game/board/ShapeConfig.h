#pragma once

#include "engine/base/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

/// One catalogue entry: a piece in the cells-string form and its group.
struct ShapeItemConfig {
    std::string cells;
    int group = 0;
};

/// One chance curve of a group; z is read and kept but unused.
struct GroupConfig {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// A rule of two numbers.
struct Config {
    float x = 0.0f;
    float y = 0.0f;
};

/// Weights of the combo search's trial score.
struct ParameterWeight {
    float allClearWeight = 0.0f;
    float maxLinesWeight = 0.0f;
    float firstLinesWeight = 0.0f;
    float bottomEdgeWeight = 0.0f;
    float rightEdgeWeight = 0.0f;
    float leftEdgeWeight = 0.0f;
    float topEdgeWeight = 0.0f;
    float cellCountWeight = 0.0f;
    bool clearingOnly = false;
    int scale = 1;
};

// Lenient readers: known keys are read when present and of a fitting type; anything else leaves the field.
void from_json(const nlohmann::json& j, ShapeItemConfig& item);
void from_json(const nlohmann::json& j, GroupConfig& curve);
void from_json(const nlohmann::json& j, Config& rule);

/// The catalogue of pieces the generators deal and the numbers that shape their chances, read once from
/// "config/shape_config.json". Main thread only.
class ShapeConfig {
public:
    static constexpr const char* kAssetName = "config/shape_config.json";

    /// The catalogue, loaded on first use and kept for the process. Entries keep their addresses.
    static ShapeConfig* shared();
    /// Drops the catalogue so the next shared() loads the asset again (tests).
    static void resetForTest();

    /// Reads the asset through the file utilities; a missing asset reads as empty text.
    void load();
    /// Replaces the catalogue by the document in `text`. A parse error or a container of the wrong type stops
    /// reading at that point, keeping what came before; an empty result is logged.
    void loadFromText(const std::string& text);

    [[nodiscard]] const std::vector<ShapeItemConfig>& getShapes() const { return m_shapes; }
    [[nodiscard]] const std::map<std::string, std::vector<GroupConfig>>& getGroups() const { return m_groups; }
    [[nodiscard]] const Config& getRule1() const { return m_rule1; }
    [[nodiscard]] const Config& getRule2() const { return m_rule2; }

    /// The curves stored under the decimal text of the group; an empty list for a group without an entry.
    [[nodiscard]] const std::vector<GroupConfig>& getGroupConfig(int group) const;
    /// True when the board is too empty (below 30 blanks) or too full (above 70) for the combo mode.
    [[nodiscard]] static bool isEasyBlankLimit(int blank) { return blank < 30 || blank > 70; }
    /// The fixed weights of the combo search.
    [[nodiscard]] static ParameterWeight getEasyWeight();

private:
    friend class engine::Singleton<ShapeConfig>;

    ShapeConfig();
    bool readDocument(const nlohmann::json& root);

    std::vector<ShapeItemConfig> m_shapes;
    std::map<std::string, std::vector<GroupConfig>> m_groups;
    Config m_rule1;
    Config m_rule2;
};
