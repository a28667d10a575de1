/*
 * Plays looping demonstrations on a ten by ten board, where a piece and a finger run two separate
 * action sequences of equal length. makeContent builds the parts and starts the first page; the
 * arrow buttons change m_page and start again through showHowToPlay. That resets the board and
 * begins a step, whose last callback begins the next step or the same one again. The loop
 * therefore lives in the piece's sequence, and the finger only follows it by the clock, so a
 * change to one timing needs the same change in the other.
 */
#include "game/classic/HowToPlayDialog.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/layout/NodeMaker.h"
#include "framework/ui/util/ActionUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"
#include "game/board/CellSprite.h"
#include "game/classic/HowToPlayShape.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kFinger = "tutorial/finger_ani_1.png";
constexpr const char* kFingerFrames = "tutorial/finger_ani_%d.png";

/// The finger's press: frames 1 to `last` at 0.1 s each.
engine::FiniteTimeAction* press(int last) {
    engine::Animation* animation = zorvan::createAnimation(kFingerFrames, 1, last, 0.1f);
    // Without the frames a plain delay of the same length takes their place, so the finger stays
    // in step with the piece: press(3) lasts 0.3 s either way.
    return animation
               ? static_cast<engine::FiniteTimeAction*>(engine::Animate::create(animation))
               : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.1f * static_cast<float>(last)));
}

// Indices are x + 10 * y, as in m_cells. This row and the column below both leave out 44, the cell
// (4, 4) to which the single block is carried.
const std::vector<int> kRowCells = {40, 41, 42, 43, 45, 46, 47, 48, 49};
const std::vector<int> kColumnCells = {4, 14, 24, 34, 54, 64, 74, 84, 94};

/// Rows as (row, first column, last column) runs of the step boards.
struct Run {
    int row;
    int first;
    int last;
};

std::vector<int> cellsOf(std::initializer_list<Run> runs) {
    std::vector<int> cells;
    for (const Run& run : runs) {
        for (int x = run.first; x <= run.last; ++x) cells.push_back(x + 10 * run.row);
    }
    return cells;
}

// A cross of columns 3 to 5 and rows 3 to 5 with five holes, which the turned piece fills.
const std::vector<int> kRotateCells = cellsOf({{0, 3, 5},
                                               {1, 3, 5},
                                               {2, 3, 5},
                                               {3, 0, 2},
                                               {3, 4, 9},
                                               {4, 0, 2},
                                               {4, 4, 9},
                                               {5, 0, 2},
                                               {5, 6, 9},
                                               {6, 3, 5},
                                               {7, 3, 5},
                                               {8, 3, 5},
                                               {9, 3, 5}});
// No empty 3 × 3 square anywhere.
const std::vector<int> kFullCells = cellsOf({{0, 7, 7},
                                             {1, 4, 4},
                                             {1, 7, 8},
                                             {2, 2, 3},
                                             {2, 7, 9},
                                             {3, 1, 1},
                                             {3, 3, 4},
                                             {3, 6, 9},
                                             {4, 0, 8},
                                             {5, 2, 7},
                                             {6, 2, 6},
                                             {7, 0, 0},
                                             {7, 3, 9},
                                             {8, 0, 0},
                                             {8, 4, 5},
                                             {8, 8, 9},
                                             {9, 0, 0},
                                             {9, 5, 6}});

}  // namespace

HowToPlayDialog::HowToPlayDialog() {
    setBgOpacity(205);
}

HowToPlayDialog::~HowToPlayDialog() = default;

