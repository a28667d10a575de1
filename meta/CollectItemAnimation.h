#pragma once

#include "engine/scene/Node.h"
#include "meta/CoinManager.h"

/// Display only: on the current classic game scene a rotator flies to the rotate button and "+ <count>"
/// rises there; the caller credits the rotators itself. The node removes itself after 2.2 s.
class CollectItemAnimation : public engine::Node {
public:
    static constexpr int kLocalZOrder = 500;

    CollectItemAnimation() = default;

    /// The animation on the classic scene at z 500, or nullptr (nothing shown) without one. The type is
    /// not used: the picture is always the rotator's.
    static CollectItemAnimation* show(VirtualItemType type, int count);

    bool init(VirtualItemType type, int count);
};
