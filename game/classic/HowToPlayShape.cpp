/*
 * Draws a small piece as block sprites under one node and gives it the gestures a script needs:
 * turn, lift, drop and place. The grid in m_data and the sprites in m_blocks share one row-major
 * layout, so whatever changes the grid must rebuild or reorder the sprites too. The gestures add
 * short actions beside the caller's sequence on the same node and never stop it, whereas setRaw
 * stops everything and has to come before a new sequence.
 */
#include "game/classic/HowToPlayShape.h"

#include "engine/actions/Actions.h"
#include "engine/render/FrameOrFile.h"
#include "engine/render/Sprite.h"
#include "game/board/BlockDecorManager.h"

#include <algorithm>

bool HowToPlayShape::init(const std::string& raw, float cellSize) {
    if (!Node::init())
        return false;
    m_cellSize = cellSize;
    // For 46-point cells this is 46 / 72 * 0.86, about 0.549. It and the cell size must be set
    // before setRaw, which uses both.
    m_scale = cellSize / 72.0f * 0.86f;
    setContentSize({5.0f * cellSize, 5.0f * cellSize});
    setAnchorPoint({0.5f, 0.5f});
    setScale(m_scale);
    m_decor = kDecor;
    setCascadeOpacityEnabled(true);
    setRaw(raw);
    return true;
}

// Centres the grid in the five-cell box, with row 0 on top. With 46-point cells a single block
// lands at (115, 115), the middle of the 230-point box; a grid wider than five cells gets no
// offset and starts at the left edge.
engine::Vec2 HowToPlayShape::blockPosition(int row, int column, int width, int height) const {
    const float a = m_cellSize;
    return {static_cast<float>(column) * a + static_cast<float>(std::max(5 - width, 0)) * a / 2.0f + a / 2.0f,
            static_cast<float>(height - row) * a + static_cast<float>(std::max(5 - height, 0)) * a / 2.0f - a / 2.0f};
}

void HowToPlayShape::setRaw(const std::string& raw) {
    m_data = ShapeData(raw, 0);
    for (engine::Sprite* block : m_blocks) {
        if (block)
            block->removeFromParent();
    }
    m_blocks.clear();
    createBlocks();
    stopAllActions();
    setOpacity(255);
    setScale(m_scale);
}

void HowToPlayShape::createBlocks() {
    const int width = m_data.getWidth();
    const int height = m_data.getHeight();
    m_blocks.assign(static_cast<std::size_t>(width * height), nullptr);
    const std::string picture = BlockDecorManager::shared()->getBlockRes(BlockState::Normal, m_decor);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (!m_data.getValue(column, row))
                continue;
            engine::Sprite* block = engine::createSpriteFromFrameOrFile(picture);
            if (!block)
                continue;
            block->setPosition(blockPosition(row, column, width, height));
            block->setScale(kBlockScale);
            addChild(block);
            m_blocks[static_cast<std::size_t>(row * width + column)] = block;
        }
    }
}

// Changes only the pictures of the present blocks. setRaw builds normal ones again, so a disabled
// piece needs this call after it.
void HowToPlayShape::setEnable(bool enabled) {
    const std::string picture =
        BlockDecorManager::shared()->getBlockRes(enabled ? BlockState::Normal : BlockState::Disabled, m_decor);
    for (engine::Sprite* block : m_blocks) {
        if (block)
            engine::showFrameOrFile(block, picture);
    }
}

void HowToPlayShape::rotate() {
    // Read before the turn, because m_blocks is still laid out by the old size.
    const int oldWidth = m_data.getWidth();
    const int oldHeight = m_data.getHeight();
    m_data.rotate();
    updateBlocks(oldWidth, oldHeight);
}

void HowToPlayShape::updateBlocks(int oldWidth, int oldHeight) {
    const int width = m_data.getWidth();
    const int height = m_data.getHeight();
    // Sprites change slots but stay the same children. In a 3 × 3 grid, slot (0, 0) takes the
    // block from old row 2, column 0. The mapping has to match the turn that ShapeData makes.
    std::vector<engine::Sprite*> turned(static_cast<std::size_t>(width * height), nullptr);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The cell at (row, column) is the old cell at (old height − 1 − column, row).
            const int oldRow = oldHeight - 1 - column;
            const int oldColumn = row;
            if (oldRow < 0 || oldRow >= oldHeight || oldColumn >= oldWidth)
                continue;
            engine::Sprite* block = m_blocks[static_cast<std::size_t>(oldRow * oldWidth + oldColumn)];
            turned[static_cast<std::size_t>(row * width + column)] = block;
            if (block)
                block->runAction(engine::MoveTo::create(0.08f, blockPosition(row, column, width, height)));
        }
    }
    m_blocks = std::move(turned);
}

void HowToPlayShape::pickUp() {
    // About 0.989 for 46-point cells, which spaces the blocks 45.5 points apart, close to the
    // board's own cells.
    runAction(engine::ScaleTo::create(0.04f, m_scale * 1.8f));
    for (engine::Sprite* block : m_blocks) {
        if (!block)
            continue;
        // Ends a slide still running from rotate, so a lift within 0.08 s of a turn would leave
        // the blocks between cells.
        block->stopAllActions();
        block->runAction(engine::ScaleTo::create(0.06f, kLiftedBlockScale));
    }
}

void HowToPlayShape::dropBack() {
    runAction(engine::ScaleTo::create(0.04f, m_scale));
    for (engine::Sprite* block : m_blocks) {
        if (block)
            block->runAction(engine::ScaleTo::create(0.06f, kBlockScale));
    }
}

void HowToPlayShape::placeTo() {
    // The fade reaches the blocks through the cascading opacity set in init. The piece then stays
    // invisible until setRaw or a fade-in.
    runAction(engine::Sequence::create({engine::ScaleTo::create(0.02f, m_scale), engine::FadeOut::create(0.02f)}));
    for (engine::Sprite* block : m_blocks) {
        if (block)
            block->runAction(engine::ScaleTo::create(0.06f, kBlockScale));
    }
}
