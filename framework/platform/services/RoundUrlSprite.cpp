/*
 * Shows a picture fetched by address, clipped to a circle, with a placeholder until it arrives and
 * a border on top. init and displayUrl store the address and then start loadImage, whose answer
 * may come at once or later and is used only if the address is still the stored one. Picture and
 * placeholder both pass through createRoundSprite, and the placeholder goes once a picture is in
 * place. The texture is dropped from the cache on destruction or on request.
 */
#include "framework/platform/services/RoundUrlSprite.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "framework/platform/services/UrlImageLoader.h"

#include <algorithm>
#include <cmath>

namespace zorvan {
RoundUrlSprite* RoundUrlSprite::create(const engine::Size& size, const std::string& source) {
    auto* node = new RoundUrlSprite();
    return engine::finishCreate(node, node->init(size, source));
}

// Runs before the Node part is destroyed, so the picture sprite can still be asked for its
// texture.
RoundUrlSprite::~RoundUrlSprite() {
    releaseTextureIfOnlyOurs();
}

bool RoundUrlSprite::init(const engine::Size& size, const std::string& source) {
    if (!Node::init())
        return false;
    // Size and source must be set before loading: a picture already on disk is answered inside
    // loadImage, which compares m_source and builds the circle from the content size.
    setContentSize(size);
    m_source = source;
    if (!source.empty())
        loadImage(source);
    setCascadeOpacityEnabled(true);
    return true;
}

void RoundUrlSprite::releaseTextureIfOnlyOurs() {
    engine::Texture2D* texture = m_pictureSprite ? m_pictureSprite->getTexture() : nullptr;
    // A count of 3 or more means a further holder, and the texture then stays cached.
    if (texture && texture->getReferenceCount() <= 2)
        engine::TextureCache::shared()->removeTexture(texture);
}

void RoundUrlSprite::clearTextureCache() {
    releaseTextureIfOnlyOurs();
}

void RoundUrlSprite::displayUrl(const std::string& url) {
    m_source = url;
    if (!url.empty())
        loadImage(url);
}

// The answer is compared with m_source, so a direct call with an address other than the stored one
// shows nothing. loadUrlFor retains this node while the answer is pending, which keeps the
// captured pointer valid.
void RoundUrlSprite::loadImage(const std::string& url) {
    UrlImageLoader::getInstance()->loadUrlFor(this, url, [this, url](bool ok, const std::string& path) {
        if (!ok || m_source != url)
            return;  // a failure, or an address no longer shown, changes nothing
        engine::Sprite* sprite = engine::Sprite::create(path);
        if (!sprite)
            return;
        // The old picture goes only after the new sprite exists, so a file that cannot be turned
        // into a sprite leaves it on screen.
        if (m_pictureNode)
            m_pictureNode->removeFromParent();
        m_pictureNode = createRoundSprite(sprite);
        m_pictureSprite = sprite;
        addChild(m_pictureNode);
        if (m_placeholder) {
            m_placeholder->removeFromParent();
            m_placeholder = nullptr;
        }
    });
}

// The box is 4 larger than the node and the clip sits at (-2, -2), which keeps both centred on
// each other. For a node 100 wide the box is 104, the radius 52 and the circle gets 2 * 52 = 104
// segments. The radius comes from the width alone.
engine::ClippingNode* RoundUrlSprite::createRoundSprite(engine::Sprite* sprite) {
    const engine::Size box(getContentSize().width + 4, getContentSize().height + 4);
    const engine::Size own = sprite->getContentSize();
    if (own.width > 0.0f && own.height > 0.0f)
        sprite->setScale(std::min(box.width / own.width, box.height / own.height));
    sprite->setPosition(box.width / 2, box.height / 2);

    engine::DrawNode* stencil = engine::DrawNode::create(2.0f);
    const float radius = box.width / 2;
    stencil->drawSolidCircle({radius, radius}, radius, 0.0f, 2 * static_cast<unsigned>(std::floor(radius)),
                             engine::Color4F(1, 1, 1, 1));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->addChild(sprite);
    clip->setCascadeOpacityEnabled(isCascadeOpacityEnabled());
    clip->setPosition(-2, -2);
    return clip;
}

// The old placeholder is removed before the new one is created, so a picture that cannot be loaded
// leaves none.
void RoundUrlSprite::setPlaceHolder(const std::string& picture) {
    if (m_pictureNode)
        return;
    if (m_placeholder) {
        m_placeholder->removeFromParent();
        m_placeholder = nullptr;
    }
    if (engine::Sprite* sprite = engine::createSpriteFromFrameOrFile(picture)) {
        m_placeholder = createRoundSprite(sprite);
        addChild(m_placeholder);
    }
}

// With a width of 0 the name is only stored, and the next setBorderWidth builds the border.
void RoundUrlSprite::setBorderRes(const std::string& picture) {
    m_borderPicture = picture;
    if (m_borderWidth > 0.0f)
        createBorder();
}

void RoundUrlSprite::setBorderWidth(float width) {
    m_borderWidth = width;
    if (!m_border) {
        createBorder();
        return;
    }
    // A node 100 wide with a border of 5 and a picture 220 wide gives (100 + 10) / 220 = 0.5.
    const float own = m_border->getContentSize().width;
    if (own > 0.0f)
        m_border->setScale((getContentSize().width + 2 * width) / own);
}

void RoundUrlSprite::createBorder() {
    if (m_borderPicture.empty())
        return;
    engine::Sprite* border = engine::createSpriteFromFrameOrFile(m_borderPicture);
    if (!border)
        return;
    // Replaced only once the new sprite exists, so a bad name keeps the old border.
    if (m_border)
        m_border->removeFromParent();
    m_border = border;
    const float own = border->getContentSize().width;
    if (own > 0.0f)
        border->setScale((getContentSize().width + 2 * m_borderWidth) / own);
    border->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(border, 1);
}

void RoundUrlSprite::setCascadeOpacityEnabled(bool enabled) {
    Node::setCascadeOpacityEnabled(enabled);
    for (engine::Node* child : getChildren()) child->setCascadeOpacityEnabled(enabled);
}

}  // namespace zorvan
