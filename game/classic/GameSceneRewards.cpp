// The classic game's small economy: rotate mode and rotators, the rotate bar, spin coins and the prize wheel,
// coin blocks, the daily-task button and login gift, the first-game finger, and the game's analytics events.

#include "game/classic/GameScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/bridge/Fenwa.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/AttributeReaders.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ZorvanCache.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/BoardPictures.h"
#include "game/board/RewardHelper.h"
#include "game/board/Shape.h"
#include "game/classic/Recorder.h"
#include "game/classic/StateManager.h"
#include "meta/CoinAnimation.h"
#include "meta/CoinCollectDialog.h"
#include "meta/CollectItemAnimation.h"
#include "meta/DailyTaskDialog.h"
#include "meta/GameSpinDialog.h"
#include "meta/LevelManager.h"
#include "meta/Task.h"
#include "meta/TaskGiftDialog.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <iterator>

namespace {

constexpr const char* kRotateOn = "game/btn_rotate_on.png";
constexpr const char* kRotateOff = "game/btn_rotate_nor.png";
const engine::Rect kRotateInsets(54, 54, 2, 2);  // as the layout gives them
constexpr const char* kSpark = "particle/hud_spark.plist";
constexpr int kCoinsPerBlock = 2;
constexpr int kCoinCollectReward = 4;
// Handed to CoinManager with a newly gained rotator, so that its display can wait for the flying
// item.
constexpr float kRotatorDisplayDelay = 1.2f;
// The largest 32-bit unsigned value, used as a repeat count that is endless in practice.
constexpr unsigned kForever = 4294967295u;

int countOf(VirtualItemType type) {
    return CoinManager::shared()->getCount(type);
}

std::string finishedGames() {
    return std::to_string(Settings::getInt(Settings::kFinishCount, 0));
}

/// A pooled spark that goes back to its pool when it has played.
engine::ParticleSystem* makeSpark() {
    // The cast gives null when the pool has nothing or holds another kind of node, so callers test
    // the result. A pooled spark may have played before, hence the reset.
    auto* spark = dynamic_cast<engine::ParticleSystem*>(ZorvanCache::getParticle(kSpark));
    if (spark) {
        spark->setAutoRemoveOnFinish(true);
        spark->resetSystem();
    }
    return spark;
}

}  // namespace

// --- Rotate mode.

void GameScene::toggleRotateMode() {
    // The drawer owns the mode; the button is repainted from it after the switch, so the two
    // cannot disagree here.
    if (isTutorial() || !m_drawer)
        return;
    m_drawer->toggleRotateMode();
    if (m_rotateButton) {
        engine::Sprite* icon = m_rotateButton->getIcon();
        if (m_drawer->isRotateMode()) {
            m_rotateButton->setBackground(kRotateOn, kRotateInsets);
            if (icon)
                icon->runAction(engine::RotateBy::create(0.3f, 180.0f));
        } else {
            m_rotateButton->setBackground(kRotateOff, kRotateInsets);
            if (icon) {
                // The half turn may still be running when the mode is switched off. It is stopped
                // first, or it would go on turning the icon after the reset to 0.
                icon->stopAllActions();
                icon->setRotation(0.0f);
            }
        }
    }
    // Switching the mode on is what the statistics count, while the recorder notes both
    // directions.
    if (m_drawer->isRotateMode())
        Stats::onEvent("Game_rotator_click");
    Recorder::onAction(Recorder::TOGGLE_ROTATE_MODE);
}

// A tap turns the piece if the player owns a rotator, or can buy one with coins; otherwise a
// rewarded ad is offered. No rotator is taken here: spendRotator does that when the rotated piece
// lands.
void GameScene::tapInRotateMode() {
    Shape* shape = m_drawer ? m_drawer->getShapeByPos(m_touchLocation) : nullptr;
    if (!shape || !shape->canRotate())
        return;
    if (countOf(VirtualItemType::Rotate) == 0) {
        if (!CoinManager::shared()->use(VirtualItemType::Coins, kRotatorPrice)) {
            // Remembered before the ad is requested, so onRewardReceived finds the piece whenever
            // the reward comes.
            m_pendingRotateShape = shape;
            AdManager::shared()->showRewarded(kRotatorPlacement);
            return;
        }
        Stats::onEvent("Add_rotate_coin_click");
        Sounds::playEffect(Sounds::kToolShow);
        (void)CollectItemAnimation::show(VirtualItemType::Rotate, 1);
        // The bought rotator goes into the wallet like any other, which leaves one for
        // spendRotator to take at the landing.
        CoinManager::shared()->add(VirtualItemType::Rotate, 1, kRotatorDisplayDelay);
        updateRotateCorner();
    }
    turnShape(shape);
}

