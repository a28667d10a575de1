#pragma once

#include "engine/scene/Node.h"

#include <array>

class Shape;

/// The tray under the classic board: three slots of pieces and the holder at the right. The layout
/// element "Drawer" makes it with the board's cell size; the game scene then gives it the board.
class Drawer : public engine::Node {
public:
    static constexpr int kSlotCount = 3;

    /// Constructed with auto-deal on, one set counted as dealt, no rotate hint, rotate mode off and no
    /// holder piece; `init` completes it. Use `zorvan::make` or `zorvan::create`.
    Drawer() = default;

    /// Keeps the cell size for the pieces it will make and leaves the three slots empty. False when the
    /// node itself cannot be initialised.
    bool init(int cellSize);

    [[nodiscard]] int getCellSize() const { return m_cellSize; }
    /// Sets dealt so far; the saved game keeps it.
    [[nodiscard]] int getDealCount() const { return m_dealCount; }
    /// The piece of slot 0 to 2, or nullptr for an empty slot or another index.
    [[nodiscard]] Shape* getSlot(int index) const;

private:
    bool m_autoDeal = true;
    int m_cellSize = 0;
    int m_dealCount = 1;
    int m_rotateHintSlot = -1;  // 100 for the holder
    bool m_rotateMode = false;
    Shape* m_holder = nullptr;                 // borrowed: a child of the tray
    std::array<Shape*, kSlotCount> m_slots{};  // borrowed: children of the tray
};
