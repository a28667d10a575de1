#pragma once

#include "framework/ui/widgets/FlatButton.h"
#include "meta/VideoBonusRow.h"

/// The green bonus button of the level-up dialog: a rewarded video for the level's coins.
class LevelUpButton : public zorvan::FlatButton {
public:
    /// Use `zorvan::make` or `zorvan::create`.
    LevelUpButton() = default;

    /// The green button with its video icon, "BONUS", an empty multiplier and an empty amount. False when
    /// the button cannot be initialised.
    bool init() override;
    /// The multiplier reads "x" and the multiple, the amount "+" and the coins; then the row is laid out.
    void setAmount(int multiple, int coins);
    /// Places the row's parts by their scaled widths.
    void layoutInnerContainer() { m_row.layout(); }
    [[nodiscard]] const VideoBonusRow& getRow() const { return m_row; }

protected:
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToNormal() override;

private:
    VideoBonusRow m_row;
};