// The metrics come before createCells, which places the cells by them, and showHowToPlay comes
// last because its steps need the piece and the cells. Without a piece the steps return at once.
void HowToPlayDialog::makeContent() {
    m_content = zorvan::makeNodeWithXml(nullptr, kLayout, nlohmann::json::object());
    if (!m_content)
        return;
    if (auto* close = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_close")) {
        close->setCallBack([this] {
            notifyCallback(0);
            dismiss();
        });
    }
    if (auto* left = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_left"))
        left->setCallBack([this] { showPreviousPage(); });
    if (auto* right = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_right"))
        right->setCallBack([this] { showNextPage(); });

    const engine::Size size = m_content->getContentSize();
    m_metrics = std::make_unique<HowToPlayMetrics>(size.width, size.height);
    m_shape = zorvan::make<HowToPlayShape>(m_content, "1", HowToPlayMetrics::kCell);
    m_finger = engine::createSpriteFromFrameOrFile(kFinger);
    if (m_finger) {
        m_content->addChild(m_finger, 10);
        m_finger->setScale(0.8f);
        m_finger->setAnchorPoint({0.065f, 0.85f});
    }
    m_rotateButton = zorvan::findChildById<zorvan::FlatButton>(m_content, "btn_rotate");
    if (m_rotateButton)
        m_rotateButton->setEnabled(false);  // a prop: only the finger presses it
    createCells();
    updatePageInfo();
    showHowToPlay();
}

void HowToPlayDialog::createCells() {
    // All hundred slots exist even when the container or a cell is missing, because the clear
    // animations index them without a range test and skip only null entries.
    m_cells.assign(100, nullptr);
    engine::Node* container = zorvan::findChildById(m_content, "cell_container");
    if (!container)
        return;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            auto* cell = zorvan::make<CellSprite>(container, HowToPlayMetrics::kCell);
            if (!cell)
                continue;
            cell->setPosition(m_metrics->getCellCenter(x, y));
            m_cells[static_cast<std::size_t>(x + 10 * y)] = cell;
        }
    }
}

void HowToPlayDialog::showPreviousPage() {
    if (m_page - 1 < 0)
        return;
    --m_page;
    updatePageInfo();
    showHowToPlay();
}

void HowToPlayDialog::showNextPage() {
    // With three pages this stops at m_page 2, which the label shows as 3/3.
    if (m_page > kPageCount - 2)
        return;
    ++m_page;
    updatePageInfo();
    showHowToPlay();
}

void HowToPlayDialog::updatePageInfo() {
    if (auto* label = zorvan::findChildById<engine::Label>(m_content, "label_page"))
        label->setString(zorvan::to_string("%d/%d", m_page + 1, kPageCount));
    if (engine::Node* left = zorvan::findChildById(m_content, "btn_left"))
        left->setVisible(m_page > 0);
    if (engine::Node* right = zorvan::findChildById(m_content, "btn_right"))
        right->setVisible(m_page < kPageCount - 1);
}

// Stopping the piece ends the old page's loop, whose last callback would otherwise start the old
// step again. The piece's fade is cut off as soon as the next step calls setRaw, while the
// finger's fade runs on beside its new sequence.
void HowToPlayDialog::resetAll() {
    clearCells();
    toggleRotateButton(false);
    if (m_shape) {
        m_shape->stopAllActions();
        m_shape->runAction(engine::FadeOut::create(0.3f));
    }
    if (m_finger) {
        m_finger->stopAllActions();
        m_finger->runAction(engine::FadeOut::create(0.1f));
    }
}

void HowToPlayDialog::showHowToPlay() {
    resetAll();
    // Page 0 alternates steps 1 and 2, so page 1 begins with step 3 and page 2 with step 4.
    switch (m_page) {
        case 0:
            showStep1();
            break;
        case 1:
            showStep3();
            break;
        default:
            showStep4();
            break;
    }
}

void HowToPlayDialog::clearCells() {
    for (CellSprite* cell : m_cells) {
        if (!cell)
            continue;
        if (cell->isFilled()) {
            cell->empty();
        } else {
            // A cell still playing its clear is already empty; it goes at once too.
            cell->stopAllActions();
            cell->setScale(0.0f);
            cell->setOpacity(0);
        }
    }
}

