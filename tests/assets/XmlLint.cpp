/*
 * Checks one XML document against tables of the element types, attributes, ease names and actions
 * that are read, and against the row of names the code supplies. lint() looks for ${name}
 * references in the raw text, turns the XML into JSON with passed parameters replaced by marked
 * values, and hands the tree to a Linter according to the kind. The Linter walks the tree,
 * collecting problems and the ids it meets; a transition's incoming part is also run in the
 * running scene to time its "finish" call. finishChecks() has to come last, because it compares
 * the row's ids with the collected ones.
 */
#include "tests/assets/XmlLint.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/documents/XmlDocument.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace xml_lint {
namespace {

using nlohmann::json;
using Names = std::set<std::string>;

// ---- The vocabulary, as the element makers and action builders read it.

/// Read by the node maker and the common attributes for every layout element.
const Names kCommonAttributes = {
    "type",      "id",     "z",       "background", "scale",        "scaleX",     "scaleY",   "opacity",
    "anchor",    "color",  "rotate",  "visible",    "ignoreAnchor", "margin",     "position", "align",
    "enableRTL", "offset", "offsetX", "offsetPad",  "safeTop",      "safeBottom", "size",     "cascadeOpacity",
};
const Names kCommonBooleans = {"visible", "ignoreAnchor", "cascadeOpacity", "enableRTL"};

// A boolean has to be listed in both sets, or be a common attribute: attributes() rejects a name
// missing from the allowed set before it looks at the booleans.
struct ElementRule {
    Names attributes;
    Names booleans;
};

// Maps a type to what it reads beyond kCommonAttributes. An empty rule therefore still accepts id
// or size, while a type with no entry is reported as unknown.
const std::map<std::string, ElementRule>& layoutElements() {
    static const std::map<std::string, ElementRule> rules = {
        // Text.
        {"Label",
         {{"text", "textSize", "font", "system", "bold", "light", "width", "height", "autoScale", "lineSpacingTTF",
           "lineSpacing", "textColor", "shadowColor", "shadowOffset", "textAlign", "outlineColor", "outlineSize"},
          {"system", "bold", "light"}}},
        {"BMFont", {{"font", "text"}, {}}},
        {"RichText",
         {{"text", "font", "bold", "fontSize", "textColor", "outlineSize", "outlineColor", "maxWidth", "lineSpacingTTF",
           "lineSpacing", "width"},
          {"bold"}}},
        {"EditBox",
         {{"inputMode", "placeHolderText", "textSize", "placeHolderTextSize", "textColor", "placeHolderTextColor",
           "maxLength", "font", "bold"},
          {"bold"}}},
        {"Input", {{}, {}}},
        {"TextWidget", {{}, {}}},
        // Pictures and shapes.
        {"Sprite", {{"src", "flipX", "flipY", "flipRTL"}, {"flipX", "flipY", "flipRTL"}}},
        {"BgSprite", {{"src", "flipX", "flipY"}, {"flipX", "flipY"}}},
        {"RepeatSprite", {{"src"}, {}}},
        {"Scale9", {{"src", "rect", "flipX", "flipY"}, {"flipX", "flipY"}}},
        {"Particle", {{"src"}, {}}},
        {"Spine", {{"src", "atlas", "skin"}, {}}},
        {"Line", {{"width", "from", "to"}, {}}},
        {"Rect", {{}, {}}},
        {"Color", {{}, {}}},
        {"Gradient", {{"start", "end", "vec"}, {}}},
        {"GradientColor", {{"stColor", "endColor"}, {}}},
        {"Clip", {{"stencil", "rect", "inverted", "pos"}, {"inverted"}}},
        // Containers and widgets.
        {"Container", {{}, {}}},
        {"Column", {{"marginBetween"}, {}}},
        {"Row", {{"marginBetween"}, {}}},
        {"Widget", {{}, {}}},
        {"Layout", {{"orientation"}, {}}},
        {"Padding", {{"bg", "rect", "padding", "maxSize", "minSize"}, {}}},
        {"WrapContent", {{"width", "height", "bg", "inset"}, {}}},
        {"ScrollView", {{"autoInnerSize", "innerSize", "innerPosition", "dir", "layout"}, {"autoInnerSize"}}},
        {"ListView", {{"dir", "itemMargin"}, {}}},
        {"CheckBox", {{"bg", "cross"}, {}}},
        {"ShallowTouches", {{}, {}}},
        {"Calendar", {{}, {}}},
        {"CircularProgress",
         {{"innerRadius", "outterRadius", "trackColor", "progressColor", "trackImg", "progress"}, {}}},
        {"ProgressTimer", {{"img", "radial", "midpoint", "changeRate", "percent"}, {"radial"}}},
        {"ScoreController", {{}, {}}},
        {"Button",
         {{"icon",
           "iconFlipRTL",
           "iconColor",
           "clickIconColor",
           "font",
           "text",
           "textSize",
           "textColor",
           "clickTextColor",
           "clickInnerOffset",
           "textAlign",
           "textMargin",
           "outlineColor",
           "outlineSize",
           "clickTextOutlineColor",
           "shadowColor",
           "shadowOffset",
           "bold",
           "light",
           "underline",
           "underlineOffset",
           "underlineOffsetY",
           "underlineOffsetX",
           "iconOffset",
           "iconScale",
           "textOffset",
           "bg",
           "bgRect",
           "bgColor",
           "bgClickColor",
           "bgImgColor",
           "bgImgClickColor",
           "autoScale",
           "width",
           "mask"},
          {"iconFlipRTL", "bold", "light", "underline", "mask"}}},
        // The game's own types.
        {"GameCoinHud", {{}, {}}},
        {"ShopCoinHud", {{}, {}}},
        {"DialogCoinHud", {{}, {}}},
        {"Drawer", {{}, {}}},
        {"LevelProgress", {{}, {}}},
        {"Version", {{}, {}}},
        {"GradientBoard", {{"closeBtn"}, {"closeBtn"}}},
        {"LevelUpButton", {{}, {}}},
        {"TaskGiftButton", {{}, {}}},
        {"Avatar", {{"circle"}, {"circle"}}},
    };
    return rules;
}

// Accepted on the outer Action or ActionSet and on a set's Action entries, not on the actions
// nested in them, whose attributes come from actionElements().
const Names kStartState = {"size", "scale",  "scaleX",  "scaleY",         "pos",     "anchor",
                           "move", "rotate", "opacity", "cascadeOpacity", "visible", "stopAll"};
const Names kStartStateBooleans = {"cascadeOpacity", "visible", "stopAll"};

// timed lets an action take ease, rate and repeat; group lets it have children. The defaults
// describe a timed action without children, so a short table entry such as MoveTo needs only its
// attributes.
struct ActionRule {
    Names attributes;
    bool timed = true;
    bool group = false;
};

const std::map<std::string, ActionRule>& actionElements() {
    static const std::map<std::string, ActionRule> rules = {
        {"Sequence", {{}, true, true}},
        {"Spawn", {{}, true, true}},
        {"MoveTo", {{"pos"}}},
        {"MoveBy", {{"offset", "offsetX"}}},
        {"Place", {{"pos"}, false}},
        {"Scale", {{"value", "x", "y"}}},
        {"FadeIn", {{}}},
        {"FadeOut", {{}}},
        {"FadeTo", {{"opacity"}}},
        {"TintTo", {{"color"}}},
        {"RotateBy", {{"angle"}}},
        {"RotateTo", {{"angle"}}},
        {"Delay", {{}}},
        {"CallFunc", {{"func"}, false}},
        {"RemoveSelf", {{}, false}},
        {"Show", {{}, false}},
        {"Hide", {{}, false}},
        {"ResizeTo", {{"size"}}},
        {"Animate", {{"src", "start", "end", "delay", "loops"}}},
        {"BezierTo", {{"c1", "c2", "end"}}},
        {"SpineAction", {{"track", "name", "loop"}, false}},
    };
    return rules;
}

const Names kEaseNames = {
    "easeIn",       "easeOut",       "easeInOut",       "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInQuad",   "easeOutQuad",   "easeInOutQuad",   "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",  "easeOutQuart",  "easeInOutQuart",  "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInExpo",   "easeOutExpo",   "easeInOutExpo",   "easeInCirc",    "easeOutCirc",    "easeInOutCirc",
    "easeInBack",   "easeOutBack",   "easeInOutBack",   "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};

/// A parameter the row passes reads as this marker followed by its name, so values that come from the
/// code are recognised and not judged.
constexpr char kPassedMark = '\x01';

// ---- The walk.

class Linter {
public:
    Linter(const ShippedFile& row) : m_row(row) {}  // NOLINT: the row outlives the walk

    void layout(const json& element, const std::string& where);
    void actionRoot(const json& root, const std::string& where, const Names& callbacks);
    void actionSet(const json& set, const std::string& where, const Names& callbacks);
    void transition(const json& root);
    void finishChecks();

    std::vector<std::string> problems;

private:
    void attributes(const json& element, const std::string& where, const Names& allowed, const Names& booleans,
                    bool classStyles = false);
    void action(const json& element, const std::string& where, const Names& callbacks);
    void firstActionOnly(const json& holder, const std::string& where, const Names& callbacks);
    void spine(const json& element, const std::string& where);
    void timeToFinish(const json& sceneIn);
    void report(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    // A missing key and a value that is not a string both read as "", so callers that must tell an
    // absent attribute from an empty one use contains() as well.
    static std::string text(const json& element, const char* key) {
        auto it = element.find(key);
        return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    static const json& children(const json& element) {
        static const json kNone = json::array();
        auto it = element.find("children");
        return it != element.end() && it->is_array() ? *it : kNone;
    }

    const ShippedFile& m_row;
    // Filled by layout() from id and by actionSet() from nodeId; read by timeToFinish() and
    // finishChecks().
    Names m_ids;
};

// Reports at most one problem per attribute, in this order: a name that is not read, an unpassed
// parameter, a bad boolean. With classStyles, names beginning with "class" are accepted too, as in
// classRed on a RichText.
void Linter::attributes(const json& element, const std::string& where, const Names& allowed, const Names& booleans,
                        bool classStyles) {
    for (auto it = element.begin(); it != element.end(); ++it) {
        const std::string& name = it.key();
        if (name == "children")
            continue;
        if (!allowed.count(name) && !(classStyles && name.rfind("class", 0) == 0)) {
            report(where, "attribute \"" + name + "\" is not read");
            continue;
        }
        if (!it->is_string())
            continue;
        const std::string value = it->get<std::string>();
        // The real value is known only when the code runs, so a passed parameter is accepted even
        // where a boolean is expected. For visible="$shown" with shown in the row, the value here
        // is the mark followed by "shown".
        if (value.find(kPassedMark) != std::string::npos)
            continue;
        // A leading dollar still here means the row did not name the parameter: "$score" is
        // reported as "score". Skipping the boolean check keeps visible="$score" from being
        // reported twice.
        if (!value.empty() && value[0] == '$') {
            report(where, "parameter \"" + value.substr(1) + "\" is not passed by the code");
            continue;
        }
        if (booleans.count(name) && value != "true" && value != "True" && value != "false" && value != "False")
            report(where, "\"" + name + "\" = \"" + value + "\" is not a boolean the readers know");
    }
}

// Checks one element and then its children, depth first, adding the type to the location at each
// level: a problem with a Sprite in a Container of a.xml is reported at a.xml/Container/Sprite.
void Linter::layout(const json& element, const std::string& parentWhere) {
    const std::string type = text(element, "type");
    const std::string where = parentWhere + "/" + type;
    if (type == "Action") {
        // The node maker runs it with an empty callback map.
        if (element.contains("src"))
            attributes(element, where, {"type", "src"}, {});
        else
            actionRoot(element, where, {});
        return;
    }
    auto rule = layoutElements().find(type);
    if (rule == layoutElements().end()) {
        // Text between tags arrives as a child of type "Text", which gets a message of its own.
        report(where, type == "Text" ? "text content is not read" : "no element maker knows this type");
        return;
    }
    Names allowed = kCommonAttributes;
    allowed.insert(rule->second.attributes.begin(), rule->second.attributes.end());
    Names booleans = kCommonBooleans;
    booleans.insert(rule->second.booleans.begin(), rule->second.booleans.end());
    attributes(element, where, allowed, booleans, type == "RichText");
    const std::string id = text(element, "id");
    if (!id.empty())
        m_ids.insert(id);
    // codeSetsTextSize holds for the whole file, so setting it turns this check off for every
    // button in it.
    if (type == "Button" && element.contains("text") && !element.contains("textSize") && !m_row.codeSetsTextSize)
        report(where, "a \"text\" without \"textSize\" is drawn at size 0");
    if (type == "Spine") {
        spine(element, where);
        return;
    }
    for (const json& child : children(element)) {
        const std::string childType = text(child, "type");
        if (childType == "Animation" || childType == "Random")
            report(where + "/" + childType, "only a \"Spine\" reads it");
        else
            layout(child, where);
    }
}

void Linter::spine(const json& element, const std::string& where) {
    for (const json& child : children(element)) {
        const std::string childType = text(child, "type");
        const std::string childWhere = where + "/" + childType;
        if (childType == "Animation") {
            attributes(child, childWhere, {"type", "index", "name", "repeat"}, {"repeat"});
        } else if (childType == "Random") {
            attributes(child, childWhere, {"type", "index", "minInterval", "maxInterval"}, {});
            // Each child names one animation; its type is not read.
            for (const json& name : children(child))
                attributes(name, childWhere + "/" + text(name, "type"), {"type", "name"}, {});
        } else {
            // layout() appends the type to the location itself, so it gets where; childWhere would
            // name the type twice.
            layout(child, where);
        }
    }
}

// An empty holder is accepted. Children after the first are reported but not walked, so mistakes
// inside them stay hidden until the extra child is gone.
void Linter::firstActionOnly(const json& holder, const std::string& where, const Names& callbacks) {
    const json& list = children(holder);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == 0)
            action(list[i], where, callbacks);
        else
            report(where + "/" + text(list[i], "type"), "only the first child element is run");
    }
}

// nodeId is left out of the allowed names here, so it is reported on a single Action; only the
// entries of a set take it.
void Linter::actionRoot(const json& root, const std::string& where, const Names& callbacks) {
    Names allowed = kStartState;
    allowed.insert("type");
    attributes(root, where, allowed, kStartStateBooleans);
    firstActionOnly(root, where, callbacks);
}

void Linter::actionSet(const json& set, const std::string& where, const Names& callbacks) {
    Names allowed = kStartState;
    allowed.insert("type");
    attributes(set, where, allowed, kStartStateBooleans);
    Names entry = allowed;
    entry.insert("nodeId");
    for (const json& child : children(set)) {
        const std::string type = text(child, "type");
        const std::string childWhere = where + "/" + type;
        if (type != "Action") {
            report(childWhere, "an entry of an action set is an \"Action\" element");
            continue;
        }
        attributes(child, childWhere, entry, kStartStateBooleans);
        const std::string nodeId = text(child, "nodeId");
        // A nodeId counts as an id of the document, so the row's ids can name the nodes that an
        // animation acts on.
        if (!nodeId.empty())
            m_ids.insert(nodeId);
        firstActionOnly(child, childWhere, callbacks);
    }
}

void Linter::action(const json& element, const std::string& parentWhere, const Names& callbacks) {
    const std::string type = text(element, "type");
    const std::string where = parentWhere + "/" + type;
    auto rule = actionElements().find(type);
    if (rule == actionElements().end()) {
        report(where, type == "Text" ? "text content is not read" : "no action builder knows this type");
        return;
    }
    Names allowed = rule->second.attributes;
    // duration is accepted on instant actions too, but the modifiers only on timed ones: a Show
    // with repeat="2" is reported, one with duration="1" is not.
    allowed.insert({"type", "duration"});
    if (rule->second.timed)
        allowed.insert({"ease", "rate", "repeat"});
    attributes(element, where, allowed, type == "SpineAction" ? Names{"loop"} : Names{});
    const std::string ease = text(element, "ease");
    // contains() is needed because a missing ease also reads as "", which is not in kEaseNames;
    // without it an action that has no ease would be reported.
    if (element.contains("ease") && ease.find(kPassedMark) == std::string::npos && !kEaseNames.count(ease))
        report(where, "ease \"" + ease + "\" does not exist");
    // The name is compared with what the caller allows: the row's callbacks in an action document,
    // "finish" in SceneIn, and nothing in SceneOut or a layout.
    if (type == "CallFunc" && !callbacks.count(text(element, "func")))
        report(where, "callback \"" + text(element, "func") + "\" is not supplied by the code");
    const json& list = children(element);
    if (rule->second.group) {
        for (const json& child : list) action(child, where, callbacks);
    } else if (!list.empty()) {
        report(where, "its children are not read");
    }
}

void Linter::transition(const json& root) {
    const std::string type = text(root, "type");
    if (type != "Transition") {
        report(type, "a transition document's root is \"Transition\"");
        return;
    }
    attributes(root, type, {"type", "isInSceneOnTop"}, {"isInSceneOnTop"});
    const json* sceneIn = nullptr;
    for (const json& part : children(root)) {
        const std::string partType = text(part, "type");
        if (partType == "SceneIn") {
            actionSet(part, type + "/SceneIn", {"finish"});
            // Points into root, which stays unchanged until timeToFinish() has read it. With
            // several SceneIn parts the last one is timed.
            sceneIn = &part;
        } else if (partType == "SceneOut") {
            actionSet(part, type + "/SceneOut", {});
        } else {
            report(type + "/" + partType, "only \"SceneIn\" and \"SceneOut\" are read");
        }
    }
    if (!sceneIn)
        report(type, "no \"SceneIn\": the change never finishes");
    else
        timeToFinish(*sceneIn);
}

/// Runs the incoming part on stand-ins for the nodes it names and measures when "finish" is called.
void Linter::timeToFinish(const json& sceneIn) {
    json document = sceneIn;
    document["type"] = "ActionSet";
    engine::Director* director = engine::Director::shared();
    engine::Node* stage = engine::Node::create();
    director->getRunningScene()->addChild(stage);
    // m_ids holds the nodeIds of both SceneIn and SceneOut by now, so there may be more nodes than
    // the incoming part uses.
    for (const std::string& id : m_ids) {
        engine::Node* named = engine::Node::create();
        named->setName(id);
        stage->addChild(named);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    float elapsed = 0.0f;
    float finishedAt = -1.0f;
    // Only the first call counts. A call made before any frame has run records 0, and the loop
    // below is then skipped.
    zorvan::runActionWithJson(stage, document, {{"finish", [&] {
                                                     if (finishedAt < 0)
                                                         finishedAt = elapsed;
                                                 }}});
    // Run past the limit for a while, so that a late "finish" is told apart from none.
    const float limit = engine::TransitionScene::kFinishGrace;
    while (finishedAt < 0 && elapsed <= 2 * limit) {
        // Time is added before the step, so a call made during the step reads the end of that
        // frame: a 0.4 second move takes about 24 frames and reads about 0.4.
        elapsed += kFrame;
        director->step(kFrame);
    }
    // Takes the nodes back out of the running scene, so that they do not pile up there from one
    // document to the next.
    stage->removeFromParent();
    // A negative finishedAt means no call came within about twice the limit. The 1e-4 margin below
    // absorbs the rounding that builds up from adding 1/60 as a float, so rounding alone does not
    // fail a call at the limit.
    if (finishedAt < 0)
        report("Transition/SceneIn", "never calls \"finish\"");
    else if (finishedAt > limit + 1e-4f)
        report("Transition/SceneIn", "calls \"finish\" after " + std::to_string(finishedAt) + " s");
}

// Has to run after the walk, when m_ids is complete; earlier, ids that are present would be
// reported as missing. Ids in the document that the row does not name are not reported.
void Linter::finishChecks() {
    for (const std::string& id : m_row.ids) {
        if (!m_ids.count(id))
            report(m_row.path, "id \"" + id + "\" that the code looks up is missing");
    }
}

}  // namespace

// rfind with position 0 tests for a prefix, so a folder further down does not count.
// "anim/fall_cell.xml" gives Action, while "fenwa/layout/loading_layer.xml" matches neither prefix
// and is a Layout.
Kind kindOf(const std::string& path) {
    if (path.rfind("trans/", 0) == 0)
        return Kind::Transition;
    if (path.rfind("anim/", 0) == 0)
        return Kind::Action;
    return Kind::Layout;
}

// Returns the problems in the order found: parameter references in the text, then the walk, then
// missing ids. An empty list means the document passed.
std::vector<std::string> lint(Kind kind, const std::string& xml, const ShippedFile& row) {
    std::vector<std::string> problems;
    // ${name} references are filled in before anything is read, so they are checked in the text.
    static const std::regex reference("\\$\\{([^}]+)\\}");
    // Group 1 is the name without the dollar and braces, so "${delay}" gives "delay". Each
    // occurrence is reported, so an unpassed name used twice appears twice.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), reference); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (std::find(row.params.begin(), row.params.end(), name) == row.params.end())
            problems.push_back(row.path + ": parameter \"${" + name + "}\" is not passed by the code");
    }
    // Each passed name maps to the mark plus the name itself. attributes() and the ease check in
    // action() recognise the mark and leave the value alone.
    json params = json::object();
    for (const std::string& name : row.params) params[name] = std::string(1, kPassedMark) + name;
    const json document = zorvan::xmlDataToJson(xml, params);
    // Broken XML does not give an object. Returning here keeps the ids in the row from being
    // reported as missing on top of the real fault.
    if (!document.is_object()) {
        problems.push_back(row.path + ": not well-formed XML");
        return problems;
    }
    Linter linter(row);
    const Names callbacks(row.callbacks.begin(), row.callbacks.end());
    switch (kind) {
        case Kind::Layout:
            linter.layout(document, row.path);
            break;
        case Kind::Action: {
            const std::string type = document.value("type", std::string());
            if (type == "Action")
                linter.actionRoot(document, row.path + "/Action", callbacks);
            else if (type == "ActionSet")
                linter.actionSet(document, row.path + "/ActionSet", callbacks);
            else
                linter.problems.push_back(row.path + ": an action document's root is \"Action\" or \"ActionSet\"");
            break;
        }
        case Kind::Transition:
            linter.transition(document);
            break;
    }
    linter.finishChecks();
    problems.insert(problems.end(), linter.problems.begin(), linter.problems.end());
    return problems;
}

}  // namespace xml_lint
