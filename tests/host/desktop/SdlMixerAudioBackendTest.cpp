#include "host/desktop/SdlMixerAudioBackend.h"

#include "framework/platform/services/Sounds.h"
#include "host/desktop/HeadlessAudioBackend.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/StandinArt.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using host::SdlMixerAudioBackend;

// Effects and tracks that loop, so that none ends by itself while a test looks at what plays.
class SdlMixerAudioBackendTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::useStandinArt();
        // The dummy driver mixes without a sound card, at the pace of a real one.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_backend = SdlMixerAudioBackend::open({Sounds::kClassicTrack, Sounds::kFallingBlockTrack});
        ASSERT_NE(m_backend, nullptr);
        // SDL_mixer marks a paused channel with SDL's tick count, so a pause within SDL's first
        // millisecond would not hold; the program is long past it when anything pauses.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
    }
    void TearDown() override {
        m_backend.reset();
        EngineTest::TearDown();
    }

    int countLogs(const std::string& text) {
        int count = 0;
        for (const auto& line : logs().lines()) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::unique_ptr<SdlMixerAudioBackend> m_backend;
};

constexpr const char* kClick = "sfx/e_common_btn_click.mp3";

TEST_F(SdlMixerAudioBackendTest, EffectsPlayOnChannelsAndTheTracksAsMusic) {
    m_backend->play2d(kClick, true, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    const int music = m_backend->play2d(Sounds::kClassicTrack, true, 0.5f);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);  // the track took no effect channel
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    m_backend->stop(music);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlMixerAudioBackendTest, StoppingAnOldIdLeavesTheLaterSoundOnItsChannel) {
    const int first = m_backend->play2d(kClick, true, 1.0f);
    m_backend->stop(first);
    EXPECT_EQ(Mix_Playing(-1), 0);
    const int second = m_backend->play2d(kClick, true, 1.0f);  // the freed channel again
    EXPECT_NE(second, first);
    m_backend->stop(first);
    EXPECT_EQ(Mix_Playing(-1), 1);
    m_backend->stop(second);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, PauseResumeAndStopAllReachEffectsAndMusic) {
    m_backend->play2d(kClick, true, 1.0f);
    m_backend->play2d(Sounds::kFallingBlockTrack, true, 1.0f);
    m_backend->pauseAll();
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    m_backend->resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    m_backend->stopAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlMixerAudioBackendTest, AMissingOrUndecodableFileIsLoggedOnceAndStillGetsFreshIds) {
    testing_support::writeTextFile(writableDir() / "sfx/broken.mp3", "not a sound at all");
    struct Case {
        const char* path;
        const char* log;
    };
    const Case cases[] = {
        {"sfx/nowhere.mp3", "missing sound file \"sfx/nowhere.mp3\""},
        {"sfx/broken.mp3", "cannot decode sound file \"sfx/broken.mp3\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int a = m_backend->play2d(c.path, false, 1.0f);
        const int b = m_backend->play2d(c.path, true, 1.0f);
        EXPECT_NE(a, b);
        EXPECT_GE(a, 0);
        m_backend->stop(b);  // nothing to stop, and no harm
        EXPECT_EQ(countLogs(c.log), 1);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, PreloadAnswersAtTheNextStepWhetherTheFileDecodes) {
    std::vector<std::pair<std::string, bool>> answers;
    for (const char* path : {kClick, Sounds::kClassicTrack, "sfx/nowhere.mp3"})
        m_backend->preload(path, [&answers, path](bool found) { answers.emplace_back(path, found); });
    EXPECT_TRUE(answers.empty());
    step();
    const std::vector<std::pair<std::string, bool>> expected = {
        {kClick, true}, {Sounds::kClassicTrack, true}, {"sfx/nowhere.mp3", false}};
    EXPECT_EQ(answers, expected);
}

}  // namespace

namespace {

class HeadlessAudioBackendTest : public testing_support::EngineTest {};

// Without an audio device the log still names a sound the game lacks, once, as the mixer's does; plays still
// get fresh ids and are recorded.
TEST_F(HeadlessAudioBackendTest, AMissingSoundIsNamedOnceAndFoundOnesAreNot) {
    testing_support::useStandinArt();
    host::HeadlessAudioBackend backend;
    const int a = backend.play2d("sfx/nowhere.mp3", false, 1.0f);
    const int b = backend.play2d("sfx/nowhere.mp3", false, 1.0f);
    backend.preload("sfx/nowhere.mp3", nullptr);
    (void)backend.play2d(kClick, false, 1.0f);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend.playedPaths().size(), 3u);
    int named = 0;
    for (const auto& line : logs().lines()) {
        named += line.find("missing sound file \"sfx/nowhere.mp3\"") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find(kClick), std::string::npos) << line;
    }
    EXPECT_EQ(named, 1);
}

}  // namespace
