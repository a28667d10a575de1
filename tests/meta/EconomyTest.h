#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "host/java/DesktopFenwa.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/StandinArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace economy_testing {

constexpr const char* kBridge = "com/vornix/fenwa/Fenwa";

/// The economy's screens on the stand-in art and sheets, with a record of the analytics calls; the
/// desktop Java side is installed on request (rewarded videos, the banner, remote keys, vibration).
class EconomyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useArt();
        recordAnalytics();
        const nlohmann::json settings = nlohmann::json::parse(
            engine::FileUtils::shared()->getStringFromFile("config/app_settings.json"), nullptr, false);
        m_shippedWalletKey = settings.value("wallet_key", std::string("(none)"));
        ASSERT_EQ(m_shippedWalletKey.size(), 16u);
    }

    void TearDown() override {
        // Whatever a test did, the key that seals every wallet never reaches the log.
        for (const std::string& line : logs().lines())
            EXPECT_EQ(line.find(m_shippedWalletKey), std::string::npos) << line;
        EngineTest::TearDown();
    }

    /// Every process-wide object back to its first-use state, as at a new launch on the same files.
    void restart() {
        director()->resetForTest();
        engine::FileUtils::shared()->setWritablePath(writableDir().string());
        useArt();
        java.clear();
        recordAnalytics();
        logs().clear();
    }

    /// The desktop answers for ads, the banner and remote keys. The analytics record is registered again
    /// after it, so the events are still seen.
    host::DesktopFenwa* useDesktopJavaSide() {
        host::DesktopFenwa* desktop = host::DesktopFenwa::shared();
        desktop->install();
        recordAnalytics();
        return desktop;
    }

    /// The stand-in pictures, sheets and fonts, and the string tables.
    static void useArt() { testing_support::useStandinArt({"res/main.plist", "res/dialog.plist"}); }

    void recordAnalytics() {
        java.handle(kBridge, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(kBridge, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        java.handle(kBridge, "setFirebaseUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V");
    }

    /// Names of the analytics events sent so far, in order.
    [[nodiscard]] std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : java.callsOf("onFirebaseEvent")) names.push_back(unquote(call.args[0]));
        return names;
    }
    [[nodiscard]] int countEvent(const std::string& name) const {
        const std::vector<std::string> all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    /// The parameters of the last event of that name (null when none was sent).
    [[nodiscard]] nlohmann::json lastEventParams(const std::string& name) const {
        nlohmann::json params;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            if (unquote(call.args[0]) == name && call.args.size() > 1)
                params = nlohmann::json::parse(unquote(call.args[1]), nullptr, false);
        }
        return params;
    }
    /// (name, value) of every user property set, in order.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> userProperties() const {
        std::vector<std::pair<std::string, std::string>> set;
        for (const auto& call : java.callsOf("setFirebaseUserProperty"))
            set.emplace_back(unquote(call.args[0]), unquote(call.args[1]));
        return set;
    }

    /// How many times the effect was asked for.
    [[nodiscard]] static int effectPlays(Sounds::EffectType type) {
        const std::vector<std::string> played = engine::AudioEngine::recording()->playedPaths();
        return static_cast<int>(std::count(played.begin(), played.end(), Sounds::effectPath(type)));
    }

    /// A tap at the centre of the node.
    void tap(const engine::Node* node) { tapAt(worldCentre(node)); }
    void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* events = director()->getEventDispatcher();
        events->injectTouchBegan(1, point);
        events->injectTouchEnded(1, point);
    }
    void pressBack() {
        director()->getEventDispatcher()->injectKeyPressed(engine::KeyCode::Back);
        director()->getEventDispatcher()->injectKeyReleased(engine::KeyCode::Back);
    }

    template <class T = engine::Node>
    T* find(const std::string& id, engine::Node* root = nullptr) {
        return zorvan::findChildById<T>(root ? root : director()->getRunningScene(), id);
    }

    /// Starts the clock of `now()`: the steps from here on count.
    void startClock() { m_frames = 0; }
    /// Seconds stepped through `runUntil` since `startClock`.
    [[nodiscard]] float now() const { return static_cast<float>(m_frames) * kFrame; }
    /// Steps frame by frame until the first step at or after `seconds` on the clock of `now()`.
    void runUntil(float seconds) {
        while (now() < seconds - 1e-4f) {
            step(kFrame);
            ++m_frames;
        }
    }

    /// The centre of a node in world coordinates.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    /// Whether the pixel stands out from a dark screen: some channel well lit.
    static bool isLit(const engine::Color4B& c) { return std::max({c.r, c.g, c.b}) > 120; }
    static bool isGreen(const engine::Color4B& c) { return c.g > c.r + 40 && c.g > c.b + 40; }
    static bool isGold(const engine::Color4B& c) { return c.r > 200 && c.g > 150 && c.b < 120; }
    static bool isWhite(const engine::Color4B& c) { return c.r > 230 && c.g > 230 && c.b > 230; }
    /// Whether some pixel of the box of half-size `reach` around `centre` passes the test (glyphs have
    /// holes, so a text is looked for around its centre).
    static bool anyAround(const engine::Framebuffer& frame, const engine::Vec2& centre, float reach,
                          const std::function<bool(const engine::Color4B&)>& test) {
        for (float dy = -reach; dy <= reach; dy += 2.0f) {
            for (float dx = -reach; dx <= reach; dx += 2.0f) {
                if (test(pixelAt(frame, centre + engine::Vec2(dx, dy))))
                    return true;
            }
        }
        return false;
    }
    /// A plain backdrop under the scene's content, so that what a screen draws stands out.
    static constexpr engine::Color4B kBackdrop{34, 40, 66, 255};
    static void addBackdrop(engine::Node* scene) { scene->addChild(engine::LayerColor::create(kBackdrop), -100); }
    static bool isBackdrop(const engine::Color4B& c) {
        return c.r == kBackdrop.r && c.g == kBackdrop.g && c.b == kBackdrop.b;
    }

    /// A recorded Java text without its quotes.
    static std::string unquote(const std::string& text) {
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            return text.substr(1, text.size() - 2);
        return text;
    }

    testing_support::JavaSideRecorder java;

private:
    int m_frames = 0;
    std::string m_shippedWalletKey;
};

}  // namespace economy_testing
