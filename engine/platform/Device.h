#pragma once

#include <string>

namespace engine {

/// Facts about the device that the Java side reports on a phone. On a desktop they are fixed values
/// ("en", "en_US", 160 dpi) that the host or a test sets. Main thread.
class Device {
public:
    static constexpr float kDefaultDpi = 160.0f;

    /// The language code, such as "en" or "zh".
    [[nodiscard]] static std::string getLanguageCode();
    /// The full locale text, such as "zh_TW" or "zh_CN_#Hans".
    [[nodiscard]] static std::string getLocale();
    static void setLanguageCode(const std::string& code);
    static void setLocale(const std::string& locale);
    /// Dots per inch of the screen; the gesture thresholds of scroll views are in inches.
    [[nodiscard]] static float getDPI();
    /// A value that is not positive gives the default.
    static void setDPI(float dpi);
};

}  // namespace engine
