/*
 * Implements a draggable piece: a grid of block sprites inside a five-by-five container, resting
 * scaled down in the tray. The shape data says which cells are filled, and m_cells mirrors it as
 * column + row · width, with null for holes, so every turn or restore must rebuild both together
 * along with the offsets and the anchor. Picking up, dropping back and placing are animations on
 * the piece itself, while turns move the single blocks. A listener hears of placements, turns and
 * moves to the holder.
 */
#include "game/board/Shape.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "framework/platform/services/Sounds.h"
#include "framework/ui/documents/ActionTemplates.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/board/ActionParams.h"
#include "game/board/BlockDecorManager.h"
#include "game/board/BoardPictures.h"
#include "game/board/RewardHelper.h"
#include "game/board/ShapeCellSprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;

constexpr int kGridSide = 5;
constexpr float kLiftedScale = 1.05f;
constexpr float kLiftedCellFactor = 0.86f;
constexpr float kLitCellScale = 1.05f;
constexpr float kTurnSeconds = 0.08f;
// Slightly longer than the turn itself, so the blocks have arrived before the piece accepts input
// again.
constexpr float kTurnLockSeconds = 0.1f;
// With the two limits below, drops shorter than about 267 points take 0.08 s and those beyond 1000
// points take 0.3 s.
constexpr float kDropSecondsPerPoint = 0.0003f;
constexpr float kShortestDrop = 0.08f;
constexpr float kLongestDrop = 0.3f;
constexpr float kLongestPlaceMove = 0.08f;
constexpr float kPlaceSecondsPerPoint = 0.005f;
constexpr const char* kDropDown = "anim/shape_drop_down";
constexpr const char* kGenerateCell = "anim/generate_cell";
constexpr const char* kReviveParticle = "particle/game_revive.plist";

/// The margin that centres `blocks` cells of `a` points in the five-cell container (integer arithmetic).
int gridMargin(int a, int blocks) {
    // Multiplying before halving keeps half cells: for a = 70, two blocks give 70 · 3 / 2 = 105
    // and three give 70. Six or more would make the margin negative, so they get 0.
    return blocks < 6 ? a * (kGridSide - blocks) / 2 : 0;
}

}  // namespace

bool Shape::init(const std::string& cells, int cellSize, int decor) {
    // Bad input is refused before the node is set up, so nothing has been built when false is
    // returned.
    if (cells.empty() || cellSize <= 0 || !Node::init())
        return false;
    m_cellSize = cellSize;
    m_cellScale = static_cast<float>(cellSize) / kBlockPictureSize;
    m_decor = BlockDecorManager::shared()->validDecor(decor);
    // Must come before createBlocks, which reads the width, height and filled cells from it.
    m_data.init(cells, 0);

    const auto a = static_cast<float>(cellSize);
    m_container = engine::Node::create();
    m_container->setContentSize(engine::Size(kGridSide * a, kGridSide * a));
    m_container->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_container);
    createBlocks();

    // The piece is larger than its grid, which widens the touch area. With 70-point cells it is
    // about 362 by 570 around a container of 350 by 350.
    const engine::Size size(static_cast<float>(cellSize * 150.0 / 29.0), static_cast<float>(5 * cellSize + 220));
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_container->setPosition(size.width / 2.0f, size.height / 2.0f);
    setScale(getTrayScale());
    return true;
}

bool Shape::init(const std::string& cells, int cellSize) {
    // Has to be cleared before the call below, because createBlocks reads it to decide whether to
    // ask for a coin cell.
    m_coinCells = false;
    return init(cells, cellSize, 0);
}

void Shape::computeOffsets() {
    m_offsetX = gridMargin(m_cellSize, m_data.getWidth());
    m_offsetY = gridMargin(m_cellSize, m_data.getHeight());
}

// The centre of a cell in container coordinates; y grows upwards, so row 0 gets the highest y.
// With 70-point cells and a shape three wide and two high the offsets are 70 and 105, which puts
// cell (0, 0) at (105, 210) and cell (0, 1) at (105, 140).
engine::Vec2 Shape::cellPosition(int column, int row) const {
    const int a = m_cellSize;
    return {static_cast<float>(m_offsetX + column * a + a / 2),
            static_cast<float>(m_offsetY + (m_data.getHeight() - row) * a - a / 2)};
}

