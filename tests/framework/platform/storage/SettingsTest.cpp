#include "framework/platform/storage/Settings.h"

#include "engine/platform/KeyValueStore.h"
#include "framework/platform/services/Sounds.h"
#include "tests/support/EngineTest.h"

namespace {

class SettingsTest : public testing_support::EngineTest {};

TEST_F(SettingsTest, AFreshInstallReadsTheSwitchesOnAndTheCountersAtZero) {
    EXPECT_TRUE(Settings::getBool(Settings::kMusicOn, true));
    EXPECT_TRUE(Settings::getBool(Settings::kSoundOn, true));
    EXPECT_TRUE(Settings::getBool(Settings::kVibrateOn, true));
    EXPECT_TRUE(Settings::isMusicOn(true));
    EXPECT_TRUE(Settings::getBool(Settings::kFirstUse, true));
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 0);
    EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "");
}

TEST_F(SettingsTest, AWriteIsFlushedAndSurvivesReopeningTheStore) {
    Settings::set(Settings::kFinishCount, 12);
    Settings::set(Settings::kSoundOn, false);
    Settings::set(Settings::kFirstInstallVersion, std::string("1.0.5"));
    // Closing without a flush stands for a kill right after the writes.
    engine::KeyValueStore::resetForTest();
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 12);
    EXPECT_FALSE(Settings::getBool(Settings::kSoundOn, true));
    EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "1.0.5");
}

TEST_F(SettingsTest, ATextLiteralIsStoredAsText) {
    Settings::set("adjust_deeplink", "https://example.invalid/ads_postpone?inter_days=2");
    engine::KeyValueStore::resetForTest();
    EXPECT_EQ(Settings::getString("adjust_deeplink"), "https://example.invalid/ads_postpone?inter_days=2");
    Settings::set("empty", static_cast<const char*>(nullptr));
    EXPECT_EQ(Settings::getString("empty"), "");
}

TEST_F(SettingsTest, BothActiveDayConstantsNameOneKey) {
    EXPECT_STREQ(Settings::kActiveDayCount, Settings::kLoginDays);
    Settings::set(Settings::kActiveDayCount, 4);
    EXPECT_EQ(Settings::getInt(Settings::kLoginDays, 0), 4);
}

TEST_F(SettingsTest, KeyTableHoldsTheFixedKeyTexts) {
    struct Row {
        const char* constant;
        const char* text;
    };
    const Row rows[] = {
        {Settings::kMusicOn, "music"},
        {Settings::kFirstLaunchTime, "firstLT"},
        {Settings::kAccumulateTime, "acTime"},
        {Settings::kFirstShowNewModelDialog, "kFirstShowNewModelDialog"},
        {Settings::kLastLaunchTime, "lastLaunch"},
        {Settings::kRateUsShownCount, "rate_us_count"},
        {Settings::kCurLevel, "cur_level_v105"},
        {Settings::kAcceptPrivacy, "terms_confirm"},
        {Settings::kDailyATTTrackingState, "daily_att_tracking_State"},
        {Settings::kLastShowTurntableDialog, "last_show_turntable_track"},
        {Settings::kShowTurntableDialogTimes, "show_turntable_track_times"},
    };
    for (const Row& row : rows) EXPECT_STREQ(row.constant, row.text);
}

TEST_F(SettingsTest, ClearAllDataRestoresTheDefaults) {
    Settings::set(Settings::kFirstUse, false);
    Settings::set(Settings::kFirstFill, false);
    Settings::set(Settings::kMusicOn, false);
    Settings::set(Settings::kFinishCount, 3);
    Settings::set("abTest_banner", true);
    Settings::clearAllData();
    engine::KeyValueStore::resetForTest();
    EXPECT_TRUE(Settings::getBool(Settings::kFirstUse, true));
    EXPECT_TRUE(Settings::getBool(Settings::kFirstFill, true));
    EXPECT_TRUE(Settings::isMusicOn(true));
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 0);
    EXPECT_FALSE(Settings::getBool("abTest_banner", false));
}

TEST_F(SettingsTest, MusicSwitchStartsTheClassicTrackOrStopsTheMusic) {
    Sounds::playBackgroundMusic(true);
    ASSERT_TRUE(Sounds::isMusicPlaying());
    ASSERT_TRUE(Sounds::isFallingBlockTrackCurrent());

    Settings::setMusicOn(true);
    EXPECT_TRUE(Sounds::isMusicPlaying());
    EXPECT_FALSE(Sounds::isFallingBlockTrackCurrent()) << "switching music on plays the classic track";

    Settings::setMusicOn(false);
    EXPECT_FALSE(Sounds::isMusicPlaying());
    EXPECT_FALSE(Settings::isMusicOn(true));
}

}  // namespace
