// The desktop program's touch scripts (--touches FILE): one event a line.
#include "fuzz/support/FuzzSupport.h"
#include "host/desktop/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::TouchScript::Error error;
    const auto script = host::TouchScript::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (script)
        (void)script->lastTime();
    return 0;
}
