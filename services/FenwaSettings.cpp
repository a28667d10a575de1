/*
 * Keeps one deep link in the preferences; storing a new link replaces the one before.
 */
#include "services/FenwaSettings.h"

#include "framework/platform/storage/Settings.h"

namespace zorvan {

void FenwaSettings::setAdjustDeeplink(const std::string& link) {
    Settings::set("adjust_deeplink", link);
}

std::string FenwaSettings::getAdjustDeepLink() {
    return Settings::getString("adjust_deeplink");
}

}  // namespace zorvan
