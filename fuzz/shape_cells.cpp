// Piece cells strings ("10-11-01") as saved games and the catalogue bring them back.
#include "fuzz/support/FuzzSupport.h"
#include "game/board/ShapeData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string cells(reinterpret_cast<const char*>(data), size);
    (void)ShapeData::isValidCells(cells);
    ShapeData shape(cells, 1);
    for (int turn = 0; turn < 4; ++turn) {
        (void)shape.getValue(0, 0);
        (void)shape.getBlockOffsets();
        (void)shape.checkIfCanRotate();
        shape.rotate();
    }
    (void)shape.isRotated();
    shape.restore();
    return 0;
}
