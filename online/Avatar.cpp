/*
 * Layers a portrait inside a clipping node: the stencil shapes it, the picture sits at z 0 and the
 * frame at z 10 above it. init fixes size and shape once, then hands over to setAvatar, which may
 * be called again for every new address. The picture node is kept and given the new address, while
 * the placeholder is added and removed as the address becomes empty or set.
 */
#include "online/Avatar.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "framework/platform/services/UrlSprite.h"
#include "framework/ui/layout/SpriteMakers.h"

namespace {

constexpr float kSquareSide = 108.0f;
constexpr float kCircleSide = 67.0f;
constexpr float kCirclePictureScale = 0.63f;
constexpr int kFrameZOrder = 10;
const engine::Rect kFrameInsets(15, 15, 2, 2);

}  // namespace

bool Avatar::init(const std::string& url, int type) {
    if (!Node::init())
        return false;
    m_type = type;
    if (type == kSquare || type == kCircle) {
        const bool circle = type == kCircle;
        const engine::Size side =
            circle ? engine::Size(kCircleSide, kCircleSide) : engine::Size(kSquareSide, kSquareSide);
        setContentSize(side);
        engine::Node* stencil =
            circle ? static_cast<engine::Node*>(zorvan::makeSprite(nullptr, "avatar/img_portrait_bg_circle.png"))
                   : zorvan::makeScale9Sprite(nullptr, "avatar/img_portrait_bg.png", kFrameInsets);
        if (stencil) {
            stencil->setContentSize(side);
            stencil->setAnchorPoint(engine::Vec2::ZERO);
        }
        setStencil(stencil);
        // Mask pixels at or below half alpha clip the content away, so the shape drawn in the
        // image counts and not its full rectangle.
        setAlphaThreshold(0.5f);
        engine::Node* frame =
            circle ? static_cast<engine::Node*>(zorvan::makeSprite(nullptr, "avatar/img_portrait_up_circle.png"))
                   : zorvan::makeScale9Sprite(nullptr, "avatar/img_portrait_up.png", kFrameInsets);
        if (frame) {
            frame->setContentSize(side);
            frame->setPosition(side.width / 2, side.height / 2);
            addChild(frame, kFrameZOrder);
        }
    }
    // Comes after the sizing above, because setAvatar takes the picture's size and centre from the
    // content size.
    setAvatar(url);
    return true;
}

void Avatar::setAvatar(const std::string& url) {
    m_url = url;
    const engine::Size& size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (m_picture) {
        m_picture->setUrl(url);
    } else if ((m_picture = zorvan::UrlSprite::create(size, url))) {
        m_picture->setPosition(centre);
        addChild(m_picture, 0);
    }
    // The null pointer doubles as the "not shown" mark, so repeated calls with an empty address do
    // not stack placeholders.
    if (!url.empty() && m_placeholder) {
        m_placeholder->removeFromParent();
        m_placeholder = nullptr;
    } else if (url.empty() && !m_placeholder) {
        m_placeholder = zorvan::makeSprite(this, "avatar/img_portrait_0.png");
        if (m_placeholder)
            m_placeholder->setPosition(centre);
    }
    // Repeated on each call because either sprite may have just been made; a 67-unit picture comes
    // out about 42 units wide (67 * 0.63).
    if (m_type == kCircle) {
        if (m_picture)
            m_picture->setScale(kCirclePictureScale);
        if (m_placeholder)
            m_placeholder->setScale(kCirclePictureScale);
    }
}
