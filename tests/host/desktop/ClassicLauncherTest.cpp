#include "host/desktop/ClassicLauncher.h"

#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ZorvanCache.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StandinArt.h"

#include <gtest/gtest.h>

namespace {

using host::ClassicLauncher;

class ClassicLauncherTest : public testing_support::EngineTest {
protected:
    // The base SetUp has to be called by hand because this override replaces it. The art and the
    // Java side are installed here so that both are in place before a test body launches.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::useStandinArt();
        host::DesktopJavaSide::shared()->install();
    }

    /// Launches and steps once, so the first scene runs.
    void launch(ClassicLauncher& launcher) {
        // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
        // void, and a failed launch is not stepped.
        ASSERT_TRUE(launcher.launch());
        step();
    }

    // Returns a copy of the log, so a list taken earlier does not change when the backend records
    // more calls or is cleared.
    static std::vector<engine::RecordingAudioBackend::Call> audioCalls() {
        return engine::AudioEngine::recording()->calls();
    }
};

// The order the language list offers them in, as ids.
TEST_F(ClassicLauncherTest, OffersTheTwentySixLanguagesInTheirListOrder) {
    // Vector equality compares position by position, so reordering the list fails as surely as
    // dropping an id. The ids are not contiguous: 10 and 16 to 19 are absent, which leaves 26 of
    // the 31 values from 0 to 30.
    const std::vector<int> expected = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                       23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};
    EXPECT_EQ(ClassicLauncher::supportedLanguages(), expected);
    ClassicLauncher launcher;
    launch(launcher);
    EXPECT_EQ(zorvan::getSupportedLangs(), expected);
}

TEST_F(ClassicLauncherTest, TheDesignSizeComesFromTheFrameOfTheViewItFindsOrMakes) {
    struct Case {
        bool viewGiven;
        engine::Size frame;
        engine::Size design;
    };
    // A frame narrower than 750/1334 keeps the width at 750 and stretches the height: 1080x2400
    // gives 750 * 2400 / 1080 = 1666.67. Otherwise the height stays 1334 and the width follows:
    // 1536x2048 gives 1334 * 1536 / 2048 = 1000.5.
    const Case cases[] = {
        {false, {750, 1334}, {750, 1334}},  // no view yet: "tarnesk" at the default frame
        {true, {750, 1334}, {750, 1334}},   // 750/1334 exactly takes the wide branch
        {true, {1080, 2400}, {750, 1666.6666f}}, {true, {1080, 1920}, {750.375f, 1334}},
        {true, {1536, 2048}, {1000.5f, 1334}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << (c.viewGiven ? " given" : ""));
        engine::GLView* given = c.viewGiven ? engine::GLView::create("the platform's", c.frame) : nullptr;
        // Passing null clears the view, so the launcher has to make its own; otherwise this
        // replaces the view left by the previous case.
        director()->setOpenGLView(given);
        ClassicLauncher launcher;
        ASSERT_TRUE(launcher.launch());
        engine::GLView* view = director()->getOpenGLView();
        ASSERT_NE(view, nullptr);
        if (c.viewGiven)
            EXPECT_EQ(view, given);  // reused, never replaced
        else
            EXPECT_EQ(view->getViewName(), "tarnesk");
        EXPECT_NEAR(view->getDesignResolutionSize().width, c.design.width, 0.01f);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.design.height, 0.01f);
        EXPECT_NEAR(view->getScaleX(), c.frame.width / c.design.width, 1e-4f);
        // Lets the scene queued by this launch take over before the next case launches again; the
        // zero delta advances no time.
        director()->step(0.0f);
    }
}

TEST_F(ClassicLauncherTest, PreloadsEveryEffectBeforeTheClassicTrackStartsLooping) {
    ClassicLauncher launcher;
    launch(launcher);
    const auto calls = audioCalls();
    // One preload per effect plus the single play call, so an extra or repeated audio call fails
    // here before the entries are compared by index.
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(Sounds::kEffectCount) + 1);
    for (int i = 0; i < Sounds::kEffectCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].op, "preload");
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].path, Sounds::effectPath(static_cast<Sounds::EffectType>(i)));
        EXPECT_TRUE(calls[static_cast<std::size_t>(i)].found);  // the stand-in sounds are there
    }
    EXPECT_EQ(calls.back().op, "play");
    EXPECT_EQ(calls.back().path, Sounds::kClassicTrack);
    EXPECT_TRUE(calls.back().loop);
    EXPECT_TRUE(Sounds::isMusicPlaying());
}

TEST_F(ClassicLauncherTest, WithTheMusicOffEveryStepStillRunsAndNoMusicStarts) {
    // Has to be stored before the launch, which is when the track would otherwise start.
    Settings::set(Settings::kMusicOn, false);
    ClassicLauncher launcher;
    launch(launcher);
    EXPECT_TRUE(engine::AudioEngine::recording()->playedPaths().empty());
    EXPECT_EQ(audioCalls().size(), static_cast<std::size_t>(Sounds::kEffectCount));
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(ClassicLauncherTest, LoadsTheSharedSheetsTheArtWordsAndThreePooledParticles) {
    ClassicLauncher launcher;
    launch(launcher);
    auto* frames = engine::SpriteFrameCache::shared();
    for (const char* sheet : {"res/main.plist", "res/dialog.plist", "res/spin.plist", "res/artword_en.plist"})
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("res/home.plist"));  // the home scene's own
    const auto* particles = ZorvanCache::getCache(ZorvanCache::Type::Particle);
    ASSERT_NE(particles, nullptr);
    const auto* pooled = particles->getEntry("particle/gold_light.plist");
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->size(), 3u);
}

TEST_F(ClassicLauncherTest, TheFirstSceneRunsAtTheNextStep) {
    // Taken before the launch, so the same pointer can show both that launching leaves the running
    // scene alone and that the step replaces it.
    engine::Scene* before = director()->getRunningScene();
    ClassicLauncher launcher;
    ASSERT_TRUE(launcher.launch());
    EXPECT_EQ(director()->getRunningScene(), before);  // a scene change waits for the step
    step();
    EXPECT_NE(director()->getRunningScene(), before);
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(ClassicLauncherTest, BackgroundStopsTheFrameLoopAndPausesSoundsForegroundUndoesBoth) {
    ClassicLauncher launcher;
    launch(launcher);
    // Drops the preloads and the play call of the launch, leaving only the background and
    // foreground calls for the final comparison.
    engine::AudioEngine::recording()->clear();

    launcher.enterBackground();
    EXPECT_TRUE(director()->isAnimationStopped());
    const std::uint64_t frames = director()->getTotalFrames();
    step();
    EXPECT_EQ(director()->getTotalFrames(), frames);  // no frame while in the background
    launcher.enterForeground();
    EXPECT_FALSE(director()->isAnimationStopped());
    step();
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);

    std::vector<std::string> ops;
    for (const auto& call : audioCalls()) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"pauseAll", "resumeAll"}));
}

}  // namespace
