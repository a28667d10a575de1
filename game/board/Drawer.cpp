/*
 * Holds the pieces the player can drag: a row of slots that is dealt anew when it runs empty, and
 * one holder that keeps a piece across deals. Pieces are child nodes of the tray and report back
 * to it when placed, turned or moved to the holder. Most of these paths lead to
 * updateAllShapeStatus, which deals if needed, enables the pieces that fit the board and, when
 * none does, starts a hint or reports a stuck tray. The slot and holder pointers don't own their
 * nodes, so they are cleared whenever a piece leaves. Both hints share one finger sprite, and
 * delayed callbacks check that it still exists.
 */
#include "game/board/Drawer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "framework/ui/scenes/ShallowTouches.h"
#include "framework/ui/util/ActionUtils.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/BoardPictures.h"
#include "game/board/ShapeData.h"
#include "game/board/ShapeGenerator.h"
#include "game/classic/Recorder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace {

using nlohmann::json;

constexpr float kSlotSpacing = 180.0f;
// Slots 0, 1 and 2 stand at x -268, -88 and 92, with the holder to their right at 270.
constexpr float kFirstSlotX = -268.0f;
const engine::Vec2 kHolderPlace(270.0f, 2.0f);
constexpr float kHintRaise = 10.0f;
constexpr float kStripShortening = 95.0f;
constexpr const char* kFingerFrames = "tutorial/finger_ani_%d.png";
constexpr const char* kFirstFingerFrame = "tutorial/finger_ani_1.png";
constexpr const char* kRotateHintKey = "showRotateHint";
constexpr const char* kHolderHintKey = "showHolderTips";

// Makes a new action on each call, because one action object can't stand twice in a sequence.
engine::Animate* fingerTap(float secondsPerFrame) {
    return engine::Animate::create(zorvan::createAnimation(kFingerFrames, 1, 3, secondsPerFrame));
}

bool isSlotIndex(int index) {
    return index >= 0 && index < Drawer::kSlotCount;
}

}  // namespace

bool Drawer::init(int cellSize) {
    if (!Node::init())
        return false;
    m_cellSize = cellSize;
    m_slots.fill(nullptr);
    return true;
}

Shape* Drawer::getSlot(int index) const {
    return isSlotIndex(index) ? m_slots[static_cast<std::size_t>(index)] : nullptr;
}

int Drawer::getShapeIndex(const Shape* shape) const {
    // Null is turned away first; otherwise it would match a free holder or an empty slot and
    // return that index.
    if (!shape)
        return kNoIndex;
    if (shape == m_holder)
        return kHolderIndex;
    for (int k = 0; k < kSlotCount; ++k) {
        if (m_slots[static_cast<std::size_t>(k)] == shape)
            return k;
    }
    return kNoIndex;
}

Shape* Drawer::getShapeByIndex(int index) const {
    return index == kHolderIndex ? m_holder : getSlot(index);
}

engine::Vec2 Drawer::getShapePosition(int index) const {
    if (index == kHolderIndex)
        return kHolderPlace;
    return {static_cast<float>(index) * kSlotSpacing + kFirstSlotX, 0.0f};
}

engine::Vec2 Drawer::getShapeWorldPosition(int index) const {
    return convertToWorldSpace(getShapePosition(index));
}

// A snapshot in slot order with the holder last. Loops over it are not disturbed when a slot is
// cleared or refilled meanwhile.
Drawer::Pieces Drawer::pieces() const {
    Pieces found;
    for (Shape* shape : m_slots) {
        if (shape)
            found.items[found.count++] = shape;
    }
    if (m_holder)
        found.items[found.count++] = m_holder;
    return found;
}

std::vector<Shape*> Drawer::getAllShapes() const {
    const Pieces found = pieces();
    return {found.begin(), found.end()};
}

Shape* Drawer::getShapeByPos(const engine::Vec2& worldPoint) const {
    for (Shape* shape : m_slots) {
        if (shape && !shape->isPlaced() && shape->containsPoint(worldPoint))
            return shape;
    }
    if (m_holder && !m_holder->isPlaced() && m_holder->containsPoint(worldPoint))
        return m_holder;
    return nullptr;
}

bool Drawer::fits(const Shape* shape) const {
    return board().canPlaceShape(shape->getData());
}

bool Drawer::isAllDisabled() const {
    for (const Shape* shape : pieces()) {
        if (fits(shape))
            return false;
    }
    // One slot piece beside a free holder is not stuck: moving it there empties the slots and
    // brings a new deal. Turns are not considered here, and an empty tray counts as disabled.
    return m_holder || getShapeCount() != 1;
}

