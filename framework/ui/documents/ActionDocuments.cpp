/*
 * Builds engine actions from XML documents, held as JSON elements, and runs them on nodes. A run
 * loads the document, sets the node's starting state with initNodeState, and hands the element
 * below the root to makeAction. That builds the action by its type, going back through
 * makeActionGroup for nested groups, and then adds ease and repeat. The scale and translate
 * variants edit the loaded document first and then take the same path. An element that cannot be
 * read drops out as a null action instead of throwing to the caller.
 */
#include "framework/ui/documents/ActionDocuments.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/scene/Node.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/documents/SpineAction.h"
#include "framework/ui/documents/XmlDocument.h"
#include "framework/ui/util/ActionUtils.h"
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/NodeUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace zorvan {
namespace {

using nlohmann::json;

/// Seconds per frame of an "Animate" without "delay".
constexpr float kDefaultFrameDelay = 0.1f;

/// Truncated and clamped into the 8-bit range (a text such as "nan" reads as 0), never wrapped.
std::uint8_t clampedOpacity(float value) {
    // The test is negated because NaN compares false with everything: it ends up here and never
    // reaches the cast, which would be undefined for it. So -5 gives 0, 127.9 gives 127 and 300
    // gives 255.
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : static_cast<std::uint8_t>(value);
}

/// An action aimed at a clipping node moves its stencil; nullptr when there is nothing to run on.
engine::Node* actionTarget(engine::Node* node) {
    if (auto* clip = dynamic_cast<engine::ClippingNode*>(node))
        return clip->getStencil();
    return node;
}

// Accepts a null action, so callers can pass the result of makeAction straight in. A clipping node
// without a stencil runs nothing either.
void runOn(engine::Node* node, engine::FiniteTimeAction* action) {
    engine::Node* target = actionTarget(node);
    if (target && action)
        target->runAction(action);
}

/// The first child element of a root or entry, or nullptr. A structure of the wrong kind throws.
const json* firstChild(const json& element) {
    const json& children = getChildren(element);
    return children.empty() ? nullptr : &children.front();
}

engine::Vec2 readPoint(const json& element, const char* key) {
    return getVec2(element, key);
}

// Adapter for curves without a parameter: it drops the float, so that they fit the same EaseMaker
// pointer as those made by withParameter.
template <class Ease>
engine::ActionInterval* plain(engine::ActionInterval* action, float) {
    return Ease::create(action);
}

template <class Ease>
engine::ActionInterval* withParameter(engine::ActionInterval* action, float parameter) {
    return Ease::create(action, parameter);
}

using EaseMaker = engine::ActionInterval* (*)(engine::ActionInterval*, float);

// The table is built on the first call and kept. Names must match exactly, including case. A new
// curve needs the adapter that fits its create(): withParameter if it takes a rate, plain if not.
const std::unordered_map<std::string, EaseMaker>& easeMakers() {
    static const std::unordered_map<std::string, EaseMaker> makers = {
        {"easeIn", withParameter<engine::EaseIn>},
        {"easeOut", withParameter<engine::EaseOut>},
        {"easeInOut", withParameter<engine::EaseInOut>},
        {"easeInSine", plain<engine::EaseSineIn>},
        {"easeOutSine", plain<engine::EaseSineOut>},
        {"easeInOutSine", plain<engine::EaseSineInOut>},
        {"easeInQuad", plain<engine::EaseQuadraticIn>},
        {"easeOutQuad", plain<engine::EaseQuadraticOut>},
        {"easeInOutQuad", plain<engine::EaseQuadraticInOut>},
        {"easeInCubic", plain<engine::EaseCubicIn>},
        {"easeOutCubic", plain<engine::EaseCubicOut>},
        {"easeInOutCubic", plain<engine::EaseCubicInOut>},
        {"easeInQuart", plain<engine::EaseQuarticIn>},
        {"easeOutQuart", plain<engine::EaseQuarticOut>},
        {"easeInOutQuart", plain<engine::EaseQuarticInOut>},
        {"easeInQuint", plain<engine::EaseQuinticIn>},
        {"easeOutQuint", plain<engine::EaseQuinticOut>},
        {"easeInOutQuint", plain<engine::EaseQuinticInOut>},
        {"easeInExpo", plain<engine::EaseExponentialIn>},
        {"easeOutExpo", plain<engine::EaseExponentialOut>},
        {"easeInOutExpo", plain<engine::EaseExponentialInOut>},
        {"easeInCirc", plain<engine::EaseCircularIn>},
        {"easeOutCirc", plain<engine::EaseCircularOut>},
        {"easeInOutCirc", plain<engine::EaseCircularInOut>},
        {"easeInBack", plain<engine::EaseBackIn>},
        {"easeOutBack", plain<engine::EaseBackOut>},
        {"easeInOutBack", plain<engine::EaseBackInOut>},
        {"easeInElastic", withParameter<engine::EaseElasticIn>},
        {"easeOutElastic", withParameter<engine::EaseElasticOut>},
        {"easeInOutElastic", withParameter<engine::EaseElasticInOut>},
        {"easeInBounce", plain<engine::EaseBounceIn>},
        {"easeOutBounce", plain<engine::EaseBounceOut>},
        {"easeInOutBounce", plain<engine::EaseBounceInOut>},
    };
    return makers;
}

engine::FiniteTimeAction* makeAnimate(const json& element) {
    engine::Animation* animation = createAnimation(getString(element, "src"), getInt(element, "start", 0),
                                                   getInt(element, "end", 0), kDefaultFrameDelay);
    if (!animation)
        return nullptr;
    // The frame delay changes only when the attribute is there; otherwise the kDefaultFrameDelay
    // given to createAnimation stands.
    if (hasAttribute(element, "delay"))
        animation->setDelayPerUnit(getFloat(element, "delay", 0.0f));
    // A count of 0, or no attribute, leaves the animation's own loop setting alone. A negative
    // count wraps in the conversion: -1 becomes 4294967295.
    if (const int loops = getInt(element, "loops", 0); loops != 0)
        animation->setLoops(static_cast<unsigned>(loops));
    return engine::Animate::create(animation);
}

// A "value" scales both axes alike and wins over "x" and "y". With only one of those two given,
// the other axis goes to 1: x="1.2" alone scales to 1.2 by 1. With none of the three there is no
// action.
engine::FiniteTimeAction* makeScale(const json& element, float duration) {
    if (hasAttribute(element, "value"))
        return engine::ScaleTo::create(duration, getFloat(element, "value", 1.0f));
    if (hasAttribute(element, "x") || hasAttribute(element, "y"))
        return engine::ScaleTo::create(duration, getFloat(element, "x", 1.0f), getFloat(element, "y", 1.0f));
    return nullptr;
}

// Looks the function up by name when the action is built, not when it runs. An unknown name or an
// empty function gives no action, so a sequence simply goes on without that step.
engine::FiniteTimeAction* makeCallFunc(const json& element, const ActionCallbacks& callbacks) {
    auto it = callbacks.find(getString(element, "func"));
    if (it == callbacks.end() || !it->second)
        return nullptr;
    return engine::CallFunc::create(it->second);
}

/// The action of the element's type, before its modifiers.
engine::FiniteTimeAction* makeBareAction(const json& element, const ActionCallbacks& callbacks) {
    const std::string type = getString(element, "type");
    const float duration = getFloat(element, "duration", 0.0f);
    // Groups recurse: makeActionGroup calls makeAction for its children, which leads back here.
    // The group's own "duration" is not used; its length comes from its children.
    if (type == "Sequence")
        return makeActionGroup<engine::Sequence>(element, callbacks);
    if (type == "Spawn")
        return makeActionGroup<engine::Spawn>(element, callbacks);
    if (type == "MoveTo")
        return engine::MoveTo::create(duration, readPoint(element, "pos"));
    if (type == "MoveBy") {
        // On a long screen "offsetX" replaces the whole offset, not just its x part, since it is
        // read as a point too. With offset="0,100" and offsetX="0,160" the node moves by 160 there
        // and by 100 on other screens.
        const char* key = isLongScreen() && hasAttribute(element, "offsetX") ? "offsetX" : "offset";
        return engine::MoveBy::create(duration, readPoint(element, key));
    }
    if (type == "Place")
        return engine::Place::create(readPoint(element, "pos"));
    if (type == "Scale")
        return makeScale(element, duration);
    if (type == "FadeIn")
        return engine::FadeIn::create(duration);
    if (type == "FadeOut")
        return engine::FadeOut::create(duration);
    if (type == "FadeTo")
        return engine::FadeTo::create(duration, clampedOpacity(static_cast<float>(getInt(element, "opacity", 0))));
    if (type == "TintTo") {
        // The tint takes red, green and blue only; the alpha of the color is dropped.
        const engine::Color4B color = getColor(element, "color");
        return engine::TintTo::create(duration, engine::Color3B(color.r, color.g, color.b));
    }
    if (type == "RotateBy")
        return engine::RotateBy::create(duration, getFloat(element, "angle", 0.0f));
    if (type == "RotateTo")
        return engine::RotateTo::create(duration, getFloat(element, "angle", 0.0f));
    if (type == "Delay")
        return engine::DelayTime::create(duration);
    if (type == "CallFunc")
        return makeCallFunc(element, callbacks);
    if (type == "RemoveSelf")
        return engine::RemoveSelf::create();
    if (type == "Show")
        return engine::Show::create();
    if (type == "Hide")
        return engine::Hide::create();
    if (type == "ResizeTo")
        return engine::ResizeTo::create(duration, getSize(element, "size"));
    if (type == "Animate")
        return makeAnimate(element);
    if (type == "SpineAction")
        return SpineAction::create(getInt(element, "track", 0), getString(element, "name"),
                                   getBool(element, "loop", false));
    if (type == "BezierTo") {
        engine::BezierConfig config{readPoint(element, "c1"), readPoint(element, "c2"), readPoint(element, "end")};
        return engine::BezierTo::create(duration, config);
    }
    // An unknown type is no error: the null is skipped by makeActionGroup and by runOn.
    return nullptr;
}

// Writes computed numbers back as attribute text, the form the readers expect, with the decimals
// the format asks for. A format with one conversion ignores `b`, which snprintf permits.
std::string formatThree(const char* format, float a, float b = 0.0f) {
    char text[96];
    std::snprintf(text, sizeof(text), format, static_cast<double>(a), static_cast<double>(b));
    return text;
}

/// The children of the root's first child element, as a list the caller may edit; nullptr when there
/// is none.
json* topGroupChildren(json& document) {
    // Each level is tested by hand, so a document of another shape gives nullptr and goes on to
    // runActionWithJson without edits. The pointer leads into `document` and is good only while
    // that lives and keeps its structure.
    if (!document.is_object())
        return nullptr;
    auto children = document.find("children");
    if (children == document.end() || !children->is_array() || children->empty())
        return nullptr;
    json& group = children->front();
    if (!group.is_object())
        return nullptr;
    auto groupChildren = group.find("children");
    if (groupChildren == group.end() || !groupChildren->is_array())
        return nullptr;
    return &*groupChildren;
}

// Fits a stored movement to a real start and end: one step of the group is rewritten so that the
// moves along the chosen axis add up to the distance from `from` to `to`.
void translateAlongAxis(engine::Node* node, const std::string& name, const engine::Vec2& from, const engine::Vec2& to,
                        const ActionCallbacks& callbacks, bool alongX) {
    json document = xmlToJson(name + ".xml", json());
    if (document.is_null())
        return;
    if (json* children = topGroupChildren(document)) {
        const std::size_t count = children->size();
        // Sums the axis offsets of the moves before the one to be rewritten.
        float sum = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            json& child = (*children)[i];
            if (getString(child, "type") != "MoveBy")
                continue;
            const engine::Vec2 offset = getVec2(child, "offset");
            // The second-to-last child takes up the remaining distance, and only if it is a
            // "MoveBy". Take from.x = 10, to.x = 110 and three children, the first moving by
            // "30,0": at i = 1 the rest is 110 - 10 - 30 = 70, so its offset becomes "70.000,0".
            // The other axis is set to 0.
            if (i + 2 == count) {
                const float rest = alongX ? to.x - from.x - sum : to.y - from.y - sum;
                child["offset"] = alongX ? formatThree("%.3f,0", rest) : formatThree("0,%.3f", rest);
            } else {
                sum += alongX ? offset.x : offset.y;
            }
        }
    }
    // Overwrites the root's "pos", so that initNodeState puts the node at `from` before the moves
    // start; the distance above is counted from there.
    if (document.is_object())
        document["pos"] = formatThree("%.3f,%.3f", from.x, from.y);
    runActionWithJson(node, document, callbacks);
}

}  // namespace

