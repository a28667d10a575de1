// Links, pictures, haptics and notifications.
#include "framework/platform/bridge/Fenwa.h"

#include "engine/platform/JavaBridge.h"

namespace fenwa {

namespace {
using Java = engine::JavaBridge;
}  // namespace

void openLink(const std::string& url) {
    Java::callStatic<void>(kBridgeClass, "openLink", url);
}
void openMarket() {
    openLink("market://details?id=" + getPackage());
}
void openSetting() {
    Java::callStatic<void>(kBridgeClass, "openSetting");
}
void openNotificationSetting() {
    Java::callStatic<void>(kBridgeClass, "openNotificationSetting");
}
void openFbPage(const std::string& first, const std::string& second) {
    Java::callStatic<void>(kBridgeClass, "openFbPage", first, second);
}
void openFbGroup(const std::string& first, const std::string& second) {
    Java::callStatic<void>(kBridgeClass, "openFbGroup", first, second);
}
void openInstagram(const std::string& name) {
    Java::callStatic<void>(kBridgeClass, "openInstagram", name);
}
void rateInApp() {
    Java::callStatic<void>(kBridgeClass, "rateInApp");
}
void rateApp() {
    Java::callStatic<void>(kBridgeClass, "rateApp");
}
bool isAppInstalled(const std::string& package) {
    return Java::callStatic<bool>(kBridgeClass, "isAppInstalled", package);
}

// Returns without a result. The path and status come later through the native callback
// onImagePicked, which passes them on as kImagePickerEvent.
void pickImage() {
    Java::callStatic<void>(kBridgeClass, "pickImage");
}
// Hands over the three texts unchanged. The outcome is not known on return; it arrives through
// onImageSaved as kImageSaveEvent.
void saveImageToGallery(const std::string& first, const std::string& second, const std::string& third) {
    Java::callStatic<void>(kBridgeClass, "saveImageToGallery", first, second, third);
}
bool copyAssetToCache(const std::string& first, const std::string& second) {
    return Java::callStatic<bool>(kBridgeClass, "copyAssetToCache", first, second);
}
engine::Data readZipEntry(const std::string& zipPath, const std::string& entry) {
    // The descriptor is written out: two Java strings in, a byte array out. If the Java method
    // changes its types, this text must change with it, or the lookup fails and the buffer is
    // empty.
    return Java::callStaticWithSignature<engine::Data>(kBridgeClass, "readZipEntry",
                                                       "(Ljava/lang/String;Ljava/lang/String;)[B", zipPath, entry);
}

void vibrate() {
    Java::callStatic<void>(kBridgeClass, "vibrate");
}
void vibrateOneShot(long milliseconds, int amplitude) {
    // C++ long has 32 bits on 32-bit Android and 64 bits on 64-bit Android, while a Java long is
    // always 64 bits wide. The cast makes the argument the same on both.
    Java::callStatic<void>(kBridgeClass, "vibrateOneShot", static_cast<std::int64_t>(milliseconds), amplitude);
}
void vibrateWaveform(const std::vector<long>& timings, int repeat) {
    // Copied element by element into 64-bit values, because the Java parameter is a long array and
    // the width of C++ long depends on the ABI.
    const std::vector<std::int64_t> longs(timings.begin(), timings.end());
    // "([JI)V" means a long array and an int, returning nothing.
    Java::callStaticWithSignature<void>(kBridgeClass, "vibrateWaveform", "([JI)V", longs, repeat);
}
// Calls the same Java name as the overload above; the descriptor "([J[II)V", with an int array
// added in the middle, selects the other Java method. The lengths of timings and amplitudes are
// not compared here.
void vibrateWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat) {
    const std::vector<std::int64_t> longs(timings.begin(), timings.end());
    Java::callStaticWithSignature<void>(kBridgeClass, "vibrateWaveform", "([J[II)V", longs, amplitudes, repeat);
}
void vibratePredefined(int effect) {
    Java::callStatic<void>(kBridgeClass, "vibratePredefined", effect);
}
void performHapticFeedback() {
    Java::callStatic<void>(kBridgeClass, "performHapticFeedback");
}

void requestAndroidNotificationPermission() {
    // The Java method has no "Android" in its name.
    Java::callStatic<void>(kBridgeClass, "requestNotificationPermission");
}
bool isNotificationRejected() {
    return Java::callStatic<bool>(kBridgeClass, "isNotificationRejected");
}
// Answers before returning. If the Java method is missing, isNotificationRejected yields false and
// the callback therefore receives true, meaning not rejected.
void getNotificationState(const std::function<void(bool)>& done) {
    if (done)
        done(!isNotificationRejected());
}
void scheduleNotification(int id, int delaySeconds, const std::string& title, const std::string& body, bool flag) {
    // Arguments cross in this order and are matched by position; id and delaySeconds are both
    // ints, so swapping them would still compile.
    Java::callStatic<void>(kBridgeClass, "scheduleNotification", id, delaySeconds, title, body, flag);
}
void cancelNotification(int id) {
    Java::callStatic<void>(kBridgeClass, "cancelNotification", id);
}

}  // namespace fenwa
