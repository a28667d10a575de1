#pragma once

#include "engine/scene/Node.h"

/// A coin reward made visible, which also credits the coins. Until the flight is built the coins are
/// credited at once and nothing is shown.
class CoinAnimation : public engine::Node {
public:
    /// Credits `amount` coins from the screen point (fromX, fromY) ((0, 0): the default start); returns the
    /// animation on the running scene, or nullptr when nothing is shown (always, for now).
    static CoinAnimation* show(int amount, bool bigReveal, bool showPlusLabel, float fromX, float fromY);
};