// Children that yield no action are left out and the rest keep their order. When nothing remains
// the result is null rather than an empty group, so an enclosing group skips it as well.
template <class Group>
Group* makeActionGroup(const json& element, const ActionCallbacks& callbacks) {
    std::vector<engine::FiniteTimeAction*> actions;
    for (const json& child : getChildren(element)) {
        if (engine::FiniteTimeAction* action = makeAction(child, callbacks))
            actions.push_back(action);
    }
    return actions.empty() ? nullptr : Group::create(actions);
}

// The template's body is in this source file, so code elsewhere can link only against the group
// types instantiated here.
template engine::Sequence* makeActionGroup<engine::Sequence>(const json&, const ActionCallbacks&);
template engine::Spawn* makeActionGroup<engine::Spawn>(const json&, const ActionCallbacks&);

// Wraps the bare action in its modifiers, ease first and repeat outside, so each round is eased on
// its own. The catch sits at this level, so a faulty child costs its group only that child, not
// the siblings.
engine::FiniteTimeAction* makeAction(const json& element, const ActionCallbacks& callbacks) {
    try {
        engine::FiniteTimeAction* action = makeBareAction(element, callbacks);
        // Ease and repeat need an action that lasts for a time. Others, and null, are returned as
        // they are, with both attributes ignored.
        auto* timed = dynamic_cast<engine::ActionInterval*>(action);
        if (!timed)
            return action;
        if (hasAttribute(element, "ease"))
            timed = makeActionEase(element, timed);
        // -1 repeats without end and 2 or more repeats that many times. Everything else, 0, 1 or
        // -2 for instance, plays the action once without a wrapper.
        const int repeat = getInt(element, "repeat", 0);
        if (repeat == -1)
            return engine::RepeatForever::create(timed);
        if (repeat >= 2)
            return engine::Repeat::create(timed, static_cast<std::uint32_t>(repeat));
        return timed;
    } catch (...) {
        return nullptr;  // an element that cannot be read yields no action
    }
}

