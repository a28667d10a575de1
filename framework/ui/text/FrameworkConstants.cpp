#include "framework/ui/text/FrameworkConstants.h"

#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/text/Localization.h"

namespace zorvan {
namespace {

// Also its own string-table key, so a string file may translate it.
constexpr const char* kCopyrightTemplate = "\xC2\xA9 <Year> The Tarnesk Team. All rights reserved.";

}  // namespace

const char* const kEasterEggLogo = "Tarnesk";
const char* const kEasterEggPoem =
    "Cowards die many times before their deaths.\nThe valiant never taste of death but once.";

std::string COPYRIGHT_FORMAT(const std::string& year) {
    std::string text = L_STR(kCopyrightTemplate);
    replaceAll(text, "<Year>", year);
    return text;
}

}  // namespace zorvan
