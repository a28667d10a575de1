#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/classic/DbHelper.h"
#include "game/classic/StateManager.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/StandinArt.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace game_over_test {

/// The game-over flow as a player meets it: the desktop Java side, the stand-in art with the sprite sheets
/// loaded, the English strings, and the analytics events that reached the Java side.
class GameOverFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        testing_support::useStandinArt({"res/main.plist", "res/dialog.plist"});
    }

    static host::DesktopRemoteConfig& remote() { return host::DesktopFenwa::shared()->remoteConfig(); }
    static void setFinished(int games) { Settings::set(Settings::kFinishCount, games); }

    /// Today (2026-01-15), this week's Monday and an earlier day of this month hold rows; "hsc" is `all`.
    static void setRecords(int today, int week, int month, int all) {
        StateManager* store = StateManager::shared();
        DbHelper::shared()->clearData();
        const std::map<std::string, int> rows = {{"2026-01-15", today}, {"2026-01-12", week}, {"2026-01-02", month}};
        for (const auto& [day, score] : rows) {
            if (score > 0)
                DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?)", day, score);
        }
        store->getSavedData()->highScore = all;
        store->reloadHighScores();
    }

    /// The names of the analytics events sent so far, in order.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            const std::string& quoted = call.args.at(0);
            names.push_back(quoted.substr(1, quoted.size() - 2));
        }
        return names;
    }
    int countEvent(const std::string& name) const {
        int count = 0;
        for (const std::string& event : events()) count += event == name;
        return count;
    }

    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    /// A tap on the node's centre in world coordinates.
    void tapOn(const engine::Node* node) {
        const engine::Vec2 point =
            node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
        dispatcher()->injectTouchBegan(1, point);
        dispatcher()->injectTouchEnded(1, point);
        step();
    }
    template <class T>
    T* find(const std::string& id) {
        return zorvan::findChildById<T>(scene(), id);
    }

    testing_support::JavaSideRecorder java;
};

}  // namespace game_over_test
