/*
 * Runs the classic ten by ten game scene: it builds the board, tray and labels, resumes or starts
 * a game, counts the score up on screen, and handles the menu, back key and saving. The filled
 * cells live in m_board and the sprites in m_cells only draw them, both indexed x + 10 * y.
 * StateManager holds the saved game and the records, and init must set it up before the labels and
 * the board read it. Once m_isGameOver is set, saveGame writes nothing, which keeps a cleared game
 * cleared.
 */
#include "game/classic/GameScene.h"

#include "app/DeeplinkHelper.h"
#include "app/HomeScene.h"
#include "app/MenuDialog.h"
#include "app/UpdateDialog.h"
#include "app/YesNoConfirmDialog.h"
#include "engine/actions/Actions.h"
#include "engine/base/Singleton.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/services/UpdateChecker.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/scenes/DialogBase.h"
#include "framework/ui/scenes/EventRegistration.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/util/ScreenUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/CellSprite.h"
#include "game/board/MoreRotateDialog.h"
#include "game/board/Pause.h"
#include "game/board/RewardHelper.h"
#include "game/board/Shape.h"
#include "game/classic/Recorder.h"
#include "game/classic/StateManager.h"
#include "game/fallingblock/DropScene.h"
#include "meta/LevelManager.h"
#include "online/AccountStore.h"
#include "online/LeaderboardManager.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

/// The process-wide facts of the classic scene: which one is current, and whether any has entered yet.
struct ClassicSceneFacts {
    GameScene* current = nullptr;
    bool enteredOnce = false;
};

// One instance shared by all scenes of the process, so these facts outlive any single scene.
ClassicSceneFacts& facts() {
    return *engine::Singleton<ClassicSceneFacts>::get();
}

constexpr int kBackKey = 6;
constexpr int kBackspaceKey = 7;
constexpr float kScoreLabelMaxWidth = 160.0f;
constexpr float kRecordLabelMaxWidth = 118.0f;
// The largest 32-bit unsigned number, used as a repeat count; at more than three seconds a round
// it does not run out in practice.
constexpr unsigned kForever = 4294967295u;

/// Shrinks the label to the width when it is wider; a narrower one keeps its scale.
void fitWidth(engine::Label* label, float maxWidth) {
    // The content width is unscaled, so the scale is applied for the comparison but left out of
    // the new scale: a width of 200 against a limit of 160 gives 0.8.
    const float width = label->getContentSize().width;
    if (width * label->getScaleX() > maxWidth && width > 0.0f)
        label->setScale(maxWidth / width);
}

}  // namespace

GameScene::GameScene() {
    static unsigned serials = 0;
    // Counted up before use, so the first scene of the process gets 1.
    m_serial = ++serials;
}

GameScene::~GameScene() {
    // The next scene may have made itself current before this one is destroyed, and its entry must
    // not be cleared.
    if (facts().current == this)
        facts().current = nullptr;
}

GameScene* GameScene::getCurrent() {
    return facts().current;
}

bool GameScene::isEnteredOnce() {
    return facts().enteredOnce;
}

// The passed state is ignored: a game is resumed from StateManager's store, not from a scene
// state.
bool GameScene::init(zorvan::SceneState* /*state*/) {
    return init();
}

zorvan::SceneState* GameScene::getState() {
    return zorvan::makeState<GameScene>();
}

// The order matters. The inset is needed by the layout, the layout by initContent, and the sprites
// and the tray by initGameStatus, which draws a resumed game into them.
bool GameScene::init() {
    if (!StatefulScene::init(nullptr))
        return false;
    facts().current = this;
    zorvan::registerKeyboardEvents(this);
    StateManager::init();

    // The banner's height counts only when the banner is at the bottom; the layout's ad background
    // then reaches 30 above this inset.
    m_bottomInset = zorvan::getSafeAreaRect().origin.y;
    if (!isBannerOnTop())
        m_bottomInset += getBannerAdHeight();
    zorvan::makeNodeWithXml(this, getLayoutRes(),
                            nlohmann::json{{"ad_bg_height", zorvan::to_string("%f", m_bottomInset + 30.0f)}});

    initContent();
    createCells();
    if (m_holderFrame)
        m_holderFrame->setVisible(false);
    initGameStatus();
    // The pieces appear when the scene has entered ("show_shapes").
    if (m_drawer) {
        for (Shape* shape : m_drawer->getAllShapes()) shape->setScale(0.0f);
    }
    return true;
}