// The centre of cell (0, 0), the top-left of the shape's rectangle, whether or not that cell is
// filled. It depends on the offsets and the height, so it is recomputed after each change of the
// shape.
void Shape::computeAnchor() {
    const int a = m_cellSize;
    m_anchor = engine::Vec2(static_cast<float>(m_offsetX + a / 2),
                            static_cast<float>(m_offsetY + a * m_data.getHeight() - a / 2));
}

void Shape::createBlocks() {
    // Sized for the full rectangle first, so that holes stay null and the index formula holds for
    // every cell.
    m_cells.assign(static_cast<std::size_t>(m_data.getWidth() * m_data.getHeight()), nullptr);
    m_cellCount = 0;
    computeOffsets();
    for (int row = 0; row < m_data.getHeight(); ++row) {
        for (int column = 0; column < m_data.getWidth(); ++column) {
            if (!m_data.getValue(column, row))
                continue;
            // Asked once per block, in grid order: the first yes resets the count, so one coin at most.
            const bool coin = m_coinCells && RewardHelper::shared()->isCoinRewardReady();
            auto* sprite = zorvan::make<ShapeCellSprite>(m_container, coin ? BlockDecorManager::kCoinDecor : m_decor);
            if (!sprite)
                continue;  // a block without its picture leaves a hole rather than a null entry
            // The place in the unturned shape. Turns leave it alone, and restoreShape relies on it
            // to put each block back.
            sprite->setGridPosition(IVec2(column, row));
            sprite->setPosition(cellPosition(column, row));
            sprite->setScale(m_cellScale);
            m_cells[static_cast<std::size_t>(column + row * m_data.getWidth())] = sprite;
            ++m_cellCount;
        }
    }
    computeAnchor();
}

// Holes and positions outside the shape give 0, so callers need not check the range; a block of
// decor 0 gives the same answer.
int Shape::getDecor(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_data.getWidth() || row >= m_data.getHeight())
        return 0;
    const ShapeCellSprite* cell = m_cells[static_cast<std::size_t>(column + row * m_data.getWidth())];
    return cell ? cell->getDecor() : 0;
}

int Shape::getSpecialDecor() const {
    for (const ShapeCellSprite* cell : m_cells) {
        if (cell && cell->getDecor() == BlockDecorManager::kCoinDecor)
            return BlockDecorManager::kCoinDecor;
    }
    return 0;
}

// World positions of the filled cells in grid order, row by row; holes are skipped, so an index
// here is not a cell index.
std::vector<engine::Vec2> Shape::getBlockPositions() const {
    std::vector<engine::Vec2> positions;
    for (const ShapeCellSprite* cell : m_cells) {
        if (cell)
            positions.push_back(m_container->convertToWorldSpace(cell->getPosition()));
    }
    return positions;
}

engine::Vec2 Shape::getShapeAnchorPos() const {
    return m_container->convertToWorldSpace(m_anchor);
}

bool Shape::containsPoint(const engine::Vec2& worldPoint) const {
    // The bounding box is in the parent's coordinates, so the point is converted there first.
    // Without a parent the point is used as it is.
    const engine::Vec2 local = getParent() ? getParent()->convertToNodeSpace(worldPoint) : worldPoint;
    return getBoundingBox().containsPoint(local);
}

// Turns a copy, so a caller can examine the turned shape while the piece stays as it is.
ShapeData Shape::getRotateData() const {
    ShapeData turned = m_data;
    turned.rotate();
    return turned;
}

void Shape::setSelected(bool on) {
    // Refused during a turn: lifting stops the blocks' actions, which would leave them halfway to
    // their new cells.
    if (on == m_selected || m_rotating)
        return;
    m_selected = on;
    // Ends a lift or drop still running, so the two do not pull the piece in different directions.
    stopAllActions();
    if (on)
        pickUp();
    else
        dropBack(false);
}

