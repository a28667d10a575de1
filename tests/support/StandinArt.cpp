#include "tests/support/StandinArt.h"

#include "engine/platform/FileUtils.h"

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

}  // namespace testing_support
