#pragma once

#include "engine/scene/Node.h"
#include "game/board/ShapeData.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/// The demo piece of the how-to-play dialog: blocks of decor 3 centred in a 5 × 5 box of the demo's cell size,
/// at a resting scale of cell size / 72 × 0.86. It takes no touches; the dialog's scripts move it. Made with
/// zorvan::make; main thread only.
class HowToPlayShape : public engine::Node {
public:
    static constexpr int kDecor = 3;
    static constexpr float kBlockScale = 0.75f;
    static constexpr float kLiftedBlockScale = 0.615f;

    HowToPlayShape() = default;

    /// Keeps the cell size, sizes and scales the box and builds the blocks of `raw`. False when the node
    /// cannot be initialised.
    bool init(const std::string& raw, float cellSize);

    /// A new piece: the blocks of `raw`, the node's actions stopped, full opacity and the resting scale.
    void setRaw(const std::string& raw);
    /// Normal pictures, or the disabled ones.
    void setEnable(bool enabled);
    /// A quarter turn clockwise; the blocks move to their new cells over 0.08 s.
    void rotate();
    void pickUp();
    void dropBack();
    /// Settles at the resting scale and fades out.
    void placeTo();

    [[nodiscard]] const ShapeData& getData() const { return m_data; }
    [[nodiscard]] float getRestingScale() const { return m_scale; }
    /// width × height entries, row-major; nullptr where the grid has no block.
    [[nodiscard]] const std::vector<engine::Sprite*>& getBlocks() const { return m_blocks; }
    /// Where the block of (row, column) stands in a grid of that size, in the node's space.
    [[nodiscard]] engine::Vec2 blockPosition(int row, int column, int width, int height) const;

private:
    void createBlocks();
    void updateBlocks(int oldWidth, int oldHeight);

    ShapeData m_data;
    float m_scale = 1.0f;
    int m_decor = kDecor;
    float m_cellSize = 0.0f;
    std::vector<engine::Sprite*> m_blocks;  // children
};
