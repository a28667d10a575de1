/*
 * Runs three scripted placements on the real game board, then switches to the normal game.
 * showStep queues delayed callbacks that clear the board, fill the prepared cells, deal one piece
 * and start the hand; an accepted drop in onTouchEnded calls showStep with the next number, and
 * step 3 only waits and ends. m_step ties these together, since touch handling and canPutDown
 * choose their rules by it. Cells are numbered x + 10 * y, and the board data and the cell sprites
 * are separate, so a change has to reach both.
 */
#include "game/classic/TutorialScene.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/ActionUtils.h"
#include "framework/ui/util/Align.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/CellSprite.h"
#include "game/board/Shape.h"
#include "services/AdManager.h"
#include "services/Stats.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

constexpr const char* kFingerPicture = "tutorial/finger_ani_1.png";

/// One prepared step: its board, its piece, where the piece goes and the hand's path.
struct TutorialStep {
    // Cells filled beforehand; 64, for instance, is column 4, row 6.
    std::vector<int> cells;
    const char* piece;
    IVec2 hint;
    // Both offsets are world-space shifts: this one from the piece in the tray, the next from the
    // centre of cell (4, 5).
    engine::Vec2 startOffset;
    engine::Vec2 endOffset;
};

// Both ends are included: {50, 53} and {55, 59} fill row 5 except for cell 54, the gap of the
// first step.
std::vector<int> range(std::initializer_list<std::pair<int, int>> spans) {
    std::vector<int> cells;
    for (const auto& [first, last] : spans) {
        for (int i = first; i <= last; ++i) cells.push_back(i);
    }
    return cells;
}

const std::array<TutorialStep, 3>& steps() {
    // The gaps match the pieces. The second board leaves 44, 54, 55 and 65 open, which completes
    // columns 4 and 5; the third leaves 35, 45, 53, 54 and 55, which completes rows and columns 3
    // to 5, six lines at once. A changed list needs its hint and the rules in canPutDown checked
    // as well.
    static const std::array<TutorialStep, 3> table = {{
        {range({{50, 53}, {55, 59}}), "1", {4, 5}, {60.0f, -60.0f}, {50.0f, -50.0f}},
        {{4, 5, 14, 15, 24, 25, 34, 35, 45, 64, 74, 75, 84, 85, 94, 95},
         "10-11-01",
         {4, 4},
         {65.0f, -40.0f},
         {100.0f, -50.0f}},
        {range({{3, 5},
                {13, 15},
                {23, 25},
                {30, 34},
                {36, 44},
                {46, 52},
                {56, 59},
                {63, 65},
                {73, 75},
                {83, 85},
                {93, 95}}),
         "001-001-111",
         {3, 3},
         {80.0f, -70.0f},
         {100.0f, -30.0f}},
    }};
    return table;
}

}  // namespace

TutorialScene::~TutorialScene() = default;

bool TutorialScene::init() {
    if (!GameScene::init())
        return false;

    auto* skip = zorvan::make<zorvan::FlatButton>(this);
    if (skip) {
        skip->setBackground("tutorial/btn_skip.png", engine::Rect(45, 28, 5, 5));
        skip->setText(zorvan::L_STR("SKIP"), 32.0f);
        skip->enableBold();
        skip->setTextColor({255, 255, 255, 255});
        skip->setContentSize({160.0f, 56.0f});
        skip->enableAutoScale(140.0f);
        zorvan::Align(skip).centerX(240.0f).centerY(600.0f);
        skip->setCallBack([this] {
            Stats::onEvent("Tutorial_skip");
            hideFinger();
            endTutorial();
        });
    }

    if (engine::Node* top = zorvan::findChildById(this, "bg_top")) {
        for (engine::Node* child : top->getChildren()) child->setVisible(false);
    }
    for (const char* id :
         {"rotate_bg", "bg_top", "level_progress", "coinHud", "btn_task", "btn_spin", "progress_spin"}) {
        if (engine::Node* node = zorvan::findChildById(this, id))
            node->setVisible(false);
    }
    // Each step's piece comes from showShaps, so the tray must not deal its own.
    if (Drawer* drawer = getDrawer())
        drawer->setAutoDeal(false);
    AdManager::shared()->hideBanner();
    showStep(0);
    return true;
}

