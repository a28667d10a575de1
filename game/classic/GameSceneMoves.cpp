// One move of the classic game: the touch, the preview, the release and its scoring.

#include "game/classic/GameScene.h"

#include "engine/events/Touch.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/platform/storage/Settings.h"
#include "framework/ui/documents/ActionDocuments.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/CellSprite.h"
#include "game/board/ComboStreakAnim.h"
#include "game/board/NewBestAnimation.h"
#include "game/board/ScoreToast.h"
#include "game/board/Shape.h"
#include "game/classic/Recorder.h"
#include "game/classic/StateManager.h"
#include "meta/LevelManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// checkHighScore reports a threshold on the move that carries the all-time best across it. One
// large gain can cross several: a best of 250 and a reached score of 520 report 300 and 500.
constexpr std::array<int, 11> kScoreThresholds = {100, 300, 500, 800, 1000, 1500, 2000, 2500, 3000, 4000, 5000};
// Seconds a finger must rest in rotate mode before the press picks the piece up instead of turning
// it.
constexpr float kLongClickDelay = 0.2f;
constexpr float kShadowDelay = 0.06f;
// Compared with the movement of a single touch event, not with the distance since the touch began.
constexpr float kRotateDragThreshold = 5.0f;

std::string finishedGames() {
    return std::to_string(Settings::getInt(Settings::kFinishCount, 0));
}

}  // namespace

// With lines cleared, the cells of the piece no longer count. At a multiple of 1, four cells
// without a line give 4, one line at combo 3 gives 30, and three lines at combo 2 give 3 * 2 * 2 *
// 10 = 120. The combo passed in must already include this move, or a first clear would score 0.
int GameScene::calculateScore(int cells, int lines, int combo) {
    const int multiple = LevelManager::shared()->getScoreMultiple();
    if (lines == 0)
        return cells * multiple;
    if (lines == 1)
        return combo * multiple * 10;
    // The factor grows 2, 6, 12 for two, three and four lines. For one line it would be 0, which
    // is why that case is handled above.
    return lines * (lines - 1) * combo * multiple * 10;
}

// --- Touches.

bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_isGameOver || m_isNoMoves)
        return false;
    m_idleTime = 0.0f;
    m_isTouchDown = true;
    m_touchLocation = touch->getLocation();
    if (!m_drawer)
        return true;
    // In rotate mode a press may turn out to be a tap, which turns the piece, or a hold or drag,
    // which picks it up, so the choice is put off. Outside that mode the piece is picked up at
    // once.
    if (m_drawer->isRotateMode()) {
        // The touch may be gone by then: the hold reads where the finger was last seen.
        scheduleOnce(
            [this](float) {
                // Both a release and a drag that has already picked up a piece clear this flag, so
                // the timer then has nothing to do.
                if (!m_isTouchDown)
                    return;
                // Set even when no piece lies under the finger: a long press on empty space must
                // not count as a tap on release.
                m_isDragStarted = true;
                Shape* shape = m_drawer->getShapeByPos(m_touchLocation);
                if (shape && !shape->isRotating())
                    selectShape(shape, m_touchLocation);
            },
            kLongClickDelay, "long_click");
    } else {
        Shape* shape = m_drawer->getShapeByPos(touch->getLocation());
        if (shape && !shape->isRotating())
            selectShape(shape, touch->getLocation());
    }
    return true;
}

