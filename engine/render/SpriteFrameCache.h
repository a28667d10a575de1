#pragma once

#include "engine/base/RefContainers.h"
#include "engine/base/Singleton.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct PlistValue;

/// Sprite frames by name, filled from property-list sprite sheets or registered directly.
/// Look-ups of unknown names answer nullptr without logging: callers use that to fall back to files.
class SpriteFrameCache {
public:
    static SpriteFrameCache* shared();
    /// Throws the cache away with every frame and sheet it holds (tests); the next shared() starts empty.
    static void resetForTest();

    /// Loads a sheet; its texture is the plist's "metadata"/"textureFileName" next to the plist, else
    /// the plist's name with ".png". A sheet already loaded is not read again. False (logged) when the
    /// plist or its texture is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// As above with the texture file given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Frames from plist text over an already loaded texture; `plistName` names the sheet for removal.
    bool addSpriteFramesWithFileContent(const std::string& plistText, Texture2D* texture,
                                        const std::string& plistName = std::string());
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    /// Registers (or replaces) one frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// Registers a frame of the given size over a texture of that size without pixels (tests, and
    /// pictures whose sizes matter but whose pixels do not). Returns the frame, owned by the cache.
    SpriteFrame* addSpriteFrameOfSize(const std::string& name, const Size& size);

    /// The frame, or nullptr (silently) when none has that name.
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const { return m_frames.at(name); }
    [[nodiscard]] bool hasSpriteFrame(const std::string& name) const { return m_frames.at(name) != nullptr; }
    [[nodiscard]] std::size_t getSpriteFrameCount() const { return m_frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    /// Removes the frames the sheet added and forgets that it was loaded.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

private:
    friend class Singleton<SpriteFrameCache>;

    SpriteFrameCache() = default;
    bool addFramesFromDictionary(const PlistValue& root, Texture2D* texture, const std::string& sheetKey);

    RefMap<SpriteFrame> m_frames;
    [[nodiscard]] std::string sheetKeyOf(const std::string& plist) const;

    std::map<std::string, std::vector<std::string>> m_framesOfSheet;  // sheet key -> frame names
    // The name a sheet was loaded by -> its key, so it can be removed after its file has gone.
    std::map<std::string, std::string> m_sheetKeyByName;
};

}  // namespace engine