void Shape::pickUp() {
    // Raises the piece above its siblings while it is held; dropBack sets the order to 0 again.
    setLocalZOrder(10);
    runAction(engine::ScaleTo::create(0.04f, kLiftedScale));
    for (ShapeCellSprite* cell : m_cells) {
        if (!cell)
            continue;
        cell->stopAllActions();
        // The blocks shrink while the piece grows, which opens gaps between them: 1.05 · 0.86
        // makes each about 0.9 of its full size.
        cell->runAction(engine::ScaleTo::create(0.06f, m_cellScale * kLiftedCellFactor));
    }
    if (m_rotateIcon)
        m_rotateIcon->setVisible(false);
}

float Shape::dropDuration() const {
    // Time grows with distance: 500 points take 0.15 s, while 100 points would take 0.03 s and are
    // raised to 0.08 s.
    const float seconds = getPosition().distance(m_homePosition) * kDropSecondsPerPoint;
    return std::clamp(seconds, kShortestDrop, kLongestDrop);
}

void Shape::runDropDown(bool withDuration, bool playSound) {
    // The target position and scale are written as text into the template's parameters, so they
    // are fixed when the drop starts.
    json params = {{"pos", sixDecimals(m_homePosition, true)}, {"scale", sixDecimals(getTrayScale())}};
    if (withDuration)
        params["duration"] = sixDecimals(dropDuration());
    zorvan::ActionCallbacks callbacks;
    // The sound belongs to the landing, so it waits for the template's finish callback.
    if (playSound)
        callbacks["finish"] = [] { Sounds::playEffect(Sounds::kDropBlock); };
    zorvan::runActionTemplate(this, kDropDown, params, callbacks);
}

void Shape::scaleCellsBack() {
    for (ShapeCellSprite* cell : m_cells) {
        if (!cell)
            continue;
        cell->stopAllActions();
        cell->runAction(engine::ScaleTo::create(0.03f, m_cellScale));
    }
    if (m_rotateIcon)
        m_rotateIcon->setVisible(true);
}

// Returns the piece to its home position, tray scale and normal block size; `silent` leaves out
// only the landing sound.
void Shape::dropBack(bool silent) {
    setLocalZOrder(0);
    runDropDown(true, !silent);
    scaleCellsBack();
}

// Moves the piece by `offset` into its cells, reports it and removes it. An offset of (3, 10)
// takes 10 · 0.005 = 0.05 s, and from 16 points on the time stays at 0.08 s.
void Shape::placeTo(const engine::Vec2& offset, std::function<void(int)> callback) {
    m_placeCallback = std::move(callback);
    m_placed = true;
    // Lets the fade at the end, which runs on the piece, reach the blocks as well.
    zorvan::enableCascadeOpacityRecursively(this);
    // The signed components are compared, so a move down or to the left completes at once.
    float seconds = std::min(kLongestPlaceMove, kPlaceSecondsPerPoint * std::max(offset.x, offset.y));
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    auto* notify = engine::CallFunc::create([this] {
        // The tray frees the slot (and may deal) before the caller scores the move.
        if (m_listener)
            m_listener->onShapePlaced(this);
        // Calls a copy, so the function stays alive while it runs even if the member is replaced
        // or cleared meanwhile.
        const std::function<void(int)> callback = m_placeCallback;
        if (callback)
            callback(m_decor);
    });
    // The report comes after the move and before the fade, so the piece still exists while
    // listener and callback run.
    runAction(engine::Sequence::create({engine::MoveBy::create(seconds, offset), notify, engine::FadeOut::create(0.02f),
                                        engine::RemoveSelf::create()}));
}

void Shape::moveToHolder() {
    // Cleared directly, because setSelected(false) would start a drop of its own.
    m_selected = false;
    // The listener runs before the drop reads m_homePosition, so a home position it sets is the
    // one the piece moves to.
    if (m_listener)
        m_listener->onShapeMovedToHolder(this);
    stopAllActions();
    // Played at once rather than on landing, which is why the drop below is told to play none.
    Sounds::playEffect(Sounds::kDropBlock);
    // Timed like a drop back, so the move to the holder is seen rather than jumped.
    runDropDown(true, false);
    scaleCellsBack();
}

