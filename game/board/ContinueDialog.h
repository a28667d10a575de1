#pragma once

#include "framework/ui/scenes/DialogBase.h"
#include "services/AdListener.h"

class Drawer;

/// The revive offer when the board is stuck: pay coins, watch a rewarded video or close it. It previews the
/// tray's pieces (greyed) above the three single blocks a revive deals. Only the first outcome counts: it
/// reports 1 (revived) or 0 (closed) once, and later presses and rewards are ignored. Shown with
/// zorvan::show<ContinueDialog>(drawer).
class ContinueDialog : public zorvan::DialogBase, public zorvan::exp::AdListener {
public:
    enum Result : int { kClosed = 0, kRevived = 1 };

    static constexpr int kBasePrice = 60;
    static constexpr int kPricePerRevive = 20;
    static constexpr float kPreviewSpacing = 175.0f;

    ContinueDialog() = default;

    /// Keeps the tray (borrowed; it outlives the dialog) and builds the offer.
    bool init(Drawer* drawer);

    /// Reports the result and closes, the first time only.
    void dismiss(Result result);
    using zorvan::DialogBase::dismiss;

    /// The price in coins: 60, and 20 more for every revive this game has used.
    [[nodiscard]] static int getPrice();
    [[nodiscard]] bool isResultReported() const { return m_resultReported; }
    [[nodiscard]] bool isSlideOut() const { return m_slideOut; }

    void onEnter() override;
    void onExit() override;
    void onRewardReceived(int placement) override;

protected:
    void makeContent() override;
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;

private:
    void addPreviews(engine::Node* holder);

    bool m_resultReported = false;
    Drawer* m_drawer = nullptr;  // borrowed: the game scene's tray
    bool m_slideOut = false;
    int m_price = kBasePrice;
};
