// UTF-8 conversion of arbitrary bytes: both directions, the sequence reader, and the text decoder of labels.
#include "engine/platform/Utf8.h"
#include "engine/render/FontFace.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::u32string wide;
    if (engine::utf8ToUtf32(text, wide)) {
        std::string back;
        if (!engine::utf32ToUtf8(wide, back) || back != text)
            __builtin_trap();  // valid UTF-8 does not convert back to itself
    }
    char32_t code = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = engine::readUtf8(text, pos, code);
        pos += length == 0 ? 1 : length;
    }
    (void)engine::decodeUtf8(text);
    return 0;
}