// An unknown curve name, or a failed create(), gives back the action uneased, so a caller that
// passes an action always gets one to run. The "rate" matters only to curves registered with
// withParameter.
engine::ActionInterval* makeActionEase(const json& element, engine::ActionInterval* action) {
    auto it = easeMakers().find(getString(element, "ease"));
    if (it == easeMakers().end() || !action)
        return action;
    engine::ActionInterval* eased = it->second(action, getFloat(element, "rate", 0.3f));
    return eased ? eased : action;
}

// Applies only the attributes present, in a fixed order in which later ones build on or override
// earlier ones.
void initNodeState(engine::Node* node, const json& element) {
    if (!node)
        return;
    if (hasAttribute(element, "size")) {
        // Parsing starts from the current size, so whatever parseSize does not write keeps its
        // present value. Position and anchor below work the same way.
        engine::Size size = node->getContentSize();
        parseSize(getString(element, "size"), size);
        node->setContentSize(size);
    }
    if (hasAttribute(element, "scale"))
        node->setScale(getFloat(element, "scale", 1.0f));
    // Comes after "scale", so a single axis can differ from the common factor: scale="2" with
    // scaleX="1" ends at 1 by 2.
    if (hasAttribute(element, "scaleX"))
        node->setScaleX(getFloat(element, "scaleX", 1.0f));
    if (hasAttribute(element, "scaleY"))
        node->setScaleY(getFloat(element, "scaleY", 1.0f));
    if (hasAttribute(element, "pos")) {
        engine::Vec2 position = node->getPosition();
        parseVec2(getString(element, "pos"), position);
        node->setPosition(position);
    }
    if (hasAttribute(element, "anchor")) {
        engine::Vec2 anchor = node->getAnchorPoint();
        parseVec2(getString(element, "anchor"), anchor);
        node->setAnchorPoint(anchor);
    }
    // Relative to the position just set: pos="100,50" with move="0,20" ends at 100,70. Without
    // "pos" it shifts the node from where it stands.
    if (hasAttribute(element, "move"))
        node->setPosition(node->getPosition() + getVec2(element, "move"));
    if (hasAttribute(element, "rotate"))
        node->setRotation(getFloat(element, "rotate", 0.0f));
    if (hasAttribute(element, "opacity"))
        node->setOpacity(clampedOpacity(getFloat(element, "opacity", 255.0f)));
    if (getBool(element, "cascadeOpacity", false))
        enableCascadeOpacityRecursively(node);
    if (hasAttribute(element, "visible"))
        node->setVisible(getBool(element, "visible", false));
    // The callers start the new action only after this method, so it stops earlier actions and not
    // the one about to run.
    if (getBool(element, "stopAll", false))
        node->stopAllActions();
}

