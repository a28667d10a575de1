#pragma once

#include <string>

namespace engine {

/// Facts about the device that the Java side reports on a phone. On a desktop they are fixed values
/// ("en", "en_US") that the host or a test sets. Main thread.
class Device {
public:
    /// The language code, such as "en" or "zh".
    [[nodiscard]] static std::string getLanguageCode();
    /// The full locale text, such as "zh_TW" or "zh_CN_#Hans".
    [[nodiscard]] static std::string getLocale();
    static void setLanguageCode(const std::string& code);
    static void setLocale(const std::string& locale);
    /// Dots per inch, kept by the director.
    [[nodiscard]] static float getDPI();
    static void setDPI(float dpi);
};

}  // namespace engine
