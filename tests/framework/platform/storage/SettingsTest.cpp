/*
 * Checks the settings functions on top of the key-value store: defaults for absent keys, writes
 * that last, the fixed key texts and the listeners of the music switch. The settings are static
 * and shared by the whole process, so the tests rely on starting with an empty store.
 * KeyValueStore::resetForTest() plays a restart in the middle of a test; what is read after it
 * must have been written out before.
 */
#include "framework/platform/storage/Settings.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineTest.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

class SettingsTest : public testing_support::EngineTest {};

TEST_F(SettingsTest, AFreshInstallReadsTheSwitchesOnAndTheCountersAtZero) {
    // The second argument is what an absent key reads as, so these lines show that nothing is
    // stored yet, not that the store holds true.
    EXPECT_TRUE(Settings::getBool(Settings::kMusicOn, true));
    EXPECT_TRUE(Settings::getBool(Settings::kSoundOn, true));
    EXPECT_TRUE(Settings::getBool(Settings::kVibrateOn, true));
    EXPECT_TRUE(Settings::isMusicOn(true));
    EXPECT_TRUE(Settings::getBool(Settings::kFirstUse, true));
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 0);
    // Text is read without a default here; an absent key gives an empty string.
    EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "");
}

TEST_F(SettingsTest, AWriteIsFlushedAndSurvivesReopeningTheStore) {
    // Each value differs from what an absent key would give in the reads below, so a lost write
    // shows.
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
    // C++ converts a text pointer to bool sooner than to std::string, so without its own overload
    // a literal would be stored as true.
    Settings::set("adjust_deeplink", "https://example.invalid/ads_postpone?inter_days=2");
    engine::KeyValueStore::resetForTest();
    EXPECT_EQ(Settings::getString("adjust_deeplink"), "https://example.invalid/ads_postpone?inter_days=2");
    // The cast picks the same overload; a null pointer then reads back as empty text.
    Settings::set("empty", static_cast<const char*>(nullptr));
    EXPECT_EQ(Settings::getString("empty"), "");
}

TEST_F(SettingsTest, BothActiveDayConstantsNameOneKey) {
    // Compares the characters, not the addresses. With one key behind both names, a write through
    // either replaces the other's value.
    EXPECT_STREQ(Settings::kActiveDayCount, Settings::kLoginDays);
    Settings::set(Settings::kActiveDayCount, 4);
    EXPECT_EQ(Settings::getInt(Settings::kLoginDays, 0), 4);
}

TEST_F(SettingsTest, KeyTableHoldsTheFixedKeyTexts) {
    // Stored preferences outlive versions of the game: a renamed key loses what the player had.
    struct Row {
        const char* constant;
        const char* text;
    };
    // Two rows share active_day, so the 52 rows hold 51 different keys. A new constant needs a row
    // here and a higher count below.
    const Row rows[] = {
        {Settings::kMusicOn, "music"},
        {Settings::kSoundOn, "sound"},
        {Settings::kVibrateOn, "vibrate"},
        {Settings::kFirstLaunchTime, "firstLT"},
        {Settings::kFirstInstallVersion, "first_install_version"},
        {Settings::kAccumulateTime, "acTime"},
        {Settings::kActiveDayCount, "active_day"},
        {Settings::kLoginDays, "active_day"},
        {Settings::kStreakLoginDays, "streakLoginDays"},
        {Settings::kMaxStreakLoginDays, "maxStreakLoginDays"},
        {Settings::kFirstUse, "first"},
        {Settings::kFirstTangram, "first_tangram"},
        {Settings::kFirstShowNewModelDialog, "kFirstShowNewModelDialog"},
        {Settings::kFirstEditProfile, "first_edit_profile"},
        {Settings::kFirstReward, "first_reward"},
        {Settings::kFirstFill, "first_fill"},
        {Settings::kFirstGroup10, "first_group_10"},
        {Settings::kFirstGroup11, "first_group_11"},
        {Settings::kFirstGroup12, "first_group_12"},
        {Settings::kFirstGiftAd, "first_gift_ad"},
        {Settings::kFirstClear, "first_clear"},
        {Settings::kFirst100Score, "first_100_score"},
        {Settings::kLastLaunchTime, "lastLaunch"},
        {Settings::kLastUploadRecordsSuccess, "last_upload_records_success"},
        {Settings::kWatchAdsCount, "watch_ads_count"},
        {Settings::kFinishCount, "finish_count"},
        {Settings::kLevelUpCount, "level_up_count"},
        {Settings::kRateUsClicked, "rate_us_clicked"},
        {Settings::kRateUsShownCount, "rate_us_count"},
        {Settings::kRateUsScore, "rate_us_score"},
        {Settings::kCurLevel, "cur_level_v105"},
        {Settings::kCurLevelScore, "cur_level_score_v105"},
        {Settings::kAcceptPrivacy, "terms_confirm"},
        {Settings::kGdprStatus, "gdprStatus"},
        {Settings::kGdprShowCount, "gdprShowCount"},
        {Settings::kUsedRotateCount, "used_rotate_count"},
        {Settings::kUsedCoinCount, "used_coin_count"},
        {Settings::kDropFinish, "drop_finish"},
        {Settings::kDropSkin, "drop_skin"},
        {Settings::kDropDayUnlocked, "drop_day_unlocked"},
        {Settings::kDropNightUnlocked, "drop_night_unlocked"},
        {Settings::kLastShowAttTrackDialog, "last_show_att_track"},
        {Settings::kShowAttTrackDialogTimes, "show_att_track_times"},
        {Settings::kLoginGuideShownCount, "login_guide_count"},
        {Settings::kLastAttTrackingDenied, "last_att_tracking_denied"},
        {Settings::kDailyATTTrackingState, "daily_att_tracking_State"},
        {Settings::kDailySignInState, "daily_sign_in_State"},
        {Settings::kFollowUsFbState, "followus_fb_state"},
        {Settings::kFollowUsFbCount, "followus_fb_count"},
        {Settings::kLastShowTurntableDialog, "last_show_turntable_track"},
        {Settings::kShowTurntableDialogTimes, "show_turntable_track_times"},
        {Settings::kSkipUpdate, "skip_update"},
    };
    ASSERT_EQ(std::size(rows), 52u);  // the table, with "skip_update" of the update check
    for (const Row& row : rows) EXPECT_STREQ(row.constant, row.text);
}

