#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace zorvan {

/// A line of text on a nine-slice background over the running scene, a quarter of the way up the screen,
/// that fades in, stays a second and removes itself (1.4 s in all). Toasts do not queue: each call adds a
/// new one at the same place, the later drawn on top.
class Toast : public engine::Node {
public:
    static constexpr int kZOrder = 1000;

    /// Adds a toast to the running scene (during a transition, the transition) and returns it; nullptr when
    /// no scene runs or the toast cannot be built. The scene owns it.
    static Toast* show(const std::string& text, const engine::Vec2& offset = engine::Vec2::ZERO,
                       std::uint8_t backgroundOpacity = 255);

    Toast() = default;
    /// Builds the content; false when the background "toast_bg.png" cannot be made. Subclasses (the
    /// coin-cost toast) extend it.
    virtual bool init(const std::string& text, const engine::Vec2& offset, std::uint8_t backgroundOpacity);

    /// The widest a line of text gets before it wraps.
    static constexpr float kMaxTextWidth = 400.0f;
};

}  // namespace zorvan
