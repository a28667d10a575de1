// The recorder's file "record" in the writable directory, decoded as MessagePack.
#include "fuzz/support/FuzzSupport.h"
#include "game/classic/Recorder.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    fuzz_support::writeFile(Recorder::kRecordFile, data, size);
    const nlohmann::json record = Recorder::load();
    (void)record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
