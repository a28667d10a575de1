/*
 * Loads sprite sheets into a table of frames by name and keeps the records needed to unload them.
 * A sheet file is resolved to its full path, parsed and matched with a texture, and then
 * addFramesFromDictionary turns its entries into frames. Three maps work together: m_frames holds
 * the frames, m_framesOfSheet lists the names each sheet added, and m_sheetKeyByName leads from
 * the name used for loading to the sheet's key. The last two must change together with the frames,
 * since a key in m_framesOfSheet is what marks a sheet as loaded.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>

namespace engine {
namespace {

/// The numbers of a "{{x,y},{w,h}}" or "{x,y}" text, in order.
std::vector<float> numbersIn(const std::string& text) {
    // Anything that cannot start a number is skipped, so "{{2,3},{10,20}}" gives 2, 3, 10, 20.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // A lone sign or dot is not a number and strtof does not advance; stepping over it by
            // hand keeps the loop from running forever.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

Rect rectFrom(const std::string& text) {
    auto n = numbersIn(text);
    // Fewer than four numbers give a zero rectangle instead of a partly filled one.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

Vec2 pointFrom(const std::string& text) {
    auto n = numbersIn(text);
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

Size sizeFrom(const std::string& text) {
    auto n = numbersIn(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size::ZERO;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::shared() {
    return Singleton<SpriteFrameCache>::get();
}

void SpriteFrameCache::resetForTest() {
    Singleton<SpriteFrameCache>::reset();
}

// The recorded name is tried first, so a loaded sheet is still found once its file has gone. Next
// comes the full path, and last the name itself, which serves sheets added from text without a
// file.
std::string SpriteFrameCache::sheetKeyOf(const std::string& plist) const {
    auto known = m_sheetKeyByName.find(plist);
    if (known != m_sheetKeyByName.end())
        return known->second;
    std::string full = resource_files::fullPath(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string full = resource_files::fullPath(plist);
    if (full.empty()) {
        log("[SpriteFrameCache] sheet not found: %s", plist.c_str());
        return false;
    }
    // Keyed by full path, so two spellings of one file load once. This returns before textureFile
    // is considered: naming another texture for a loaded sheet leaves its frames as they are.
    if (m_framesOfSheet.count(full))
        return true;
    auto root = readPropertyListFile(full);
    if (!root || !root->isDict()) {
        log("[SpriteFrameCache] sheet does not parse: %s", plist.c_str());
        return false;
    }
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        if (const PlistValue* metadata = root->find("metadata")) {
            std::string name = metadata->getString("textureFileName");
            if (name.empty())
                name = metadata->getString("realTextureFileName");
            // The name is taken relative to the plist's directory, not as a path of its own.
            if (!name.empty())
                texturePath = resource_files::directoryOf(plist) + name;
        }
    }
    if (texturePath.empty()) {
        // "ui/menu.plist" becomes "ui/menu.png", and "menu" becomes "menu.png".
        const auto dot = plist.find_last_of('.');
        texturePath = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* texture = TextureCache::shared()->addImage(texturePath);
    if (!texture) {
        log("[SpriteFrameCache] texture of sheet %s not loaded: %s", plist.c_str(), texturePath.c_str());
        return false;
    }
    // Frames are added only once sheet and texture are both at hand, so a failed load leaves the
    // cache's maps unchanged.
    if (!addFramesFromDictionary(*root, texture, full))
        return false;
    m_sheetKeyByName[plist] = full;
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistText, Texture2D* texture,
                                                      const std::string& plistName) {
    if (!texture) {
        log("[SpriteFrameCache] no texture for sheet %s", plistName.c_str());
        return false;
    }
    auto root = parsePropertyList(plistText, plistName.empty() ? "(sheet text)" : plistName);
    if (!root || !root->isDict())
        return false;
    // Without a name the key stays empty: the frames are registered, but no sheet is recorded that
    // could later be removed as a whole.
    const std::string key = plistName.empty() ? std::string() : sheetKeyOf(plistName);
    if (!addFramesFromDictionary(*root, texture, key))
        return false;
    if (!key.empty())
        m_sheetKeyByName[plistName] = key;
    return true;
}

bool SpriteFrameCache::addFramesFromDictionary(const PlistValue& root, Texture2D* texture,
                                               const std::string& sheetKey) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        log("[SpriteFrameCache] sheet without frames: %s", sheetKey.c_str());
        return false;
    }
    // Stays 0 when the sheet has no metadata, which lets the plain number layout below be
    // recognised by its "x" key.
    int format = 0;
    if (const PlistValue* metadata = root.find("metadata"))
        format = static_cast<int>(metadata->getDouble("format"));
    std::vector<std::string> names;
    for (const auto& [name, entry] : frames->dict) {
        if (!entry.isDict())
            continue;
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        // Three entry layouts are told apart here: separate numbers under format 0, then texts
        // marked by "textureRect", then texts under "frame". The first has no rotation key, so its
        // frames stay unrotated.
        if (format == 0 && entry.find("x")) {
            rect = Rect(float(entry.getDouble("x")), float(entry.getDouble("y")), float(entry.getDouble("width")),
                        float(entry.getDouble("height")));
            offset = Vec2(float(entry.getDouble("offsetX")), float(entry.getDouble("offsetY")));
            original = Size(float(entry.getDouble("originalWidth")), float(entry.getDouble("originalHeight")));
        } else if (entry.find("textureRect")) {
            rect = rectFrom(entry.getString("textureRect"));
            offset = pointFrom(entry.getString("spriteOffset"));
            original = sizeFrom(entry.getString("spriteSourceSize"));
            rotated = entry.getBool("textureRotated");
        } else {
            rect = rectFrom(entry.getString("frame"));
            offset = pointFrom(entry.getString("offset"));
            original = sizeFrom(entry.getString("sourceSize"));
            rotated = entry.getBool("rotated");
        }
        // A missing or zero original size means untrimmed: a 10x20 rectangle then gets the
        // original size 10x20.
        if (original.width <= 0.0f || original.height <= 0.0f)
            original = rect.size;
        // Both callers have refused a null texture, so a frame always comes back.
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        m_frames.insert(name, frame);
        names.push_back(name);
    }
    if (!sheetKey.empty()) {
        // Creates the record even when no entry was usable, so such a sheet still counts as
        // loaded. Names are appended because sheet text can be added again under the same key.
        auto& list = m_framesOfSheet[sheetKey];
        list.insert(list.end(), names.begin(), names.end());
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_framesOfSheet.count(sheetKeyOf(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    ENGINE_CHECK(frame, "SpriteFrameCache", "frame is null");
    m_frames.insert(name, frame);
}

// The frame covers the whole texture with no trim. The returned pointer is borrowed from the
// cache, so a caller that keeps it past removal needs its own reference.
SpriteFrame* SpriteFrameCache::addSpriteFrameOfSize(const std::string& name, const Size& size) {
    Texture2D* texture = Texture2D::createWithSize(size);
    ENGINE_CHECK(texture, "SpriteFrameCache", "frame size is negative", nullptr);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, size));
    m_frames.insert(name, frame);
    return frame;
}

// The sheet's record stays, so loading that sheet again does not bring the frame back until
// removeSpriteFramesFromFile has been called for it.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_framesOfSheet.find(sheetKeyOf(plist));
    if (it == m_framesOfSheet.end())
        return;
    for (const std::string& name : it->second) {
        m_frames.erase(name);
    }
    // Copied because erasing the entry destroys the string that it->first refers to, and the loop
    // below still compares against it.
    const std::string key = it->first;
    m_framesOfSheet.erase(it);
    // Drops every name that leads to this key. Taking the next position from erase keeps the
    // iterator valid after a removal.
    for (auto name = m_sheetKeyByName.begin(); name != m_sheetKeyByName.end();)
        name = name->second == key ? m_sheetKeyByName.erase(name) : std::next(name);
}

// All three maps are cleared together; a sheet record left behind would make the next load return
// true without adding frames.
void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_framesOfSheet.clear();
    m_sheetKeyByName.clear();
}

}  // namespace engine
