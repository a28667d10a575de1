// The layout elements that draw pictures and shapes.
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/ElementMakers.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/BgSprite.h"
#include "framework/ui/widgets/RepeatSprite.h"
#include "framework/ui/widgets/SpineAnimation.h"

#include <nlohmann/json.hpp>

namespace zorvan {
namespace {

using nlohmann::json;

// A template, so any picture class with these two setters can use it without a common base. It
// only ever turns a flip on; a missing or false attribute leaves the picture as it was made.
template <class Picture>
void applyFlips(Picture* picture, const json& element) {
    if (getBool(element, "flipX", false))
        picture->setFlippedX(true);
    if (getBool(element, "flipY", false))
        picture->setFlippedY(true);
}

// "flipRTL" sets the horizontal flip and does not toggle it: a sprite with both "flipX" and
// "flipRTL" is mirrored in every language.
engine::Node* makeSpriteElement(NodeMaker&, const json& element) {
    engine::Sprite* sprite = makeSprite(nullptr, getString(element, "src"));
    if (!sprite)
        return nullptr;
    applyFlips(sprite, element);
    if (isRtlLang() && getBool(element, "flipRTL", false))
        sprite->setFlippedX(true);
    return sprite;
}

engine::Node* makeBgSpriteElement(NodeMaker&, const json& element) {
    BgSprite* sprite = BgSprite::create(getString(element, "src"));
    if (!sprite)
        return nullptr;
    applyFlips(sprite, element);
    return sprite;
}

// The size is handed over at creation as well as being set by `makeNode` later.
engine::Node* makeRepeatSpriteElement(NodeMaker&, const json& element) {
    return make<RepeatSprite>(nullptr, getString(element, "src"), getSize(element, "size"));
}

// "rect" holds the cap insets, the part of the picture that marks off its borders.
engine::Node* makeScale9Element(NodeMaker&, const json& element) {
    engine::NineSliceSprite* sprite = makeScale9Sprite(nullptr, getString(element, "src"), getRect(element, "rect"));
    if (!sprite)
        return nullptr;
    applyFlips(sprite, element);
    return sprite;
}

engine::Node* makeParticleElement(NodeMaker&, const json& element) {
    return engine::ParticleSystem::create(getString(element, "src"));
}

engine::Node* makeLineElement(NodeMaker&, const json& element) {
    engine::DrawNode* line = engine::DrawNode::create(getFloat(element, "width", 2.0f));
    line->drawLine(getVec2(element, "from"), getVec2(element, "to"), engine::Color4F(getColor(element, "color")));
    return line;
}

engine::Node* makeRectElement(NodeMaker&, const json& element) {
    const engine::Size size = getSize(element, "size");
    return engine::LayerColor::create(getColor(element, "color"), size.width, size.height);
}

// No size is passed here; an element with a "size" gets it from `makeNode` afterwards.
engine::Node* makeColorElement(NodeMaker&, const json& element) {
    return engine::LayerColor::create(getColor(element, "color"));
}

// Without "vec" the gradient runs straight down, from "start" at the top to "end" at the bottom.
engine::Node* makeGradientElement(NodeMaker&, const json& element) {
    const engine::Vec2 direction = hasAttribute(element, "vec") ? getVec2(element, "vec") : engine::Vec2(0.0f, -1.0f);
    return engine::LayerGradient::create(getColor(element, "start"), getColor(element, "end"), direction);
}

// Takes its colours from other attribute names than "Gradient" and reads no direction, which
// leaves that to the engine.
engine::Node* makeGradientColorElement(NodeMaker&, const json& element) {
    return engine::LayerGradient::create(getColor(element, "stColor"), getColor(element, "endColor"));
}

/// A "Random" child's animation names: the "name" of each of its own children, in order.
std::vector<std::string> randomNames(const json& random) {
    std::vector<std::string> names;
    // The type of these children is not looked at; each one adds an entry.
    for (const json& child : getChildren(random)) names.push_back(getString(child, "name"));
    return names;
}

}  // namespace

// Names the two files, creates the animation, then starts what the element's children ask for. The
// children have to be read here because `makeNode` does not build "Animation" entries.
SpineAnimation* createSpine(const json& element) {
    const std::string src = getString(element, "src");
    // "hero" loads "hero.json" with "hero.atlas", while "hero.skel" is kept as it is.
    const std::string skeleton = hasSuffix(src, ".json") || hasSuffix(src, ".skel") ? src : src + ".json";
    // The atlas takes the name as written: "hero.json" gives "hero.json.atlas".
    const std::string atlas = hasAttribute(element, "atlas") ? getString(element, "atlas") : src + ".atlas";
    SpineAnimation* spine = make<SpineAnimation>(nullptr, skeleton, atlas);
    if (!spine)
        return nullptr;
    for (const json& child : getChildren(element)) {
        const std::string type = getString(child, "type");
        // Children without "index" share track 0; separate indices address separate tracks.
        const int track = getInt(child, "index", 0);
        if (type == "Animation") {
            spine->setAnimation(track, getString(child, "name"), getBool(child, "repeat", true));
        } else if (type == "Random") {
            const std::vector<std::string> names = randomNames(child);
            // An empty list starts nothing, so `randomAnimation` gets at least one name to choose
            // from.
            if (!names.empty())
                spine->randomAnimation(track, names, getInt(child, "minInterval", 0), getInt(child, "maxInterval", 0));
        }
    }
    if (hasAttribute(element, "skin"))
        spine->setSkin(getString(element, "skin"));
    return spine;
}

// The stencil is made first because the clipping node is created around it, and without a stencil
// there is nothing to return. Size, alignment and stencil position follow in that order, as each
// step reads the result of the one before.
engine::ClippingNode* NodeMaker::createClip(engine::Node*, const json& element) {
    const std::string stencilName = getString(element, "stencil");
    // "rect" selects a nine-slice stencil, which can be stretched without distorting its borders.
    // The cast gives both branches the type `engine::Node*`.
    engine::Node* stencil =
        hasAttribute(element, "rect")
            ? static_cast<engine::Node*>(makeScale9Sprite(nullptr, stencilName, getRect(element, "rect")))
            : makeSprite(nullptr, stencilName);
    if (!stencil)
        return nullptr;
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    // Decides by alpha which stencil pixels count, so transparent parts of the picture do not act
    // as part of its shape.
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(getBool(element, "inverted", false));
    // Unconditional, and `makeNode` never turns it off, so "cascadeOpacity" set to false has no
    // effect on a "Clip".
    clip->setCascadeOpacityEnabled(true);
    // The stencil must get its size now: `makeNode` sizes only the clipping node later on.
    if (hasAttribute(element, "size")) {
        const engine::Size size = getSize(element, "size");
        stencil->setContentSize(size);
        clip->setContentSize(size);
    }
    // Aligned against the screen here (the node has no parent yet); the node maker aligns it again
    // once it is attached, and the stencil keeps the place chosen now.
    alignNode(clip, element);
    // A clip that alignment moved away from the origin gets its stencil at the middle of its size
    // plus "offset": 200 x 100 with an offset of (10, 0) gives (110, 50). A clip without a size
    // uses the visible screen instead. A clip left at the origin takes the stencil's position
    // directly from "pos".
    if (clip->getPosition() != engine::Vec2::ZERO) {
        engine::Size size = clip->getContentSize();
        if (size.width == 0.0f && size.height == 0.0f)
            size = engine::Director::shared()->getVisibleSize();
        stencil->setPosition(engine::Vec2(size.width / 2, size.height / 2) + getVec2(element, "offset"));
    } else {
        stencil->setPosition(getVec2(element, "pos"));
    }
    return clip;
}

// Assignment through the index operator means that a name already in the table is replaced, not
// kept. "Spine" and "Clip" are wrapped in lambdas because their functions do not have the
// `ElementMaker` signature.
void addPictureElementMakers(ElementMakerTable& table) {
    table["Sprite"] = makeSpriteElement;
    table["BgSprite"] = makeBgSpriteElement;
    table["RepeatSprite"] = makeRepeatSpriteElement;
    table["Scale9"] = makeScale9Element;
    table["Particle"] = makeParticleElement;
    table["Spine"] = [](NodeMaker&, const json& element) -> engine::Node* { return createSpine(element); };
    table["Line"] = makeLineElement;
    table["Rect"] = makeRectElement;
    table["Color"] = makeColorElement;
    table["Gradient"] = makeGradientElement;
    table["GradientColor"] = makeGradientColorElement;
    table["Clip"] = [](NodeMaker& maker, const json& element) -> engine::Node* {
        return maker.createClip(nullptr, element);
    };
}

}  // namespace zorvan
