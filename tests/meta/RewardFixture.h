#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Singleton.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "meta/DailyTaskManager.h"
#include "meta/Task.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/StandinArt.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace reward_test {

/// The daily tasks and the wheels as the game meets them: the desktop Java side (remote keys, rewarded
/// videos) and the analytics events that reached it.
class RewardFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
    }

    /// The stand-in art with these sheets loaded and, unless told otherwise, the English strings.
    static void useArt(std::initializer_list<const char*> sheets = {"res/main.plist", "res/dialog.plist"},
                       bool strings = true) {
        testing_support::useStandinArt(sheets, strings);
    }

    static host::DesktopRemoteConfig& remote() { return host::DesktopFenwa::shared()->remoteConfig(); }
    static engine::Clock* clock() { return engine::Clock::shared(); }

    /// A manager made afresh over whatever file the writable directory holds now, as at a new start.
    static DailyTaskManager* restartTasks() {
        engine::Singleton<DailyTaskManager>::reset();
        return DailyTaskManager::shared();
    }
    void writeTaskFile(const std::string& bytes) const {
        testing_support::writeTextFile(writableDir() / DailyTaskManager::kFileName, bytes);
    }
    void writeTaskFile(const nlohmann::json& document) const {
        const auto bytes = nlohmann::json::to_msgpack(document);
        writeTaskFile(std::string(bytes.begin(), bytes.end()));
    }
    void removeTaskFile() const { std::filesystem::remove(writableDir() / DailyTaskManager::kFileName); }
    [[nodiscard]] nlohmann::json readTaskFile() const {
        const std::string bytes = testing_support::readFileBytes(writableDir() / DailyTaskManager::kFileName);
        return nlohmann::json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    }

    /// The analytics events sent so far, each its name and its parameters (null without).
    [[nodiscard]] std::vector<std::pair<std::string, nlohmann::json>> events() const {
        std::vector<std::pair<std::string, nlohmann::json>> sent;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            const std::string& quoted = call.args.at(0);
            nlohmann::json params;
            if (call.args.size() > 1) {
                const std::string& text = call.args[1];
                params = nlohmann::json::parse(text.substr(1, text.size() - 2), nullptr, false);
            }
            sent.emplace_back(quoted.substr(1, quoted.size() - 2), params);
        }
        return sent;
    }
    [[nodiscard]] int countEvent(const std::string& name) const {
        int count = 0;
        for (const auto& event : events()) count += event.first == name;
        return count;
    }
    /// The parameters of the last event of that name (null when none was sent).
    [[nodiscard]] nlohmann::json lastParams(const std::string& name) const {
        nlohmann::json params;
        for (const auto& event : events()) {
            if (event.first == name)
                params = event.second;
        }
        return params;
    }

    /// Whether a label under the node reads the text.
    static bool hasText(engine::Node* node, const std::string& text) {
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text)
            return true;
        for (engine::Node* child : node->getChildren()) {
            if (hasText(child, text))
                return true;
        }
        return false;
    }

    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    /// A tap on the node's centre in world coordinates, then one frame.
    void tapOn(const engine::Node* node) {
        const engine::Vec2 point =
            node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
        tapAt(point);
    }
    void tapAt(const engine::Vec2& point) {
        dispatcher()->injectTouchBegan(1, point);
        dispatcher()->injectTouchEnded(1, point);
        step();
    }

    testing_support::JavaSideRecorder java;
};

}  // namespace reward_test
