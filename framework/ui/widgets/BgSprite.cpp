/*
 * Builds a background sprite from a picture that is taken from the texture cache or decoded and
 * cropped through BgImage. The full path is the cache key, so repeated requests share one texture.
 * The finished sprite is enlarged if it leaves part of the visible area uncovered.
 */
#include "framework/ui/widgets/BgSprite.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/ui/widgets/BgImage.h"

#include <algorithm>

namespace zorvan {
namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

engine::Texture2D* loadTexture(const std::string& path) {
    engine::TextureCache* cache = engine::TextureCache::shared();
    std::string fullPath = engine::FileUtils::shared()->fullPathForFilename(path);
    // An unresolved name stands in as its own key, so the look-up and the later insert still
    // agree.
    if (fullPath.empty())
        fullPath = path;
    if (engine::Texture2D* cached = cache->getTextureForKey(fullPath))
        return cached;
    if (endsWith(path, ".astc"))
        return cache->addImage(path);
    engine::RefPtr<BgImage> image(new BgImage());
    image->release();  // the RefPtr holds the only reference
    if (!image->initWithImageFile(fullPath))
        return nullptr;
    // Must use the same key as the look-up above, or each request would decode the picture again.
    return cache->addImage(image.get(), fullPath);
}

}  // namespace

BgSprite* BgSprite::create(const std::string& path) {
    engine::Texture2D* texture = loadTexture(path);
    if (!texture)
        return nullptr;
    auto* sprite = new BgSprite();
    if (!engine::finishCreate(sprite, sprite->initWithTexture(
                                          texture, engine::Rect(engine::Vec2::ZERO, texture->getContentSize()), false)))
        return nullptr;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const engine::Size size = sprite->getContentSize();
    // The larger ratio covers both axes: a 500 x 400 picture on a 1000 x 500 area scales by 2 to
    // 1000 x 800 and overhangs in height. A picture at least as large on both axes keeps its
    // scale.
    if (size.width > 0.0f && size.height > 0.0f && (size.width < visible.width || size.height < visible.height))
        sprite->setScale(std::max(visible.width / size.width, visible.height / size.height));
    return sprite;
}

}  // namespace zorvan
