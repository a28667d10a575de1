/*
 * Checks where AppSettings takes its text settings from: the shipped asset file by default, and a
 * file named through useOverrideFile on top of it. The fixture parses the shipped file itself, so
 * the expected values follow the assets when those are edited. Tests read through
 * AppSettings::shared() and through the ServiceAddresses constants, whose str() has to reflect the
 * override in force at the time of the call.
 */
#include "framework/core/AppSettings.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/core/ServiceAddresses.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;
using testing_support::EngineTest;
using zorvan::AppSettings;

class AppSettingsTest : public EngineTest {
protected:
    // What the build ships, read here straight from the asset file.
    static json shipped() {
        std::string root = engine::FileUtils::shared()->getAssetRoot();
        // An asset root without a closing slash would otherwise run into the file name. An empty
        // root stays empty, which leaves a relative path.
        if (!root.empty() && root.back() != '/')
            root += '/';
        return json::parse(engine::FileUtils::shared()->getStringFromFile(root + AppSettings::kFileName));
    }
    std::string writeFile(const std::string& name, const std::string& text) {
        testing_support::writeTextFile(writableDir() / name, text);
        return (writableDir() / name).string();
    }
};

TEST_F(AppSettingsTest, AFileInTheWritableDirectoryChangesNothing) {
    json planted = shipped();
    // Every key is overwritten, so a setting taken from this file would stand out in the
    // comparison below.
    for (auto& [key, value] : planted.items()) value = "https://elsewhere.example/" + key;
    planted["md5_key"] = "0000000000000000";
    testing_support::writeTextFile(writableDir() / AppSettings::kFileName, planted.dump());

    const json expected = shipped();
    for (const auto& [key, value] : expected.items())
        EXPECT_EQ(AppSettings::shared()->getString(key), value.get<std::string>()) << key;
    EXPECT_EQ(zorvan::kMd5Key.str(), expected["md5_key"]);
    EXPECT_EQ(zorvan::kFeedbackUrl.str(), expected["feedback_url"]);
}

TEST_F(AppSettingsTest, ANamedFileOverridesMemberByMember) {
    // The 7 is a number, not text. The member still counts as present, so the lookup ends there
    // with empty text and does not fall back to the shipped key.
    const std::string file =
        writeFile("mine.json", R"({"feedback_url": "http://127.0.0.1:1/api/v2/feedbackinsert", "md5_key": 7})");
    ASSERT_TRUE(AppSettings::shared()->useOverrideFile(file));
    EXPECT_EQ(zorvan::kFeedbackUrl.str(), "http://127.0.0.1:1/api/v2/feedbackinsert");
    EXPECT_EQ(zorvan::kTermsUrl.str(), shipped()["terms_url"]);  // not named: from the assets
    EXPECT_EQ(zorvan::kMd5Key.str(), "") << "a member that is not text hides the shipped one";
    EXPECT_TRUE(logs().contains("[AppSettings] missing text setting \"md5_key\""));
}

TEST_F(AppSettingsTest, TheOverrideTakesEffectAtTheNextReadAndTheResetDropsIt) {
    const std::string before = zorvan::kPrivacyUrl.str();
    ASSERT_TRUE(AppSettings::shared()->useOverrideFile(writeFile("mine.json", R"({"privacy_url": "http://p/"})")));
    EXPECT_EQ(zorvan::kPrivacyUrl.str(), "http://p/");
    // This file leaves out privacy_url, so getting the earlier value back shows that the first
    // override was dropped, not merged with the second.
    ASSERT_TRUE(AppSettings::shared()->useOverrideFile(writeFile("other.json", R"({"terms_url": "http://t/"})")));
    EXPECT_EQ(zorvan::kPrivacyUrl.str(), before) << "a second file replaces the first";
    EXPECT_EQ(zorvan::kTermsUrl.str(), "http://t/");

    engine::Director::resetForTest();
    engine::FileUtils::shared()->setWritablePath(writableDir().string());
    EXPECT_EQ(zorvan::kTermsUrl.str(), shipped()["terms_url"]);
}

TEST_F(AppSettingsTest, AFileThatCannotServeLeavesTheSettingsAsTheyWere) {
    // An override that works is loaded first, so a failed load can be told from a reset: terms_url
    // has to keep its overridden value, while md5_key still comes from the assets.
    ASSERT_TRUE(AppSettings::shared()->useOverrideFile(writeFile("good.json", R"({"terms_url": "http://t/"})")));
    struct Case {
        std::string path;
        const char* logged;
    };
    const Case cases[] = {
        {(writableDir() / "missing.json").string(), "[AppSettings] cannot read the settings file"},
        {writeFile("empty.json", ""), "[AppSettings] cannot read the settings file"},
        {writeFile("broken.json", "{nope"), "[AppSettings] ignoring malformed"},
        {writeFile("list.json", "[1, 2]"), "[AppSettings] ignoring malformed"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(AppSettings::shared()->useOverrideFile(c.path)) << c.path;
        EXPECT_TRUE(logs().contains(c.logged)) << c.path;
        EXPECT_EQ(zorvan::kTermsUrl.str(), "http://t/") << c.path;
        EXPECT_EQ(zorvan::kMd5Key.str(), shipped()["md5_key"]) << c.path;
    }
}

}  // namespace