void TutorialScene::showStep(int step) {
    // Set before any delay, so the touch rules of the new step hold while the old board is still
    // on screen.
    m_step = step;
    if (step == 0 || step == 1 || step == 2) {
        const TutorialStep& setup = steps()[static_cast<std::size_t>(step)];
        const float delay = step == 0 ? 0.0f : 0.8f;
        if (step != 0)
            hideFinger();
        // These three share one delay and must take effect in this order; cleaning after filling
        // would wipe the prepared board.
        cleanCells(delay);
        showCells(setup.cells, delay);
        // The empty strings leave the side slots free and put the piece in slot 1, the index that
        // the hint and the hand use below.
        showShaps(nlohmann::json::array({"", setup.piece, ""}), delay);
        hideHint();
        scheduleOnce(
            [this, step](float) {
                const TutorialStep& current = steps()[static_cast<std::size_t>(step)];
                Drawer* drawer = getDrawer();
                if (!drawer)
                    return;
                showHint(drawer->getShapeByIndex(1), current.hint.x, current.hint.y);
                // The hand ends over cell (4, 5) plus the step's offset in every step.
                const engine::Vec2 from = drawer->getShapeWorldPosition(1) + current.startOffset;
                const engine::Vec2 to = getMetrics().getCellCenter({4, 5}) + current.endOffset;
                // The further 0.2 s brings the hand in about 0.6 s after step 0 begins and 1.4 s
                // after steps 1 and 2 begin.
                showFingerMoveAnim(from, to, 0.2f);
            },
            step == 0 ? 0.4f : 1.2f, "showStep");
        return;
    }
    // Reached after the third placement; no board is prepared.
    if (step == 3) {
        hideFinger();
        hideHint();
        scheduleOnce([this](float) { endTutorial(); }, 1.0f, "end");
    }
}

void TutorialScene::endTutorial() {
    // Both the timer and the skip button lead here. Cancelling the timer prevents a second scene
    // change when skip is pressed during the last second.
    unschedule("end");
    zorvan::replaceSceneWithAnim<GameScene>("trans/fade_in");
    (void)zorvan::SceneStack::globalStack.pop();
}

void TutorialScene::cleanCells(float delay) {
    scheduleOnce(
        [this](float) {
            for (int i = 0; i < kCellCount; ++i) {
                if (CellSprite* cell = getCell(i))
                    cell->empty();
                getBoard().empty(i);
            }
        },
        delay, "cleanCells");
}

// The list is moved into the callback, which runs after the caller has returned.
void TutorialScene::showCells(std::vector<int> cells, float delay) {
    scheduleOnce(
        [this, cells = std::move(cells)](float) {
            for (int index : cells) {
                getBoard().fill(index, 1);
                if (CellSprite* cell = getCell(index))
                    cell->unfold(1);
            }
        },
        delay, "showCells");
}

void TutorialScene::showShaps(const nlohmann::json& pieces, float delay) {
    scheduleOnce(
        [this, pieces](float) {
            Drawer* drawer = getDrawer();
            if (!drawer || !pieces.is_array())
                return;
            std::vector<ShapeSaveData> records;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const nlohmann::json& raw = pieces[i];
                // The index becomes the slot, so ["", "1", ""] gives a single record, for slot 1.
                if (raw.is_string() && !raw.get_ref<const std::string&>().empty())
                    records.push_back({static_cast<int>(i), 0, raw.get<std::string>()});
            }
            drawer->restoreShapes(records);
            drawer->updateAllShapeStatus();
            // Comes after the restore so that the new pieces' nodes are reached too.
            zorvan::enableCascadeOpacityRecursively(drawer);
        },
        delay, "showShaps");
}

void TutorialScene::showFingerMoveAnim(const engine::Vec2& from, const engine::Vec2& to, float delay) {
    scheduleOnce(
        [this, from, to](float) {
            // Created on first use and kept for later steps; if the picture cannot be loaded, the
            // next call tries again.
            if (!m_finger) {
                m_finger = engine::createSpriteFromFrameOrFile(kFingerPicture);
                if (!m_finger)
                    return;
                addChild(m_finger);
                m_finger->setTag(kFingerTag);
            }
            // The previous step's endless loop would otherwise keep moving the sprite alongside
            // the new one.
            m_finger->stopAllActions();
            engine::showFrameOrFile(m_finger, kFingerPicture);
            m_finger->setVisible(true);
            m_finger->setPosition(convertToNodeSpace(from));
            m_finger->setOpacity(0);
            m_finger->setScale(1.2f);
            engine::Animation* press = zorvan::createAnimation("tutorial/finger_ani_%d.png", 1, 3, 0.1f);
            // One round takes 0.4 + 0.3 + 1.2 + 0.4 = 2.3 s, and the plain delay keeps that length
            // when the press animation is missing. Place comes first because each repeat begins
            // where the last one ended.
            auto* loop = engine::Sequence::create(
                {engine::Place::create(convertToNodeSpace(from)), engine::FadeTo::create(0.0f, 0),
                 engine::FadeIn::create(0.4f),
                 press ? static_cast<engine::FiniteTimeAction*>(engine::Animate::create(press))
                       : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.3f)),
                 engine::MoveTo::create(1.2f, convertToNodeSpace(to)), engine::FadeOut::create(0.4f)});
            m_finger->runAction(engine::RepeatForever::create(loop));
        },
        delay, "showFingerMoveAnim");
}