// An "Action" root runs its first child on the node. An "ActionSet" root holds entries, each with
// its own starting state, optional "nodeId" and action. Other root types do nothing.
void runActionWithJson(engine::Node* node, const json& document, const ActionCallbacks& callbacks) {
    if (!node)
        return;
    try {
        const std::string type = getString(document, "type");
        if (type == "Action") {
            initNodeState(node, document);
            if (const json* element = firstChild(document))
                runOn(node, makeAction(*element, callbacks));
        } else if (type == "ActionSet") {
            initNodeState(node, document);
            for (const json& entry : getChildren(document)) {
                // Leaves the whole loop through the catch below, so later entries are not run,
                // unlike an unknown "nodeId", which skips just its own entry.
                if (!entry.is_object())
                    throw DocumentError("an entry is not an element");
                engine::Node* target =
                    hasAttribute(entry, "nodeId") ? findChildById(node, getString(entry, "nodeId")) : node;
                if (!target)
                    continue;
                // Without a "nodeId" the target is the root node again, so the entry's attributes
                // are applied on top of those of the document. With "stopAll" it also stops what
                // earlier entries started on that node.
                initNodeState(target, entry);
                if (const json* element = firstChild(entry))
                    runOn(target, makeAction(*element, callbacks));
            }
        }
    } catch (...) {
        // The run stops here; the actions started before go on.
    }
}