void GameScene::initContent() {
    m_content = zorvan::findChildById(this, "content");
    m_holderFrame = zorvan::findChildById<engine::NineSliceSprite>(this, "holder_frame");
    placeTray();
    wireButtons();

    if (engine::Node* marker = zorvan::findChildById(this, "bg_task_hint")) {
        // The turns add up to zero (15 - 30 + 30 - 15), so the marker does not drift over many
        // rounds.
        auto* wobble =
            engine::Sequence::create({engine::RotateBy::create(0.07f, 15.0f), engine::RotateBy::create(0.14f, -30.0f),
                                      engine::RotateBy::create(0.14f, 30.0f), engine::RotateBy::create(0.07f, -15.0f),
                                      engine::DelayTime::create(3.0f)});
        marker->runAction(engine::Repeat::create(wobble, kForever));
    }

    if (engine::Node* holder = zorvan::findChildById(this, "score")) {
        m_scoreLabel = zorvan::makeBMFontLabel(holder, "0", "fonts/score_game.fnt");
        if (m_scoreLabel) {
            m_scoreLabel->setAnchorPoint({0.5f, 0.5f});
            zorvan::Align(m_scoreLabel).centerX(-30.0f).centerY(10.0f);
        }
    }
    updateScoreLabel();
    if (engine::Node* holder = zorvan::findChildById(this, "records")) {
        m_recordLabel = zorvan::makeBMFontLabel(holder, "0", "fonts/score_game_best.fnt");
        if (m_recordLabel) {
            m_recordLabel->setAnchorPoint({0.5f, 0.5f});
            zorvan::Align(m_recordLabel).centerX(-5.0f).centerY(-18.0f);
        }
    }
    updateRecordLabel(m_score);

    m_rotateBar = zorvan::findChildById(this, "rotate_bg");
    m_rotateButton = zorvan::findChildById<zorvan::FlatButton>(m_rotateBar, "btn_rotate");
    m_rotateCountLabel = zorvan::findChildById<engine::Label>(this, "rotate_count");
    updateRotateCorner();
    updateSpin();

    // enteredOnce is set at the end of onEnterTransitionDidFinish, so the first scene of the
    // process shows no interstitial. Neither does the tutorial, nor a player with no best score
    // yet.
    if (isEnteredOnce() && !isTutorial() && StateManager::shared()->getBestOfAllTime() > 0)
        AdManager::shared()->showInterstitial(0);

    // Kept still while the scene comes in; onEnterTransitionDidFinish starts them again outside
    // the tutorial.
    for (const char* name : {"lv_particle", "lv_coin_particle"}) {
        if (auto* particles = zorvan::findChildById<engine::ParticleSystem>(this, name))
            particles->stopSystem();
    }
    if (m_content)
        zorvan::enableCascadeOpacityRecursively(m_content);
}

void GameScene::placeTray() {
    m_drawer = zorvan::findChildById<Drawer>(this, "shape_drawer");
    if (!m_drawer)
        return;
    const engine::Vec2 origin = m_metrics.getCellOrigin({5, 4});
    const float gap = engine::Director::shared()->getVisibleSize().width > 900.0f ? 200.0f : 210.0f;
    // The tray hangs below a board cell by five cell sizes and the gap, so it follows the board's
    // metrics: with cells of 60 and the 210 gap it lies 510 below that cell's origin. The point is
    // in world space and has to be converted for the tray's parent.
    const engine::Vec2 world(origin.x, origin.y - (5.0f * static_cast<float>(m_metrics.getCellSize()) + gap));
    engine::Node* parent = m_drawer->getParent();
    m_drawer->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    m_drawer->setBoard(&m_board);
    m_drawer->setListener(this);
    m_drawer->showHolderTips(false);
}