// Needs a piece and a drawer. tapInRotateMode has both from its lookup, and onRewardReceived gets
// here through isOwnShape.
void GameScene::turnShape(Shape* shape) {
    shape->rotateShape();
    Recorder::onAction(Recorder::ROTATE_SHAPE, nlohmann::json{{"i", m_drawer->getShapeIndex(shape)}});
}

// False for null, for a piece the drawer no longer lists, and for one already dropped on the
// board.
bool GameScene::isOwnShape(const Shape* shape) const {
    return shape && m_drawer && m_drawer->getShapeIndex(shape) != Drawer::kNoIndex && !shape->isPlaced();
}

void GameScene::onRewardReceived(int placement) {
    if (placement != kRotatorPlacement)
        return;
    // The rotator is granted whether or not a piece is still waiting for it.
    CoinManager::shared()->add(VirtualItemType::Rotate, 1, kRotatorDisplayDelay);
    (void)CollectItemAnimation::show(VirtualItemType::Rotate, 1);
    // The waiting piece is turned only while it is still one of the tray's: a reward that arrives after the
    // tray was cleared turns nothing.
    engine::RefPtr<Shape> waiting = std::move(m_pendingRotateShape);
    // The local reference keeps the piece alive through the check and the turn.
    if (isOwnShape(waiting.get()))
        turnShape(waiting.get());
    updateRotateCorner();
}

// Called from onShapeLanded once per rotated piece, however often that piece was turned.
void GameScene::spendRotator() {
    (void)CoinManager::shared()->use(VirtualItemType::Rotate, 1);
    // With the last rotator gone, the count must give way to the coin or video corner.
    if (countOf(VirtualItemType::Rotate) == 0)
        updateRotateCorner();
    if (m_drawer)
        m_drawer->checkRotateMode();
    StateManager* store = StateManager::shared();
    // The counter goes up first, so the event below includes this use.
    store->increaseRotateUseCount();
    DailyTaskManager::shared()->onUsedRotate();
    Stats::onEvent("Game_rotator_use",
                   nlohmann::json{{"finish", finishedGames()}, {"time", store->getSavedData()->rotateUseCount}});
}

// --- The rotate bar.

void GameScene::updateRotateBtn() {
    if (!m_rotateBar || !m_rotateCountLabel)
        return;
    const int rotators = countOf(VirtualItemType::Rotate);
    // Set before the width is measured, since the bar is sized from the text. A count of 1000
    // shows as "999+".
    m_rotateCountLabel->setString(rotators > 999 ? "999+" : std::to_string(rotators));
    float width = m_rotateCountLabel->getContentSize().width * m_rotateCountLabel->getScaleX() + 100.0f;
    // Without a rotator the bar needs room for a corner picture instead, more for the coin than
    // for the video.
    if (rotators == 0)
        width += countOf(VirtualItemType::Coins) >= kRotatorPrice ? 36.0f : 10.0f;
    m_rotateBar->setContentSize({width, 69.0f});
    // Keeps the left edge fixed while the bar grows to the right. A width of 140 puts the centre
    // at -265 and a width of 176 at -247; both leave the edge at -335.
    zorvan::Align(m_rotateBar).centerX(width * 0.5f - 335.0f);
    m_rotateCountLabel->setPositionX(75.0f);
    // The margin is measured from the bar's edge, so the button is aligned again after the resize.
    if (engine::Node* add = zorvan::findChildById(m_rotateBar, "btn_rotate_add"))
        zorvan::Align(add).rightMargin(-32.0f);
}

// Shows one of three things: the count when a rotator is owned, the coin when one can be bought,
// the video otherwise. This is the order in which tapInRotateMode pays for a turn.
void GameScene::updateRotateCorner() {
    if (isTutorial())
        return;
    updateRotateBtn();
    const bool owned = countOf(VirtualItemType::Rotate) >= 1;
    const bool affordable = countOf(VirtualItemType::Coins) >= kRotatorPrice;
    if (m_rotateCountLabel)
        m_rotateCountLabel->setVisible(owned);
    if (engine::Node* coin = zorvan::findChildById(this, "rotate_coin_corner"))
        coin->setVisible(!owned && affordable);
    if (engine::Node* video = zorvan::findChildById(this, "ad_rotate_corner"))
        video->setVisible(!owned && !affordable);
}

