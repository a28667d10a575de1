#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/StandinArt.h"

#include <string>
#include <vector>

namespace app_test {

/// The app shell's tests: the desktop Java side with the calls the shell makes recorded, the stand-in art
/// and its shared sheets, and the strings of the 26 offered languages.
class AppTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "openLink", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "openSetting", "()V");
        java.handle(fenwa::kBridgeClass, "requestNotificationPermission", "()V");
        java.handle(fenwa::kBridgeClass, "scheduleNotification", "(IILjava/lang/String;Ljava/lang/String;Z)V");
        java.handle(fenwa::kAdsClass, "enableShowGdpr", "()V");
        testing_support::useStandinArt();
        zorvan::setSupportedLangs(kLanguages);
        zorvan::loadStrings();
    }

    void loadSharedSheets() {
        for (const char* sheet : {"res/main.plist", "res/dialog.plist", "res/spin.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet)) << sheet;
    }

    /// The analytics events sent so far, by name.
    [[nodiscard]] std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : java.callsOf("onFirebaseEvent")) names.push_back(unquote(call.args.at(0)));
        return names;
    }
    [[nodiscard]] std::vector<std::string> openedLinks() const {
        std::vector<std::string> urls;
        for (const auto& call : java.callsOf("openLink")) urls.push_back(unquote(call.args.at(0)));
        return urls;
    }
    static std::string unquote(const std::string& text) {
        return text.size() >= 2 && text.front() == '"' ? text.substr(1, text.size() - 2) : text;
    }

    /// A touch down and up at the node's centre.
    void tapCentreOf(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->injectTouchBegan(1, point);
        dispatcher->injectTouchEnded(1, point);
    }
    /// Taps the visible button of that id under `root`.
    void tap(engine::Node* root, const std::string& id) {
        auto* button = zorvan::findChildById<zorvan::FlatButton>(root, id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->isVisible()) << id;
        tapCentreOf(button);
    }
    void pressAndRelease(engine::KeyCode code) {
        director()->getEventDispatcher()->injectKeyPressed(code);
        director()->getEventDispatcher()->injectKeyReleased(code);
    }

    static inline const std::vector<int> kLanguages = {0,  7,  9,  8,  4,  2,  11, 5,  3, 20, 1,  14, 22,
                                                       23, 15, 26, 27, 28, 29, 24, 30, 6, 13, 21, 12, 25};

    testing_support::JavaSideRecorder java;
};

}  // namespace app_test
