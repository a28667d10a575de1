#include "meta/TaskGiftButton.h"

bool TaskGiftButton::init() {
    if (!FlatButton::init())
        return false;
    m_row.build(this, "x3", 48);
    return true;
}

void TaskGiftButton::onPressStateChangedToPressed() {
    FlatButton::onPressStateChangedToPressed();
    m_row.press(true);
}

void TaskGiftButton::onPressStateChangedToNormal() {
    FlatButton::onPressStateChangedToNormal();
    m_row.press(false);
}