void GameScene::onVirtualItemChanged(VirtualItemType type, float delay) {
    if (type == VirtualItemType::Rotate) {
        // The count on the bar follows the flying rotator: it is shown again when the display delay is over.
        unschedule("on_get_rotate");
        // The earlier timer is dropped first, so the latest delay counts: a second rotator 0.5
        // seconds after the first, both with a delay of 1.2, is followed by a refresh 1.7 seconds
        // after the first.
        scheduleOnce([this](float) { updateRotateCorner(); }, delay, "on_get_rotate");
        updateRotateCorner();
        return;
    }
    // Other items matter here too, because the number of coins decides between the coin and the
    // video corner.
    updateRotateCorner();
    if (type == VirtualItemType::SpinCoin)
        updateSpin();
}

// In world coordinates, and the zero point when the scene has no such button.
engine::Vec2 GameScene::getRotateBtnPosition() {
    return m_rotateButton ? worldCenterOf(m_rotateButton) : engine::Vec2(0.0f, 0.0f);
}

void GameScene::showRotateBtnSpark() {
    if (!m_rotateButton)
        return;
    // The pool may have no spark to give; the button still pulses below.
    if (engine::ParticleSystem* spark = makeSpark()) {
        addChild(spark);
        spark->setPosition(convertToNodeSpace(worldCenterOf(m_rotateButton)));
        spark->setGlobalZOrder(getGlobalZOrder());
    }
    // The pulse leaves the button at a scale of 0.9.
    m_rotateButton->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f),
                                  engine::ScaleTo::create(0.1f, 0.9f)}));
}

// --- Spin coins and the prize wheel.

void GameScene::updateSpin() {
    const int spinCoins = countOf(VirtualItemType::SpinCoin);
    if (auto* label = zorvan::findChildById<engine::Label>(this, "progress_label"))
        label->setString(zorvan::to_string("%d/%d", spinCoins, kMaxSpinCoins));
    // With a maximum of 10, three coins fill the ring to 30 percent.
    if (auto* progress = zorvan::findChildById<engine::ProgressTimer>(this, "progress_spin"))
        progress->setPercentage(static_cast<float>(spinCoins) / static_cast<float>(kMaxSpinCoins) * 100.0f);
    auto* button = zorvan::findChildById<zorvan::FlatButton>(this, "btn_spin");
    if (!button)
        return;
    // This method runs on every change of the spin coins, so an earlier wobble is ended before
    // another one is started.
    button->stopAllActions();
    if (spinCoins < kMaxSpinCoins) {
        // An empty callback makes the button do nothing until enough coins are collected.
        button->setCallBack([] {});
        // The wobble may have been stopped in mid-swing, so the button is turned upright again.
        button->runAction(engine::RotateTo::create(0.05f, 0.0f));
        if (m_spinLight)
            m_spinLight->setVisible(false);
        return;
    }
    button->setCallBack([this] { showSpinDialog(); });
    // The light is made the first time the wheel is ready, then kept and merely shown or hidden.
    if (!m_spinLight) {
        m_spinLight = ZorvanCache::getParticle("particle/gold_light.plist");
        if (m_spinLight) {
            button->addChild(m_spinLight, 5);
            zorvan::Align(m_spinLight).centerX(0.0f).centerY(0.0f);
        }
    }
    if (m_spinLight)
        m_spinLight->setVisible(true);
    // Swings to 15, -15, 15 and back to 0 degrees. The 30-degree swings take twice as long as the
    // 15-degree ones, which keeps the speed even, and ending at 0 lets the repeats join without a
    // jump. One round lasts 3.42 seconds.
    auto* wobble =
        engine::Sequence::create({engine::DelayTime::create(1.5f), engine::RotateTo::create(0.07f, 15.0f),
                                  engine::RotateTo::create(0.14f, -15.0f), engine::RotateTo::create(0.14f, 15.0f),
                                  engine::RotateTo::create(0.07f, 0.0f), engine::DelayTime::create(1.5f)});
    button->runAction(engine::Repeat::create(wobble, kForever));
}

void GameScene::showSpinDialog() {
    (void)zorvan::show<GameSpinDialog>();
}