void HowToPlayDialog::toggleRotateButton(bool on) {
    if (!m_rotateButton)
        return;
    m_rotateButton->setBackground(on ? kRotateOn : kRotateOff, engine::Rect(54, 54, 2, 2));  // the layout's insets
    engine::Sprite* icon = m_rotateButton->getIcon();
    if (!icon)
        return;
    if (on) {
        // The half turn is relative to the present angle, so the icon has to be set back to 0
        // before the next round or the turns would add up.
        icon->runAction(engine::RotateBy::create(0.3f, 180.0f));
    } else {
        icon->stopAllActions();
        icon->setRotation(0.0f);
    }
}

void HowToPlayDialog::showCells(const std::vector<int>& cells) {
    for (int index : cells) {
        if (index >= 0 && index < static_cast<int>(m_cells.size()) && m_cells[static_cast<std::size_t>(index)])
            m_cells[static_cast<std::size_t>(index)]->unfold(kDecor);
    }
}

// Needs a row from 0 to 9 and the slots made by createCells. Each cell passes its place along the
// line, 0 to 9, to clearFill.
void HowToPlayDialog::runClearRowAnimation(int row, int decor) {
    for (int x = 0; x < 10; ++x) {
        if (CellSprite* cell = m_cells[static_cast<std::size_t>(x + 10 * row)])
            cell->clearFill(x, decor);
    }
}

void HowToPlayDialog::runClearColAnimation(int column, int decor) {
    for (int y = 0; y < 10; ++y) {
        if (CellSprite* cell = m_cells[static_cast<std::size_t>(column + 10 * y)])
            cell->clearFill(y, decor);
    }
}

// Steps 1 and 2 name each other as the next one. No reset happens between them: the line that one
// step clears has to leave the board empty for the other.
void HowToPlayDialog::showStep1() {
    showLineStep(kRowCells, true, &HowToPlayDialog::showStep2);
}

void HowToPlayDialog::showStep2() {
    showLineStep(kColumnCells, false, &HowToPlayDialog::showStep1);
}

void HowToPlayDialog::showLineStep(const std::vector<int>& cells, bool row, void (HowToPlayDialog::*next)()) {
    if (!m_shape || !m_metrics)
        return;
    showCells(cells);
    // Has to come before runAction, since setRaw stops the node's actions; it also undoes the fade
    // that placeTo left.
    m_shape->setRaw("1");
    const engine::Vec2 start = startPoint();
    // The piece is anchored at its middle, so this is where its centre lands. For content 640 wide
    // and 800 high, left is 90 and top 688, which gives x = 4 * 46 + 90 + 23 = 297 and y = 688 - 5
    // * 46 + 23 = 481.
    const engine::Vec2 target = m_metrics->getCellCenter(4, 4);
    // The demo fills no cell under the piece: the clear shows the line's nine blocks.
    auto land = [this, row] {
        m_shape->placeTo();
        if (row)
            runClearRowAnimation(4, kDecor);
        else
            runClearColAnimation(4, kDecor);
    };
    // The piece is lifted at 0.7 s, lands at 1.7 s and hands over at 2.78 s; the finger's sequence
    // meets the same marks. The hand-over stays last because the next step's setRaw stops this
    // sequence.
    m_shape->runAction(engine::Sequence::create(
        {engine::Place::create(start), engine::DelayTime::create(0.1f), engine::FadeIn::create(0.3f),
         engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { m_shape->pickUp(); }),
         engine::MoveTo::create(1.0f, target), engine::CallFunc::create(land), engine::DelayTime::create(1.08f),
         engine::CallFunc::create([this, next] { (this->*next)(); })}));
    if (m_finger) {
        // The 0.1 s wait lets the fade begun by resetAll finish at the finger's old spot before
        // Place moves it.
        m_finger->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::Place::create(start), engine::FadeIn::create(0.3f), press(3),
             engine::MoveTo::create(1.0f, target), engine::FadeOut::create(0.08f), engine::DelayTime::create(1.0f)}));
    }
}