void GameScene::wireButtons() {
    if (auto* menu = zorvan::findChildById<zorvan::FlatButton>(this, "btn_menu")) {
        menu->setCallBack([this] {
            if (auto* dialog = zorvan::show<MenuDialog>())
                dialog->setCallback([this](int result) { onMenuResult(result); });
            Stats::onEvent("Game_menu");
        });
    }
    if (auto* task = zorvan::findChildById<zorvan::FlatButton>(this, "btn_task"))
        task->setCallBack([this] { showDailyTasks(); });
    if (auto* rotate = zorvan::findChildById<zorvan::FlatButton>(this, "btn_rotate")) {
        rotate->setCallBack([this] {
            // A tap here counts as activity, so the wait for the idle pause starts over.
            m_idleTime = 0.0f;
            toggleRotateMode();
        });
    }
    if (auto* add = zorvan::findChildById<zorvan::FlatButton>(this, "btn_rotate_add"))
        add->setCallBack([] { zorvan::show<MoreRotateDialog>(); });
}

void GameScene::createCells() {
    m_cellContainer = zorvan::findChildById(this, "cell_container");
    // Sized before the container is checked, so loops over kCellCount can index m_cells and find
    // null rather than run past its end.
    m_cells.assign(kCellCount, nullptr);
    if (!m_cellContainer)
        return;
    const float shadowSide = static_cast<float>(m_metrics.getCellSize() - 4);
    // The shadows are added before the cells, so they are drawn beneath them. A shadow without a
    // picture is left out and shortens m_shadows, whereas a cell that fails leaves a null in its
    // place, because a cell's index is its position on the board.
    for (int i = 0; i < kShadowCount; ++i) {
        engine::Sprite* shadow = engine::createSpriteFromFrameOrFile(BlockDecorManager::shared()->getBlockShadow());
        if (!shadow)
            continue;
        shadow->setContentSize({shadowSide, shadowSide});
        shadow->setOpacity(76);
        shadow->setVisible(false);
        m_cellContainer->addChild(shadow);
        m_shadows.push_back(shadow);
    }
    m_hintSprites.assign(kShadowCount, nullptr);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            const int index = x + 10 * y;
            if (m_cells[index])
                continue;
            CellSprite* cell = makeCell(kCellSpriteSize);
            if (!cell)
                continue;
            cell->setPosition(m_metrics.getCellCenter({x, y}));
            m_cellContainer->addChild(cell);
            m_cells[index] = cell;
        }
    }
    if (engine::Node* frame = zorvan::findChildById(m_content ? m_content : this, "frame"))
        zorvan::resetParent(m_cellContainer, frame);
}

CellSprite* GameScene::makeCell(int size) {
    return zorvan::create<CellSprite>(static_cast<float>(size));
}

CellSprite* GameScene::getCell(int index) const {
    // Null for an index off the board and also for a cell that could not be created.
    return index >= 0 && index < static_cast<int>(m_cells.size()) ? m_cells[index] : nullptr;
}

// --- Game start, resume and clear.

void GameScene::initGameStatus() {
    StateManager* store = StateManager::shared();
    if (store->hasSavedGame()) {
        restoreGameStatus();
        Recorder::onAction(Recorder::RESUME_GAME, store->getSavedDataJson());
    } else {
        Recorder::onAction(Recorder::NEW_GAME);
        if (m_drawer)
            m_drawer->initStatus();
    }
    Recorder::onAction(Recorder::COINS,
                       nlohmann::json{{"coins", CoinManager::shared()->getCount(VirtualItemType::Coins)}});
    updateRecordLabel(m_score);
    reportStatsEvent("Game_enter");
}

