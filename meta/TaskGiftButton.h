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
    [[nodiscard]] const VideoBonusRow& getRow() const { return m_row; }

protected:
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToNormal() override;

private:
    VideoBonusRow m_row;
};
