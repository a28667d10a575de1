#include "game/board/Drawer.h"

bool Drawer::init(int cellSize) {
    if (!Node::init())
        return false;
    m_cellSize = cellSize;
    m_slots.fill(nullptr);
    return true;
}

Shape* Drawer::getSlot(int index) const {
    return index >= 0 && index < kSlotCount ? m_slots[static_cast<std::size_t>(index)] : nullptr;
}
