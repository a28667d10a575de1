// The desktop Java side's remote configuration: "remote_config.json" read over the defaults.
#include "fuzz/support/FuzzSupport.h"
#include "host/java/DesktopRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    const std::string path = fuzz_support::writeFile(host::DesktopRemoteConfig::kFileName, data, size);
    host::DesktopRemoteConfig config;
    if (!config.loadFile(path))
        return 0;
    // Every key the file may set, read both ways, as the game reads them.
    const nlohmann::json document =
        nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    int count = 0;
    for (const auto& [key, value] : document.items()) {
        (void)config.getInt(key);
        (void)config.getString(key);
        if (++count == 64)
            break;
    }
    return 0;
}
