// String tables: a language file of the extra string-table folder, looked up and formatted with the
// argument kinds the game passes.
#include "framework/ui/text/Localization.h"
#include "framework/ui/text/LocalizedFormat.h"
#include "fuzz/support/FuzzSupport.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::setUp();
    static const bool ready = [] {
        zorvan::setExtraStringTableDir(fuzz_support::writableDir() + "strings");
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_support::writeFile("strings/i18n/en.json", text);
    zorvan::loadStrings();
    (void)zorvan::loadExtraStringTable(text);

    // The keys are found the way a reader of the file would; the lookups go through the tables.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false, true);
    if (document.is_object()) {
        int count = 0;
        for (const auto& [key, value] : document.items()) {
            (void)zorvan::L_STR(key);
            (void)zorvan::isDisplayableByNunito(zorvan::L_STR(key));
            (void)zorvan::formatLocalized(key, 7);
            (void)zorvan::formatLocalized(key, "name");
            (void)zorvan::formatLocalized(key, 2.5);
            (void)zorvan::formatLocalized(key, 3, "x", 4LL);
            if (++count == 32)
                break;
        }
    }
    zorvan::clearExtraStringTable();
    return 0;
}
