#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The short "NO MOVES" notice when no piece fits: the screen dims, the words fade in, and two seconds
/// later it reports 0 and closes itself. Shown with zorvan::show; it swallows every touch meanwhile.
class NoMoves : public zorvan::DialogBase {
public:
    static constexpr float kShowSeconds = 2.0f;

    NoMoves() = default;

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
};
