#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// Where rewards fly when no coin counter is on screen: the top right of the safe area (visible width − 120,
/// safe top − 86), the safe top lowered by the banner when the banner sits on top. In world coordinates.
[[nodiscard]] engine::Vec2 coinFallbackTarget();

/// Where reward icons fly when they are collected: the coin counter on screen, or without one the top-right
/// corner of the safe area (below the banner when the banner sits on top). In world coordinates.
[[nodiscard]] engine::Vec2 rewardFlightTarget();

/// The collect flight of one reward icon: a pop to 1.2 and back to 0.7, then an eased move to the world
/// target while it shrinks to `endScale`, and it removes itself.
void flyRewardToCoinCounter(engine::Node* icon, const engine::Vec2& worldTarget, float endScale);

/// The collect sound, with the coin counter's spark when a counter is on screen.
void playRewardCollectFeedback();
