/*
 * Drives a fixed-size sprite through loading, failed and loaded, with child nodes for the spinner,
 * the failure picture and the stretched placeholder. setUrl sends an address either to loadImage,
 * which asks UrlImageLoader and ends in handleResult, or to loadLocalImage, which needs no
 * download. Both paths meet in setState, which picks the matching show method. m_source ties them
 * together: it names the remote address being waited for or shown, and is empty for local
 * pictures, so an answer that no longer matches it is ignored.
 */
#include "framework/platform/services/UrlSprite.h"

#include "engine/actions/ActionGroups.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PropertyActions.h"
#include "engine/actions/Repeat.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/platform/services/UrlImageLoader.h"

#include <algorithm>

namespace zorvan {
namespace {

// The largest 32-bit count. Each repetition of the spinner is a one-second half turn, so it runs
// out after some 136 years.
constexpr std::uint32_t kTurnsForever = 4294967295u;

bool isRemote(const std::string& address) {
    return address.rfind("http", 0) == 0;
}

// Needs the child to be added already: without a parent there is no size to centre in and the
// position stays as it was.
void centre(engine::Node* child) {
    const engine::Node* parent = child->getParent();
    if (parent)
        child->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
}

}  // namespace

UrlSprite* UrlSprite::create(const engine::Size& size, const std::string& source) {
    auto* sprite = new UrlSprite();
    return engine::finishCreate(sprite, sprite->init(size, source));
}

// The base class still holds the texture at this point, so its reference count can be read before
// the sprite lets go.
UrlSprite::~UrlSprite() {
    releaseTextureIfOnlyOurs();
}

bool UrlSprite::init(const engine::Size& size, const std::string& source) {
    if (!Sprite::init())
        return false;
    // Both sizes are set before loading starts, because a cache hit answers inside loadImage:
    // showLoaded then scales against m_boxSize, and the children are centred by the content size.
    setContentSize(size);
    m_boxSize = size;
    if (!source.empty())
        loadImage(source);
    return true;
}

bool UrlSprite::releaseTextureIfOnlyOurs() {
    engine::Texture2D* texture = getTexture();
    // The cache holds one reference and every sprite showing the texture one more.
    if (!texture || texture->getReferenceCount() > 2)
        return false;
    // Done while the sprite still holds its own reference, so the texture outlives its removal
    // from the cache until the sprite drops it too.
    engine::TextureCache::shared()->removeTexture(texture);
    return true;
}

void UrlSprite::showNothing() {
    setTexture(static_cast<engine::Texture2D*>(nullptr));
    setScale(1.0f);
    setContentSize(m_boxSize);
}

void UrlSprite::removeTextureIfNeed() {
    if (releaseTextureIfOnlyOurs())
        showNothing();
}

// With m_source empty, the answer of a download still under way fails the comparison in
// handleResult and changes nothing.
void UrlSprite::clearUrl() {
    m_source.clear();
    releaseTextureIfOnlyOurs();
    showNothing();
}

void UrlSprite::setUrl(const std::string& url) {
    // A failed load empties m_source, so asking for the same address again after a failure gets
    // past this test and starts a new load.
    if (url.empty() || url == m_source)
        return;
    if (url.size() > 3 && isRemote(url))
        loadImage(url);
    else
        loadLocalImage(url);
}

void UrlSprite::loadLocalImage(const std::string& picture) {
    // Clearing the address drops a pending remote answer and also makes showLoaded take the
    // picture from m_picture.
    m_source.clear();
    m_picture = picture;
    setState(kLoaded);
}

void UrlSprite::loadImage(const std::string& url) {
    // The release has to come before showNothing, which takes away the texture pointer that the
    // release rule examines.
    releaseTextureIfOnlyOurs();
    showNothing();
    // Address and loading state are in place before the request, since the loader may answer
    // before loadUrlFor returns. Set afterwards, they would make handleResult reject the answer or
    // overwrite the loaded state.
    m_source = url;
    setState(kLoading);
    UrlImageLoader::getInstance()->loadUrlFor(
        this, url, [this, url](bool ok, const std::string& path) { handleResult(url, ok, path); });
}

void UrlSprite::handleResult(const std::string& url, bool ok, const std::string& path) {
    if (m_source != url)
        return;  // the sprite shows another address now, or left the scene
    if (ok) {
        if (engine::Texture2D* texture = engine::TextureCache::shared()->addImage(path)) {
            setTexture(texture);  // the whole picture
            m_picture = path;
            setState(kLoaded);
            return;
        }
        // The cached file does not decode: remove it so the next request downloads it again.
        engine::FileUtils::shared()->removeFile(path);
    }
    // Forgetting the address lets setUrl accept it again for another try.
    m_source.clear();
    setState(kFailed);
}

void UrlSprite::setState(LoadState state) {
    m_state = state;
    if (state == kLoading)
        showLoading();
    else if (state == kLoaded)
        showLoaded();
    else
        showFaided();
}

engine::Sprite* UrlSprite::showPictureIn(engine::Sprite* existing, const std::string& picture) {
    engine::Sprite* sprite = existing;
    // Switching the existing child keeps one node per role however often the state changes. When a
    // new sprite cannot be created the result is null, and callers go on without that node.
    if (sprite) {
        engine::showFrameOrFile(sprite, picture);
    } else if ((sprite = engine::createSpriteFromFrameOrFile(picture))) {
        addChild(sprite);
    }
    if (sprite)
        centre(sprite);
    return sprite;
}

void UrlSprite::showLoading() {
    if (!m_loadingPicture.empty())
        m_loadingIndicator = showPictureIn(m_loadingIndicator, m_loadingPicture);
    if (m_placeholder)
        m_placeholder->setVisible(true);
    // Stopping the actions also cancels the delayed hide that showFaided may have left running;
    // otherwise a reload within half a second would lose its spinner.
    if (m_loadingIndicator) {
        m_loadingIndicator->setVisible(true);
        m_loadingIndicator->stopAllActions();  // one turning at a time
        m_loadingIndicator->runAction(engine::Repeat::create(engine::RotateBy::create(1.0f, 180.0f), kTurnsForever));
    }
    if (m_failureNode)
        m_failureNode->setVisible(false);
}

void UrlSprite::showLoaded() {
    // handleResult has already set the texture for an http address; other pictures are resolved
    // here as a frame or a file.
    if (!isRemote(m_source))
        engine::showFrameOrFile(this, m_picture);
    const engine::Rect& rect = getTextureRect();
    // The smaller ratio makes the whole picture fit and keeps its proportions: a 200 x 200 picture
    // in a 100 x 50 box gives min(0.5, 0.25) = 0.25 and appears as 50 x 50. An empty rectangle is
    // skipped to avoid dividing by zero.
    if (rect.size.width > 0.0f && rect.size.height > 0.0f)
        setScale(std::min(m_boxSize.width / rect.size.width, m_boxSize.height / rect.size.height));
    if (m_loadingIndicator) {
        m_loadingIndicator->setVisible(false);
        m_loadingIndicator->stopAllActions();
    }
    if (m_placeholder)
        m_placeholder->setVisible(false);
    if (m_failureNode)
        m_failureNode->setVisible(false);
}

void UrlSprite::showFaided() {
    // The failure picture starts hidden and appears after half a second, at the moment the spinner
    // is hidden.
    if (!m_failurePicture.empty()) {
        m_failureNode = showPictureIn(m_failureNode, m_failurePicture);
        if (m_failureNode)
            m_failureNode->setVisible(false);
    }
    if (m_placeholder)
        m_placeholder->setVisible(true);
    if (m_failureNode)
        m_failureNode->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::Show::create()}));
    // The indicator stops with the failure node's appearance, and also without one: a spinner must not turn
    // on for ever over a picture that will not come.
    if (engine::Sprite* indicator = m_loadingIndicator) {
        indicator->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.5f), engine::Hide::create(),
                                      engine::CallFunc::create([indicator] { indicator->stopAllActions(); })}));
    }
}

