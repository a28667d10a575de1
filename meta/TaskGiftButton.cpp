/*
 * Extends a flat button with the shared video bonus row and passes presses and the coin amount on
 * to it. The rotator icon and label are added to that row when a rotator amount is first set, so a
 * gift without rotators keeps the plain coin layout.
 */
#include "meta/TaskGiftButton.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"

#include <string>

namespace {

constexpr float kLowerLine = -16.0f;

}  // namespace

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

void TaskGiftButton::setCoinAmount(int amount) {
    m_row.setAmount(amount);
}

void TaskGiftButton::setRotateAmount(int amount) {
    createRotateRes();
    if (m_rotateAmount)
        m_rotateAmount->setString(zorvan::L_STR("+") + std::to_string(amount));
}

void TaskGiftButton::createRotateRes() {
    // An existing icon means the parts are already in place, so later calls just change the text;
    // before init() there is no row to hold them.
    if (m_rotateIcon || !m_row.row)
        return;
    // Positions are offsets from the row's centre. In a row 400 wide the rotator icon sits at 90,
    // its text starts at 130, the coin icon moves to 251 and the coin amount to 290.
    const engine::Vec2 centre(m_row.row->getContentSize().width / 2, m_row.row->getContentSize().height / 2);
    m_rotateIcon = zorvan::makeSprite(m_row.row, "common/icon_tool_nor.png");
    if (m_rotateIcon)
        m_rotateIcon->setPosition(centre + engine::Vec2(-110, kLowerLine));
    m_rotateAmount = zorvan::makeBoldLabel(m_row.row, std::string(), 48, {255, 255, 255, 255});
    if (m_rotateAmount) {
        m_rotateAmount->enableOutline({6, 105, 58, 255}, 4);
        // Anchored at its left edge, the text grows to the right and keeps its distance from the
        // icon whatever the number of digits.
        m_rotateAmount->setAnchorPoint({0.0f, 0.5f});
        m_rotateAmount->setPosition(centre + engine::Vec2(-70, kLowerLine));
    }
    // The coins make room on the right.
    if (m_row.coinIcon)
        m_row.coinIcon->setPositionX(centre.x + 51);
    if (m_row.amount)
        m_row.amount->setPositionX(centre.x + 90);
}