std::vector<ShapeSaveData> Drawer::getShapeSaveData() const {
    std::vector<ShapeSaveData> records;
    for (int k = 0; k < kSlotCount; ++k) {
        const Shape* shape = m_slots[static_cast<std::size_t>(k)];
        // A placed piece may still sit in its slot pointer, and saving it would bring it back
        // after a restore.
        if (shape && !shape->isPlaced())
            records.push_back({k, shape->getDecor(), shape->getData().getRaw()});
    }
    if (m_holder && !m_holder->isPlaced())
        records.push_back({kHolderIndex, m_holder->getDecor(), m_holder->getData().getRaw()});
    return records;
}

Shape* Drawer::createShape(const std::string& cells, int index, int decor) {
    // Refuses negative indexes, while the holder's index passes and gets the holder's place.
    if (index < 0 || cells.empty())
        return nullptr;
    auto* shape = zorvan::make<Shape>(this, cells, m_cellSize, decor);
    if (!shape)
        return nullptr;
    const engine::Vec2 place = getShapePosition(index);
    shape->setPosition(place);
    shape->setHomePosition(place);
    shape->setListener(this);
    return shape;
}

// Replaces the slot pieces and leaves the holder as it is. The m_dealing flag makes a nested call
// return at once, since the status update inside can ask for a deal itself.
void Drawer::generateShapes(bool animate) {
    if (m_dealing)
        return;
    m_dealing = true;
    FillData* board = m_board ? m_board : &m_emptyBoard;
    const std::vector<std::string> cells = ShapeGenerator(board, false).generateShapes();
    const std::vector<int> decors = BlockDecorManager::shared()->shuffleDecor();
    removeShapes();
    for (int k = 0; k < kSlotCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // The generator may give fewer sets than there are slots, or an empty one; such a slot
        // stays null.
        const bool dealt = slot < cells.size() && !cells[slot].empty();
        m_slots[slot] = dealt ? createShape(cells[slot], k, decors[slot]) : nullptr;
    }
    json dealtCells = json::array();
    for (Shape* shape : m_slots) {
        if (!shape)
            continue;
        dealtCells.push_back(shape->getData().getRaw());
        shape->setRotateMode(m_rotateMode);
    }
    Recorder::onAction(Recorder::NEW_SHAPES, dealtCells);
    ++m_dealCount;
    // Still dealing: a set that came out empty must not deal again from inside the status update.
    updateAllShapeStatus();
    // Cleared before the listener is told, so a deal it asks for is not swallowed. The status
    // update has already run, so onAllShapeDisabled can arrive before onNewShapeGenerated.
    m_dealing = false;
    if (animate) {
        for (Shape* shape : m_slots) {
            if (shape)
                shape->runGenerateAnim();
        }
    }
    if (m_listener)
        m_listener->onNewShapeGenerated();
}

// Puts saved pieces back without checking them against the board, so a status update has to
// follow. removeShapes doesn't touch the holder, which means a piece already held wins over a
// holder record.
void Drawer::restoreShapes(const std::vector<ShapeSaveData>& records) {
    removeShapes();
    for (const ShapeSaveData& record : records) {
        if (record.raw.empty())
            continue;
        if (!ShapeData::isValidCells(record.raw)) {
            engine::log("[Drawer] saved piece \"%.40s\" is not a piece, its place stays empty", record.raw.c_str());
            continue;
        }
        if (record.pos == kHolderIndex) {
            if (!m_holder)
                m_holder = createShape(record.raw, kHolderIndex, record.dec);
        } else if (isSlotIndex(record.pos)) {
            Shape*& slot = m_slots[static_cast<std::size_t>(record.pos)];
            if (!slot)  // a second record for the same slot is ignored
                slot = createShape(record.raw, record.pos, record.dec);
        }
    }
}

// Fills the slots from an array of cell strings. An empty or invalid string uses up its slot, but
// an element that is no string does not: ["1", "", "1"] fills slots 0 and 2, ["1", 5, "1"] fills
// slots 0 and 1.
void Drawer::restoreShapes(const json& cells) {
    removeShapes();
    if (!cells.is_array())
        return;
    int slot = 0;
    for (const json& element : cells) {
        if (slot >= kSlotCount)
            break;
        if (!element.is_string())
            continue;
        const std::string& text = element.get_ref<const std::string&>();
        if (!text.empty() && ShapeData::isValidCells(text)) {
            Shape* shape = createShape(text, slot, 0);
            if (shape)
                shape->setRotateMode(m_rotateMode);
            m_slots[static_cast<std::size_t>(slot)] = shape;
        }
        ++slot;
    }
}