// The spin coin is credited when the flying picture arrives, not when it starts. Without the
// button or the picture there is no flight, and no spin coin is added.
void GameScene::playFlySpinCoinAnim(const engine::Vec2& from) {
    auto* button = zorvan::findChildById<zorvan::FlatButton>(this, "btn_spin");
    if (!button)
        return;
    engine::Sprite* coin = engine::createSpriteFromFrameOrFile("turntable/img_lucky_block.png");
    if (!coin)
        return;
    addChild(coin);
    coin->setGlobalZOrder(10.0f);
    coin->setPosition(convertToNodeSpace(from));
    const engine::Vec2 target = convertToNodeSpace(worldCenterOf(button));
    // Keeps the button alive for the callback, which runs half a second later.
    engine::RefPtr<zorvan::FlatButton> keep(button);
    auto arrive = [keep] {
        // The count stops at ten; the flight still plays.
        if (countOf(VirtualItemType::SpinCoin) <= kMaxSpinCoins - 1)
            CoinManager::shared()->add(VirtualItemType::SpinCoin, 1, 0.0f);
        Sounds::playEffect(Sounds::kSpinCoinCollect);
        if (Settings::getBool(Settings::kVibrateOn, true))
            fenwa::vibrate();
        keep->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.3f), engine::ScaleTo::create(0.2f, 0.9f),
                                      engine::ScaleTo::create(0.2f, 1.0f)}));
        if (engine::ParticleSystem* spark = makeSpark()) {
            keep->addChild(spark);
            zorvan::Align(spark).centerX(0.0f).centerY(0.0f);
            spark->setGlobalZOrder(10.0f);
        }
    };
    // The spawn lasts as long as its longest part, the move of 0.5 seconds. The coin is credited
    // after that, and the picture removes itself last.
    coin->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::ScaleTo::create(0.4f, 0.6f),
              engine::EaseRateAction<engine::Ease::RateOut>::create(engine::MoveTo::create(0.5f, target), 0.5f),
              engine::FadeTo::create(0.4f, 153)}),
         engine::CallFunc::create(arrive), engine::RemoveSelf::create()}));
}

// --- Coin blocks.

bool GameScene::checkCoinDialog() {
    // Not a plain question: a call that passes the checks also raises the counter. With "3,5" it
    // answers false until three games are finished, then counts its calls and answers true from
    // the fifth until showCoinCollectDialog resets the counter.
    const std::string text = fenwa::getStringConfig("coin_interval");
    if (text.empty())
        return false;
    std::vector<int> values;
    zorvan::parseInts(text, ',', std::back_inserter(values));
    // An unset or malformed setting means no dialog, so the blocks are paid at once.
    if (values.size() != 2)
        return false;
    if (Settings::getInt(Settings::kFinishCount, 0) < values[0])
        return false;
    RewardHelper* counter = RewardHelper::shared();
    counter->setCoinDialogCount(counter->getCoinDialogCount() + 1);
    return counter->getCoinDialogCount() >= values[1];
}

void GameScene::payCoinBlocks(const std::vector<engine::Vec2>& coins) {
    if (isTutorial())
        return;  // the tutorial's drops are for show and never reach the wallet
    if (checkCoinDialog()) {
        // The positions are copied into the callback, as it may run after the caller's list is
        // gone.
        runAfterLevelUp([this, coins] { showCoinCollectDialog(coins); });
        return;
    }
    payCoinBlocksAtOnce(coins);
}

void GameScene::payCoinBlocksAtOnce(const std::vector<engine::Vec2>& coins) {
    // One block gives kCoinsPerBlock coins and starts one spin coin from the same point.
    for (const engine::Vec2& point : coins) {
        (void)CoinAnimation::show(kCoinsPerBlock, false, true, point.x, point.y);
        playFlySpinCoinAnim(point);
    }
}

void GameScene::showCoinCollectDialog(const std::vector<engine::Vec2>& coins) {
    // Reset before the dialog is tried, so the count starts again even when the payment falls back
    // to the direct one.
    RewardHelper::shared()->setCoinDialogCount(0);
    engine::Scene* scene = zorvan::getDialogTargetScene();
    auto* dialog =
        scene ? zorvan::create<CoinCollectDialog>(kCoinCollectReward, static_cast<int>(coins.size())) : nullptr;
    if (!dialog) {
        // The blocks are paid all the same when the dialog cannot be shown.
        payCoinBlocksAtOnce(coins);
        return;
    }
    scene->addChild(dialog, zorvan::DialogBase::kDialogZOrder);
    m_coinCollectDialog = dialog;
    dialog->setCallback([](int amount) { (void)CoinAnimation::show(amount, true, true, 0.0f, 0.0f); });
    // The dialog may close after this scene has gone. The pointer is compared before it is used,
    // and the serial tells this scene from a later one at the same address.
    dialog->setOnExitCallback([scene = this, serial = m_serial] {
        if (getCurrent() == scene && scene->m_serial == serial)
            scene->m_coinCollectDialog = nullptr;
    });
}

// --- Daily tasks and the login gift.

