/*
 * Opens the social pages through one helper that takes a setting's key and reads the address on
 * each call, so an address changed meanwhile is used next time.
 */
#include "app/SNSHelper.h"

#include "engine/base/Log.h"
#include "framework/core/AppSettings.h"
#include "framework/platform/bridge/Fenwa.h"

namespace {

void openPage(const char* setting) {
    const std::string& url = zorvan::AppSettings::shared()->getString(setting);
    if (url.empty()) {
        engine::log("[SNSHelper] no address in the setting %s", setting);
        return;
    }
    fenwa::openLink(url);
}

}  // namespace

void SNSHelper::openInstagram() {
    openPage("instagram_url");
}

void SNSHelper::openFacebookPage() {
    openPage("facebook_page_url");
}
