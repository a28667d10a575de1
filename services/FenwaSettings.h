#pragma once

#include <string>

namespace zorvan {

/// The attributed deep link that the Java side hands over, kept for the ad experiments.
class FenwaSettings {
public:
    FenwaSettings() = delete;

    /// Stores the link under "adjust_deeplink", flushed at once.
    static void setAdjustDeeplink(const std::string& link);
    /// The stored link, or an empty text.
    static std::string getAdjustDeepLink();
};

}  // namespace zorvan
