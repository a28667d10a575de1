#pragma once

#include "engine/scene/Node.h"

/// An amount of coins with a coin icon on a dark plate that floats up and fades; it removes itself
/// after 0.8 s.
class CoinToast : public engine::Node {
public:
    static constexpr int kLocalZOrder = 1000;

    /// The toast on the running scene at the screen point (x, y); nullptr (nothing shown) without a scene
    /// or without its plate picture.
    static CoinToast* show(int amount, float x, float y);

    CoinToast() = default;
    /// False when the plate "game/bg_costcoins.png" cannot be made.
    bool init(int amount, float x, float y);
};