// Makes the piece the one that follows the finger. Choosing the piece already selected changes
// nothing, so it does not jump and no second action is recorded.
void GameScene::selectShape(Shape* shape, const engine::Vec2& touch) {
    if (!shape || shape == m_selectedShape || !m_drawer)
        return;
    if (m_selectedShape)
        m_selectedShape->setSelected(false);
    m_selectedShape = shape;
    shape->setSelected(true);
    // The piece rides 280 points above the finger, less its grid's margin.
    const float lift = 180.0f - static_cast<float>(shape->getOffsetY()) + 100.0f;
    shape->setPosition(m_drawer->convertToNodeSpace({touch.x, touch.y + lift}));
    // The first preview comes from this timer, since onTouchMoved draws one just when the finger
    // moves. The selection may be gone by then: canPutDown answers false for none, and the second
    // branch checks again before it looks for a hint.
    scheduleOnce(
        [this](float) {
            if (canPutDown())
                showShadows();
            else if (m_selectedShape)
                drawHintIfNeeded(m_selectedShape);
        },
        kShadowDelay, "showShadow");
    Recorder::onAction(Recorder::SELECT_SHAPE, nlohmann::json{{"i", m_drawer->getShapeIndex(shape)}});
}

void GameScene::selectShapeIfTouched(engine::Touch* touch) {
    Shape* shape = m_drawer ? m_drawer->getShapeByPos(touch->getLocation()) : nullptr;
    if (shape && !shape->isRotating())
        selectShape(shape, touch->getLocation());
}

// With a piece in hand this moves it and rebuilds the preview. Without one it decides, in rotate
// mode, whether the press has become a drag.
void GameScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    m_touchLocation = touch->getLocation();
    if (!m_drawer)
        return;
    if (Shape* shape = m_selectedShape) {
        hideNoviceFinger(0.3f);
        const engine::Vec2 location = touch->getLocation();
        // With an inset of 100, a finger below y = 50 leaves the piece at 350 less its grid
        // offset, while x still follows the finger.
        if (location.y < m_bottomInset - 50.0f) {
            // Held above the banner area instead of following the finger into it.
            const float y = m_bottomInset + 250.0f - static_cast<float>(shape->getOffsetY());
            shape->setPosition(m_drawer->convertToNodeSpace({location.x, y}));
        } else {
            // Moving by the delta keeps the lift that selectShape gave the piece.
            shape->setPosition(shape->getPosition() + touch->getDelta());
        }
        // The shadows are a shared pool and a new preview may use fewer or none of them, so the
        // old ones go first.
        hideShadows();
        if (canPutDown()) {
            // Must come before showClearHint, which reads the hint flags that showShadows fills
            // for the current anchor.
            showShadows();
            showClearHint();
            highlightHolder(false);
        } else {
            // The board is asked before the holder, in the same order as in onTouchEnded, so the
            // lit frame tells where a release would send the piece.
            const bool overHolder = isInRetainRect(shape);
            hideClearHint();
            shape->disHighlight();
            highlightHolder(overHolder);
        }
        return;
    }
    if (m_drawer->isRotateMode() && !m_isDragStarted) {
        // Signed: a move to the left or downwards does not lift the piece.
        const engine::Vec2 delta = touch->getDelta();
        // A slow drag of 4 points per event does not pass this test; the long-click timer picks
        // the piece up instead.
        if (delta.x > kRotateDragThreshold || delta.y > kRotateDragThreshold) {
            // Disarms the long-click timer, while the next flag keeps the coming release from
            // being read as a tap.
            m_isTouchDown = false;
            m_isDragStarted = true;
            selectShapeIfTouched(touch);
        }
    }
}

// Ends the touch in one of four ways: a tap that turns a piece, a placement on the board, a move
// to the holder, or a cancelled move.
void GameScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    m_isTouchDown = false;
    hideHint();
    if (m_drawer && m_drawer->isRotateMode() && !m_isDragStarted) {
        m_isDragStarted = false;
        // tapInRotateMode looks the piece up by this stored point, so it is brought up to date
        // first.
        m_touchLocation = touch->getLocation();
        tapInRotateMode();
        return;
    }
    m_isDragStarted = false;
    Shape* shape = m_selectedShape;
    if (!shape)
        return;
    hideShadows();
    // A piece waiting for a rewarded rotator is forgotten once a piece is dropped, so a late
    // reward turns nothing.
    m_pendingRotateShape = nullptr;
    if (canPutDown()) {
        placeShape(shape);
    } else if (isInRetainRect(shape)) {
        moveShapeToHolder(shape);
    } else {
        shape->setSelected(false);
        Recorder::onAction(Recorder::CANCEL_SHAPE);
    }
    highlightHolder(false);
    // Cleared last: canPutDown reads the selection, and showScore, called from placeShape, places
    // its toast over the selected piece.
    m_selectedShape = nullptr;
}