TEST_F(SettingsTest, ClearAllDataRestoresTheDefaults) {
    Settings::set(Settings::kFirstUse, false);
    Settings::set(Settings::kFirstFill, false);
    Settings::set(Settings::kMusicOn, false);
    Settings::set(Settings::kFinishCount, 3);
    // This key is not in the table of constants, so its loss shows that clearing is not limited to
    // the known keys.
    Settings::set("abTest_banner", true);
    Settings::clearAllData();
    // The reset proves that the clearing itself was written out, not just done in memory.
    engine::KeyValueStore::resetForTest();
    EXPECT_TRUE(Settings::getBool(Settings::kFirstUse, true));
    EXPECT_TRUE(Settings::getBool(Settings::kFirstFill, true));
    EXPECT_TRUE(Settings::isMusicOn(true));
    EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 0);
    EXPECT_FALSE(Settings::getBool("abTest_banner", false));
}

TEST_F(SettingsTest, TheMusicSwitchIsStoredThenToldToItsListenersInOrder) {
    std::vector<std::string> heard;
    // Captured by reference, as the first listener needs an id that exists only once the second is
    // registered.
    int removedMidway = 0;
    const int first = Settings::addMusicListener([&](bool on) {
        // The default passed is the opposite of the new value, so the read equals on only if the
        // switch was stored before the listeners were told.
        heard.push_back(std::string("first:") + (on ? "on" : "off") + ":" +
                        (Settings::isMusicOn(!on) == on ? "stored" : "not"));
        Settings::removeMusicListener(removedMidway);  // still told this time, gone from the next switch
    });
    removedMidway = Settings::addMusicListener([&](bool on) { heard.push_back(on ? "second:on" : "second:off"); });
    EXPECT_NE(first, removedMidway);

    Settings::setMusicOn(false);
    Settings::setMusicOn(true);
    // Off reaches both, though the first has just removed the second; on reaches the first alone,
    // whose repeated removal does nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:off:stored", "second:off", "first:on:stored"}));
    EXPECT_TRUE(Settings::isMusicOn(false));

    Settings::removeMusicListener(first);
    Settings::setMusicOn(false);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(Settings::addMusicListener(nullptr), 0) << "an empty listener is refused";
}

TEST_F(SettingsTest, AResetDropsTheMusicListeners) {
    int told = 0;
    // The listener holds a reference to a local of this test; if it outlived the reset, a later
    // switch would write to a dead variable.
    Settings::addMusicListener([&](bool) { ++told; });
    engine::Director::resetForTest();
    // The path is set again after the reset, so that what setMusicOn() stores lands in this test's
    // directory.
    engine::FileUtils::shared()->setWritablePath(writableDir().string());
    Settings::setMusicOn(true);
    EXPECT_EQ(told, 0);
}

}  // namespace
