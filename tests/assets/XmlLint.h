#pragma once

#include <string>
#include <vector>

namespace xml_lint {

/// What the code that reads one shipped XML file relies on.
struct ShippedFile {
    /// The file under assets/, e.g. "layout/game/game_scene.xml".
    std::string path{};
    /// The ids the code looks up in it ("id" of layout elements, "nodeId" of action entries).
    std::vector<std::string> ids{};
    /// The parameters the code passes with it.
    std::vector<std::string> params{};
    /// The callback names the code supplies to its "CallFunc" elements.
    std::vector<std::string> callbacks{};
    /// The code sets the text size of its buttons itself, so a "Button" with "text" may lack "textSize".
    bool codeSetsTextSize = false;
};

/// What kind of document a file under assets/ is, by its folder.
enum class Kind { Layout, Action, Transition };
[[nodiscard]] Kind kindOf(const std::string& path);

/// The faults of one XML document read the way its code reads it: unknown element types (a "Text"
/// child counts), attributes its element does not read, booleans that are not "true"/"True"/"false"/
/// "False", ease names that do not exist, buttons whose text would have size 0, transitions whose
/// incoming part never reaches "finish" or reaches it after the engine's grace time, and what the row
/// says the code needs: ids, parameters, callbacks. Empty when the document passes. Needs a running
/// director: a transition's incoming part is run on the stepped clock.
[[nodiscard]] std::vector<std::string> lint(Kind kind, const std::string& xml, const ShippedFile& row);

}  // namespace xml_lint
