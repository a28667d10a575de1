/*
 * Runs the application's launch the way the engine does and checks what it leaves behind in the
 * settings, the audio recording, the director and the banner. launch() calls the start hook, then
 * the application's own launch, then one zero-length frame, after which the splash is expected to
 * be running. The helpers filter the shared audio recording, which keeps growing, so a test that
 * cares about later calls clears it first. Choices the launch depends on, such as the music switch
 * or an existing view, are made before launch() is called.
 */
#include "app/GameApplication.h"

#include "app/SplashScene.h"
#include "engine/base/Clock.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/GLView.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/SceneStack.h"
#include "services/AdManager.h"
#include "tests/app/AppTestFixture.h"

namespace {

class GameApplicationTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useAppSettings(R"({"base_url": ""})");
        // Narrowed to one id so that the full list seen after a launch must have been set by that
        // launch.
        zorvan::setSupportedLangs({0});
    }
    // Keeps the order of the calls, so entry i can be compared with effect i.
    static std::vector<std::string> preloadedFiles() {
        std::vector<std::string> paths;
        for (const auto& call : engine::AudioEngine::recording()->calls())
            if (call.op == "preload")
                paths.push_back(call.path);
        return paths;
    }
    // Lets through just the two whole-engine operations, so preloads or plays in the same
    // recording do not disturb an exact comparison.
    static std::vector<std::string> audioOps() {
        std::vector<std::string> ops;
        for (const auto& call : engine::AudioEngine::recording()->calls())
            if (call.op == "pauseAll" || call.op == "resumeAll")
                ops.push_back(call.op);
        return ops;
    }
    /// The launch as the engine runs it: the start hook, then the application's launch.
    engine::Application* launch() {
        startGameApplication();
        engine::Application* application = engine::Application::getInstance();
        EXPECT_NE(application, nullptr);
        EXPECT_TRUE(application->launch());
        // The tests read the running scene right after this frame; its zero length moves no
        // scheduled time forward.
        step(0.0f);
        return application;
    }
};

TEST_F(GameApplicationTest, OneLaunchSetsEverythingUpAndRunsTheSplash) {
    // Without a view the launch has to create its own, whose name and design size are checked
    // below.
    director()->setOpenGLView(nullptr);
    launch();
    EXPECT_EQ(zorvan::getSupportedLangs(), GameApplication::supportedLanguages());
    // Vector equality checks the order as well as the ids.
    EXPECT_EQ(zorvan::getSupportedLangs(), (std::vector<int>{0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                                             23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25}));
    // The first text is its own key, so it would pass untranslated; the second differs from its
    // key and so shows that the string table is in use.
    EXPECT_EQ(zorvan::L_STR("Exit Game?"), "Exit Game?");
    EXPECT_EQ(zorvan::L_STR("HOME_ALL_BEST"), "All Time");
    // On a first launch both times are the same moment, and the day count starts at 1.
    EXPECT_EQ(Settings::getInt(Settings::kFirstLaunchTime, 0), static_cast<int>(kStartWallTime));
    EXPECT_EQ(Settings::getInt(Settings::kLastLaunchTime, 0), static_cast<int>(kStartWallTime));
    EXPECT_EQ(Settings::getInt(Settings::kActiveDayCount, 0), 1);
    engine::GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "tarnesk");
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(750, 1334));
    const auto preloads = preloadedFiles();
    // Fatal, because the loop below indexes the list: the effects come first, in the order of
    // their enum values.
    ASSERT_EQ(preloads.size(), 39u);
    for (int i = 0; i < Sounds::kEffectCount; ++i)
        EXPECT_EQ(preloads[static_cast<std::size_t>(i)], Sounds::effectPath(static_cast<Sounds::EffectType>(i))) << i;
    EXPECT_NE(dynamic_cast<SplashScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(zorvan::SceneStack::globalStack.size(), 0u);
    EXPECT_TRUE(Sounds::isMusicPlaying());
    EXPECT_FALSE(Sounds::isFallingBlockTrackCurrent());
}

