/*
 * Checks when the desktop answers exist and what they hold, using the safe insets as the sample. A
 * static call gives no value before the install, zeros after it, and the set numbers once they are
 * changed. An engine reset takes both the answers and the changed numbers away.
 */
#include "host/java/DesktopJavaSide.h"

#include "engine/platform/JavaBridge.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::JavaBridge;
using engine::JavaIntArray;
using testing_support::EngineTest;

class DesktopJavaSideTest : public EngineTest {};

TEST_F(DesktopJavaSideTest, AnswersTheSafeInsetsInTheJavaOrder) {
    EXPECT_FALSE(JavaBridge::callStatic<JavaIntArray>(JavaBridge::kEngineSupportClass, "getSafeInsets").has_value());
    host::DesktopJavaSide::shared()->install();
    EXPECT_EQ(JavaBridge::callStatic<JavaIntArray>(JavaBridge::kEngineSupportClass, "getSafeInsets"),
              JavaIntArray(std::vector<int>{0, 0, 0, 0}));
    // The four numbers must come back in the order they were given.
    host::DesktopJavaSide::shared()->setSafeInsets({34, 0, 0, 88});
    EXPECT_EQ(JavaBridge::callStatic<std::vector<int>>(JavaBridge::kEngineSupportClass, "getSafeInsets"),
              (std::vector<int>{34, 0, 0, 88}));
}

TEST_F(DesktopJavaSideTest, AResetRemovesTheAnswersUntilInstalledAgain) {
    host::DesktopJavaSide::shared()->install();
    host::DesktopJavaSide::shared()->setSafeInsets({1, 2, 3, 4});
    engine::Director::resetForTest();
    EXPECT_FALSE(JavaBridge::hasStaticMethod(JavaBridge::kEngineSupportClass, "getSafeInsets", "()[I"));
    host::DesktopJavaSide::shared()->install();
    // Zeros, not 1 to 4: insets set before the reset don't survive it.
    EXPECT_EQ(JavaBridge::callStatic<std::vector<int>>(JavaBridge::kEngineSupportClass, "getSafeInsets"),
              (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