// Works in a fixed order: the board is filled first, then the tray is restored, and only then can
// the tray tell whether any piece still fits. The sprites are drawn last, from whatever the board
// holds by then.
void GameScene::restoreGameStatus() {
    StateManager* store = StateManager::shared();
    const std::vector<bool>& filled = store->getFillStates();
    const std::vector<std::int32_t>& values = store->getFillDecors();
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            const auto i = static_cast<std::size_t>(x + 10 * y);
            if (i >= filled.size() || !filled[i])
                continue;
            // A cell shows a colour or a coin; any other saved value (a short list, a damaged file) gets a
            // colour as pieces do, instead of a picture that does not exist.
            const int saved = i < values.size() ? values[i] : 0;
            m_board.fill(IVec2{x, y}, BlockDecorManager::shared()->validDecor(saved));
        }
    }
    if (m_drawer) {
        m_drawer->restoreShapes(store->getSavedShape());
    }
    if (m_drawer && m_drawer->isAllDisabled()) {
        // A saved game that cannot go on counts for today's record and is not resumed.
        store->updateDateRecords(store->getSavedScore());
        clearGameStatus();
    } else {
        store->increaseResumeCount();
    }
    // Read after the branch above, so a game that was just cleared does not bring back the score
    // already entered in the records.
    m_score = store->getSavedScore();
    // Sets the shown score equal to the real one, so updateScoreLabel below has nothing to count
    // up and a resumed score appears at once.
    showScoreLabel(m_score);
    if (m_drawer)
        m_drawer->setDealCount(store->getSavedData()->shapeRound);
    updateScoreLabel();
    for (int i = 0; i < kCellCount; ++i) {
        if (m_board.isFilled(i) && m_cells[i])
            m_cells[i]->fill(m_board.getValue(i));
    }
}

void GameScene::clearGameStatus() {
    reportStatsEvent("Game_done");
    StateManager::shared()->clearGameState();
    // Only the board is emptied, not the sprites; restoreGameStatus draws them after this call.
    for (int i = 0; i < kCellCount; ++i) m_board.empty(i);
    if (m_drawer) {
        m_drawer->removeShapes();
        m_drawer->emptyHolder();
        m_drawer->initStatus();
    }
}

void GameScene::saveGame() {
    // A finished or restarted game has been cleared from the store; writing it now would bring it back.
    if (m_isGameOver || !m_drawer)
        return;
    StateManager* store = StateManager::shared();
    // The all-time best is raised at each save, so it does not wait for the end of the game.
    if (store->getBestOfAllTime() < m_score)
        store->setBestOfAllTime(m_score);
    // Adds only the time since the last save, and the reset below keeps it from being counted
    // twice: saves at 40 and 100 seconds add 40 and then 60.
    store->increaseDuration(m_playTime);
    store->saveGameState(m_board, *m_drawer, m_score);
    m_playTime = 0.0f;
}

// --- Head-up labels.

void GameScene::showScoreLabel(int value) {
    // Kept up to date even without a label, because the counting in updateScoreLabel stops when
    // this value reaches the score.
    m_shownScore = value;
    if (!m_scoreLabel)
        return;
    m_scoreLabel->setString(std::to_string(value));
    fitWidth(m_scoreLabel, kScoreLabelMaxWidth);
}

// Counts the shown score up to m_score in timed steps. A new gain replaces the running count and
// starts from the number on screen, so nothing is skipped or counted twice.
void GameScene::updateScoreLabel() {
    const int difference = m_score - m_shownScore;
    // The thresholds compare the gain in thirtieths of a second as a real quotient: gains of 9 to 29 count
    // at 1/30 s, not 0.3/d s, and gains of 48 to 59 by 1, not by d/24.
    const double thirtieths = static_cast<double>(difference) / 30.0;
    float interval = 1.0f / 30.0f;
    m_scoreStep = 1;
    if (thirtieths < 0.3) {
        // Small gains take 0.3 seconds in all: a gain of 5 ticks every 0.06 seconds. The max keeps
        // a zero or negative difference from spoiling the division.
        interval = 0.3f / static_cast<float>(std::max(difference, 1));
    } else if (thirtieths > 1.4 && difference > 47) {
        // Large gains finish in about a second: 48 goes by 2 in 24 ticks, and 100 goes by 4 in 25
        // ticks, some 0.8 seconds.
        m_scoreStep = difference / 24;
    }
    unschedule("increments");
    schedule(
        [this](float) {
            int next = m_shownScore + m_scoreStep;
            // Cuts off the last step when it would overshoot, as with 59 counted by 2, and also
            // brings a shown score that is too high straight down.
            if (next > m_score || m_shownScore > m_score)
                next = m_score;
            showScoreLabel(next);
            // Once the count passes the record on display, the next one to beat takes its place.
            if (m_recordShown < next)
                updateRecordLabel(next);
            if (next == m_score)
                unschedule("increments");
        },
        interval, "increments");
}