// The node lives on for 0.2 s and then removes itself, so the caller must drop its own pointer
// right away.
void Drawer::shrinkAway(Shape* shape) {
    (void)zorvan::make<zorvan::ShallowTouches>(shape);
    shape->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.0f), engine::RemoveSelf::create()}));
}

// Swaps the whole tray, holder included, for three single blocks. The old pointers are cleared
// before restoreShapes, whose removeShapes would otherwise take the pieces off at once and cut
// their shrinking short.
void Drawer::reviveGenerateShapes() {
    std::array<bool, kSlotCount> hadCoin{};
    for (int k = 0; k < kSlotCount; ++k) {
        Shape*& slot = m_slots[static_cast<std::size_t>(k)];
        if (!slot)
            continue;
        // Remembered by slot, because the piece that carried the coin is gone when the new one
        // appears.
        hadCoin[static_cast<std::size_t>(k)] = slot->getSpecialDecor() == BlockDecorManager::kCoinDecor;
        shrinkAway(slot);
        slot = nullptr;
    }
    if (m_holder) {
        shrinkAway(m_holder);
        m_holder = nullptr;
    }
    restoreShapes(json::array({"1", "1", "1"}));
    updateAllShapeStatus();
    for (int k = 0; k < kSlotCount; ++k) {
        Shape* shape = m_slots[static_cast<std::size_t>(k)];
        if (!shape)
            continue;
        // Kept invisible while the old pieces shrink; the timer below fires after the same 0.2 s.
        shape->setScale(0.0f);
        const bool coin = hadCoin[static_cast<std::size_t>(k)];
        // The appearance ends in its own silent drop back into the slot; nothing else moves the piece.
        shape->scheduleOnce(
            [shape, coin](float) {
                if (coin)
                    shape->setSpecialDecotRandom(BlockDecorManager::kCoinDecor);
                shape->runReviveAnim();
            },
            0.2f, "revive");
    }
}

void Drawer::removeShapes() {
    for (Shape*& slot : m_slots) {
        if (slot)
            slot->removeFromParent();
        slot = nullptr;
    }
}

void Drawer::emptyHolder() {
    if (m_holder)
        m_holder->removeFromParent();
    m_holder = nullptr;
}

// The tray counts as empty as soon as this returns, though the nodes need another 0.1 s to shrink.
// Nothing is dealt here.
void Drawer::clearShapes() {
    auto shrink = [](Shape* shape) {
        shape->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.0f), engine::RemoveSelf::create()}));
    };
    if (m_holder) {
        m_holder->stopAllActions();
        shrink(m_holder);
        m_holder = nullptr;
    }
    for (Shape*& slot : m_slots) {
        if (slot)
            shrink(slot);
        slot = nullptr;
    }
}

bool Drawer::updateShapeStatus(Shape* shape) {
    const bool fit = fits(shape);
    shape->setEnabled(fit);
    // The first piece that fits makes a hint pointless, so the finger and the holder tips go at
    // once.
    if (fit && m_hintFinger) {
        removeHintFinger();
        showHolderTips(false);
    }
    return fit;
}

// Brings the tray in line with the board after a change. The order matters: deal first, then test
// the pieces, then put the old hint away, and only then choose what to show.
void Drawer::updateAllShapeStatus() {
    if (isEmpty() && m_autoDeal)
        generateShapes(true);
    bool anyFit = false;
    // updateShapeStatus stands left of the || so that it runs for each piece; the other way round,
    // pieces after the first fitting one would keep their old enabled state.
    for (Shape* shape : pieces()) anyFit = updateShapeStatus(shape) || anyFit;
    // Still here only if no piece fitted. The finger is stopped, hidden and parked as the spare,
    // so the hint chosen below can take it over without building a new sprite.
    if (m_hintFinger) {
        m_hintFinger->stopAllActions();
        m_hintFinger->setVisible(false);
        std::swap(m_spareFinger, m_hintFinger);
        removeHintFinger();  // a spare left from a nested update
        showHolderTips(false);
        unschedule(kRotateHintKey);
    }
    // Tried in order: a turn that would help, while rotate mode is on; then moving the last piece
    // to the free holder; and only when neither applies, the stuck report.
    if (!anyFit) {
        if (m_rotateMode && findRotateHintSlot(true))
            showRotateHint();
        else if (needShowHolderHint())
            showHolderHint();
        else if (m_autoDeal && m_listener)
            m_listener->onAllShapeDisabled();
    }
    // Unclaimed by a hint, so it is removed; a spare doesn't outlast the update that parked it.
    if (m_spareFinger) {
        m_spareFinger->removeFromParent();
        m_spareFinger = nullptr;
    }
}