// A cancelled touch counts as a release where the piece is, so a piece over a fitting spot is
// still placed.
void GameScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

// Drops the selection and its preview without finishing the move: the piece is not told that it is
// deselected, and no action is recorded.
void GameScene::forgetSelection() {
    hideHint();
    hideShadows();
    highlightHolder(false);
    m_selectedShape = nullptr;
}

// The piece's anchor is turned into a cell here just as in the preview and in placeShape, so the
// place tested, the place shown and the place filled agree.
bool GameScene::canPutDown() {
    if (!m_selectedShape)
        return false;
    const IVec2 anchor = m_metrics.getCellIndex(m_selectedShape->getShapeAnchorPos());
    return m_board.canPlaceShape(anchor.x, anchor.y, m_selectedShape->getData());
}

// --- Preview.

void GameScene::showShadows() {
    Shape* shape = m_selectedShape;
    if (!shape)
        return;
    const IVec2 anchor = m_metrics.getCellIndex(shape->getShapeAnchorPos());
    const ShapeData& data = shape->getData();
    const std::string picture = BlockDecorManager::shared()->getBlockRes(BlockState::Normal, shape->getDecor());
    // A shadow is 4 smaller than its cell, so a cell size of 64 gives a side of 60.
    const float side = static_cast<float>(m_metrics.getCellSize() - 4);
    std::size_t next = 0;
    for (int row = 0; row < data.getHeight(); ++row) {
        for (int column = 0; column < data.getWidth(); ++column) {
            // The pool index advances for filled cells alone; once the pool is used up, further
            // cells go without a shadow.
            if (!data.getValue(column, row) || next >= m_shadows.size())
                continue;
            engine::Sprite* shadow = m_shadows[next++];
            engine::showFrameOrFile(shadow, picture);
            shadow->setContentSize({side, side});
            shadow->setVisible(true);
            shadow->setPosition(m_metrics.getCellCenter({anchor.x + column, anchor.y + row}));
        }
    }
    // Marks what this placement would clear. The marks stay on the board object until
    // showClearHint reads them.
    m_board.fillClearHintFlags(anchor, data);
}

void GameScene::hideShadows() {
    for (engine::Sprite* shadow : m_shadows) shadow->setVisible(false);
}

// Sorts the board by the flags showShadows has just set: unmarked cells lose their light, marked
// blocks take the piece's decor, and marked gaps are lit on the piece itself.
void GameScene::showClearHint() {
    Shape* shape = m_selectedShape;
    if (!shape)
        return;
    const IVec2 anchor = m_metrics.getCellIndex(shape->getShapeAnchorPos());
    std::vector<IVec2> ownCells;
    for (int i = 0; i < kCellCount; ++i) {
        CellSprite* cell = m_cells[static_cast<std::size_t>(i)];
        if (!m_board.getHintFlag(i)) {
            if (cell)
                cell->setHighlight(false, 1);
        } else if (m_board.isFilled(i)) {
            if (cell)
                cell->setHighlight(true, shape->getDecor());
        } else {
            // A marked cell that is still empty is one the piece would fill, so it is turned into
            // the piece's own grid. Index 47 with the anchor at {5, 3} is column 7, row 4, which
            // gives {2, 1}.
            ownCells.push_back({i % 10 - anchor.x, i / 10 - anchor.y});
        }
    }
    shape->highlightCell(ownCells);
}

void GameScene::hideClearHint() {
    for (CellSprite* cell : m_cells) {
        if (cell)
            cell->setHighlight(false, 1);
    }
}

