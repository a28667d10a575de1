/*
 * Keeps textures in one map, keyed by the resolved file path or by the raw name when no file
 * answers to it. A lookup comes before any decoding, so asking again for a cached picture returns
 * the same object. A new texture goes through insertNew, which leaves the map as its only owner,
 * and that is the state removeUnusedTextures later looks for.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceFiles.h"

#include <vector>

namespace engine {

TextureCache* TextureCache::shared() {
    return Singleton<TextureCache>::get();
}

void TextureCache::resetForTest() {
    Singleton<TextureCache>::reset();
}

std::string TextureCache::keyFor(const std::string& path) const {
    const std::string full = resource_files::fullPath(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("[TextureCache] empty picture path");
        return nullptr;
    }
    const std::string full = resource_files::fullPath(path);
    // A name that resolves to no file can still be cached, because keyFor falls back to the raw
    // name when an image is added under it.
    if (full.empty()) {
        if (Texture2D* cached = m_textures.at(path))
            return cached;
        log("[TextureCache] picture not found: %s", path.c_str());
        return nullptr;
    }
    if (Texture2D* cached = m_textures.at(full))
        return cached;
    Image image;
    if (!image.initWithImageFile(full)) {
        log("[TextureCache] picture does not load: %s", path.c_str());
        return nullptr;
    }
    return insertNew(&image, full);
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key))
        return cached;
    Texture2D* texture = insertNew(image, keyFor(key));
    if (!texture)
        log("[TextureCache] image without pixels for key: %s", key.c_str());
    return texture;
}

Texture2D* TextureCache::insertNew(const Image* image, const std::string& key) {
    // Not autoreleased: right after loading, the cache's reference is the only one, so the counts
    // that callers compare against stay exact within the frame too.
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    addTexture(texture, key);
    // The map has taken its own reference, so dropping the one from `new` leaves a count of 1.
    texture->release();
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    ENGINE_CHECK(texture && !key.empty(), "TextureCache", "texture is null or key empty");
    // Records the latest key only: a texture added under a second key stays in the map under both
    // but reports the second.
    texture->m_key = key;
    m_textures.insert(key, texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (Texture2D* texture = m_textures.at(key))
        return texture;
    // The key as given did not match, so it may be the short name of a texture stored under its
    // full path.
    const std::string full = resource_files::fullPath(key);
    return full.empty() ? nullptr : m_textures.at(full);
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture)
        return;
    // The keys are gathered first, because erasing would change the map under the running loop.
    // One texture may sit under several keys, and each of those entries goes.
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_textures)
        if (value == texture)
            keys.push_back(key);
    for (const auto& key : keys) m_textures.erase(key);
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (m_textures.at(key)) {
        m_textures.erase(key);
        return;
    }
    const std::string full = resource_files::fullPath(key);
    if (!full.empty())
        m_textures.erase(full);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::removeUnusedTextures() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_textures)
        if (value && value->getReferenceCount() == 1)
            keys.push_back(key);
    for (const auto& key : keys) m_textures.erase(key);
}

}  // namespace engine
