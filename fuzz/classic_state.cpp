// The saved classic game: the MessagePack file "state" in the writable directory, and the pieces it brings
// back.
#include "fuzz/support/FuzzSupport.h"
#include "game/board/ShapeData.h"
#include "game/classic/StateManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(StateManager::kFileName, data, size);
    StateManager* manager = StateManager::shared();
    manager->loadData();
    for (const ShapeSaveData& saved : manager->getSavedData()->savedShapes) {
        if (ShapeData::isValidCells(saved.raw)) {
            ShapeData shape(saved.raw, 0);
            shape.rotate();
        }
    }
    return 0;
}
