/*
 * Registers the desktop's answers to Java calls: the safe insets directly, the game's and the ads'
 * through DesktopFenwa. The insets handler reads the setting on each call, so setSafeInsets takes
 * effect at the next one without another install.
 */
#include "host/java/DesktopJavaSide.h"

#include "engine/base/Singleton.h"
#include "engine/platform/JavaBridge.h"
#include "host/java/DesktopFenwa.h"

#include <vector>

namespace host {

DesktopJavaSide* DesktopJavaSide::shared() {
    return engine::Singleton<DesktopJavaSide>::get();
}

void DesktopJavaSide::install() {
    engine::JavaBridge::registerStaticMethod(engine::JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I",
                                             [this](const std::vector<engine::JavaValue>&) -> engine::JavaValue {
                                                 SafeInsets insets = getSafeInsets();
                                                 return engine::JavaIntArray(std::vector<std::int32_t>{
                                                     insets.bottom, insets.left, insets.right, insets.top});
                                             });
    DesktopFenwa::shared()->install();
}

void DesktopJavaSide::setSafeInsets(const SafeInsets& insets) {
    std::lock_guard lock(m_mutex);
    m_insets = insets;
}

SafeInsets DesktopJavaSide::getSafeInsets() const {
    std::lock_guard lock(m_mutex);
    // The copy is made under the lock, so a reader cannot get a mix of old and new edges.
    return m_insets;
}

}  // namespace host
