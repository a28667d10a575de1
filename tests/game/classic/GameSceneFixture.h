#pragma once

#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TaskPool.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/SceneStack.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/CellSprite.h"
#include "game/board/Drawer.h"
#include "game/board/Metrics.h"
#include "game/board/Shape.h"
#include "game/classic/DbHelper.h"
#include "game/classic/GameScene.h"
#include "game/classic/StateManager.h"
#include "host/java/DesktopFenwa.h"
#include "host/java/DesktopJavaSide.h"
#include "tests/support/EngineTest.h"
#include "tests/support/JavaSideRecorder.h"
#include "tests/support/StandinArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace classic_test {

/// A cell clear as the board's cells ran it.
struct ClearRecord {
    int index;
    int order;
    int decor;
    bool operator==(const ClearRecord&) const = default;
};

/// A board cell that notes every clear effect it runs.
class RecordingCell : public CellSprite {
public:
    void runClearAnim(int order, int decor) override {
        if (log)
            log->push_back(
                {Metrics().getCellIndex(getHomePosition()).x + 10 * Metrics().getCellIndex(getHomePosition()).y, order,
                 decor});
        CellSprite::runClearAnim(order, decor);
    }
    std::vector<ClearRecord>* log = nullptr;
};

/// The classic scene with cells that note their clears, and the combo within reach of a test.
class RecordingGameScene : public GameScene {
public:
    CellSprite* makeCell(int size) override {
        auto* cell = zorvan::create<RecordingCell>(static_cast<float>(size));
        if (cell)
            cell->log = &clears;
        return cell;
    }
    using GameScene::setCombo;
    std::vector<ClearRecord> clears;
};

