// The attributes every layout element accepts, and the placement of a node against its parent.
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ColorUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "services/AdManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zorvan {

// The numbers must match the AlignType values below: getAlignType() returns them from here and
// alignNode() switches on the enumerators.
const std::map<std::string, int> kAlignType = {
    {"none", 0},   {"leftBottom", 1}, {"left", 2},        {"leftTop", 3}, {"bottom", 4},
    {"center", 5}, {"top", 6},        {"rightBottom", 7}, {"right", 8},   {"rightTop", 9},
};

namespace {

using nlohmann::json;

// Ordered by column, left 1 to 3, middle 4 to 6, right 7 to 9, and inside each column bottom,
// centre, top.
enum AlignType {
    kNone = 0,
    kLeftBottom = 1,
    kLeft = 2,
    kLeftTop = 3,
    kBottom = 4,
    kCenter = 5,
    kTop = 6,
    kRightBottom = 7,
    kRight = 8,
    kRightTop = 9,
};

engine::Size visibleSize() {
    return engine::Director::shared()->getVisibleSize();
}

// Both sides must be 0. A node with a width but no height still counts as sized.
bool isZero(const engine::Size& size) {
    return size.width == 0.0f && size.height == 0.0f;
}

/// The size alignment measures against: the nearest sized ancestor, else the screen.
engine::Size referenceSize(const engine::Node* node) {
    const engine::Size size = getParentSize(node);
    return isZero(size) ? visibleSize() : size;
}

/// Tall screens take "offsetX", wide ones "offsetPad", all others "offset".
engine::Vec2 screenOffset(const json& element) {
    const engine::Size visible = visibleSize();
    const char* key = "offset";
    // Height is tested first, so a 1000 x 1600 screen takes "offsetX" when the element has both
    // special keys. A special key that is missing falls through to the next test and at last to
    // "offset".
    if (visible.height > 1500.0f && hasAttribute(element, "offsetX"))
        key = "offsetX";
    else if (visible.width > 900.0f && hasAttribute(element, "offsetPad"))
        key = "offsetPad";
    return getVec2(element, key);
}

/// The banner is asked for only where it can matter: building its height can start the banner experiment.
float bannerInset(const std::string& text, bool atTop) {
    // The banner sits at one edge, so at most one of the two insets grows by its height. The text
    // "noAd" opts the element out and keeps just the safe area.
    if (text == "noAd" || isBannerOnTop() != atTop)
        return 0.0f;
    return getBannerAdHeight();
}

float topInset(const json& element) {
    if (!hasAttribute(element, "safeTop"))
        return 0.0f;
    const engine::Rect safe = getSafeAreaRect();
    const float upperEdge = safe.origin.y + safe.size.height;
    // Distance from the top of the screen down to the usable area. With a visible height of 1600,
    // a safe area from 60 to 1540 and a banner of 50 at the top, it is 1600 - (1540 - 50) = 110.
    return visibleSize().height - (upperEdge - bannerInset(getString(element, "safeTop"), true));
}

float bottomInset(const json& element) {
    if (!hasAttribute(element, "safeBottom"))
        return 0.0f;
    return getSafeAreaRect().origin.y + bannerInset(getString(element, "safeBottom"), false);
}

// Swaps the left and right columns and keeps the row. The middle column and "none" map to
// themselves, and applying it twice gives the original type back.
int mirrored(int type) {
    switch (type) {
        case kLeftBottom:
            return kRightBottom;
        case kLeft:
            return kRight;
        case kLeftTop:
            return kRightTop;
        case kRightBottom:
            return kLeftBottom;
        case kRight:
            return kLeft;
        case kRightTop:
            return kLeftTop;
        default:
            return type;
    }
}

/// One number m gives (m, m, m, m); a, b give (a, b, a, b); a, b, c give (a, b, c, b); more give the first four.
engine::Margin readMargin(const json& element) {
    std::vector<float> n;
    parseFloats(getString(element, "margin"), n);
    switch (n.size()) {
        case 0:
            return engine::Margin::ZERO;
        case 1:
            return {n[0], n[0], n[0], n[0]};
        case 2:
            return {n[0], n[1], n[0], n[1]};
        case 3:
            return {n[0], n[1], n[2], n[1]};
        default:
            return {n[0], n[1], n[2], n[3]};
    }
}

std::uint8_t clampedOpacity(int value) {
    // Clamped before the cast, which would otherwise wrap: 300 would become 44 instead of 255.
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

engine::Size getParentSize(const engine::Node* node) {
    // Starts at the parent, so the node's own size never counts, and passes over ancestors whose
    // size is zero. The size returned is the ancestor's content size without its scale.
    for (const engine::Node* ancestor = node ? node->getParent() : nullptr; ancestor;
         ancestor = ancestor->getParent()) {
        const engine::Size& size = ancestor->getContentSize();
        if (!isZero(size))
            return size;
    }
    return engine::Size::ZERO;
}

// An unknown word gives the same result as "none".
int NodeMaker::getAlignType(const json& element, const std::string& key) {
    auto it = kAlignType.find(getString(element, key));
    return it == kAlignType.end() ? kNone : it->second;
}

// Applies the shared attributes in an order that matters: alignNode() reads the scale, the anchor
// and the ignore-anchor flag back from the node, so it has to run last. The node's size and parent
// should be set by then too, as alignment is worked out once from their current values.
void NodeMaker::setCommonProps(engine::Node* node, const json& element) {
    const std::string id = getString(element, "id");
    if (!id.empty())
        node->setName(id);
    if (const int z = getInt(element, "z", 0); z != 0)
        node->setLocalZOrder(z);

    if (hasAttribute(element, "background")) {
        engine::Sprite* background = makeSprite(nullptr, getString(element, "background"));
        if (!background)
            return;  // a layout without its background picture keeps none of the later attributes
        // Only the direct parent is asked here, not farther ancestors as in getParentSize(). A
        // parent of 600 x 400 puts the picture at (300, 200); without a sized parent the screen is
        // used. The order of -100 draws it behind the node's other content.
        const engine::Node* parent = node->getParent();
        engine::Size around = parent ? parent->getContentSize() : engine::Size::ZERO;
        if (isZero(around))
            around = visibleSize();
        background->setPosition(around.width / 2, around.height / 2);
        node->addChild(background, -100);
    }

    // A uniform "scale" wins; "scaleX" and "scaleY" are then ignored.
    if (hasAttribute(element, "scale")) {
        node->setScale(getFloat(element, "scale", 1.0f));
    } else {
        if (hasAttribute(element, "scaleX"))
            node->setScaleX(getFloat(element, "scaleX", 1.0f));
        if (hasAttribute(element, "scaleY"))
            node->setScaleY(getFloat(element, "scaleY", 1.0f));
    }
    if (hasAttribute(element, "opacity"))
        node->setOpacity(clampedOpacity(getInt(element, "opacity", 255)));
    if (hasAttribute(element, "anchor"))
        node->setAnchorPoint(getVec2(element, "anchor"));
    if (hasAttribute(element, "color")) {
        const engine::Color4B color = getColor(element, "color");
        node->setColor(engine::Color3B(color.r, color.g, color.b));
    }
    if (hasAttribute(element, "rotate"))
        node->setRotation(getFloat(element, "rotate", 0.0f));
    if (hasAttribute(element, "visible"))
        node->setVisible(getBool(element, "visible", false));
    if (hasAttribute(element, "ignoreAnchor"))
        node->setIgnoreAnchorPointForPosition(getBool(element, "ignoreAnchor", false));
    // Only widgets carry layout parameters; on any other node this margin has no effect.
    if (hasAttribute(element, "margin")) {
        if (auto* widget = dynamic_cast<engine::Widget*>(node))
            widget->setLayoutParameter(engine::LayoutParameter::linear(readMargin(element)));
    }
    alignNode(node, element);
}

void NodeMaker::alignNode(engine::Node* node, const json& element) {
    // An explicit position overrides alignment altogether: offsets, safe-area insets and mirroring
    // are not applied to it.
    if (hasAttribute(element, "position")) {
        node->setPosition(getVec2(element, "position"));
        return;
    }
    int type = getAlignType(element, "align");
    const bool rtl = isRtlLang() && getBool(element, "enableRTL", false);
    const engine::Vec2 off = screenOffset(element);
    const engine::Size parent = referenceSize(node);
    const float top = topInset(element);
    const float bottom = bottomInset(element);
    const engine::Size& content = node->getContentSize();
    // The scaled size is what occupies the screen, so the scale must already be set on the node.
    const float width = content.width * node->getScaleX();
    const float height = content.height * node->getScaleY();
    // When the anchor is ignored, a position refers to the lower left corner, which is what a zero
    // anchor expresses in the formulas below.
    const engine::Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? engine::Vec2::ZERO : node->getAnchorPoint();

    // The terms with a half are computed in double precision, the edges in single precision.
    const double centreX = parent.width / 2.0 + (anchor.x - 0.5) * static_cast<double>(width) + off.x;
    // Example: parent height 400, node height 100, anchor 0 and no offset give 200 - 50 = 150,
    // which leaves 150 below and above the node.
    const double centreY = parent.height / 2.0 + (anchor.y - 0.5) * static_cast<double>(height) + off.y;
    // Without an alignment the node is centred, insets left out, but only if it has an area. A
    // node with a zero width or height keeps the position it has.
    if (type == kNone) {
        if (width == 0.0f || height == 0.0f)
            return;
        node->setPosition(static_cast<float>(centreX), static_cast<float>(centreY));
        return;
    }
    // The offset needs no change of sign, because "left" adds off.x and "right" subtracts it: in
    // both cases it counts inwards from the edge. In the middle column it keeps pointing to the
    // right.
    if (rtl)
        type = mirrored(type);
    const float left = anchor.x * width + off.x;
    // Example: parent width 600, node width 100, anchor 0.5 and offset 10 give 600 - 50 - 10 =
    // 540, so the node's right edge lies at 590, 10 from the border.
    const float right = parent.width - (1.0f - anchor.x) * width - off.x;
    const float lower = anchor.y * height + off.y + bottom;
    // A positive off.y moves the node down here but up in the line above, and the inset is added
    // to that distance. With heights 400 and 100, anchor 0.5, offset 10 and inset 30 the result is
    // 310, and the upper edge lies at 360.
    const float upper = parent.height - (1.0f - anchor.y) * height - off.y - top;
    const float midX = static_cast<float>(centreX);
    const float midY = static_cast<float>(centreY);

    engine::Vec2 position;
    switch (type) {
        case kLeftBottom:
            position = {left, lower};
            break;
        case kLeft:
            position = {left, midY};
            break;
        case kLeftTop:
            position = {left, upper};
            break;
        case kBottom:
            position = {midX, lower};
            break;
        case kCenter:
            // Places the anchor point itself in the middle, without correcting for anchor or size
            // as midX and midY do. Vertically it is the middle between the insets: height 400, top
            // 40 and bottom 20 give 20 + 340 / 2 = 190.
            position = {parent.width / 2 + off.x, bottom + (parent.height - top - bottom) / 2 + off.y};
            break;
        case kTop:
            position = {midX, upper};
            break;
        case kRightBottom:
            position = {right, lower};
            break;
        case kRight:
            position = {right, midY};
            break;
        default:  // kRightTop
            position = {right, upper};
            break;
    }
    node->setPosition(position);
}

}  // namespace zorvan
