#pragma once

#include "engine/base/RefContainers.h"
#include "engine/events/KeyCode.h"
#include "framework/ui/scenes/StatefulScene.h"
#include "game/board/Drawer.h"
#include "game/board/FillData.h"
#include "game/board/IVec2.h"
#include "game/board/Metrics.h"
#include "meta/CoinManager.h"
#include "meta/DailyTaskManager.h"
#include "services/AdListener.h"

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class Label;
class NineSliceSprite;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine
namespace zorvan {
class DialogBase;
class FlatButton;
class SceneState;
}  // namespace zorvan

class CellSprite;
class Shape;

/// The scene on which a classic game is played: the 10 × 10 board of cell sprites over the board model, the
/// tray of three pieces with its holder, the score and record labels and the buttons of the head-up display.
/// It runs a game from its first deal (or the saved game it resumes) to game over, saves it after every
/// change worth keeping, queues its dialogs and effects so they play one after another, and rebuilds itself
/// from its own state for the next game. At most one classic scene is current (getCurrent). Made through
/// zorvan::create or its scene state; main thread only.
class GameScene : public zorvan::StatefulScene,
                  public DrawerStatusListener,
                  public CoinListener,
                  public DailyTaskListener,
                  public zorvan::exp::AdListener {
public:
    static constexpr const char* kLayout = "layout/game/game_scene.xml";
    static constexpr int kCellCount = 100;
    static constexpr int kShadowCount = 9;
    static constexpr int kCellSpriteSize = 72;
    static constexpr float kIdlePauseSeconds = 60.0f;
    static constexpr int kRotatorPrice = 50;
    static constexpr int kRotatorPlacement = 14;
    static constexpr int kMaxSpinCoins = 10;
    static constexpr float kComboHold = 0.6f;

    /// One entry of the action queue: a function, how long the queue holds after running it (0 or below:
    /// until whatever it started removes it) and a spare value that is always 0.
    struct QueuedAction {
        float spare = 0.0f;
        float hold = 0.0f;
        std::function<void()> function;
    };

    GameScene();
    ~GameScene() override;

    /// The current classic scene (from its init until it leaves the stage), or nullptr.
    [[nodiscard]] static GameScene* getCurrent();
    /// Set once the first classic scene of the process has finished entering; never cleared.
    [[nodiscard]] static bool isEnteredOnce();

    /// Ignores the state and builds the scene.
    bool init(zorvan::SceneState* state) override;
    /// Builds the layout, the cells and the game (a saved one resumed, else a new deal). False when the scene
    /// itself cannot be initialised.
    bool init() override;
    /// A new state whose factory builds a fresh classic scene.
    zorvan::SceneState* getState() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    /// Counts play and idle time; a minute without a touch asks for the idle pause.
    void update(float dt) override;

    // --- The scene's own virtual operations.
    void onRewardReceived(int placement) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onAllShapeDisabled() override;
    void onNewShapeGenerated() override;
    void onVirtualItemChanged(VirtualItemType type, float delay) override;
    [[nodiscard]] virtual bool isTutorial() const { return false; }
    void onTaskFinished() override;
    void onTaskClaimed() override;
    [[nodiscard]] virtual std::string getLayoutRes() const { return kLayout; }
    virtual void initContent();
    virtual void gameOver();
    virtual void showContinue();
    virtual void showGameDone();
    virtual void showNoMovesAnimation();
    virtual void showDoneAnimation();
    virtual void showReplayAnimaiton();
    virtual void initGameStatus();
    virtual void clearGameStatus();
    virtual void restoreGameStatus();
    virtual void toggleRotateMode();
    virtual void checkHighScore(int gain);
    virtual void increaseScore(int gain);
    virtual void updateScoreLabel();
    virtual void showScore(int score, int lines, int combo, const std::vector<int>& rows, std::vector<int> columns);
    virtual void showScoreAnimation(int score, int lines, int combo);
    /// A new autoreleased board cell sprite of the size, or nullptr.
    virtual CellSprite* makeCell(int size);
    /// The selected piece fits where its anchor lies.
    virtual bool canPutDown();

    // --- Moves.
    void selectShape(Shape* shape, const engine::Vec2& touch);
    void selectShapeIfTouched(engine::Touch* touch);
    void showShadows();
    void hideShadows();
    void showClearHint();
    void hideClearHint();
    /// The piece lies over the free holder.
    [[nodiscard]] bool isInRetainRect(Shape* shape) const;
    /// The landing hint when the piece fits at exactly one cell.
    void drawHintIfNeeded(Shape* shape);
    void showHint(Shape* shape, int x, int y);
    void hideHint();
    /// Fills the cell sprites of the cells with their board values.
    void fillCells(const std::vector<IVec2>& cells);
    void highlightHolder(bool on);
    /// The points of a move: its cells when it clears nothing, else by lines, combo and the score multiple.
    [[nodiscard]] static int calculateScore(int cells, int lines, int combo);

    // --- Board animations.
    void runClearAnimation(const std::vector<int>& rows, std::vector<int> columns, int decor);
    void runClearRowAnimation(int row, int decor);
    void runClearColAnimation(int column, int decor);
    void freezeBoard(std::function<void()> done);
    void unfreezeBoard();
    void fallBoard(std::function<void()> done);
    /// The wave of light over the board, starting at the middle after `delay` seconds.
    void showBoardWave(float delay);

    // --- Game end and the action queue.
    void queueAction(std::function<void()> function, float hold);
    void consumeAction();
    /// Submits the score when it beats one of the dated records.
    void uploadRecord();

    // --- Rewards, rotate mode and events.
    void updateRotateCorner();
    void updateRotateBtn();
    void updateSpin();
    /// Counts a coin-block payout against "coin_interval" and says whether the coin-collect dialog is due.
    [[nodiscard]] bool checkCoinDialog();
    void playFlySpinCoinAnim(const engine::Vec2& from);
    void setNoviceFinger(bool show);
    /// Sends the event with the parameters of the running game.
    void reportStatsEvent(const std::string& name);
    /// The parameters of the running game's events.
    [[nodiscard]] nlohmann::json gameStatsParams() const;
    /// World centre of the rotate button, (0, 0) without one.
    [[nodiscard]] engine::Vec2 getRotateBtnPosition();
    /// A spark and a bounce on the rotate button; nothing without one.
    void showRotateBtnSpark();

    // --- Helpers nothing in the game calls.
    void updateCells();
    void saveStatus() { saveGame(); }
    void updateDebugInfo() {}
    void cleanCells();
    void useRotate();

    // --- State, for the tutorial and for tests.
    [[nodiscard]] Drawer* getDrawer() const { return m_drawer; }
    [[nodiscard]] FillData& getBoard() { return m_board; }
    [[nodiscard]] const Metrics& getMetrics() const { return m_metrics; }
    [[nodiscard]] CellSprite* getCell(int index) const;
    [[nodiscard]] const std::vector<engine::Sprite*>& getShadows() const { return m_shadows; }
    [[nodiscard]] const std::vector<engine::NineSliceSprite*>& getHintSprites() const { return m_hintSprites; }
    [[nodiscard]] engine::Node* getContent() const { return m_content; }
    [[nodiscard]] engine::Node* getCellContainer() const { return m_cellContainer; }
    [[nodiscard]] engine::NineSliceSprite* getHolderFrame() const { return m_holderFrame; }
    [[nodiscard]] engine::Label* getScoreLabel() const { return m_scoreLabel; }
    [[nodiscard]] engine::Label* getRecordLabel() const { return m_recordLabel; }
    [[nodiscard]] engine::Node* getNoviceFinger() const { return m_noviceFinger; }
    [[nodiscard]] Shape* getSelectedShape() const { return m_selectedShape; }
    [[nodiscard]] Shape* getPendingRotateShape() const { return m_pendingRotateShape.get(); }
    [[nodiscard]] const std::deque<QueuedAction>& getActionQueue() const { return m_actionQueue; }
    [[nodiscard]] zorvan::DialogBase* getCoinCollectDialog() const { return m_coinCollectDialog; }
    [[nodiscard]] int getScore() const { return m_score; }
    [[nodiscard]] int getCombo() const { return m_combo; }
    [[nodiscard]] int getLastLines() const { return m_lastLines; }
    [[nodiscard]] bool isGameOver() const { return m_isGameOver; }
    [[nodiscard]] bool isNoMoves() const { return m_isNoMoves; }
    [[nodiscard]] float getPlayTime() const { return m_playTime; }
    [[nodiscard]] float getIdleTime() const { return m_idleTime; }
    [[nodiscard]] float getBottomInset() const { return m_bottomInset; }
    /// The number the score label shows.
    [[nodiscard]] int getShownScore() const { return m_shownScore; }

protected:
    /// The save step: the all-time best raised to the score, the play time added, and the board, the tray
    /// and the score written.
    void saveGame();
    void setScore(int score) { m_score = score; }
    void setCombo(int combo) { m_combo = combo; }
    /// Stops the touch handling of the running move: the hint sprites, the shadows and the selection.
    void forgetSelection();
    /// The landing of a placed piece: its cells filled, the clear effects, the rotator spent, the save.
    void onShapeLanded(const std::vector<IVec2>& cells, const std::vector<int>& rows, const std::vector<int>& columns,
                       bool rotated, int decor);

    bool m_isTouchDown = false;
    bool m_isDragStarted = false;
    Shape* m_selectedShape = nullptr;  // borrowed: a piece of the tray

private:
    void createCells();
    void placeTray();
    void wireButtons();
    void updateRecordLabel(int score);
    void clearScoreLabel();
    void showScoreLabel(int value);
    void onMenuResult(int result);
    void goHome();
    void restartFromMenu();
    void placeShape(Shape* shape);
    void moveShapeToHolder(Shape* shape);
    void spendRotator();
    void tapInRotateMode();
    void turnShape(Shape* shape);
    void payCoinBlocks(const std::vector<engine::Vec2>& coins);
    void payCoinBlocksAtOnce(const std::vector<engine::Vec2>& coins);
    void showCoinCollectDialog(const std::vector<engine::Vec2>& coins);
    void showLoginGift();
    void showDailyTasks();
    void showSpinDialog();
    void showShapesAppearing();
    void hideNoviceFinger(float seconds);
    /// Runs the action now, or after the level-up display ends while one shows; actions parked while
    /// another waits run after it, in order.
    void runAfterLevelUp(std::function<void()> action);
    void runParkedActions();
    void onContinueResult(int result);
    void onDoneResult(int result);
    void addTouchBlocker(float lifetime);
    [[nodiscard]] bool isOwnShape(const Shape* shape) const;

    engine::Node* m_content = nullptr;                 // a descendant
    engine::Node* m_cellContainer = nullptr;           // a descendant (under "frame" once the cells exist)
    Drawer* m_drawer = nullptr;                        // a descendant
    engine::RefPtr<Shape> m_pendingRotateShape;        // held, checked against the tray before use
    engine::Node* m_rotateBar = nullptr;               // a descendant
    engine::NineSliceSprite* m_holderFrame = nullptr;  // a descendant
    engine::Label* m_scoreLabel = nullptr;             // a descendant
    engine::Label* m_recordLabel = nullptr;            // a descendant
    engine::Label* m_rotateCountLabel = nullptr;       // a descendant
    engine::Node* m_noviceFinger = nullptr;            // our child while shown
    zorvan::FlatButton* m_rotateButton = nullptr;      // a descendant
    Metrics m_metrics;
    engine::Node* m_spinLight = nullptr;  // a child of "btn_spin" once made
    bool m_isGameOver = false;
    bool m_isNoMoves = false;
    int m_score = 0;
    int m_lastLines = 0;
    int m_combo = 0;
    std::vector<engine::Sprite*> m_shadows;               // children of the cell container
    std::vector<engine::NineSliceSprite*> m_hintSprites;  // children of the cell container, made lazily
    std::vector<CellSprite*> m_cells;                     // children of the cell container
    std::deque<QueuedAction> m_actionQueue;
    zorvan::DialogBase* m_coinCollectDialog = nullptr;  // on a scene while shown
    FillData m_board;
    float m_playTime = 0.0f;
    float m_idleTime = 0.0f;
    float m_bottomInset = 0.0f;

    int m_shownScore = 0;                                // the score label's number
    int m_scoreStep = 1;                                 // the counting label's step
    int m_recordShown = 0;                               // the record label's number
    engine::Vec2 m_touchLocation;                        // where the finger is, for "long_click"
    std::vector<std::function<void()>> m_parkedActions;  // waiting for the level-up display to end
    unsigned m_serial = 0;                               // tells this scene from a later one at its address
    bool m_isReplaying = false;                          // the game-over dialog's replay has started
};