void GameScene::showDailyTasks() {
    Stats::onEvent("Daily_task_enter_click", nlohmann::json{{"state", "game"}});
    // Tasks are checked for a refresh when the dialog closes, after the player has had the chance
    // to act in it.
    if (auto* dialog = zorvan::show<DailyTaskDialog>())
        dialog->setOnExitCallback([] { DailyTaskManager::shared()->checkDailyTaskRefresh(); });
}

void GameScene::showLoginGift() {
    DailyTaskManager* tasks = DailyTaskManager::shared();
    // The list is tested as well because front() on an empty list is undefined.
    if (tasks->isLoginGiftReady() && !tasks->getTasks().empty()) {
        // The reference keeps the task alive until the dialog closes, which is when its reward is
        // collected.
        engine::RefPtr<Task> task = tasks->getTasks().front();
        if (auto* dialog = zorvan::show<TaskGiftDialog>(task.get()))
            dialog->setOnExitCallback([task] { (void)task->collectReward(); });
    }
    // Asked whether or not a gift was shown, so rewards left from other tasks are announced too.
    if (tasks->isHaveUnclaimedReward())
        onTaskFinished();
}

// --- The first-game finger.

void GameScene::setNoviceFinger(bool show) {
    // Hiding ends here; the board wave and the sound below belong to showing.
    if (!show) {
        hideNoviceFinger(0.3f);
        return;
    }
    if (!m_noviceFinger) {
        m_noviceFinger = engine::createSpriteFromFrameOrFile("tutorial/finger_ani_1.png");
        if (m_noviceFinger)
            addChild(m_noviceFinger);
    }
    if (m_noviceFinger && m_drawer) {
        const engine::Vec2 start = convertToNodeSpace(m_drawer->getShapeWorldPosition(0) + engine::Vec2(80.0f, -80.0f));
        const engine::Vec2 target = convertToNodeSpace(m_metrics.getCellOrigin({5, 4}));
        m_noviceFinger->setPosition(start);
        // Invisible until the loop starts 0.8 seconds later, so the finger does not stand still at
        // its starting point.
        m_noviceFinger->setOpacity(0);
        scheduleOnce(
            [this, start, target](float) {
                // hideNoviceFinger may have cleared the finger during the wait.
                if (!m_noviceFinger)
                    return;
                // One round takes 2 seconds: a jump back to the start, a fade in, the move towards
                // the board and a fade out. The jump happens while the finger is invisible.
                auto* loop =
                    engine::Sequence::create({engine::Place::create(start), engine::FadeIn::create(0.4f),
                                              engine::MoveTo::create(1.2f, target), engine::FadeOut::create(0.4f)});
                m_noviceFinger->runAction(engine::RepeatForever::create(loop));
            },
            0.8f, "finger");
    }
    showBoardWave(0.3f);
    scheduleOnce([](float) { Sounds::playEffect(Sounds::kEnterGame); }, 0.3f, "sound");
}

void GameScene::hideNoviceFinger(float seconds) {
    if (!m_noviceFinger)
        return;
    // The loop repeats forever and would work against the fade, so it is stopped first.
    m_noviceFinger->stopAllActions();
    m_noviceFinger->runAction(
        engine::Sequence::create({engine::FadeOut::create(seconds), engine::RemoveSelf::create()}));
    // Cleared at once while the sprite fades and removes itself. Repeated calls from onTouchMoved
    // then do nothing, and setNoviceFinger creates a new finger.
    m_noviceFinger = nullptr;
}

// --- Analytics.

nlohmann::json GameScene::gameStatsParams() const {
    // Mixes the saved counters with the live score and play time. The duration adds the saved time
    // to that of this session and drops the fraction: 40.5 + 21.3 is sent as 61.
    const SavedData& saved = *StateManager::shared()->getSavedData();
    nlohmann::json params = {
        {"finish", finishedGames()},
        {"level", std::to_string(LevelManager::shared()->getLevel())},
        {"score", m_score},
        {"duration", static_cast<int>(saved.duration + m_playTime)},
        {"holder", saved.holderUseCount},
        {"rotate", saved.rotateUseCount},
        {"resume", saved.resumeCount},
        {"revive", saved.continueCount},
    };
    // Keys combo2 to combo6 read entries 0 to 4, so the array must hold at least five counts.
    for (int lines = 2; lines <= 6; ++lines)
        params[zorvan::to_string("combo%d", lines)] = saved.comboCounts[static_cast<std::size_t>(lines - 2)];
    return params;
}

void GameScene::reportStatsEvent(const std::string& name) {
    Stats::onEvent(name, gameStatsParams());
}
