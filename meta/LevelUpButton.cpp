/*
 * Forwards the button's setup, amounts and press state to its row of parts, calling the base
 * button first, so that the two change together.
 */
#include "meta/LevelUpButton.h"

bool LevelUpButton::init() {
    if (!FlatButton::init())
        return false;
    m_row.build(this, std::string(), 52);
    return true;
}

void LevelUpButton::setAmount(int multiple, int coins) {
    m_row.setMultiple(multiple);
    m_row.setAmount(coins);
    // New texts change the parts' widths, so the row is placed after both are set.
    layoutInnerContainer();
}

void LevelUpButton::onPressStateChangedToPressed() {
    FlatButton::onPressStateChangedToPressed();
    m_row.press(true);
}

void LevelUpButton::onPressStateChangedToNormal() {
    FlatButton::onPressStateChangedToNormal();
    m_row.press(false);
}
