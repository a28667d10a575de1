#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/FrameRenderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Texture2D;

/// Draws a step's draw list into an RGBA framebuffer on the CPU: textured and coloured quads with
/// bilinear sampling and premultiplied blending, gradients, the draw node's shapes, radial progress
/// timers, labels and rich text from FreeType glyphs (and bitmap fonts from their pages), particles
/// as soft dots or their texture, and clipping through a stencil mask. The same list gives the same
/// pixels on every run: nothing here reads a clock or a random source.
class SoftwareRenderer : public FrameRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer() override;

    void renderFrame(const std::vector<DrawCommand>& commands, const FrameViewport& viewport) override;
    [[nodiscard]] bool writeLastFrame(const std::string& path) const override;

    /// The last frame drawn (empty before the first).
    [[nodiscard]] const Framebuffer& getFramebuffer() const { return m_frame; }
    /// What the frame is cleared to (opaque black by default).
    void setClearColor(const Color4B& color) { m_clearColor = color; }
    /// Glyph pictures rasterised so far; they are kept between frames.
    [[nodiscard]] std::size_t getCachedGlyphCount() const { return m_glyphs->size(); }

private:
    struct TextureEntry {
        std::vector<raster::Pixel> texels;  // premultiplied
        std::uint64_t lastUsed = 0;
    };
    struct Clip {
        std::vector<std::uint8_t> parentAllowed;
        bool parentLimited = false;
        bool inverted = false;
        Rect region;          // world space: the clipping layout's rectangle, or the stencil's bounds
        bool shaped = false;  // a stencil command was drawn; without one the region is the shape
    };

    void draw(const DrawCommand& command, const raster::Target& target);
    void drawQuad(const DrawCommand& command, const raster::Target& target);
    void drawGradient(const DrawCommand& command, const raster::Target& target);
    void drawText(const DrawCommand& command, const raster::Target& target);
    void drawShapes(const DrawCommand& command, const raster::Target& target);
    void drawParticles(const DrawCommand& command, const raster::Target& target);
    /// A texture rectangle on a node-space rectangle, tinted (premultiplied); nothing when the texture
    /// has no pixels or either rectangle is empty.
    void drawTexture(const raster::Target& target, const AffineTransform& nodeToDevice, const Rect& rect,
                     const Texture2D* texture, const Rect& textureRect, bool rotated, bool flippedX, bool flippedY,
                     raster::Pixel tint);
    /// One glyph picture with its pen at `origin` (node space), `pixelsPerUnit` device pixels per unit.
    void drawGlyph(const raster::Target& target, const GlyphCache::Bitmap& glyph, const AffineTransform& nodeToDevice,
                   float pixelsPerUnit, const Vec2& origin, raster::Pixel color);

    void beginClip(const DrawCommand& command);
    void finishStencil();
    /// A clip that drew no stencil (a clipping layout clips to its rectangle): the region, in device pixels.
    void fillStencilWithRegion(const Rect& region);
    void endClip();
    [[nodiscard]] raster::Target colorTarget();
    [[nodiscard]] const std::vector<raster::Pixel>* texelsOf(const Texture2D* texture);

    Framebuffer m_frame;
    Color4B m_clearColor{0, 0, 0, 255};
    AffineTransform m_worldToDevice;
    std::unique_ptr<GlyphCache> m_glyphs;
    std::map<std::uint32_t, TextureEntry> m_textures;  // by texture name
    std::uint64_t m_frameCount = 0;

    std::vector<Clip> m_clips;
    std::vector<std::uint8_t> m_allowed;  // the current clip; unused while m_limited is false
    bool m_limited = false;
    std::vector<std::uint8_t> m_stencil;
    bool m_collectingStencil = false;
    float m_stencilThreshold = 1.0f;
};

}  // namespace engine
