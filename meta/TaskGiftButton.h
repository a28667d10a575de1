#pragma once

#include "framework/ui/widgets/FlatButton.h"
#include "meta/VideoBonusRow.h"

/// The green video button of the gift box: three times the gift for a rewarded video.
class TaskGiftButton : public zorvan::FlatButton {
public:
    /// Use `zorvan::make` or `zorvan::create`.
    TaskGiftButton() = default;

    /// The green button with its video icon, "BONUS", "x3", the coin icon and an empty amount. False
    /// when the button cannot be initialised.
    bool init() override;
    void layoutInnerContainer() { m_row.layout(); }
    /// The coin amount reads "+n".
    void setCoinAmount(int amount);
    /// The rotator amount reads "+n"; its icon and label join the row on first use.
    void setRotateAmount(int amount);
    [[nodiscard]] const VideoBonusRow& getRow() const { return m_row; }

protected:
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToNormal() override;

private:
    void createRotateRes();

    VideoBonusRow m_row;
    engine::Sprite* m_rotateIcon = nullptr;   // the row's child once made
    engine::Label* m_rotateAmount = nullptr;  // the row's child once made
};
