#include "framework/platform/services/Sounds.h"

#include "framework/platform/storage/Settings.h"
#include "tests/framework/platform/services/AudioLog.h"
#include "tests/support/EngineTest.h"

#include <set>

namespace {

class SoundsTest : public testing_support::EngineTest {
protected:
    AudioLog audio;
};

TEST_F(SoundsTest, EffectTableHoldsThirtyNineDistinctPathsInOrder) {
    std::set<std::string> distinct;
    for (int type = 0; type < Sounds::kEffectCount; ++type) {
        const char* path = Sounds::effectPath(static_cast<Sounds::EffectType>(type));
        ASSERT_NE(path, nullptr) << type;
        EXPECT_EQ(std::string(path).rfind("sfx/", 0), 0u) << path;
        distinct.insert(path);
    }
    EXPECT_EQ(distinct.size(), 39u);
    EXPECT_STREQ(Sounds::effectPath(Sounds::kBtnClick), "sfx/e_common_btn_click.mp3");
    EXPECT_STREQ(Sounds::effectPath(Sounds::kSpecialBlock), "sfx/e_game_specail_block.mp3");
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Sounds::effectPath(static_cast<Sounds::EffectType>(Sounds::kStreak1 + n - 1)),
                  "sfx/streak/e_game_streak_" + std::to_string(n) + ".mp3");
    }
    EXPECT_STREQ(Sounds::effectPath(Sounds::kDropRotate), "sfx/drop_rotate.mp3");
    EXPECT_STREQ(Sounds::effectPath(Sounds::kRewardGet), "sfx/reward_get.mp3");
    EXPECT_EQ(Sounds::effectPath(static_cast<Sounds::EffectType>(39)), nullptr);
    EXPECT_EQ(Sounds::effectPath(static_cast<Sounds::EffectType>(-1)), nullptr);
}

TEST_F(SoundsTest, PreloadAsksForEveryEffectInTableOrder) {
    Sounds::preloadEffects();
    const auto preloads = audio.preloads();
    ASSERT_EQ(preloads.size(), 39u);
    for (int type = 0; type < Sounds::kEffectCount; ++type) {
        EXPECT_EQ(preloads[static_cast<std::size_t>(type)], Sounds::effectPath(static_cast<Sounds::EffectType>(type)));
    }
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