void Shape::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    for (ShapeCellSprite* cell : m_cells) {
        if (cell)
            cell->setEnabled(enabled);
    }
}

// Lights the blocks whose cells are in `places` and resets the others, so an empty list clears the
// highlight. Places count in the current, possibly turned, shape.
void Shape::highlightCell(const std::vector<IVec2>& places) {
    const int width = m_data.getWidth();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        ShapeCellSprite* cell = m_cells[i];
        if (!cell)
            continue;
        // Reverses column + row · width: in a shape three wide, index 4 is column 1, row 1.
        const IVec2 place(static_cast<int>(i) % width, static_cast<int>(i) / width);
        if (std::find(places.begin(), places.end(), place) != places.end()) {
            cell->setHighlight(true);
            cell->setScale(kLitCellScale);
        } else {
            cell->setHighlight(false);
            // Back to the size that fits the piece's state, since the highlight may end while it
            // is still held.
            cell->setScale(m_selected ? m_cellScale * kLiftedCellFactor : m_cellScale);
        }
    }
}

void Shape::setRotateMode(bool on) {
    // Refused during a turn, because switching off would restore the blocks while their moves are
    // still running. Shapes that cannot turn never enter the mode.
    if (m_rotating || !m_data.isRotatable() || on == m_rotateMode)
        return;
    m_rotateMode = on;
    if (on) {
        if (m_rotateIcon)
            return;
        m_rotateIcon = makeBoardPicture("game/ic_rotate_big.png");
        if (!m_rotateIcon)
            return;
        const engine::Size size = getContentSize();
        m_rotateIcon->setPosition(size.width / 2.0f, size.height / 2.0f);
        // Cancels the tray scale, so the sign shows at its own size.
        m_rotateIcon->setScale(static_cast<float>(m_cellSize) / kTrayCellSpan);
        addChild(m_rotateIcon, 0, kRotateIconTag);
        // A steady spin: half a turn every two seconds.
        m_rotateIcon->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 180.0f)));
        // A held piece shows no sign; scaleCellsBack makes it visible again when the piece is let
        // go.
        m_rotateIcon->setVisible(!m_selected);
    } else {
        if (m_rotateIcon) {
            m_rotateIcon->removeFromParent();
            // pickUp and scaleCellsBack test this pointer, so it must not outlive the sign.
            m_rotateIcon = nullptr;
        }
        // Leaving the mode undoes the turns made in it.
        restoreShape();
    }
}

void Shape::rotateShape() {
    if (m_rotating || !m_data.isRotatable())
        return;
    // The data turns first, since updateBlocks takes the new width and height from it. The
    // listener is told last, when m_cells already matches the turned shape, although the blocks
    // are still gliding.
    m_data.rotate();
    updateBlocks();
    if (m_listener)
        m_listener->onShapeRotated(this);
}

// Reorders the existing sprites for a quarter turn clockwise and slides them to their new cells;
// no sprite is created or removed.
void Shape::updateBlocks() {
    m_rotating = true;
    computeOffsets();
    // A copy is needed because m_cells is cleared and refilled below.
    const std::vector<ShapeCellSprite*> before = m_cells;
    const int width = m_data.getWidth();
    const int height = m_data.getHeight();
    // A quarter turn swaps the sides, so the old row length is the new height.
    const int oldWidth = height;
    m_cells.assign(static_cast<std::size_t>(width * height), nullptr);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The block now at (column, row) stood at (row, width − 1 − column) before the quarter turn.
            const auto oldIndex = static_cast<std::size_t>(row + (width - 1 - column) * oldWidth);
            ShapeCellSprite* cell = oldIndex < before.size() ? before[oldIndex] : nullptr;
            m_cells[static_cast<std::size_t>(column + row * width)] = cell;
            if (cell)
                cell->runAction(engine::MoveTo::create(kTurnSeconds, cellPosition(column, row)));
        }
    }
    computeAnchor();
    // Until this runs, selecting, turning and changing the rotate mode are ignored.
    scheduleOnce([this](float) { m_rotating = false; }, kTurnLockSeconds, "rotating");
}

