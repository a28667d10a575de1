/*
 * Reads entries of a zip archive as bytes, text, MessagePack, images, textures or sprite frames.
 * The synchronous readers all go through loadData; the asynchronous ones run the same read on the
 * IO thread and post the result to the main loop, where callbacks run and references are dropped.
 * Texture loading builds on image loading, and sprite frames chain a texture load and a text load.
 * loadMsgpackInZip stands apart and opens its archive anew for each call.
 */
#include "framework/platform/services/ZipResLoader.h"

#include "engine/base/JsonInput.h"
#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipReader.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "framework/core/StringUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/RunInIOThread.h"

#include <nlohmann/json.hpp>

namespace zorvan {

namespace {

constexpr long long kWorkTargetNs = 300000;

void postToMain(std::function<void()> fn) {
    engine::MainLoop::shared()->postToMain(std::move(fn));
}

}  // namespace

// A failed open leaves m_archive null, which is why each access to the archive tests it first.
ZipResLoader::ZipResLoader(const std::string& path) : m_archive(engine::ZipReader::open(path)) {}

ZipResLoader::~ZipResLoader() = default;

bool ZipResLoader::isFileExist(const std::string& name) const {
    return m_archive && m_archive->fileExists(name);
}

std::int64_t ZipResLoader::getFileSize(const std::string& name) const {
    return m_archive ? m_archive->getFileSize(name) : -1;
}

bool ZipResLoader::hasImageSuffix(const std::string& name) const {
    for (const std::string& suffix : m_imageSuffixes) {
        if (hasSuffix(name, suffix))
            return true;
    }
    return false;
}

std::vector<std::string> ZipResLoader::listImageFiles(bool /*recursive*/) const {
    // The complete entry list already names every entry below each directory, so descending into directory
    // entries would only repeat names: with or without recursion the result is every picture entry once.
    std::vector<std::string> result;
    if (!m_archive)
        return result;
    for (const std::string& name : m_archive->getAllEntries()) {
        // Directory entries end with a slash and are left out; the suffix test then picks the
        // pictures.
        if (!hasSuffix(name, "/") && hasImageSuffix(name))
            result.push_back(name);
    }
    return result;
}

std::vector<std::string> ZipResLoader::listImageFiles(const std::string& dir, bool recursive) const {
    std::vector<std::string> result;
    if (!m_archive)
        return result;
    // The names listed are relative to dir, so dir is put in front again: "ui/" with "icons/"
    // descends into "ui/icons/" and yields names such as "ui/icons/a.png". Without recursion a
    // directory name falls through to the suffix test and fails it because of its trailing slash.
    for (const std::string& name : m_archive->listFiles(dir)) {
        if (recursive && !name.empty() && name.back() == '/') {
            if (name == ".svn/")
                continue;
            std::vector<std::string> below = listImageFiles(dir + name, true);
            result.insert(result.end(), below.begin(), below.end());
        } else if (hasImageSuffix(name)) {
            result.push_back(dir + name);
        }
    }
    return result;
}

engine::Data ZipResLoader::loadData(const std::string& name) const {
    return m_archive ? m_archive->getFileData(name) : engine::Data();
}

std::string ZipResLoader::loadText(const std::string& name) const {
    return loadData(name).toString();
}

nlohmann::json ZipResLoader::loadMsgPack(const std::string& name) const {
    engine::Data data = loadData(name);
    // Strict: the whole entry must be one document. Errors come back as a discarded value, not an exception.
    nlohmann::json value = engine::parseMsgpackInput(data.getBytes(), data.getSize());
    // Turns the discarded marker into an ordinary null value, so a caller has one case to test for
    // both a missing and an undecodable entry.
    return value.is_discarded() ? nlohmann::json() : value;
}

engine::Image* ZipResLoader::loadImage(const std::string& name) const {
    engine::Data data = loadData(name);
    // A missing entry stops here. Bytes that do not decode still give an image object, because the
    // result of the decoding is ignored.
    if (data.isNull())
        return nullptr;
    auto* image = new engine::Image();
    (void)image->initWithImageData(data.getBytes(), data.getSize());
    return engine::finishCreate(image);
}

void ZipResLoader::loadTextAsync(const std::string& name, const std::function<void(const std::string&)>& callback) {
    // Taken on the calling thread, before the work is queued, so the loader cannot vanish before
    // the IO thread reaches it. The matching release comes last in the main-thread step, because
    // it may destroy the loader.
    retain();
    runInIOThread(
        [this, name, callback] {
            // The shared pointer lets the posted function be copied without copying the text.
            auto text = std::make_shared<std::string>(loadText(name));
            postToMain([this, text, callback] {
                if (callback)
                    callback(*text);
                release();
            });
        },
        kWorkTargetNs);
}

void ZipResLoader::loadImageAsync(const std::string& name, const std::function<void(engine::Image*)>& callback) {
    retain();
    runInIOThread(
        [this, name, callback] {
            engine::Data data = loadData(name);
            engine::Image* image = nullptr;
            if (!data.isNull()) {
                // The image crosses to the main thread with the reference it was created with,
                // unlike the autoreleased one from loadImage, so it stays alive until the release
                // after the callback.
                image = new engine::Image();
                (void)image->initWithImageData(data.getBytes(), data.getSize());
            }
            postToMain([this, image, callback] {
                if (callback)
                    callback(image);
                if (image)
                    image->release();
                release();
            });
        },
        kWorkTargetNs);
}

void ZipResLoader::loadTextureAsync(const std::string& name, const std::function<void(engine::Texture2D*)>& callback) {
    // The texture is created inside the image callback, hence on the main thread and while the
    // image is still held. The extra reference keeps the texture alive throughout the callback,
    // whatever the callback releases.
    loadImageAsync(name, [callback](engine::Image* image) {
        engine::Texture2D* texture = image ? engine::Texture2D::createWithImage(image) : nullptr;
        if (texture)
            texture->retain();
        if (callback)
            callback(texture);
        if (texture)
            texture->release();
    });
}

// The texture comes first and the property list is read only once it exists. The cache is captured
// as a plain pointer without a reference, so it must stay alive until the final callback.
void ZipResLoader::loadSpriteFramesAsync(const std::string& plist, const std::string& textureSuffix,
                                         engine::SpriteFrameCache* cache,
                                         const std::function<void(engine::Texture2D*)>& callback) {
    std::string textureName = plist;
    // For example, "ui/a.plist" with the suffix ".png" gives "ui/a.png".
    replaceAll(textureName, ".plist", textureSuffix);
    // Runs on the main thread while the texture load still holds its reference on the loader.
    loadTextureAsync(textureName, [this, plist, cache, callback](engine::Texture2D* texture) {
        if (!texture) {
            if (callback)
                callback(nullptr);
            return;
        }
        // loadTextureAsync drops its reference as soon as this function returns, while the text
        // arrives in a later step. This reference bridges the gap and is given back after the
        // final callback.
        texture->retain();
        // A missing property list arrives as empty text, and the callback still receives the
        // texture.
        loadTextAsync(plist, [plist, cache, callback, texture](const std::string& text) {
            if (cache)
                cache->addSpriteFramesWithFileContent(text, texture, plist);
            if (callback)
                callback(texture);
            texture->release();
        });
    });
}

nlohmann::json loadMsgpackInZip(const std::string& zipPath, const std::string& entryName) {
    // The resolved path decides which reader is used, but the Java side is given zipPath as the
    // caller wrote it.
    std::string fullPath = engine::FileUtils::shared()->fullPathForFilename(zipPath);
    engine::Data data;
    if (fullPath.size() > 6 && fullPath.starts_with("assets/")) {
        data = fenwa::readZipEntry(zipPath, entryName);
    } else if (auto reader = engine::ZipReader::open(fullPath)) {
        data = reader->getFileData(entryName);
    }
    // An archive that did not open leaves data empty, so it ends here with the same log line as a
    // missing entry.
    if (data.isNull()) {
        engine::log("Fail to load: %s", entryName.c_str());
        return nullptr;
    }
    nlohmann::json value = engine::parseMsgpackInput(data.getBytes(), data.getSize());
    if (value.is_discarded()) {
        engine::log("Fail to parse: %s", entryName.c_str());
        return nullptr;
    }
    return value;
}

}  // namespace zorvan
