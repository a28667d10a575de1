#pragma once

#include "engine/base/RefContainers.h"
#include "engine/base/Singleton.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {

class Image;

/// Textures by key (the full path of their file). The cache holds exactly one reference to each
/// texture and every sprite showing it one more, so a texture whose count is at most 2 is shown by at
/// most one node. A removed texture lives on while nodes still hold it.
class TextureCache {
public:
    static TextureCache* shared();
    /// Throws the cache away with every texture it holds (tests); the next shared() starts empty.
    static void resetForTest();

    /// Loads a picture file (asset name or absolute path) once; the cached texture, or nullptr with a
    /// log line when the file is missing or does not decode. The caller does not own the result.
    [[nodiscard]] Texture2D* addImage(const std::string& path);
    /// Adds a texture made from a decoded image under `key`; nullptr (and nothing cached) when the image
    /// has no pixels. An existing texture of that key is returned unchanged.
    [[nodiscard]] Texture2D* addImage(Image* image, const std::string& key);
    /// Puts a texture under a key, replacing what was there.
    void addTexture(Texture2D* texture, const std::string& key);
    /// The texture under `key` (a full path or the name it was loaded by), or nullptr.
    [[nodiscard]] Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    /// Drops the textures no node holds any more.
    void removeUnusedTextures();

    [[nodiscard]] std::size_t getTextureCount() const { return m_textures.size(); }

private:
    friend class Singleton<TextureCache>;

    TextureCache() = default;
    [[nodiscard]] std::string keyFor(const std::string& path) const;
    Texture2D* insertNew(const Image* image, const std::string& key);

    RefMap<Texture2D> m_textures;
};

}  // namespace engine