TEST_F(GameApplicationTest, WithTheMusicOffEveryOtherStepStillRuns) {
    Settings::set(Settings::kMusicOn, false);
    launch();
    EXPECT_FALSE(Sounds::isMusicPlaying());
    EXPECT_NE(dynamic_cast<SplashScene*>(director()->getRunningScene()), nullptr);
    // The same count as with the music on: the switch stops the playing, not the preloading.
    EXPECT_EQ(preloadedFiles().size(), 39u);
    EXPECT_EQ(Settings::getInt(Settings::kActiveDayCount, 0), 1);
}

TEST_F(GameApplicationTest, AViewTheDirectorAlreadyHasIsKeptAndSized) {
    engine::GLView* tall = engine::GLView::create("phone", {1080, 2400});
    director()->setOpenGLView(tall);
    launch();
    EXPECT_EQ(director()->getOpenGLView(), tall);
    EXPECT_FLOAT_EQ(tall->getDesignResolutionSize().width, 750.0f);
    // The design width stays at 750 and the height follows the screen's shape: 2400 * 750 / 1080 =
    // 1666.67.
    EXPECT_NEAR(tall->getDesignResolutionSize().height, 1666.67f, 0.01f);
}

TEST_F(GameApplicationTest, ASecondStartReplacesTheFirstApplication) {
    startGameApplication();
    engine::Application* first = engine::Application::getInstance();
    startGameApplication();
    engine::Application* second = engine::Application::getInstance();
    ASSERT_NE(second, nullptr);
    // The first pointer is compared but not followed, so the check does not depend on whether that
    // object still exists.
    EXPECT_NE(second, first);
    EXPECT_NE(dynamic_cast<GameApplication*>(second), nullptr);
    EXPECT_TRUE(second->launch());
    EXPECT_TRUE(logs().contains("starting the game application"));
}

TEST_F(GameApplicationTest, BackgroundAndForegroundPauseTheAppAndItsBanner) {
    engine::Application* application = launch();
    Settings::set(Settings::kFinishCount, 3);  // the banner rules let a player with finished games see it
    AdManager::shared()->showBanner();
    ASSERT_TRUE(AdManager::shared()->isBannerShowing());
    java.handle(fenwa::kAdsClass, "showBannerAd", "()V");
    java.handle(fenwa::kAdsClass, "hideBannerAd", "()V");

    // Drops the calls made by the launch, so audioOps() starts empty.
    engine::AudioEngine::recording()->clear();
    // The time in the foreground is added up, not overwritten: 90 s here and 30 s after the return
    // give the 120 expected below.
    engine::Clock::shared()->advance(90.0);
    application->enterBackground();
    EXPECT_EQ(Settings::getInt(Settings::kAccumulateTime, 0), 90);
    EXPECT_EQ(audioOps(), std::vector<std::string>{"pauseAll"});
    EXPECT_EQ(java.callsOf("hideBannerAd").size(), 1u);
    engine::Node* splash = director()->getRunningScene();
    // Remembered rather than assumed, so the check holds whether or not the splash has already
    // scheduled its loading.
    const bool loadScheduled = splash->isScheduled("load_resources");
    stepFrames(120);
    EXPECT_EQ(director()->getRunningScene(), splash) << "steps move nothing while in the background";
    EXPECT_EQ(splash->isScheduled("load_resources"), loadScheduled);

    application->enterForeground();
    EXPECT_EQ(audioOps(), (std::vector<std::string>{"pauseAll", "resumeAll"}));
    EXPECT_EQ(java.callsOf("showBannerAd").size(), 1u) << "a wanted banner comes back";

    // The wish for a banner is withdrawn before the Java calls are cleared, so the next return to
    // the foreground has none to bring back and the list of show calls must stay empty.
    AdManager::shared()->hideBanner();
    java.clear();
    engine::Clock::shared()->advance(30.0);
    application->enterBackground();
    EXPECT_EQ(Settings::getInt(Settings::kAccumulateTime, 0), 120);
    application->enterForeground();
    EXPECT_TRUE(java.callsOf("showBannerAd").empty()) << "a banner not wanted stays hidden";
}

}  // namespace
