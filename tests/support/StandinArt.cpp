#include "tests/support/StandinArt.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/ui/text/Localization.h"

#include <gtest/gtest.h>

namespace testing_support {

// The build names the three paths for this file alone (tests/CMakeLists.txt), so no other compile
// line carries an absolute path.
std::string standinArtDir() {
    return TARNESK_STANDIN_DIR;
}

std::string standinManifestPath() {
    return TARNESK_STANDIN_MANIFEST;
}

std::string standinToolPath() {
    return TARNESK_STANDIN_TOOL;
}

void useStandinArt() {
    engine::FileUtils* files = engine::FileUtils::shared();
    files->setSearchPaths({files->getAssetRoot(), standinArtDir()});
}

void useStandinArt(std::initializer_list<const char*> sheets, bool strings) {
    useStandinArt();
    for (const char* sheet : sheets)
        ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet)) << sheet;
    if (strings)
        zorvan::loadStrings();
}

}  // namespace testing_support