void runActionWithXml(engine::Node* node, const std::string& name, const ActionCallbacks& callbacks) {
    runActionWithJson(node, xmlToJson(name + ".xml", json()), callbacks);
}

void runActionWithXml(engine::Node* node, const std::string& name, const json& params,
                      const ActionCallbacks& callbacks) {
    runActionWithJson(node, xmlToJson(name + ".xml", params), callbacks);
}

void runActionWithXml(engine::Node* node, const std::string& name, const json& params) {
    runActionWithXml(node, name, params, ActionCallbacks());
}

// The root itself is taken as the action, for example a "Sequence". A root of type "Action" or
// "ActionSet", as runActionWithXml expects, gives null here.
engine::FiniteTimeAction* createActionWithXml(const std::string& name, const ActionCallbacks& callbacks) {
    return makeAction(xmlToJson(name + ".xml", json()), callbacks);
}

// Runs a single action element without calling initNodeState, so the node keeps its present state
// until the action changes it.
void runAction(engine::Node* node, const json& element, const ActionCallbacks& callbacks) {
    if (node)
        runOn(node, makeAction(element, callbacks));
}

// Plays a scale animation for a node whose normal scale is `factor` instead of 1, by multiplying
// the starting scale and the "Scale" steps directly inside the top group. Steps in nested groups
// are left as written.
void runScaleActionWithXml(engine::Node* node, const std::string& name, float factor,
                           const ActionCallbacks& callbacks) {
    json document = xmlToJson(name + ".xml", json());
    if (document.is_null())
        return;
    // A factor of 1 skips the edits, which also keeps the original numbers from being rounded to
    // three decimals.
    if (factor != 1.0f && document.is_object()) {
        for (const char* key : {"scale", "scaleX", "scaleY"}) {
            if (hasAttribute(document, key))
                document[key] = formatThree("%.3f", getFloat(document, key, 1.0f) * factor);
        }
        if (json* children = topGroupChildren(document)) {
            for (json& child : *children) {
                if (getString(child, "type") != "Scale")
                    continue;
                // A missing axis counts as 1, as in makeScale, and both are written back. With
                // factor 0.5, x="1.1" and no "y" become "0.550" and "0.500".
                const float x = getFloat(child, "x", 1.0f) * factor;
                const float y = getFloat(child, "y", 1.0f) * factor;
                child["x"] = formatThree("%.3f", x);
                child["y"] = formatThree("%.3f", y);
            }
        }
    }
    runActionWithJson(node, document, callbacks);
}

// Only the x of `to` is used, while `from` sets both starting coordinates.
void runTranslateXActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks) {
    translateAlongAxis(node, name, from, to, callbacks, true);
}

// The vertical counterpart: only the y of `to` is used, and the rewritten step has an x of 0.
void runTranslateYActionWithXml(engine::Node* node, const std::string& name, const engine::Vec2& from,
                                const engine::Vec2& to, const ActionCallbacks& callbacks) {
    translateAlongAxis(node, name, from, to, callbacks, false);
}

}  // namespace zorvan