void UrlSprite::setPlaceHolder(const std::string& picture) {
    if (m_state == kLoaded)
        return;
    if (m_placeholder) {
        m_placeholder->removeFromParent();
        m_placeholder = nullptr;
    }
    // This uses the sprite's own texture, which loadImage clears, so a placeholder set before
    // loadImage is gone once the load starts. The box size is then restored, whatever size the
    // picture has.
    engine::showFrameOrFile(this, picture);
    setContentSize(m_boxSize);
}

void UrlSprite::setScale9PlaceHolder(const std::string& picture, const engine::Rect& capInsets) {
    const bool isFrame = engine::SpriteFrameCache::shared()->hasSpriteFrame(picture);
    if (m_placeholder) {
        if (isFrame)
            m_placeholder->setSpriteFrameName(picture, capInsets);
        else
            m_placeholder->setFile(picture, capInsets);
    } else {
        m_placeholder = engine::createNineSliceFromFrameOrFile(picture, capInsets);
        if (!m_placeholder)
            return;
        addChild(m_placeholder);
    }
    m_placeholder->setContentSize(m_boxSize);
    centre(m_placeholder);
}

void UrlSprite::onExit() {
    Sprite::onExit();
    // Tested before m_source is cleared, since a local picture is recognised by its empty address
    // and keeps its cache entry.
    if (isRemote(m_source))
        releaseTextureIfOnlyOurs();
    m_source.clear();
}

}  // namespace zorvan
