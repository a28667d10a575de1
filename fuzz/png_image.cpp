// Picture decoding (PNG; the other formats are recognised and refused).
#include "engine/render/Image.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Image image;
    if (image.initWithImageData(data, size))
        (void)image.pixelAt(image.getWidth() - 1, image.getHeight() - 1);
    return 0;
}
