#include "framework/platform/services/Sounds.h"

#include "framework/platform/storage/Settings.h"
#include "tests/framework/platform/services/AudioLog.h"
#include "tests/support/EngineTest.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

class SoundsTest : public testing_support::EngineTest {
protected:
    AudioLog audio;
};

struct EffectRow {
    Sounds::EffectType type;
    const char* path;
};

Sounds::EffectType streak(int n) {
    return static_cast<Sounds::EffectType>(Sounds::kStreak1 + n - 1);
}

// Every screen plays its effect by number, so each row is fixed: a swap of two rows plays the wrong sound.
const EffectRow kEffectTable[] = {
    {Sounds::kBtnClick, "sfx/e_common_btn_click.mp3"},
    {Sounds::kCollectCoins, "sfx/e_common_collect_coins.mp3"},
    {Sounds::kCoinShow, "sfx/e_game_coin_show.mp3"},
    {Sounds::kSpecialBlock, "sfx/e_game_specail_block.mp3"},
    {Sounds::kContinue, "sfx/e_continue.mp3"},
    {Sounds::kDone, "sfx/e_done.mp3"},
    {Sounds::kGameNew1, "sfx/e_game_new_1.mp3"},
    {Sounds::kGameNew2, "sfx/e_game_new_2.mp3"},
    {Sounds::kGameNew3, "sfx/e_game_new_3.mp3"},
    {Sounds::kDropBlock, "sfx/e_game_drop_block.mp3"},
    {Sounds::kFillRow, "sfx/e_game_fill_row.mp3"},
    {Sounds::kFill, "sfx/e_game_fill.mp3"},
    {Sounds::kNewRecord, "sfx/e_game_new_record.mp3"},
    {Sounds::kRevival, "sfx/e_game_revival.mp3"},
    {Sounds::kEnterGame, "sfx/e_game_enter_game.mp3"},
    {Sounds::kGenerateShape, "sfx/e_game_generate_shape.mp3"},
    {Sounds::kLevelUp, "sfx/e_common_level_up.mp3"},
    {Sounds::kLevelUp2, "sfx/e_common_level_up_2.mp3"},
    {Sounds::kCombo, "sfx/e_game_combo.mp3"},
    {streak(1), "sfx/streak/e_game_streak_1.mp3"},
    {streak(2), "sfx/streak/e_game_streak_2.mp3"},
    {streak(3), "sfx/streak/e_game_streak_3.mp3"},
    {streak(4), "sfx/streak/e_game_streak_4.mp3"},
    {streak(5), "sfx/streak/e_game_streak_5.mp3"},
    {streak(6), "sfx/streak/e_game_streak_6.mp3"},
    {streak(7), "sfx/streak/e_game_streak_7.mp3"},
    {Sounds::kStreak8, "sfx/streak/e_game_streak_8.mp3"},
    {Sounds::kDropRotate, "sfx/drop_rotate.mp3"},
    {Sounds::kDropFill, "sfx/drop_fill.mp3"},
    {Sounds::kDropBrickClear, "sfx/drop_brick_clear.mp3"},
    {Sounds::kGiftBoxOpen, "sfx/gift_box_open.mp3"},
    {Sounds::kCasinoWheel, "sfx/casino_wheel.mp3"},
    {Sounds::kCasinoWin, "sfx/casino_win.mp3"},
    {Sounds::kBoxJump, "sfx/e_game_box_jump.mp3"},
    {Sounds::kToolShow, "sfx/e_game_tool_show.mp3"},
    {Sounds::kToolGet, "sfx/e_game_tool_get.mp3"},
    {Sounds::kSpinShow, "sfx/spin_show.mp3"},
    {Sounds::kSpinCoinCollect, "sfx/spin_coin_collect.mp3"},
    {Sounds::kRewardGet, "sfx/reward_get.mp3"},
};

TEST_F(SoundsTest, EffectTableHoldsTheThirtyNinePathsInOrder) {
    ASSERT_EQ(std::size(kEffectTable), static_cast<std::size_t>(Sounds::kEffectCount));
    for (std::size_t row = 0; row < std::size(kEffectTable); ++row) {
        const EffectRow& effect = kEffectTable[row];
        EXPECT_EQ(static_cast<std::size_t>(effect.type), row) << effect.path;
        EXPECT_STREQ(Sounds::effectPath(effect.type), effect.path) << "type " << row;
    }
    EXPECT_EQ(Sounds::effectPath(static_cast<Sounds::EffectType>(39)), nullptr);
    EXPECT_EQ(Sounds::effectPath(static_cast<Sounds::EffectType>(-1)), nullptr);
}

