// The shape catalogue text ("config/shape_config.json") and the pieces it names.
#include "fuzz/support/FuzzSupport.h"
#include "game/board/ShapeConfig.h"
#include "game/board/ShapeData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    ShapeConfig* config = ShapeConfig::shared();
    config->loadFromText(std::string(reinterpret_cast<const char*>(data), size));
    int index = 0;
    for (const ShapeItemConfig& item : config->getShapes()) {
        // The running index doubles as the piece's second constructor argument, from 0 to 63.
        ShapeData shape(item.cells, index);
        shape.rotate();
        (void)config->getGroupConfig(item.group);
        // Stopping after 64 pieces keeps a long catalogue from stretching the time spent on one
        // input.
        if (++index == 64)
            break;
    }
    return 0;
}
