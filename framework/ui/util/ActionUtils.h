#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Animation;
class Repeat;
}  // namespace engine

namespace zorvan {

/// A sprite-frame animation over the cached frames named by the printf-style format applied to each
/// index from first to last inclusive, `delay` seconds per frame. Frames missing from the cache are
/// skipped with a log line; last below first, or a format that does not take one integer, gives no
/// frames. Autoreleased.
[[nodiscard]] engine::Animation* createAnimation(const std::string& nameFormat, int first, int last, float delay);

/// The tag of the running scene's shake action.
constexpr int kShakeScreenTag = 28;

/// A move by the offset and back, each taking `duration`, repeated 2,147,483,647 times: finite, so it
/// can stand inside a sequence. Autoreleased.
[[nodiscard]] engine::Repeat* flutterAction(float duration, const engine::Vec2& offset);
/// A rotation by the angle (degrees) and back, each taking `duration`, repeated the same way.
[[nodiscard]] engine::Repeat* shakeAction(float duration, float angle);
/// Shakes the running scene `times` times after `delay` seconds; a shake still running is stopped and
/// the scene put back at (0, 0) first. Without a running scene nothing happens.
void shakeScreen(float delay, int times, const engine::Vec2& offset);

}  // namespace zorvan
