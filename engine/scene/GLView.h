#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

enum class ResolutionPolicy { ShowAll };

/// The drawing surface. On a desktop it stands for the window; headless it only holds the sizes.
/// Scales are pixels per design unit.
class GLView : public Ref {
public:
    /// Returns an autoreleased view with the given frame size in pixels.
    static GLView* create(const std::string& name, const Size& frameSize = Size(750, 1334));

    /// The game's design size for a frame: with r = width / height, a ratio below 750/1334 gives
    /// 750 x 750/r, any other 1334*r x 1334, so the 750 x 1334 area always fits whole.
    static Size designSizeForFrame(const Size& frameSize);

    [[nodiscard]] const std::string& getViewName() const { return m_name; }
    void setFrameSize(float width, float height);
    [[nodiscard]] const Size& getFrameSize() const { return m_frameSize; }

    /// "Show all": the whole design area is visible, letter-boxed; the visible size is the design size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] const Size& getDesignResolutionSize() const { return m_designSize; }
    [[nodiscard]] Size getVisibleSize() const { return m_designSize; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }

private:
    GLView() = default;
    void updateScale();

    std::string m_name;
    Size m_frameSize;
    Size m_designSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

}  // namespace engine
