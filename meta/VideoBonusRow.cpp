/*
 * Fills a green rewarded-video button with two centred lines of icons and labels. build creates
 * the parts once and calls layout, which places them from their current widths. The setters change
 * only text, so the caller decides when to lay out again. A part that could not be made stays null
 * and is skipped.
 */
#include "meta/VideoBonusRow.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "framework/ui/layout/SpriteMakers.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/text/Localization.h"
#include "framework/ui/util/NodeUtils.h"
#include "framework/ui/widgets/FlatButton.h"

namespace {

const engine::Size kButtonSize(490, 136);
const engine::Rect kButtonInsets(52, 60, 3, 2);
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kOutline(6, 105, 58, 255);
// Heights are offsets from the row's centre at y 68, which puts the lines at 104 and 52.
constexpr float kUpperLine = 36.0f;
constexpr float kLowerLine = -16.0f;

engine::Label* outlined(engine::Node* parent, const std::string& text, float size, int width) {
    engine::Label* label = zorvan::makeBoldLabel(parent, text, size, kWhite);
    if (label)
        label->enableOutline(kOutline, width);
    return label;
}

float scaledWidth(const engine::Node* node) {
    // The content size ignores the node's own scale, so the video icon at 0.6 would otherwise
    // count as too wide. A missing part has width 0.
    return node ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

}  // namespace

void VideoBonusRow::build(zorvan::FlatButton* button, const std::string& multiplierText, float amountSize) {
    // The button must not be null. Call this once per button, as each call adds another row.
    button->setBackground("common/btn_green", kButtonInsets);
    button->setContentSize(kButtonSize);
    row = engine::Node::create();
    row->setContentSize(kButtonSize);
    row->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    row->setPosition(kButtonSize.width / 2, kButtonSize.height / 2);
    button->addChild(row);

    videoIcon = zorvan::makeSprite(row, "level/icon_ad_nor.png");
    if (videoIcon)
        videoIcon->setScale(0.6f);
    bonus = outlined(row, zorvan::L_STR("BONUS"), 28, 3);
    multiplier = outlined(row, multiplierText, 28, 3);
    coinIcon = zorvan::makeSprite(row, "common/icon_coin_nor.png");
    amount = outlined(row, std::string(), amountSize, 4);
    // Anchored at its left edge, the amount grows to the right and never runs into the coin,
    // whatever its digits.
    if (amount)
        amount->setAnchorPoint({0.0f, 0.5f});
    // This comes after the parts are added, so that fading the button's row reaches each of them.
    zorvan::enableCascadeOpacityRecursively(row);
    layout();
}

void VideoBonusRow::layout() const {
    if (!row)
        return;
    const engine::Vec2 centre(row->getContentSize().width / 2, row->getContentSize().height / 2);
    const float icon = scaledWidth(videoIcon);
    const float label = scaledWidth(bonus);
    const float times = scaledWidth(multiplier);
    // The three widths and two gaps of 12 are centred as one block. With widths 40, 100 and 40 the
    // centres fall at -82, 0 and 82, so "BONUS" covers -50 to 50 and the multiplier starts at 62.
    if (videoIcon)
        videoIcon->setPosition(centre + engine::Vec2(-0.5f * times - 0.5f * label - 12, kUpperLine));
    if (multiplier)
        multiplier->setPosition(centre + engine::Vec2(0.5f * icon + 0.5f * label + 12, kUpperLine));
    if (bonus)
        bonus->setPosition(centre + engine::Vec2(0.5f * icon - 0.5f * times, kUpperLine));
    if (amount)
        amount->setPosition(centre + engine::Vec2(-12, kLowerLine));
    if (coinIcon)
        coinIcon->setPosition(centre + engine::Vec2(-50, kLowerLine));
}

void VideoBonusRow::setMultiple(int multiple) const {
    // A wider number, such as x10 after x5, leaves the upper line off centre until layout() runs
    // again.
    if (multiplier)
        multiplier->setString(zorvan::L_STR("x") + std::to_string(multiple));
}

void VideoBonusRow::setAmount(int coins) const {
    if (amount)
        amount->setString(zorvan::L_STR("+") + std::to_string(coins));
}

void VideoBonusRow::press(bool pressed) const {
    // The move is relative, so each press needs one release: two presses in a row would lower the
    // row by 4.
    if (row)
        row->setPositionY(row->getPositionY() + (pressed ? -2.0f : 2.0f));
}