// One block inside the frame is enough. An occupied holder refuses the piece, so a drop there ends
// as a cancelled move.
bool GameScene::isInRetainRect(Shape* shape) const {
    if (!shape || !m_drawer || m_drawer->getHolder() || !m_holderFrame || !m_holderFrame->getParent())
        return false;
    const engine::Rect box = m_holderFrame->getBoundingBox();
    for (const engine::Vec2& block : shape->getBlockPositions()) {
        // The bounding box is in the space of the frame's parent, so the block's world point is
        // converted to that space before the test.
        if (box.containsPoint(m_holderFrame->getParent()->convertToNodeSpace(block)))
            return true;
    }
    return false;
}

void GameScene::highlightHolder(bool on) {
    if (m_holderFrame)
        m_holderFrame->setVisible(on);
}

// Tries the 100 anchors and shows a hint when exactly one fits. With two or more the remembered
// anchor is merely the last one found, so it is not used.
void GameScene::drawHintIfNeeded(Shape* shape) {
    if (!shape)
        return;
    int found = 0;
    IVec2 only{0, 0};
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            if (m_board.canPlaceShape(x, y, shape->getData())) {
                ++found;
                only = {x, y};
            }
        }
    }
    if (found == 1)
        showHint(shape, only.x, only.y);
}

void GameScene::showHint(Shape* shape, int x, int y) {
    if (!shape || !m_cellContainer)
        return;
    const ShapeData& data = shape->getData();
    const float side = static_cast<float>(m_metrics.getCellSize() - 2);
    std::size_t next = 0;
    for (int column = 0; column < data.getWidth(); ++column) {
        for (int row = 0; row < data.getHeight(); ++row) {
            if (!data.getValue(column, row) || next >= m_hintSprites.size())
                continue;
            // A reference to the pool slot, so that a sprite made on first use is stored there and
            // reused by later hints.
            engine::NineSliceSprite*& hint = m_hintSprites[next++];
            if (!hint) {
                hint = engine::createNineSliceFromFrameOrFile("tutorial/choose.png", engine::Rect(7, 6, 2, 2));
                if (!hint)
                    return;
                hint->setContentSize({side, side});
                m_cellContainer->addChild(hint);
            }
            hint->setVisible(true);
            hint->setPosition(m_metrics.getCellCenter({x + column, y + row}));
        }
    }
}

void GameScene::hideHint() {
    for (engine::NineSliceSprite* hint : m_hintSprites) {
        // Slots that no hint has needed yet are still null.
        if (hint)
            hint->setVisible(false);
    }
}

// Redraws the sprites from the board's values, so the board must be filled before this is called.
// Cell {3, 4} has index 43.
void GameScene::fillCells(const std::vector<IVec2>& cells) {
    for (const IVec2& cell : cells) {
        const int index = cell.x + 10 * cell.y;
        if (CellSprite* sprite = getCell(index))
            sprite->fill(m_board.getValue(index));
    }
}

// --- Release.

