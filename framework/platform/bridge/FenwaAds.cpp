// Operations on the ads class.
#include "framework/platform/bridge/Fenwa.h"

#include "engine/platform/JavaBridge.h"
#include "engine/scene/Director.h"

namespace fenwa {

namespace {
using Java = engine::JavaBridge;
}  // namespace

bool isAdReady(int placement) {
    // When the Java method is missing this reads as false, so the caller sees a placement that is
    // not ready rather than an error.
    return Java::callStatic<bool>(kAdsClass, "isAdReady", placement);
}
void showAd(int placement, const std::string& name) {
    Java::callStatic<void>(kAdsClass, "showAd", placement, name);
}
void startLoadInterstitial() {
    Java::callStatic<void>(kAdsClass, "startLoadInterstitial");
}
void showBanner() {
    // The Java name carries the suffix "Ad", here and in hideBanner. The names are looked up at
    // run time, so a mismatch compiles and shows only as a logged lookup failure.
    Java::callStatic<void>(kAdsClass, "showBannerAd");
}
void hideBanner() {
    Java::callStatic<void>(kAdsClass, "hideBannerAd");
}

// Java measures the banner in physical pixels. Dividing by the view's Y scale gives layout units:
// 150 pixels at a scale of 2.5 come out as 60.
float getBannerHeight() {
    const int pixels = Java::callStatic<int>(kAdsClass, "getBannerHeight");
    const float scale = engine::Director::shared()->getScaleY();
    // A scale of zero or below yields a height of 0 instead of dividing by it.
    return scale > 0.0f ? static_cast<float>(pixels) / scale : 0.0f;
}

void setGameLevelForAd(int finishedGames) {
    // The Java side knows this as setGameLevel, though the number passed is a count of finished
    // games.
    Java::callStatic<void>(kAdsClass, "setGameLevel", finishedGames);
}
bool isSubjectToGDPR() {
    return Java::callStatic<bool>(kAdsClass, "isSubjectToGDPR");
}
void showGdprDialog(bool show) {
    Java::callStatic<void>(kAdsClass, "showGdprDialog", show);
}
void enableShowGdpr() {
    Java::callStatic<void>(kAdsClass, "enableShowGdpr");
}
double getAdLTV() {
    return Java::callStatic<double>(kAdsClass, "getAdLTV");
}
int getAdTop30Count() {
    return Java::callStatic<int>(kAdsClass, "getAdTop30Count");
}
bool isAdSdkInited() {
    return Java::callStatic<bool>(kAdsClass, "isAdSdkInited");
}
void reportCpeEvents(const std::string& name, int value) {
    Java::callStatic<void>(kAdsClass, "reportCpeEvents", name, value);
}
void showAdDebugUI() {
    Java::callStatic<void>(kAdsClass, "showAdDebugUI");
}

}  // namespace fenwa
