#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The idle pause of the classic game. The game scene calls Pause::show() after a minute without a touch;
/// in this game that shows nothing. The dialog itself is complete: it stops the classic scene's clock
/// until "btn_play" is pressed and hides the ad banner meanwhile.
class Pause : public zorvan::DialogBase {
public:
    Pause() = default;

    /// The idle-pause entry: returns nullptr and has no effect.
    static Pause* show();

    bool init(float delay = 0.0f) override;
    [[nodiscard]] bool isBannerHidden() const { return m_bannerHidden; }

    void onEnter() override;
    void onExit() override;

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    bool m_bannerHidden = false;
};

/// Whether a direct child of the running scene is a dialog; false without a running scene.
[[nodiscard]] bool isDialogOnScene();