void GameScene::placeShape(Shape* shape) {
    // Settles the board, combo and score at once, before the piece has finished its flight; the
    // sprites catch up in onShapeLanded. The caller must have checked canPutDown, as nothing here
    // tests the cells again.
    const IVec2 anchor = m_metrics.getCellIndex(shape->getShapeAnchorPos());
    const ShapeData& data = shape->getData();
    std::vector<IVec2> filled;
    for (int row = 0; row < data.getHeight(); ++row) {
        for (int column = 0; column < data.getWidth(); ++column) {
            if (!data.getValue(column, row))
                continue;
            const IVec2 cell{anchor.x + column, anchor.y + row};
            m_board.fill(cell, shape->getDecor(column, row));
            filled.push_back(cell);
        }
    }
    // What the piece still has to travel to sit exactly on the grid: an anchor at (103, 98) and a
    // cell centre at (110, 100) give (7, 2).
    const engine::Vec2 offset = m_metrics.getCellCenter(anchor) - shape->getShapeAnchorPos();
    const bool rotated = shape->isRotated();
    std::vector<int> rows;
    std::vector<int> columns;
    // Runs after the whole piece is on the board, since its last cell may be the one that
    // completes a line.
    m_board.clearCompletedUnit(rows, columns);
    const int lines = static_cast<int>(rows.size() + columns.size());
    m_lastLines = lines;
    // Raised before scoring, so the first clear counts as combo 1. A move that clears nothing
    // starts the chain again from 0.
    m_combo = lines > 0 ? m_combo + 1 : 0;
    const int gain = calculateScore(shape->getCellCount(), lines, m_combo);
    showScore(gain, lines, m_combo, rows, columns);
    increaseScore(gain);
    StateManager::shared()->increaseCombo(lines);
    if (lines > 0 && Settings::getBool(Settings::kFirstClear, true)) {
        // The setting defaults to true and is switched off here, so the event is sent for the
        // first clear alone.
        Settings::set(Settings::kFirstClear, false);
        Stats::onEvent("Game_first_clear");
    }
    nlohmann::json cells = nlohmann::json::array();
    // Column and row are packed into one number: cell {3, 4} becomes 3 + 256 * 4 = 1027.
    for (const IVec2& cell : filled) cells.push_back(cell.x + 256 * cell.y);
    Recorder::onAction(
        Recorder::PLACE_SHAPE,
        nlohmann::json{{"px", shape->getPositionX()}, {"py", shape->getPositionY()}, {"f", std::move(cells)}});
    // The lists and the rotated flag are captured by copy, so the landing does not depend on this
    // method's locals.
    shape->placeTo(offset, [this, filled, rows, columns, rotated](int decor) {
        onShapeLanded(filled, rows, columns, rotated, decor);
    });
}

void GameScene::onShapeLanded(const std::vector<IVec2>& cells, const std::vector<int>& rows,
                              const std::vector<int>& columns, bool rotated, int decor) {
    Sounds::playEffect(Sounds::kFill);
    for (const IVec2& cell : cells) {
        const int index = cell.x + 10 * cell.y;
        if (CellSprite* sprite = getCell(index)) {
            sprite->fill(m_board.getValue(index));
            sprite->showCubeLight();
        }
    }
    runClearAnimation(rows, columns, decor);
    // A rotator is paid for here, when a rotated piece lands. Turning a piece and leaving it in
    // the tray costs none yet.
    if (rotated)
        spendRotator();
    // A game that has ended by the time the piece lands is not saved again.
    if (m_isGameOver)
        return;
    saveGame();
}

void GameScene::moveShapeToHolder(Shape* shape) {
    // Recorded before the move, so the index is the place the piece came from.
    Recorder::onAction(Recorder::MOVE_TO_HOLDER, nlohmann::json(m_drawer->getShapeIndex(shape)));
    shape->moveToHolder();
    StateManager* store = StateManager::shared();
    // Raised before the event is sent, so the reported count includes this use.
    store->increaseHolderUseCount();
    Stats::onEvent("Game_holder_use",
                   nlohmann::json{{"finish", finishedGames()}, {"time", store->getSavedData()->holderUseCount}});
}

// --- Score.