void GameScene::updateRecordLabel(int score) {
    const HighScore next = StateManager::shared()->getNextHighScore(score);
    // Compares the real score, not the one being counted. With m_score at 350 and a count of 301,
    // a next record of 500 is shown, but one of 320 is already beaten, so 301 is shown instead.
    m_recordShown = m_score < next.score ? next.score : score;
    if (m_recordLabel) {
        m_recordLabel->setString(std::to_string(m_recordShown));
        fitWidth(m_recordLabel, kRecordLabelMaxWidth);
    }
    if (auto* name = zorvan::findChildById<engine::Label>(this, "label_record"))
        name->setString(StateManager::getBestScoreName(next.type));
}

// Runs the shown score down to 0, one step a frame: a score of 1000 falls by 20 and takes 50
// frames. The count-up is stopped first, or the two timers would pull the label in opposite
// directions.
void GameScene::clearScoreLabel() {
    const int step = m_score < 50 ? 1 : m_score / 50;
    unschedule("increments");
    schedule(
        [this, step](float) {
            const int value = std::max(m_shownScore - step, 0);
            showScoreLabel(value);
            if (m_scoreLabel)
                m_scoreLabel->setScale(1.0f);
            if (value < 1)
                unschedule("clear_score");
        },
        0.0f, "clear_score");
}

// --- Timers, entering and leaving.

void GameScene::update(float dt) {
    m_playTime += dt;
    m_idleTime += dt;
    if (m_idleTime > kIdlePauseSeconds) {
        // Reset before the pause is shown; otherwise the next frame would be over the limit again
        // and ask for another one.
        m_idleTime = 0.0f;
        Pause::show();
    }
}

void GameScene::onEnter() {
    StatefulScene::onEnter();
    zorvan::registerTouchEvents(this);
    CoinManager::shared()->addListener(this);
    DailyTaskManager::shared()->addListener(this);
    AdManager::shared()->addAdListener(this);
    scheduleUpdate();
}

// Holds what should wait until the scene is fully in view: the update prompt, a cached link, the
// gift, the banner and the pieces' entrance.
void GameScene::onEnterTransitionDidFinish() {
    StatefulScene::onEnterTransitionDidFinish();
    zorvan::UpdateChecker::showUpdateIfAny(
        []() -> zorvan::BaseUpdateDialog* { return zorvan::create<UpdateDialog>(); });
    IntentDispatcher::processCachedUrl();
    if (m_drawer)
        m_drawer->updateAllShapeStatus();
    if (!DailyTaskManager::shared()->isReady()) {
        if (engine::Node* task = zorvan::findChildById(this, "btn_task"))
            task->setVisible(false);
    }
    float delay = 0.0f;
    if (!isTutorial()) {
        // Holds for a player who has finished no game, and only once, since the flag is stored as
        // false right away. The pieces then wait half a second behind the finger.
        if (Settings::getBool(Settings::kFirstFill, true) && Settings::getInt(Settings::kFinishCount, 0) == 0) {
            setNoviceFinger(true);
            Settings::set(Settings::kFirstFill, false);
            delay = 0.5f;
        }
        for (const char* name : {"lv_particle", "lv_coin_particle"}) {
            if (auto* particles = zorvan::findChildById<engine::ParticleSystem>(this, name))
                particles->resetSystem();
        }
        showLoginGift();
        AdManager::shared()->showBanner();
    }
    // The tutorial's pieces appear the same way, so this last step is the classic scene's in every case.
    facts().enteredOnce = true;
    scheduleOnce([this](float) { showShapesAppearing(); }, delay, "show_shapes");
}

void GameScene::showShapesAppearing() {
    if (!m_drawer)
        return;
    // The pieces have been at scale 0 since init, so this animation is what makes them visible.
    for (Shape* shape : m_drawer->getAllShapes()) shape->runReviveAnim();
    Sounds::playEffect(Sounds::kGenerateShape);
}

void GameScene::onExitTransitionDidStart() {
    for (const char* name : {"lv_particle", "lv_coin_particle"}) {
        // Removed rather than stopped, so particles already in the air do not stay through the
        // transition.
        if (engine::Node* particles = zorvan::findChildById(this, name))
            particles->removeFromParent();
    }
    hideNoviceFinger(0.2f);
    StatefulScene::onExitTransitionDidStart();
}

