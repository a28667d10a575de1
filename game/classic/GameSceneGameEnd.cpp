// The end of a classic game: no moves, the revive offer, game over, the game-over dialog, and the action queue
// that keeps dialogs and effects from overlapping.

#include "game/classic/GameScene.h"

#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/scenes/DialogBase.h"
#include "game/board/ContinueDialog.h"
#include "game/board/NoMoves.h"
#include "game/board/Shape.h"
#include "game/classic/DoneDialog.h"
#include "game/classic/Recorder.h"
#include "game/classic/StateManager.h"
#include "meta/LevelManager.h"
#include "online/AccountStore.h"
#include "online/LeaderboardManager.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

namespace {

constexpr float kFirstActionDelay = 0.01f;
constexpr float kWaitForResult = -1.0f;

}  // namespace

// --- The action queue.

void GameScene::queueAction(std::function<void()> function, float hold) {
    m_actionQueue.push_back({0.0f, hold, std::move(function)});
    if (m_actionQueue.size() == 1)
        scheduleOnce([this](float) { consumeAction(); }, kFirstActionDelay, "consume_action");
}

void GameScene::consumeAction() {
    if (m_actionQueue.empty())
        return;
    // A copy: the function may queue further actions.
    const QueuedAction front = m_actionQueue.front();
    if (front.function)
        front.function();
    if (front.hold <= 0.0f)
        return;  // whatever the action started removes it and goes on
    scheduleOnce(
        [this](float) {
            if (!m_actionQueue.empty())
                m_actionQueue.pop_front();
            consumeAction();
        },
        front.hold, "schedule_next_action");
}

// --- Level-up displays.

void GameScene::runAfterLevelUp(std::function<void()> action) {
    LevelManager* levels = LevelManager::shared();
    if (!levels->isShowingLevelUp()) {
        action();
        return;
    }
    // The manager keeps one pending action and a later one replaces it; the scene keeps its own list so a
    // second parked action (a coin-collect dialog after the no-moves sequence) cannot drop the first.
    m_parkedActions.push_back(std::move(action));
    levels->setAfterLevelUp([scene = this, serial = m_serial] {
        if (getCurrent() == scene && scene->m_serial == serial)
            scene->runParkedActions();
    });
}

void GameScene::runParkedActions() {
    std::vector<std::function<void()>> actions = std::move(m_parkedActions);
    m_parkedActions.clear();
    for (auto& action : actions) action();
}

// --- No moves and the revive.

void GameScene::onAllShapeDisabled() {
    if (m_isNoMoves)
        return;
    m_isNoMoves = true;
    runAfterLevelUp([this] { showNoMovesAnimation(); });
}

void GameScene::showNoMovesAnimation() {
    if (!m_isNoMoves)
        return;  // revived meanwhile
    freezeBoard([this] {
        if (!StateManager::shared()->isContinueUsed()) {
            showContinue();
            return;
        }
        auto* notice = zorvan::show<NoMoves>();
        if (notice)
            notice->setCallback([this](int) { gameOver(); });
        else
            gameOver();
    });
}

void GameScene::showContinue() {
    queueAction(
        [this] {
            Recorder::onAction(Recorder::SHOW_CONTINUE);
            Sounds::playEffect(Sounds::kContinue);
            auto* offer = zorvan::show<ContinueDialog>(m_drawer);
            if (!offer) {
                onContinueResult(ContinueDialog::kClosed);  // an offer that cannot be shown is declined
                return;
            }
            offer->setCallback([this](int result) { onContinueResult(result); });
        },
        kWaitForResult);
}

void GameScene::onContinueResult(int result) {
    if (result == ContinueDialog::kRevived) {
        unfreezeBoard();
        Recorder::onAction(Recorder::REVIVE);
        m_isNoMoves = false;
        if (m_drawer)
            m_drawer->reviveGenerateShapes();
        StateManager::shared()->setContinueUsed();
        saveGame();
    } else if (result == ContinueDialog::kClosed) {
        gameOver();
    }
    if (!m_actionQueue.empty())
        m_actionQueue.pop_front();
    consumeAction();
}

// --- Game over.

void GameScene::gameOver() {
    if (m_isGameOver)
        return;
    m_isGameOver = true;
    unscheduleUpdate();
    reportStatsEvent("Game_done");

    const int old = Settings::getInt(Settings::kFinishCount, 0);
    const int finished = old + 1;
    Settings::set(Settings::kFinishCount, finished);
    Stats::setUserProperty("max_lv", std::to_string(finished));
    if (old < 10 || (old <= 29 && finished % 5 == 0) || (old <= 299 && finished % 50 == 0))
        Stats::onEvent(zorvan::to_string("Game_finish_%d", finished));
    fenwa::setGameLevelForAd(finished);
    AdManager::shared()->showInterstitial(1);
    AccountStore::shared()->uploadDataToServer({});
    uploadRecord();
    showGameDone();
}

void GameScene::uploadRecord() {
    if (StateManager::shared()->getBreakHighScore(m_score).type != HighScore::NONE)
        LeaderboardManager::shared()->submitScore(m_score, {});
}

void GameScene::showGameDone() {
    queueAction(
        [this] {
            Recorder::onAction(Recorder::GAME_DONE);
            Recorder::report();
            Sounds::playEffect(Sounds::kDone);
            auto* dialog = zorvan::show<DoneDialog>(m_score);
            if (dialog)
                dialog->setCallback([this](int result) { onDoneResult(result); });
            StateManager::shared()->clearGameState();
            if (!dialog)
                onDoneResult(1);  // without the dialog the next game starts as its replay would
        },
        kWaitForResult);
}

void GameScene::onDoneResult(int result) {
    if (result != 1 || m_isReplaying)
        return;
    m_isReplaying = true;
    clearScoreLabel();
    if (m_drawer)
        m_drawer->clearShapes();
    fallBoard([this] { showDoneAnimation(); });
    Recorder::onAction(Recorder::REPLAY);
}
