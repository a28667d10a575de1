#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/BoardPictures.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/StandinArt.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace app_test {

/// What the app shell's fixtures share: the stand-in art, the Java side's calls recorded where a fixture asks
/// for them, and one set of taps, keys and readers of the recorded calls.
class AppTestBase : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::useStandinArt();
    }
    /// Records the analytics events as they reach the Java side. After the Java side is installed, which
    /// would otherwise answer them.
    void recordEvents() {
        for (const char* signature : {"(Ljava/lang/String;)V", "(Ljava/lang/String;Ljava/lang/String;)V"})
            java.handle(fenwa::kBridgeClass, "onFirebaseEvent", signature);
    }

    /// Steps (with short real pauses, for the network threads) until `done` holds, at most a few seconds.
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2500; ++i) {
            if (done())
                return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    /// Steps with short real pauses for about a tenth of a second, so answers already sent arrive.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /// A touch down and up at a world point, as a player's finger gives it; no frame passes.
    void tapAt(const engine::Vec2& point) {
        director()->getEventDispatcher()->injectTouchBegan(1, point);
        director()->getEventDispatcher()->injectTouchEnded(1, point);
    }
    /// A tap in the middle of the node, then one frame.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(worldCenterOf(node));
        step();
    }
    /// Taps the visible button of that id under `root`, then one frame.
    void tap(engine::Node* root, const std::string& id) {
        auto* found = zorvan::findChildById<zorvan::FlatButton>(root, id);
        ASSERT_NE(found, nullptr) << id;
        ASSERT_TRUE(found->isVisible()) << id;
        tap(found);
    }
    void pressAndRelease(engine::KeyCode code) {
        director()->getEventDispatcher()->injectKeyPressed(code);
        director()->getEventDispatcher()->injectKeyReleased(code);
    }
    static zorvan::FlatButton* button(zorvan::DialogBase* dialog, const char* id) {
        return zorvan::findChildById<zorvan::FlatButton>(dialog->getContent(), id);
    }

    /// The analytics events sent so far, by name.
    [[nodiscard]] std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : java.callsOf("onFirebaseEvent")) names.push_back(unquote(call.args.at(0)));
        return names;
    }
    /// How often the analytics event was sent.
    [[nodiscard]] int events(const std::string& name) const {
        const std::vector<std::string> names = events();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    /// The links opened, where the fixture records "openLink".
    [[nodiscard]] std::vector<std::string> openedLinks() const {
        std::vector<std::string> urls;
        for (const auto& call : java.callsOf("openLink")) urls.push_back(unquote(call.args.at(0)));
        return urls;
    }
    static std::string unquote(const std::string& text) {
        return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
    }
    /// How often an effect was asked for since the audio record was last cleared.
    static int plays(Sounds::EffectType type) {
        const std::vector<std::string> played = engine::AudioEngine::recording()->playedPaths();
        return static_cast<int>(std::count(played.begin(), played.end(), std::string(Sounds::effectPath(type))));
    }
    /// The dialogs of type T on the running scene.
    template <class T>
    std::vector<T*> dialogsOf() {
        std::vector<T*> found;
        engine::Scene* running = director()->getRunningScene();
        if (!running)
            return found;
        for (engine::Node* child : running->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child))
                found.push_back(dialog);
        }
        return found;
    }

    testing_support::JavaSideRecorder java;
};

/// The app shell's dialogs over the stand-in art, its two shared sheets and the desktop Java side, with the
/// analytics events recorded.
class AppDialogTest : public AppTestBase {
protected:
    void SetUp() override {
        AppTestBase::SetUp();
        host::DesktopFenwa::shared()->install();
        // The buttons' pictures give them their touch areas.
        for (const char* sheet : {"res/main.plist", "res/dialog.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet)) << sheet;
        recordEvents();
        beforeStrings();
        zorvan::loadStrings();
        engine::AudioEngine::recording()->clear();
    }
    /// Runs before the string tables load, which fixes the current language.
    virtual void beforeStrings() {}
};

/// The app shell's start, scenes and prompts: the whole desktop Java side with the calls the shell makes
/// recorded, and the strings of the 26 offered languages. The shared sheets load only where a test asks, so
/// the scenes' own loading shows.
class AppTest : public AppTestBase {
protected:
    void SetUp() override {
        AppTestBase::SetUp();
        host::DesktopJavaSide::shared()->install();
        recordEvents();
        java.handle(fenwa::kBridgeClass, "openLink", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "openSetting", "()V");
        java.handle(fenwa::kBridgeClass, "requestNotificationPermission", "()V");
        java.handle(fenwa::kBridgeClass, "scheduleNotification", "(IILjava/lang/String;Ljava/lang/String;Z)V");
        java.handle(fenwa::kAdsClass, "enableShowGdpr", "()V");
        zorvan::setSupportedLangs(kLanguages);
        zorvan::loadStrings();
    }

    void loadSharedSheets() {
        for (const char* sheet : {"res/main.plist", "res/dialog.plist", "res/spin.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet)) << sheet;
    }

    static inline const std::vector<int> kLanguages = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                                       23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};
};

}  // namespace app_test