void GameScene::showScore(int score, int lines, int combo, const std::vector<int>& rows, std::vector<int> columns) {
    // A move without a clear gets a small toast over the piece, a first single line gets a number
    // on that line, and bigger clears or running combos get the queued banner with its own sound.
    if (lines == 0 || combo == 0) {
        auto* toast = zorvan::create<ScoreToast>(score);
        if (!toast)
            return;
        addChild(toast);
        const engine::Size visible = engine::Director::shared()->getVisibleSize();
        engine::Vec2 point(visible.width / 2.0f, visible.height / 2.0f);
        if (m_selectedShape) {
            engine::Size size = m_selectedShape->getContentSize();
            if (size.width == 0.0f && size.height == 0.0f)
                size = visible;  // the framework's rule for a node without a size
            point = m_selectedShape->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f + 30.0f));
        }
        toast->setPosition(convertToNodeSpace(point));
        return;
    }
    if (lines == 1 && combo == 1) {
        Sounds::playEffect(Sounds::kFillRow);
        engine::Label* label =
            zorvan::makeBMFontLabel(nullptr, zorvan::to_string("+%d", score), "fonts/number_normal.fnt");
        if (!label)
            return;
        addChild(label, 10);
        label->setScale(1.1f);
        const int half = m_metrics.getCellSize() / 2;
        engine::Vec2 position = m_metrics.getCellOrigin({5, 4});
        if (rows.size() == 1) {
            // Half a cell right of the centre of column 4, the middle of a ten-cell row. The
            // branch for a column likewise starts from row 4 and goes half a cell down.
            position = m_metrics.getCellCenter({4, rows[0]}) + engine::Vec2(static_cast<float>(half), 0.0f);
        } else if (columns.size() == 1) {
            const int column = columns[0];
            position = m_metrics.getCellCenter({column, 4}) - engine::Vec2(0.0f, static_cast<float>(half));
            // On the two outermost columns the number is shifted towards the inside of the board.
            if (column == 9)
                position.x -= 24.0f;
            else if (column == 0)
                position.x += 20.0f;
        }
        label->setPosition(position);
        zorvan::runActionWithXml(label, "anim/default_score", zorvan::ActionCallbacks{});
        return;
    }
    Sounds::EffectType sound = Sounds::kCombo;
    // Three lines at combo 2 keep kCombo, as the combo is below the line count. Two lines at combo
    // 4 give kStreak1 + 2, and combo 9 or more gives kStreak8. The sum relies on the streak sounds
    // having consecutive values.
    if (!(lines >= 2 && combo < lines) && combo >= 2)
        sound = combo > 8 ? Sounds::kStreak8 : static_cast<Sounds::EffectType>(Sounds::kStreak1 + combo - 2);
    Sounds::playEffect(sound);
    showScoreAnimation(score, lines, combo);
}

void GameScene::showScoreAnimation(int score, int lines, int combo) {
    // The banner is created when its turn in the queue comes, so its numbers are captured now and
    // not read from the scene later.
    queueAction(
        [this, score, lines, combo] {
            auto* banner = zorvan::create<ComboStreakAnim>(score, lines, combo);
            if (!banner)
                return;
            addChild(banner, 10);
            banner->setPosition(m_metrics.getCellOrigin({5, 4}));
        },
        kComboHold);
}

void GameScene::increaseScore(int gain) {
    // Must run before m_score is raised, because checkHighScore adds the gain itself and would
    // otherwise count it twice.
    checkHighScore(gain);
    m_score += gain;
    updateScoreLabel();
    LevelManager::shared()->addExp(gain);
    DailyTaskManager::shared()->onGotScore(gain);
}

void GameScene::checkHighScore(int gain) {
    StateManager* store = StateManager::shared();
    const int best = store->getBestOfAllTime();
    const int reached = m_score + gain;
    for (int threshold : kScoreThresholds) {
        // Once the best has been raised at the end of this method, the same threshold no longer
        // passes the first test.
        if (best < threshold && threshold <= reached)
            Stats::onEvent(zorvan::to_string("Game_score_%d", threshold));
    }
    const HighScore beaten = store->getBreakHighScore(reached);
    // True just on the move that passes the record: with a record of 500, going from 500 to 510
    // shows the banner, and the next move from 510 does not. A score of 0 stands for no record to
    // celebrate.
    if (beaten.score != 0 && m_score <= beaten.score && beaten.score < reached) {
        if (auto* banner = zorvan::create<NewBestAnimation>(reached)) {
            addChild(banner, 40);
            zorvan::Align(banner).centerX(0.0f).centerY(300.0f);
        }
    }
    if (best < reached)
        store->setBestOfAllTime(reached);
}
