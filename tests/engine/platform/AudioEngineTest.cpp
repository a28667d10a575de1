/*
 * Plays and preloads sounds against the recording backend and inspects the list of calls it kept.
 * Nothing has to be audible: each call becomes an entry with its operation, path, id and flags, in
 * call order. Preload results arrive through a callback that runs in a later step.
 */
#include "engine/platform/AudioEngine.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AudioEngine;
using testing_support::EngineTest;

class AudioEngineTest : public EngineTest {};

TEST_F(AudioEngineTest, EveryCallIsRecordedAndMissingFilesStillGetAnId) {
    // Only the click sound exists on disk. The music file is left out on purpose, so that found
    // differs between the two plays.
    ASSERT_TRUE(engine::FileUtils::shared()->writeStringToFile("mp3", "e_common_btn_click.mp3"));
    auto* recording = AudioEngine::recording();
    ASSERT_NE(recording, nullptr);

    int click = AudioEngine::play2d("e_common_btn_click.mp3");
    int music = AudioEngine::play2d("sfx/bg_game.mp3", true, 1.0f);
    EXPECT_NE(click, AudioEngine::kInvalidAudioId);
    EXPECT_NE(music, AudioEngine::kInvalidAudioId);
    EXPECT_NE(click, music);
    AudioEngine::stop(music);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();

    auto calls = recording->calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, "play");
    EXPECT_TRUE(calls[0].found);
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[0].volume, 1.0f);
    EXPECT_EQ(calls[1].path, "sfx/bg_game.mp3");
    EXPECT_FALSE(calls[1].found);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].op, "stop");
    EXPECT_EQ(calls[2].audioId, music);
    EXPECT_EQ(calls[3].op, "pauseAll");
    EXPECT_EQ(calls[4].op, "resumeAll");
    // Both paths are listed: a play counts even if its file was not found.
    EXPECT_EQ(recording->playedPaths(), (std::vector<std::string>{"e_common_btn_click.mp3", "sfx/bg_game.mp3"}));
}

TEST_F(AudioEngineTest, PreloadCompletesAtALaterStep) {
    std::vector<bool> results;
    AudioEngine::preload("sfx/missing.mp3", [&](bool found) { results.push_back(found); });
    AudioEngine::preload("sfx/other.mp3");  // an empty callback is fine
    EXPECT_TRUE(results.empty());
    step();
    // Two preloads yield one result because the second has no callback; the recording still holds
    // both.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(AudioEngine::recording()->calls().size(), 2u);
}

}  // namespace
