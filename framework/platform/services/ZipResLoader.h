#pragma once

#include "engine/base/Data.h"
#include "engine/base/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class SpriteFrameCache;
class Texture2D;
class ZipReader;
}  // namespace engine

namespace zorvan {

/// Reads resources out of one zip archive, at once or on the IO queue with the result handed back on the main
/// thread at a later step. Every asynchronous load holds a reference on the loader until its callback has run,
/// so the owner may release it meanwhile. An archive that cannot be opened reads as empty.
class ZipResLoader : public engine::Ref {
public:
    /// The count starts at 1, owned by the caller.
    explicit ZipResLoader(const std::string& path);
    ~ZipResLoader() override;

    [[nodiscard]] bool isFileExist(const std::string& name) const;
    /// The entry's uncompressed size, -1 when missing.
    [[nodiscard]] std::int64_t getFileSize(const std::string& name) const;
    /// Ends with "webp", "astc", "png" or "jpg" (case-sensitive, no dot needed).
    [[nodiscard]] bool hasImageSuffix(const std::string& name) const;
    /// Every picture entry of the archive, each named once.
    [[nodiscard]] std::vector<std::string> listImageFiles(bool recursive) const;
    /// Pictures under `dir` (given with its trailing '/'); recursion skips ".svn" directories.
    [[nodiscard]] std::vector<std::string> listImageFiles(const std::string& dir, bool recursive) const;

    /// Empty when the entry is missing.
    [[nodiscard]] engine::Data loadData(const std::string& name) const;
    [[nodiscard]] std::string loadText(const std::string& name) const;
    /// The entry as one strict MessagePack document; null when missing or not decodable.
    [[nodiscard]] nlohmann::json loadMsgPack(const std::string& name) const;
    /// Returns an autoreleased image (without pixels when the bytes do not decode); nullptr when the entry is
    /// missing or empty.
    [[nodiscard]] engine::Image* loadImage(const std::string& name) const;

    /// The callbacks run on the main thread at a later step, also with the empty result of a missing entry.
    void loadTextAsync(const std::string& name, const std::function<void(const std::string&)>& callback);
    /// The image is released after the callback: keep it by retaining it.
    void loadImageAsync(const std::string& name, const std::function<void(engine::Image*)>& callback);
    /// The texture is released after the callback: keep it by retaining it.
    void loadTextureAsync(const std::string& name, const std::function<void(engine::Texture2D*)>& callback);
    /// Loads the texture named by replacing ".plist" with `textureSuffix`, then registers the property list's
    /// frames in `cache` over it. A missing texture calls back with nullptr and never reads the property list.
    void loadSpriteFramesAsync(const std::string& plist, const std::string& textureSuffix,
                               engine::SpriteFrameCache* cache,
                               const std::function<void(engine::Texture2D*)>& callback);

private:
    std::unique_ptr<engine::ZipReader> m_archive;  // null when the archive could not be opened
    std::vector<std::string> m_imageSuffixes = {"webp", "astc", "png", "jpg"};
};

/// One zip entry decoded as one MessagePack value; null (with a log line) when the archive or the entry is
/// missing or the bytes do not decode. Archives inside the application package ("assets/...") are read
/// through the Java side, others with the engine's zip reader.
[[nodiscard]] nlohmann::json loadMsgpackInZip(const std::string& zipPath, const std::string& entryName);

}  // namespace zorvan