/// The classic game as a player meets it on a desktop: the desktop Java side (remote configuration, simulated
/// ads, vibrations), the stand-in art with its sheets loaded, the English strings, and the analytics events
/// that reached the Java side.
class GameSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::DesktopJavaSide::shared()->install();
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;)V");
        java.handle(fenwa::kBridgeClass, "onFirebaseEvent", "(Ljava/lang/String;Ljava/lang/String;)V");
        testing_support::useStandinArt({"res/main.plist", "res/dialog.plist"});
        // The player's first day, as the usage tracker records it at the first launch: no login gift covers
        // the board unless a test moves the first launch back.
        Settings::set(Settings::kFirstLaunchTime, static_cast<int>(kStartWallTime));
        engine::AudioEngine::recording()->clear();
    }
    void TearDown() override {
        zorvan::SceneStack::globalStack.clear();
        engine::TaskPool::shared()->drainIO();
        EngineTest::TearDown();
    }

    static host::DesktopRemoteConfig& remote() { return host::DesktopFenwa::shared()->remoteConfig(); }
    static host::DesktopFenwa* javaSide() { return host::DesktopFenwa::shared(); }

    /// A classic scene made and entered without a transition: the pieces have appeared when it returns.
    template <class T = GameScene>
    T* startGame() {
        T* game = zorvan::create<T>();
        if (!game)
            return nullptr;
        director()->replaceScene(game);
        step();
        step();
        return game;
    }
    /// The running classic scene, or nullptr.
    [[nodiscard]] GameScene* running() const {
        return dynamic_cast<GameScene*>(engine::Director::shared()->getRunningScene());
    }

    /// The names of the analytics events sent so far, in order.
    [[nodiscard]] std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            const std::string& quoted = call.args.at(0);
            names.push_back(quoted.substr(1, quoted.size() - 2));
        }
        return names;
    }
    [[nodiscard]] int countEvent(const std::string& name) const {
        const std::vector<std::string> names = events();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    /// The parameters of the last event of that name (null when there was none or it had none).
    [[nodiscard]] nlohmann::json lastEventParams(const std::string& name) const {
        nlohmann::json params;
        for (const auto& call : java.callsOf("onFirebaseEvent")) {
            if (call.args.at(0) == "\"" + name + "\"")
                params = call.args.size() > 1 ? nlohmann::json::parse(call.args[1].substr(1, call.args[1].size() - 2))
                                              : nlohmann::json();
        }
        return params;
    }

    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    /// A touch that goes down, moves in steps to `to` and is released there, one frame per event.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int moves = 4) {
        dispatcher()->injectTouchBegan(1, from);
        step();
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            dispatcher()->injectTouchMoved(1, from + (to - from) * t);
            step();
        }
        dispatcher()->injectTouchEnded(1, to);
        step();
    }
    /// A tap on a world point.
    void tap(const engine::Vec2& point) {
        dispatcher()->injectTouchBegan(1, point);
        dispatcher()->injectTouchEnded(1, point);
        step();
    }
    /// A tap on the centre of a node.
    void tapOn(const engine::Node* node) {
        tap(node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2}));
    }

    /// Drags the piece of the tray slot so that its top-left grid cell lands on board cell (x, y); without
    /// `settle` the release is injected and no frame is stepped after it.
    void dropPiece(GameScene* game, int slot, int x, int y, bool settle = true) {
        Shape* piece = game->getDrawer()->getShapeByIndex(slot);
        ASSERT_NE(piece, nullptr) << "slot " << slot;
        const engine::Vec2 grab =
            piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2});
        dispatcher()->injectTouchBegan(1, grab);
        advance(0.1f);
        // Lifted: the anchor's distance from the finger is now fixed.
        const engine::Vec2 offset = piece->getShapeAnchorPos() - grab;
        const engine::Vec2 target = game->getMetrics().getCellCenter({x, y}) - offset;
        for (int i = 1; i <= 3; ++i) {
            dispatcher()->injectTouchMoved(1, grab + (target - grab) * (static_cast<float>(i) / 3.0f));
            step();
        }
        dispatcher()->injectTouchEnded(1, target);
        if (settle)
            step();
    }

    /// Steps until the predicate holds or `limit` seconds pass; whether it held.
    bool stepUntil(const std::function<bool()>& done, float limit = 10.0f) {
        float elapsed = 0.0f;
        while (!done() && elapsed < limit) {
            step();
            elapsed += kFrame;
        }
        return done();
    }

    /// Writes the saved game "state" and makes the store read it anew.
    void writeSavedGame(const SavedData& data, int coinDialogCount = 0) {
        const std::vector<std::uint8_t> bytes = StateManager::encode(data, coinDialogCount);
        ASSERT_TRUE(engine::FileUtils::shared()->writeDataToFile(engine::Data(bytes.data(), bytes.size()), "state"));
        StateManager::resetForTest();
    }
    /// The saved game as the file holds it now (after the IO queue has written it).
    nlohmann::json savedFile() {
        engine::TaskPool::shared()->drainIO();
        const engine::Data bytes = engine::FileUtils::shared()->getDataFromFile("state");
        if (bytes.isNull())
            return nullptr;
        return nlohmann::json::from_msgpack(bytes.bytes(), true, false);
    }
    /// Today's, this week's and this month's rows of the game database and the all-time best; the records
    /// are read again.
    static void setRecords(int today, int week, int month, int all) {
        DbHelper::shared()->clearData();
        const std::vector<std::pair<const char*, int>> rows = {
            {"2026-01-15", today}, {"2026-01-12", week}, {"2026-01-02", month}};
        for (const auto& [day, score] : rows) {
            if (score > 0)
                DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?)", day, score);
        }
        StateManager::shared()->getSavedData()->highScore = all;
        StateManager::shared()->reloadHighScores();
    }
    /// Fills the board model and the cell sprites from rows drawn from the top ('#' filled with `decor`).
    static void setBoard(GameScene* game, const std::vector<std::string>& rows, int decor = 1) {
        for (int i = 0; i < GameScene::kCellCount; ++i) {
            game->getBoard().empty(i);
            if (CellSprite* cell = game->getCell(i))
                cell->empty();
        }
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                if (rows[y][x] != '#')
                    continue;
                game->getBoard().fill(x + 10 * y, decor);
                game->getCell(x + 10 * y)->fill(decor);
            }
        }
    }
    /// Deals the tray's slots the cells strings ("" leaves a slot empty), each in decor slot + 1.
    static void setTray(GameScene* game, const std::vector<std::string>& pieces) {
        std::vector<ShapeSaveData> records;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].empty())
                records.push_back({static_cast<int>(i), static_cast<int>(i) + 1, pieces[i]});
        }
        game->getDrawer()->restoreShapes(records);
        game->getDrawer()->updateAllShapeStatus();
    }
    /// The board model drawn as rows from the top.
    static std::vector<std::string> boardRows(GameScene* game) {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (int i = 0; i < GameScene::kCellCount; ++i) {
            if (game->getBoard().isFilled(i))
                rows[static_cast<std::size_t>(i / 10)][static_cast<std::size_t>(i % 10)] = '#';
        }
        return rows;
    }

    /// How often an effect was asked for since the audio record was last cleared.
    static int plays(Sounds::EffectType type) {
        const std::vector<std::string> played = engine::AudioEngine::recording()->playedPaths();
        return static_cast<int>(std::count(played.begin(), played.end(), std::string(Sounds::effectPath(type))));
    }

    testing_support::JavaSideRecorder java;
};

}  // namespace classic_test
