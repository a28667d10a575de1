// Bitmap font descriptions (".fnt", text form) and measuring with them.
#include "engine/render/BitmapFont.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::BitmapFont font;
    if (!font.parse(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    (void)font.measure(U"Score 1234 \u00e9\u4e2d");
    (void)font.glyph(U'A');
    (void)font.kerning(U'A', U'V');
    return 0;
}
