// Documents from XML (layouts, action documents) and the parameter fill-in of their attributes.
#include "framework/ui/documents/XmlDocument.h"
#include "fuzz/support/FuzzSupport.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    // Parameters as the code passes them: texts, a number, and values that refer to each other.
    static const nlohmann::json params = {
        {"w", "100"}, {"name", "level_${w}"}, {"self", "${self}x"}, {"n", 5}, {"pair", "${w}${w}"},
    };
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)zorvan::paramReplace(text, params);
    const nlohmann::json document = zorvan::xmlDataToJson(text, params);
    if (!document.is_null())
        (void)document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string path = fuzz_support::writeFile("layout.xml", data, size);
    (void)zorvan::xmlToJson(path, params);
    return 0;
}