void Drawer::toggleRotateMode() {
    m_rotateMode = !m_rotateMode;
    // Pieces that cannot be saved by a turn keep their mark.
    for (Shape* shape : pieces()) {
        if (checkShapeRotatePlace(shape))
            shape->setRotateMode(m_rotateMode);
    }
    updateAllShapeStatus();
}

void Drawer::checkRotateMode() {
    // Marks by what each piece can do on the board, whatever m_rotateMode says.
    for (Shape* shape : pieces()) shape->setRotateMode(checkShapeRotatePlace(shape));
}

bool Drawer::checkShapeRotatePlace(const Shape* shape) const {
    return fits(shape) || fitsAfterATurn(shape);
}

bool Drawer::fitsAfterATurn(const Shape* shape) const {
    if (!shape->getData().isRotatable())
        return false;
    // Turns a copy, so the piece in the tray keeps its direction. Three quarter turns are enough,
    // as the fourth would lead back to the start.
    ShapeData turned = shape->getData();
    for (int quarter = 1; quarter < 4; ++quarter) {
        turned.rotate();
        if (board().canPlaceShape(turned))
            return true;
    }
    return false;
}

bool Drawer::needShowRotateHint() {
    return findRotateHintSlot(false);
}

// Besides answering, it stores the first match in m_rotateHintSlot, which showRotateHint reads
// when its delay is over. The match can be the holder's piece.
bool Drawer::findRotateHintSlot(bool noneFitsAsTheyStand) {
    m_rotateHintSlot = -1;
    for (Shape* shape : pieces()) {
        // After a status update found no piece fitting as it stands, only the turns are left to test.
        if (noneFitsAsTheyStand ? fitsAfterATurn(shape) : checkShapeRotatePlace(shape)) {
            m_rotateHintSlot = getShapeIndex(shape);
            return true;
        }
    }
    return false;
}

// Moving the last slot piece into the free holder leaves the slots empty, and onShapeMovedToHolder
// then deals a new set.
bool Drawer::needShowHolderHint() const {
    return getShapeCount() == 1 && !m_holder;
}

bool Drawer::makeHintFinger(int z) {
    // Taking the spare also clears m_spareFinger, so the cleanup at the end of the status update
    // can't remove the finger now in use.
    if (engine::Sprite* spare = std::exchange(m_spareFinger, nullptr)) {
        // Back to what a new finger is: the first frame, opaque, hidden, at the tray's origin.
        engine::showFrameOrFile(spare, kFirstFingerFrame);
        spare->setOpacity(255);
        spare->setPosition(engine::Vec2::ZERO);
        spare->setLocalZOrder(z);
        m_hintFinger = spare;
        return true;
    }
    engine::Sprite* finger = makeBoardPicture(kFirstFingerFrame);
    if (!finger)
        return false;
    finger->setAnchorPoint(engine::Vec2(0.0f, 1.0f));  // the finger tip
    finger->setVisible(false);
    addChild(finger, z);
    m_hintFinger = finger;
    return true;
}

void Drawer::removeHintFinger() {
    if (m_hintFinger)
        m_hintFinger->removeFromParent();
    m_hintFinger = nullptr;
}

void Drawer::showRotateHint() {
    if (isEmpty())
        return;
    // Cancels the other hint's timer, which would otherwise later drag the shared finger towards
    // the holder.
    hideHolderHint();
    if (!m_hintFinger && !makeHintFinger(500))
        return;
    scheduleOnce(
        [this](float) {
            // A status update during the delay may have removed the finger.
            if (!m_hintFinger || m_rotateHintSlot == -1)
                return;
            m_hintFinger->setPosition(getShapePosition(m_rotateHintSlot));
            m_hintFinger->setVisible(true);
            m_hintFinger->stopAllActions();
            // One round takes 0.1 + 0.6 + 0.6 + 0.1 + 3.0 = 4.4 s, each tap being three frames of
            // 0.2 s.
            m_hintFinger->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeIn::create(0.1f), fingerTap(0.2f), fingerTap(0.2f),
                                          engine::FadeOut::create(0.1f), engine::DelayTime::create(3.0f)})));
        },
        kRotateHintDelay, kRotateHintKey);
}

void Drawer::stopRotateHint() {
    unschedule(kRotateHintKey);
    // The finger goes even if the holder hint is using it; that hint's callback then finds none
    // and returns.
    removeHintFinger();
}

