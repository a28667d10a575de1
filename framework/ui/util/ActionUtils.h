#pragma once

#include <string>

namespace engine {
class Animation;
}

namespace zorvan {

/// A sprite-frame animation over the cached frames named by the printf-style format applied to each
/// index from first to last inclusive, `delay` seconds per frame. Frames missing from the cache are
/// skipped with a log line; last below first, or a format that does not take one integer, gives no
/// frames. Autoreleased.
[[nodiscard]] engine::Animation* createAnimation(const std::string& nameFormat, int first, int last, float delay);

}  // namespace zorvan