// The sprite is kept for reuse. onTouchBegan tests its visibility, so hiding it also blocks
// dragging in steps 0 and 1, for example while the second board is being prepared.
void TutorialScene::hideFinger() {
    if (m_finger)
        m_finger->setVisible(false);
}

bool TutorialScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The first two steps wait for the hand to show the way.
    if ((m_step == 0 || m_step == 1) && (!m_finger || !m_finger->isVisible()))
        return false;
    return GameScene::onTouchBegan(touch, event);
}

bool TutorialScene::canPutDown() {
    Shape* shape = getSelectedShape();
    if (!shape)
        return false;
    for (const engine::Vec2& point : shape->getBlockPositions()) {
        const IVec2 cell = getMetrics().getCellIndex(point);
        // The range is tested before isFilled, so the computed index is within the board.
        if (cell.x < 0 || cell.x > 9 || cell.y < 0 || cell.y > 9 || getBoard().isFilled(cell.x + 10 * cell.y))
            return false;
        switch (m_step) {
            case 0:
                return cell.x == 4 && cell.y == 5;  // decided on the first block
            case 1:
                // The box holds six cells, but 45 and 64 are already filled, which leaves just the
                // four that the piece needs.
                if (!((cell.x == 4 || cell.x == 5) && cell.y >= 4 && cell.y <= 6))
                    return false;
                break;
            case 2:
            case 3:
                // Accepts the cross of rows 3 to 5 and columns 3 to 5. Only the five gaps of the
                // prepared board are free in it, so with the filled test above the piece fits in
                // one place.
                if (!((cell.x >= 3 && cell.x <= 5) || (cell.y >= 3 && cell.y <= 5)))
                    return false;
                break;
            default:
                break;
        }
    }
    return true;
}

void TutorialScene::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    m_isTouchDown = false;
    Shape* shape = m_selectedShape;
    if (!shape)
        return;
    hideShadows();
    if (!canPutDown()) {
        // A refused drop leaves m_step alone, so the player can try the same step again.
        shape->setSelected(false);
        highlightHolder(false);
        m_selectedShape = nullptr;
        return;
    }
    std::vector<IVec2> filled;
    engine::Vec2 move;
    for (const engine::Vec2& point : shape->getBlockPositions()) {
        const IVec2 cell = getMetrics().getCellIndex(point);
        // The last block's shift is used for the whole piece, which relies on blocks being spaced
        // like the cells.
        move = getMetrics().getCellCenter(cell) - point;
        if (cell.x >= 0 && cell.x <= 9 && cell.y >= 0 && cell.y <= 9) {
            getBoard().fill(cell, shape->getDecor());
            filled.push_back(cell);
        }
    }
    std::vector<int> rows;
    std::vector<int> columns;
    // The board data changes at once, while the sprites follow in the placeTo callback; the cells,
    // rows and columns are copied into it because these locals are gone by then.
    getBoard().clearCompletedUnit(rows, columns);
    const int lines = static_cast<int>(rows.size() + columns.size());
    // For show: the game's score does not change.
    showScore(calculateScore(shape->getCellCount(), lines, 1), lines, 1, rows, columns);
    shape->placeTo(move, [this, filled, rows, columns](int decor) {
        Sounds::playEffect(Sounds::kFill);
        fillCells(filled);
        runClearAnimation(rows, columns, decor);
        checkHighScore(0);
    });
    highlightHolder(false);
    m_selectedShape = nullptr;
    // Reported before showStep changes m_step, so step 0 is sent as Tutorial_finish_step_1.
    Stats::onEvent(zorvan::to_string("Tutorial_finish_step_%d", m_step + 1));
    showStep(m_step + 1);
}
