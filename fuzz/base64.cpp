// Base64 decoding of arbitrary text, and the round trip of arbitrary bytes.
#include "engine/platform/Digest.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto decoded = engine::base64Decode(bytes))
        (void)engine::base64Encode(*decoded);
    const auto back = engine::base64Decode(engine::base64Encode(bytes));
    if (!back || *back != bytes)
        __builtin_trap();  // what was encoded does not decode to itself
    return 0;
}
