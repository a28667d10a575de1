/*
 * Keeps the language, locale and screen density in one shared Facts object that starts with the
 * desktop defaults. Every getter and setter locks its mutex, and getters return copies made before
 * the lock is released, so a later set cannot change a value already handed out.
 */
#include "engine/platform/Device.h"

#include "engine/base/Singleton.h"

#include <mutex>

namespace engine {
namespace {

constexpr const char* kDefaultLanguage = "en";
constexpr const char* kDefaultLocale = "en_US";

struct Facts {
    std::mutex mutex;
    std::string language = kDefaultLanguage;
    std::string locale = kDefaultLocale;
    float dpi = Device::kDefaultDpi;
};

Facts& facts() {
    return *Singleton<Facts>::get();
}

}  // namespace

std::string Device::getLanguageCode() {
    std::lock_guard lock(facts().mutex);
    return facts().language;
}

std::string Device::getLocale() {
    std::lock_guard lock(facts().mutex);
    return facts().locale;
}

void Device::setLanguageCode(const std::string& code) {
    std::lock_guard lock(facts().mutex);
    facts().language = code;
}

void Device::setLocale(const std::string& locale) {
    std::lock_guard lock(facts().mutex);
    facts().locale = locale;
}

float Device::getDPI() {
    std::lock_guard lock(facts().mutex);
    return facts().dpi;
}

void Device::setDPI(float dpi) {
    std::lock_guard lock(facts().mutex);
    // Written so that NaN also fails the comparison: 0, -1 and NaN all store 160.
    facts().dpi = dpi > 0.0f ? dpi : kDefaultDpi;
}

}  // namespace engine
