/*
 * Checks that a settings file named by a relative path is looked up in the current directory and
 * overrides the feedback address, and that an unreadable one changes nothing.
 */
#include "host/SettingsFile.h"

#include "framework/core/ServiceAddresses.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <filesystem>

namespace {

class SettingsFileTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The current directory belongs to the whole process, so it is put back for later tests.
        // The path is empty if the test never called enterWritableDir.
        if (!m_previousDir.empty())
            std::filesystem::current_path(m_previousDir);
        EngineTest::TearDown();
    }
    void enterWritableDir() {
        m_previousDir = std::filesystem::current_path();
        std::filesystem::current_path(writableDir());
    }

private:
    std::filesystem::path m_previousDir;
};

TEST_F(SettingsFileTest, ARelativeFileIsTakenFromTheCurrentDirectory) {
    std::filesystem::create_directories(writableDir() / "conf");
    testing_support::writeTextFile(writableDir() / "conf" / "staging.json", R"({"feedback_url": "http://staging/"})");
    enterWritableDir();
    EXPECT_TRUE(host::useSettingsFile("conf/staging.json"));
    EXPECT_EQ(zorvan::kFeedbackUrl.str(), "http://staging/");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsRefusedAndTheShippedValuesStay) {
    // Copied before the failed attempts, so the final comparison does not depend on what the
    // shipped address is.
    const std::string shipped = zorvan::kFeedbackUrl.str();
    enterWritableDir();
    EXPECT_FALSE(host::useSettingsFile("nowhere.json"));
    EXPECT_FALSE(host::useSettingsFile(""));
    EXPECT_TRUE(logs().contains("[AppSettings] cannot read the settings file"));
    EXPECT_EQ(zorvan::kFeedbackUrl.str(), shipped);
}

}  // namespace
