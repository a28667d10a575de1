#pragma once

#include "framework/ui/scenes/DialogBase.h"

/// The coin shop, opened whenever spending coins fails for want of coins. This is the part its openers
/// rely on: it opens over the running scene and closes with its close button or the back key. Its offers
/// come with the wallet's screens. Opened with zorvan::show<ShopDialog>().
class ShopDialog : public zorvan::DialogBase {
public:
    static constexpr float kPanelWidth = 726.0f;
    static constexpr float kPanelHeight = 900.0f;

    ShopDialog() = default;

protected:
    void makeContent() override;
};