void Drawer::showHolderHint() {
    if (isEmpty())
        return;
    if (!m_hintFinger && !makeHintFinger(499))
        return;
    scheduleOnce(
        [this](float) {
            if (!m_hintFinger)
                return;
            const engine::Vec2 raise(0.0f, kHintRaise);
            const engine::Vec2 start = lastSlotPlace() + raise;
            const engine::Vec2 end = kHolderPlace + raise;
            m_hintFinger->setPosition(start);
            m_hintFinger->setVisible(true);
            m_hintFinger->stopAllActions();
            // 0.003 s per point, but at least one second: from slot 0 the way is about 538 points
            // and takes 1.61 s, from slot 2 about 178 points, which is raised to 1 s.
            const float travel = std::max(1.0f, 0.003f * start.distance(end));
            m_hintFinger->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::Place::create(start), fingerTap(0.1f),
                                          engine::MoveTo::create(travel, end), engine::DelayTime::create(0.3f)})));
            showHolderTips(true);
        },
        kHolderHintDelay, kHolderHintKey);
}

void Drawer::hideHolderHint() {
    unschedule(kHolderHintKey);
    // Hidden but kept, so showRotateHint can go on with the same sprite.
    if (m_hintFinger)
        m_hintFinger->setVisible(false);
    showHolderTips(false);
}

engine::Vec2 Drawer::lastSlotPlace() const {
    for (int k = kSlotCount - 1; k >= 0; --k) {
        if (m_slots[static_cast<std::size_t>(k)])
            return getShapePosition(k);
    }
    return m_holder ? getShapePosition(kNoIndex) : kHolderPlace;
}

void Drawer::showHolderTips(bool show) {
    // Only the tray shows the tips, so once it has hidden them there is nothing to look up until it shows
    // them again; a stuck tray hides them on every status update.
    if (!show && m_tipsHidden)
        return;
    engine::Node* root = getParent();
    auto* frame = zorvan::findChildById(root, "holder_frame_bg");
    if (!frame)
        return;
    // Changed only once the frame is found, so a failed lookup is repeated at the next call.
    m_tipsHidden = !show;
    auto* strip = zorvan::findChildById(root, "holder_drag");
    frame->setVisible(show);
    frame->stopAllActions();
    if (show) {
        frame->setOpacity(255);
        frame->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)})));
        if (strip) {
            // Assumes the tray and the strip's parent are unscaled at the world origin, as in the game scene.
            const engine::Vec2 from = lastSlotPlace();
            // From slot 0 the strip is about 538 - 95 = 443 wide, from slot 2 about 83.
            const float width = from.distance(kHolderPlace) - kStripShortening;
            strip->setContentSize(engine::Size(width, strip->getContentSize().height));
            strip->setPositionX(convertToWorldSpace(from).x);
        }
    }
    if (strip)
        strip->setVisible(show);
}

// Forgets the piece before anything is tested; otherwise a placed piece would still be checked
// against the board and would keep its slot from counting as empty.
void Drawer::onShapePlaced(Shape* shape) {
    if (shape == m_holder) {
        m_holder = nullptr;
    } else if (const int index = getShapeIndex(shape); isSlotIndex(index)) {
        m_slots[static_cast<std::size_t>(index)] = nullptr;
        if (m_autoDeal && isEmpty())
            generateShapes(true);
    }
    updateAllShapeStatus();
}

void Drawer::onShapeMovedToHolder(Shape* shape) {
    const int index = getShapeIndex(shape);
    // Only a slot piece moves, and only into a free holder; anything else stays where it is.
    if (!isSlotIndex(index) || m_holder)
        return;
    m_holder = shape;
    // The holder becomes the piece's new home as well as its present position.
    shape->setHomePosition(kHolderPlace);
    shape->setPosition(kHolderPlace);
    m_slots[static_cast<std::size_t>(index)] = nullptr;
    // Deals whatever m_autoDeal says, unlike the other places that deal on an empty row.
    if (isEmpty())
        generateShapes(true);
}

void Drawer::onShapeRotated(Shape*) {
    // One turn can change the outcome for the whole tray, so all pieces and the hint are worked
    // out again.
    updateAllShapeStatus();
}

int Drawer::getShapeCount() const {
    return static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Shape* shape) { return shape && !shape->isPlaced(); }));
}

// Looks at the pointers alone: a placed piece not yet cleared keeps the row from being empty,
// though getShapeCount skips it. The holder counts in neither.
bool Drawer::isEmpty() const {
    return std::all_of(m_slots.begin(), m_slots.end(), [](const Shape* shape) { return !shape; });
}

Shape* Drawer::getLastShape() const {
    for (int k = kSlotCount - 1; k >= 0; --k) {
        if (m_slots[static_cast<std::size_t>(k)])
            return m_slots[static_cast<std::size_t>(k)];
    }
    return nullptr;
}
