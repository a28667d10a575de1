/*
 * Draws one picture as up to nine quads, so a node can change size while its corners keep theirs.
 * The factories, initialisers and setters that take a file or a frame name turn it into a sprite
 * frame and end in the two-argument setSpriteFrame, which stores frame and insets together.
 * Nothing is cut at that point: draw calls computeSlices, which works from the current frame,
 * insets and content size, so a change to one of them needs no refresh call. A node without a
 * frame is valid and draws nothing.
 */
#include "engine/render/NineSliceSprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

// Wraps the whole texture in one frame, so a plain file takes the same path as a named frame. Null
// when the texture did not load, which setFile reports.
SpriteFrame* frameOfFile(const std::string& file) {
    Texture2D* texture = TextureCache::shared()->addImage(file);
    return texture ? SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())) : nullptr;
}

}  // namespace

NineSliceSprite* NineSliceSprite::create() {
    auto* node = new NineSliceSprite();
    return finishCreate(node, node->init());
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    auto* node = new NineSliceSprite();
    return finishCreate(node, node->initWithFile(file, capInsets));
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* node = new NineSliceSprite();
    // init() has to come first, since setSpriteFrame reads the content size and may set it.
    return finishCreate(node, node->init() && node->setSpriteFrame(frame, capInsets));
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* node = new NineSliceSprite();
    return finishCreate(node, node->initWithSpriteFrameName(name, capInsets));
}

bool NineSliceSprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool NineSliceSprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return init() && setSpriteFrameName(name, capInsets);
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets) {
    return init() && setFile(file, capInsets);
}

bool NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    // The insets arrive there as a reference to m_capInsets itself, so the assignment leaves them
    // unchanged.
    return setSpriteFrame(frame, m_capInsets);
}

bool NineSliceSprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // Checked before a member is touched, so a failed call leaves the old picture and insets in
    // place.
    if (!frame) {
        log("[NineSliceSprite] null sprite frame");
        return false;
    }
    m_frame = frame;
    m_capInsets = capInsets;
    // The picture brings its size only to a node without one: replacing keeps the size callers set.
    if (getContentSize() == Size::ZERO)
        setContentSize(frame->getOriginalSize());
    return true;
}

bool NineSliceSprite::setSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::shared()->getSpriteFrameByName(name);
    if (!frame) {
        log("[NineSliceSprite] no sprite frame named %s", name.c_str());
        return false;
    }
    return setSpriteFrame(frame, capInsets);
}

bool NineSliceSprite::setFile(const std::string& file, const Rect& capInsets) {
    SpriteFrame* frame = frameOfFile(file);
    if (!frame) {
        log("[NineSliceSprite] picture not loaded: %s", file.c_str());
        return false;
    }
    return setSpriteFrame(frame, capInsets);
}

Size NineSliceSprite::getOriginalSize() const {
    return m_frame ? m_frame->getOriginalSize() : Size::ZERO;
}

// Splits picture and node into three columns and three rows each, then pairs them cell by cell. A
// 30 x 30 picture with zero insets has caps of 10; at content size 100 x 50 the node columns are
// 10, 80, 10 and the rows 10, 30, 10.
std::array<NineSliceSprite::Slice, 9> NineSliceSprite::computeSlices() const {
    std::array<Slice, 9> slices{};
    if (!m_frame)
        return slices;
    const Rect& rect = m_frame->getRect();
    const float w = rect.size.width;
    const float h = rect.size.height;
    Rect insets = m_capInsets;
    // An origin alone counts as real insets: (10, 10, 0, 0) keeps its cut at 10 and has an empty
    // centre.
    if (insets.size.width <= 0.0f && insets.size.height <= 0.0f && insets.origin == Vec2::ZERO)
        insets = Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    // Texture columns and rows (from the left and from the top of the picture).
    const float left = std::clamp(insets.origin.x, 0.0f, w);
    // Limited to what the left cap leaves, so the three columns add up to w and stay inside the
    // frame. With w = 30, an inset x of 20 and width of 20 give 20, 10 and 0.
    const float centreW = std::clamp(insets.size.width, 0.0f, w - left);
    const float right = w - left - centreW;
    const float top = std::clamp(insets.origin.y, 0.0f, h);
    const float centreH = std::clamp(insets.size.height, 0.0f, h - top);
    const float bottom = h - top - centreH;

    // Node columns and rows: caps keep their size, shrinking in proportion when the size is smaller.
    const Size size = getContentSize();
    // Caps of 20 and 20 on a node 30 wide scale by 0.75 to 15 each, leaving no middle. The second
    // test keeps a zero sum out of the division. Width and height scale independently.
    float capScaleX = left + right > size.width && left + right > 0.0f ? size.width / (left + right) : 1.0f;
    float capScaleY = top + bottom > size.height && top + bottom > 0.0f ? size.height / (top + bottom) : 1.0f;
    const float nodeLeft = left * capScaleX;
    const float nodeRight = right * capScaleX;
    const float nodeMidW = std::max(0.0f, size.width - nodeLeft - nodeRight);
    const float nodeTop = top * capScaleY;
    const float nodeBottom = bottom * capScaleY;
    const float nodeMidH = std::max(0.0f, size.height - nodeTop - nodeBottom);

    // The frame may be a part of a larger texture, so its origin is added to each column and row.
    const float texX[3] = {rect.origin.x, rect.origin.x + left, rect.origin.x + left + centreW};
    const float texW[3] = {left, centreW, right};
    const float texY[3] = {rect.origin.y, rect.origin.y + top, rect.origin.y + top + centreH};
    const float texH[3] = {top, centreH, bottom};
    const float quadX[3] = {0.0f, nodeLeft, nodeLeft + nodeMidW};
    const float quadW[3] = {nodeLeft, nodeMidW, nodeRight};
    // Row 0 is the top row: highest in node space (y up).
    const float quadY[3] = {nodeBottom + nodeMidH, nodeBottom, 0.0f};
    const float quadH[3] = {nodeTop, nodeMidH, nodeBottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Slice& s = slices[static_cast<std::size_t>(row * 3 + col)];
            s.quad = Rect(quadX[col], quadY[row], quadW[col], quadH[row]);
            s.textureRect = Rect(texX[col], texY[row], texW[col], texH[row]);
        }
    }
    return slices;
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t /*flags*/) {
    if (!m_frame)
        return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (const Slice& slice : computeSlices()) {
        // A part can have no area, such as the middle once the caps have shrunk to fit, so fewer
        // than nine commands may be added.
        if (slice.quad.size.width <= 0.0f || slice.quad.size.height <= 0.0f)
            continue;
        DrawCommand command;
        command.kind = DrawCommand::Kind::Quad;
        command.node = this;
        command.texture = m_frame->getTexture();
        command.transform = transform;
        command.rect = slice.quad;
        command.textureRect = slice.textureRect;
        command.flippedX = m_flippedX;
        command.flippedY = m_flippedY;
        command.color = color;
        command.globalZOrder = getGlobalZOrder();
        renderer.addCommand(command);
    }
}

}  // namespace engine