TEST_F(SoundsTest, PreloadAsksForEveryEffectInTableOrder) {
    Sounds::preloadEffects();
    std::vector<std::string> expected;
    for (const EffectRow& effect : kEffectTable) expected.emplace_back(effect.path);
    EXPECT_EQ(audio.preloads(), expected);
}

TEST_F(SoundsTest, EachEffectPlaysItsOwnFile) {
    for (const EffectRow& effect : kEffectTable) Sounds::playEffect(effect.type);
    const auto plays = audio.plays();
    ASSERT_EQ(plays.size(), std::size(kEffectTable));
    for (std::size_t row = 0; row < plays.size(); ++row) EXPECT_EQ(plays[row].path, kEffectTable[row].path) << row;
}

TEST_F(SoundsTest, EffectsPlayOnlyWithSoundOnAndRecordTheirLatestId) {
    Sounds::playEffect(Sounds::kFill);
    const int first = Sounds::effectAudioId(Sounds::kFill);
    Sounds::playEffect(Sounds::kFill);
    const int second = Sounds::effectAudioId(Sounds::kFill);
    EXPECT_NE(first, second) << "a new play replaces the record";
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_EQ(audio.plays()[0].path, "sfx/e_game_fill.mp3");
    EXPECT_FALSE(audio.plays()[0].loop);
    EXPECT_FLOAT_EQ(audio.plays()[0].volume, 1.0f);

    Settings::set(Settings::kSoundOn, false);
    Sounds::playEffect(Sounds::kBtnClick);
    EXPECT_EQ(audio.plays().size(), 2u);
    EXPECT_EQ(Sounds::effectAudioId(Sounds::kBtnClick), -1);
}

TEST_F(SoundsTest, AMissingFileStillYieldsARecordedId) {
    // The recording back end has no files at all; the id it gives is kept as it is.
    Sounds::playEffect(Sounds::kCasinoWin);
    EXPECT_EQ(Sounds::effectAudioId(Sounds::kCasinoWin), audio.plays().back().id);
}

TEST_F(SoundsTest, StopEffectStopsOnlyWhatWasPlayed) {
    Sounds::stopEffect(Sounds::kDone);
    EXPECT_TRUE(audio.stops().empty());
    Sounds::playEffect(Sounds::kDone);
    const int id = Sounds::effectAudioId(Sounds::kDone);
    Sounds::stopEffect(Sounds::kDone);
    EXPECT_EQ(audio.stops(), std::vector<int>{id});
    EXPECT_EQ(Sounds::effectAudioId(Sounds::kDone), -1);
}

TEST_F(SoundsTest, MusicNeverRestartsTheSameTrackAndSwitchesBetweenTracks) {
    Sounds::playBackgroundMusic(false);
    Sounds::playBackgroundMusic(false);
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].path, Sounds::kClassicTrack);
    EXPECT_TRUE(audio.plays()[0].loop);
    const int classicId = audio.plays()[0].id;

    Sounds::playBackgroundMusic(true);
    EXPECT_EQ(audio.stops(), std::vector<int>{classicId});
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_EQ(audio.plays()[1].path, Sounds::kFallingBlockTrack);
    EXPECT_TRUE(Sounds::isFallingBlockTrackCurrent());

    Sounds::stopBackgroundMusic();
    Sounds::stopBackgroundMusic();
    EXPECT_EQ(audio.stops().size(), 2u);
    EXPECT_FALSE(Sounds::isMusicPlaying());
}

TEST_F(SoundsTest, MusicOffChangesNothingNotEvenTheCurrentTrack) {
    Settings::set(Settings::kMusicOn, false);
    Sounds::playBackgroundMusic(true);
    EXPECT_TRUE(audio.plays().empty());
    EXPECT_FALSE(Sounds::isFallingBlockTrackCurrent());
    EXPECT_FALSE(Sounds::isMusicPlaying());
}

TEST_F(SoundsTest, TheMusicSwitchStartsTheClassicTrackOrStopsTheMusic) {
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

TEST_F(SoundsTest, TheLaunchPreloadMakesTheMusicFollowTheSwitch) {
    Sounds::preloadEffects();
    Settings::setMusicOn(true);
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_EQ(audio.plays()[0].path, Sounds::kClassicTrack);
    EXPECT_TRUE(Sounds::isMusicPlaying());
}

TEST_F(SoundsTest, BackgroundPausesAllAudioAndForegroundResumesTheSameTrack) {
    Sounds::playBackgroundMusic(true);
    Sounds::onEnterBackground();
    Sounds::onEnterForeground();
    EXPECT_EQ(audio.pauseAllCount(), 1);
    EXPECT_EQ(audio.resumeAllCount(), 1);
    EXPECT_TRUE(Sounds::isMusicPlaying());
    EXPECT_TRUE(Sounds::isFallingBlockTrackCurrent());
}

}  // namespace
