#pragma once

#include <string>

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace zorvan {
class FlatButton;
}

/// The content of the green rewarded-video buttons: on a "common/btn_green" button of 490 × 136, a row
/// of the button's size holding the video icon, "BONUS", the multiplier text, the coin icon and the
/// amount. The parts are children of the row, which is a child of the button.
struct VideoBonusRow {
    engine::Node* row = nullptr;  // borrowed: children of the button
    engine::Sprite* videoIcon = nullptr;
    engine::Label* bonus = nullptr;
    engine::Label* multiplier = nullptr;
    engine::Sprite* coinIcon = nullptr;
    engine::Label* amount = nullptr;

    /// Gives the button its background and size and builds the row on it.
    void build(zorvan::FlatButton* button, const std::string& multiplierText, float amountSize);
    /// Places the parts around the row's centre: the icon, "BONUS" and the multiplier on the upper
    /// line, centred together; the coin and the amount on the lower one.
    void layout() const;
    /// The multiplier reads L_STR("x") and the number.
    void setMultiple(int multiple) const;
    /// The amount reads L_STR("+") and the number.
    void setAmount(int coins) const;
    /// The row sinks by 2 while the button is pressed.
    void press(bool pressed) const;
};
