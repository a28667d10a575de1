/*
 * Keeps the sprite frames of one art-word sheet loaded, remembering its name in a process-wide
 * singleton so that a later language change knows which frames to remove.
 */
#include "app/SkinManager.h"

#include "engine/base/Singleton.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/Localization.h"

namespace {

struct LoadedArtWord {
    std::string sheet;
};

constexpr const char* kFallbackSheet = "res/artword_en.plist";

}  // namespace

void SkinManager::reloadArtWord() {
    std::string sheet = "res/artword_" + zorvan::getLanguageCode() + ".plist";
    if (!engine::FileUtils::shared()->isFileExist(sheet))
        sheet = kFallbackSheet;
    LoadedArtWord* loaded = engine::Singleton<LoadedArtWord>::get();
    // The comparison comes after the fallback: going from English to a language without its own
    // sheet gives the English name again and reloads nothing.
    if (sheet == loaded->sheet)
        return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // Two sheets name the same words, so the old frames must go before the new ones are added.
    if (!loaded->sheet.empty())
        frames->removeSpriteFramesFromFile(loaded->sheet);
    loaded->sheet = sheet;
    (void)frames->addSpriteFramesWithFile(sheet);
}

const std::string& SkinManager::getLoadedArtWord() {
    return engine::Singleton<LoadedArtWord>::get()->sheet;
}