// Puts the blocks back at once, without animation. The data is restored first, so that offsets,
// width and positions all belong to the unturned shape.
void Shape::restoreShape() {
    m_data.restore();
    computeOffsets();
    const std::vector<ShapeCellSprite*> before = m_cells;
    const int width = m_data.getWidth();
    m_cells.assign(static_cast<std::size_t>(width * m_data.getHeight()), nullptr);
    for (ShapeCellSprite* cell : before) {
        if (!cell)
            continue;
        const IVec2 place = cell->getGridPosition();
        cell->setPosition(cellPosition(place.x, place.y));
        // The stored grid position indexes the unturned grid, so any number of turns is undone in
        // one step.
        m_cells[static_cast<std::size_t>(place.x + place.y * width)] = cell;
    }
    computeAnchor();
}

void Shape::setSpecialDecotRandom(int decor) {
    // Holes are left out first, so each block is equally likely and the pick cannot land on null.
    std::vector<ShapeCellSprite*> blocks;
    for (ShapeCellSprite* cell : m_cells) {
        if (cell)
            blocks.push_back(cell);
    }
    // Without blocks the range below would run from 0 to −1.
    if (blocks.empty())
        return;
    const auto pick = engine::Random::shared()->uniformInt(0, static_cast<std::int64_t>(blocks.size()) - 1);
    blocks[static_cast<std::size_t>(pick)]->setDecor(decor);
}

namespace {

/// A burst behind the piece that removes itself when it has played.
void addReviveBurst(engine::Node* piece) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(kReviveParticle);
    if (!burst)
        return;
    burst->setAutoRemoveOnFinish(true);
    const engine::Size size = piece->getContentSize();
    // The middle in the piece's own coordinates; as a child, the burst follows the piece's
    // movement and scale.
    burst->setPosition(size.width / 2.0f, size.height / 2.0f);
    piece->addChild(burst, -1);
}

}  // namespace

void Shape::runGenerateAnim() {
    addReviveBurst(this);
    const float rest = getTrayScale();
    // Swells to 1.2 times the tray scale and settles back, in 0.26 s altogether.
    runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.14f, rest * 1.2f), engine::ScaleTo::create(0.12f, rest)}));
}

void Shape::runReviveAnim() {
    const engine::Size size = getContentSize();
    if (engine::Sprite* light = makeBoardPicture("game/drawer_light.png")) {
        light->setPosition(size.width / 2.0f, size.height / 2.0f);
        addChild(light, 10, "light");
    }

    // The flash shows only through the piece's own blocks.
    engine::Node* stencil = engine::Node::create();
    // Anchor, size and position copy the container's, so the blocks' positions can be used in the
    // stencil unchanged.
    stencil->setAnchorPoint(m_container->getAnchorPoint());
    stencil->setContentSize(m_container->getContentSize());
    stencil->setPosition(m_container->getPosition());
    for (const ShapeCellSprite* cell : m_cells) {
        if (!cell)
            continue;
        if (auto* block = zorvan::make<ShapeCellSprite>(stencil, m_decor))
            block->setPosition(cell->getPosition());
    }
    engine::ClippingNode* clipping = engine::ClippingNode::create(stencil);
    clipping->setContentSize(engine::Size(size.width * getScaleX(), size.height * getScaleY()));
    addChild(clipping, 5, "clipping");
    if (engine::Sprite* flash = makeBoardPicture("game/drawer_splashlight.png")) {
        flash->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        flash->setPosition(m_container->getPosition());
        clipping->addChild(flash, 0, "flash");
    }

    const float rest = getTrayScale();
    const json params = {
        {"scale1", sixDecimals(rest * 1.8)}, {"scale2", sixDecimals(rest * 0.92)}, {"scale3", sixDecimals(rest)}};
    zorvan::runActionTemplate(this, kGenerateCell, params,
                              {{"particle", [this] { addReviveBurst(this); }}, {"finish", [this] { dropBack(true); }}});
}