void GameScene::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    if (m_drawer)
        m_drawer->setListener(nullptr);
    // The managers are shared and outlive the scene, so a listener left with them would be called
    // after the scene is gone.
    CoinManager::shared()->removeListener(this);
    DailyTaskManager::shared()->removeListener(this);
    AdManager::shared()->removeAdListener(this);
    // During a scene change the new scene's init may already have put itself here, hence the
    // comparison.
    if (facts().current == this)
        facts().current = nullptr;
    StatefulScene::onExit();
}

// --- The back key and the menu.

void GameScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void GameScene::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    const int key = static_cast<int>(code);
    // Ignored after the game is over, when there is nothing to save, and in the tutorial.
    if ((key != kBackKey && key != kBackspaceKey) || m_isGameOver || isTutorial())
        return;
    setCascadeOpacityEnabled(true);
    auto* dialog = zorvan::show<YesNoConfirmDialog>(zorvan::L_STR("Back Home?"));
    if (!dialog)
        return;
    dialog->setCallback([this](int result) {
        // Only result 0 leaves the game; any other answer closes the question and play goes on.
        if (result != 0)
            return;
        Recorder::onAction(Recorder::GO_HOME);
        Recorder::report();
        saveGame();
        zorvan::replaceSceneWithAnim<HomeScene>("trans/home_game");
    });
}

void GameScene::onMenuResult(int result) {
    switch (result) {
        case 2:
            // Pushed, not replaced, so this game stays on the scene stack beneath the new one.
            zorvan::pushSceneWithoutAnim<DropScene>();
            break;
        case 1:
            if (!m_isGameOver)
                goHome();
            break;
        case 0:
            restartFromMenu();
            break;
        default:
            break;
    }
}

// The game is saved before the scene is replaced, while the board and tray still exist.
void GameScene::goHome() {
    Recorder::onAction(Recorder::GO_HOME);
    Recorder::report();
    hideNoviceFinger(0.3f);
    if (m_drawer)
        m_drawer->hideHolderHint();
    saveGame();
    zorvan::replaceSceneWithAnim<HomeScene>("trans/home_game");
}

void GameScene::restartFromMenu() {
    Recorder::onAction(Recorder::REPLAY);
    Recorder::report();
    reportStatsEvent("Game_menu_replay");
    uploadRecord();
    // Over before the saved game is cleared: a piece still landing or a deal after this point must not write
    // the cleared game back, and the board takes no more touches.
    m_isGameOver = true;
    StateManager* store = StateManager::shared();
    // The score goes into the records before the store is cleared. m_score itself is left alone,
    // since the leaderboard still needs it below.
    store->updateDateRecords(m_score);
    store->clearGameState();
    LeaderboardManager::shared()->submitScore(m_score, {});
    for (CellSprite* cell : m_cells) {
        if (cell)
            cell->empty();
    }
    if (m_drawer) {
        m_drawer->clearShapes();
        m_drawer->hideHolderHint();
    }
    hideNoviceFinger(0.3f);
    showReplayAnimaiton();
    AccountStore::shared()->uploadDataToServer({});
}

// --- Listener operations.

void GameScene::onNewShapeGenerated() {
    RewardHelper::shared()->increaseGenerate();
    // Each new deal is a save point. A deal that comes after the game is over changes nothing in
    // the store, as saveGame returns early.
    saveGame();
}

void GameScene::onTaskFinished() {
    if (engine::Node* marker = zorvan::findChildById(this, "bg_task_hint"))
        marker->setVisible(true);
}

void GameScene::onTaskClaimed() {
    if (engine::Node* marker = zorvan::findChildById(this, "bg_task_hint"))
        marker->setVisible(false);
}

// --- Helpers nothing in the game calls.

void GameScene::updateCells() {
    for (int i = 0; i < kCellCount; ++i) {
        if (m_board.isFilled(i) && m_cells[i])
            m_cells[i]->fill(m_board.getValue(i));
    }
}

void GameScene::cleanCells() {
    for (CellSprite* cell : m_cells) {
        if (cell)
            cell->empty();
    }
}

// Spends one rotate and drops the result, so the caller is not told whether there was one to
// spend.
void GameScene::useRotate() {
    (void)CoinManager::shared()->use(VirtualItemType::Rotate, 1);
}
