/*
 * Maps the current language to a font name: the getters without "System" or "TTF" in their name
 * branch on shouldUseTTF, while the others return a fixed choice whatever the language.
 */
#include "app/Fonts.h"

#include "framework/ui/text/Localization.h"

const char* const kSystemFontName = "";
const char* const kSystemBoldFontName = "sans-serif-medium";

namespace {

constexpr const char* kRegularTTF = "fonts/Roboto-Regular.ttf";
constexpr const char* kBoldTTF = "fonts/Roboto-Bold.ttf";

}  // namespace

// Language ids not listed here, including ones added later, fall to the TrueType files. Id 7 gives
// false, so its bold text uses the system's bold font; id 0 gives true and gets the bold file.
bool shouldUseTTF() {
    switch (zorvan::getLang()) {
        case 1:   // zh
        case 7:   // ru
        case 8:   // ko
        case 9:   // ja
        case 12:  // ar
        case 20:  // zh_TW
        case 21:  // hi
        case 23:  // th
        case 25:  // he
        case 29:  // el
            return false;
        default:
            return true;
    }
}

std::string defaultFontName() {
    return shouldUseTTF() ? kRegularTTF : kSystemFontName;
}

std::string defaultBoldFontName() {
    return shouldUseTTF() ? kBoldTTF : kSystemBoldFontName;
}

// The light face is the regular file.
std::string defaultLightFontName() {
    return defaultFontName();
}

std::string defaultSystemFont() {
    return kSystemFontName;
}

std::string defaultSystemBoldFont() {
    return kSystemBoldFontName;
}

std::string defaultSystemLightFont() {
    return {};
}

std::string defaultTTFFontName() {
    return kRegularTTF;
}

std::string defaultBoldTTFFontName() {
    return kBoldTTF;
}