void HowToPlayDialog::showStep3() {
    if (!m_shape || !m_metrics)
        return;
    // The holes, as (x, y), are (3, 3), (3, 4), (3, 5), (4, 5) and (5, 5). A clockwise turn makes
    // 100-100-111 of the piece below, which covers just these when centred on cell (4, 4).
    showCells(kRotateCells);
    m_shape->setRaw("001-001-111");
    m_shape->setEnable(false);
    // The step repeats itself without resetAll, so it has to switch the button off on its own.
    toggleRotateButton(false);
    const engine::Vec2 start = startPoint();
    const engine::Vec2 target = m_metrics->getCellCenter(4, 4);
    auto turn = [this] {
        m_shape->rotate();
        m_shape->setEnable(true);
    };
    // Columns first: a block where a cleared row and column cross clears with its column, and the row
    // then finds it empty.
    auto land = [this] {
        m_shape->placeTo();
        for (int column = 3; column <= 5; ++column) runClearColAnimation(column, kDecor);
        for (int row = 3; row <= 5; ++row) runClearRowAnimation(row, kDecor);
    };
    // No fade-in is needed, as setRaw has made the piece opaque. It turns at 2.4 s, when the
    // finger's second press(4) ends, is lifted at 3.1 s, lands at 3.9 s and starts over at 4.98 s.
    // The 0.7 s between turn and lift must outlast the blocks' 0.08 s slide, which pickUp would
    // cut off.
    m_shape->runAction(engine::Sequence::create(
        {engine::Place::create(start), engine::DelayTime::create(0.1f), engine::DelayTime::create(2.0f * 0.4f + 1.5f),
         engine::CallFunc::create(turn), engine::DelayTime::create(0.3f + 0.4f),
         engine::CallFunc::create([this] { m_shape->pickUp(); }), engine::MoveTo::create(0.8f, target),
         engine::CallFunc::create(land), engine::DelayTime::create(1.08f),
         engine::CallFunc::create([this] { showStep3(); })}));
    if (m_finger) {
        m_finger->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::Place::create(rotateButtonPoint()), engine::FadeIn::create(0.3f),
             engine::DelayTime::create(0.1f), press(4), engine::CallFunc::create([this] { toggleRotateButton(true); }),
             engine::DelayTime::create(0.3f), engine::MoveTo::create(0.5f, start), engine::DelayTime::create(0.3f),
             press(4), engine::DelayTime::create(0.4f), press(3), engine::MoveTo::create(0.8f, target),
             engine::FadeOut::create(0.08f), engine::DelayTime::create(1.0f)}));
    }
}

void HowToPlayDialog::showStep4() {
    if (!m_shape)
        return;
    // Three neighbouring rows either include row 3, 4 or 7, which have no three free cells side by
    // side, or are rows 0 to 2. There row 1 allows only columns 0 to 2 or 1 to 3, and row 2 blocks
    // both at column 2.
    showCells(kFullCells);
    m_shape->setRaw("111-111-111");
    m_shape->setEnable(false);
    const engine::Vec2 start = startPoint();
    const engine::Vec2 aside = asidePoint();
    // The piece is dropped where it was carried, at 1.5 s, and the next round's Place brings it
    // back to the start. Nothing is cleared, so later rounds unfold cells that are already on the
    // board.
    m_shape->runAction(engine::Sequence::create(
        {engine::Place::create(start), engine::DelayTime::create(0.1f), engine::FadeIn::create(0.3f),
         engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { m_shape->pickUp(); }),
         engine::MoveTo::create(0.8f, aside), engine::CallFunc::create([this] { m_shape->dropBack(); }),
         engine::DelayTime::create(1.08f), engine::CallFunc::create([this] { showStep4(); })}));
    if (m_finger) {
        m_finger->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f), engine::Place::create(start), engine::FadeIn::create(0.3f), press(3),
             engine::MoveTo::create(0.8f, aside), engine::FadeOut::create(0.08f), engine::DelayTime::create(1.0f)}));
    }
}
