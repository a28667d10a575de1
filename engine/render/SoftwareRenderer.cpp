/*
 * Draws a frame's list of draw commands into a pixel buffer on the CPU. renderFrame walks the
 * commands in order and hands each to a drawing method with a target, which is either the picture,
 * limited by the current clip mask, or the stencil of a clip being opened. A clip passes through
 * three steps: beginClip saves the outer mask and empties the stencil, stencil commands draw the
 * shape, and finishStencil turns it into the mask that holds until endClip restores the outer one.
 * Pictures are read through texelsOf, which keeps premultiplied copies between frames, so drawing
 * relies on the transform and frame count set at the frame's start.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>

namespace engine {
namespace {

/// Textures not drawn for this many frames give their premultiplied copy back.
constexpr std::uint64_t kTextureKeepFrames = 120;

// Reads four bytes, red first and alpha last, so the caller must have a whole texel left in its
// buffer; texelsOf checks the format and length before it converts.
raster::Pixel straightToPremultiplied(const unsigned char* p) {
    return raster::premultiplied(Color4B(p[0], p[1], p[2], p[3]));
}

/// A radial progress timer's sweep: clockwise from twelve o'clock (counterclockwise when reversed)
/// about its midpoint, up to its percentage.
struct RadialSweep {
    // The share of a full turn that shows: 0.25 shows a quarter of the turn.
    float fraction = 1.0f;
    // In fractions of the rectangle with y up, unlike the t passed to shows, which runs down from
    // the top edge.
    Vec2 midpoint{0.5f, 0.5f};
    bool reverse = false;
    // The rectangle's size, needed so that angles are measured in its real proportions and not in
    // a unit square.
    float width = 1.0f;
    float height = 1.0f;

    [[nodiscard]] bool shows(float s, float t) const {
        // A full timer skips the angle, so rounding near a whole turn cannot drop pixels beside
        // the starting line.
        if (fraction >= 1.0f)
            return true;
        // Example: in a 200 by 100 rectangle with a centred midpoint, s 0.75 and t 0.25 give dx 50
        // and dy 25. The angle is about 63 degrees, so the point shows from a fraction of about
        // 0.18.
        const float dx = (s - midpoint.x) * width;
        const float dy = ((1.0f - t) - midpoint.y) * height;
        float angle = std::atan2(dx, dy);  // 0 up, growing clockwise
        // atan2 gives -pi to pi; the left half comes out negative and is moved up to pi to 2 pi,
        // so the angle grows steadily over the whole turn.
        if (angle < 0.0f)
            angle += 2.0f * std::numbers::pi_v<float>;
        // Mirrors the angle: a point at nine o'clock, 270 degrees clockwise, becomes 90 and so
        // shows from a quarter when reversed.
        if (reverse)
            angle = 2.0f * std::numbers::pi_v<float> - angle;
        return angle <= fraction * 2.0f * std::numbers::pi_v<float>;
    }
};

/// Whole numbers, as far as floats that came from whole numbers can tell.
bool isWhole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

/// Copies a texture rectangle that lands texel for pixel on whole pixels (the common unturned,
/// unscaled sprite) without resampling; false when the placement is not like that.
bool blitIfAligned(const raster::Target& target, const AffineTransform& m, const Rect& rect,
                   const std::vector<raster::Pixel>& texels, int textureWidth, const Rect& textureRect, bool flippedX,
                   bool flippedY, raster::Pixel tint) {
    if (!raster::isUpright(m))
        return false;
    // Device y runs down, so the top edge comes from the rectangle's largest y and the height from
    // the negated m.d. With a 1, d -1, tx 10 and ty 300, a 32 by 16 rectangle at the origin lands
    // at left 10, top 284.
    const float left = m.a * rect.getMinX() + m.tx;
    const float top = m.d * rect.getMaxY() + m.ty;
    const float width = m.a * rect.size.width;
    const float height = -m.d * rect.size.height;
    // The device size must equal the texture size, which rules out scaling and also mirroring by
    // the transform: a negative m.a gives a negative width. Both corners must be whole too, or
    // texels would fall between pixels.
    if (!isWhole(left) || !isWhole(top) || std::fabs(width - textureRect.size.width) > 1e-3f ||
        std::fabs(height - textureRect.size.height) > 1e-3f || !isWhole(textureRect.origin.x) ||
        !isWhole(textureRect.origin.y) || !isWhole(width) || !isWhole(height))
        return false;
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(top));
    const int w = static_cast<int>(std::lround(width));
    const int h = static_cast<int>(std::lround(height));
    const int u0 = static_cast<int>(std::lround(textureRect.origin.x));
    const int v0 = static_cast<int>(std::lround(textureRect.origin.y));
    // The copy reads texels directly without clamping, so a rectangle that reaches outside the
    // texture is refused here and left to the sampler, whose range is clamped.
    if (u0 < 0 || v0 < 0 || u0 + w > textureWidth ||
        static_cast<std::size_t>(v0 + h) * static_cast<std::size_t>(textureWidth) > texels.size())
        return false;
    // Cuts the columns to the target while col still counts from x0: at x0 -5 the first pixel
    // drawn is 0 and it takes column 5 of the picture.
    const int fromX = std::max(0, x0);
    const int toX = std::min(target.width, x0 + w);
    // One loop per kind of row, so the common one (no tint, no flip, no clip) runs without branches
    // but the blend's own.
    auto rows = [&](auto tinted, auto flipped, auto plainTarget) {
        // Rows above the target are skipped in the same way: at y0 -3 the loop starts with row 3,
        // which lands on pixel row 0.
        for (int row = std::max(0, -y0); row < h && y0 + row < target.height; ++row) {
            const int v = v0 + (flippedY ? h - 1 - row : row);
            const raster::Pixel* source = texels.data() + static_cast<std::size_t>(v) * textureWidth + u0;
            raster::Pixel* out = target.pixels + static_cast<std::size_t>(y0 + row) * target.width;
            for (int x = fromX; x < toX; ++x) {
                const int col = x - x0;
                raster::Pixel texel = source[flipped ? w - 1 - col : col];
                // The three arguments are true_type or false_type values, so these choices are
                // made at compile time and each combination gets its own loop.
                if constexpr (tinted)
                    texel = raster::modulated(texel, tint);
                if constexpr (plainTarget)
                    raster::blendOver(out[x], texel);
                else
                    target.write(x, y0 + row, texel, 1.0f);
            }
        }
    };
    // With a stencil or a mask set, each pixel has to go through target.write; blending straight
    // into the row would pass the clip by.
    const bool plainTarget = !target.stencil && !target.allowed;
    using Yes = std::true_type;
    using No = std::false_type;
    // A tint with every channel at 255 leaves texels as they are, so the multiplication is left
    // out.
    if (tint == 0xffffffffu && !flippedX && plainTarget)
        rows(No{}, No{}, Yes{});
    else if (plainTarget)
        tint == 0xffffffffu ? (flippedX ? rows(No{}, Yes{}, Yes{}) : rows(No{}, No{}, Yes{}))
                            : (flippedX ? rows(Yes{}, Yes{}, Yes{}) : rows(Yes{}, No{}, Yes{}));
    else
        tint == 0xffffffffu ? (flippedX ? rows(No{}, Yes{}, No{}) : rows(No{}, No{}, No{}))
                            : (flippedX ? rows(Yes{}, Yes{}, No{}) : rows(Yes{}, No{}, No{}));
    return true;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() : m_glyphs(std::make_unique<GlyphCache>()) {}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::renderFrame(const std::vector<DrawCommand>& commands, const FrameViewport& viewport) {
    m_frame.reset(viewport.width, viewport.height, m_clearColor);
    // World points, y up, to framebuffer pixels, y down.
    m_worldToDevice = AffineTransform{viewport.scale,
                                      0.0f,
                                      0.0f,
                                      -viewport.scale,
                                      viewport.origin.x,
                                      static_cast<float>(viewport.height) - viewport.origin.y};
    // Clips left open by the previous frame's commands must not limit this one.
    m_clips.clear();
    m_limited = false;
    m_collectingStencil = false;
    // Counted before anything is drawn, so that texelsOf stamps the textures it uses with this
    // frame's number.
    ++m_frameCount;

    for (const DrawCommand& command : commands) {
        if (command.kind == DrawCommand::Kind::ClipBegin || command.kind == DrawCommand::Kind::ClipEnd) {
            if (command.stencil)
                continue;  // a clipping node inside a stencil: its stencil shape is all that counts
            // An outer clip's mask must be complete before a nested one begins, because beginClip
            // saves m_allowed as the parent and clears the shared stencil. A clip that ends
            // without any content is also settled here.
            finishStencil();
            if (command.kind == DrawCommand::Kind::ClipBegin)
                beginClip(command);
            else
                endClip();
            continue;
        }
        if (command.stencil) {
            // A stencil command counts only between a clip's begin and the first thing that
            // finishes its stencil; at other times it is skipped.
            if (!m_collectingStencil)
                continue;
            // The same drawing methods serve shapes and pictures; only the target differs,
            // carrying the stencil and its alpha threshold here.
            raster::Target target{m_frame.data(), m_frame.getWidth(), m_frame.getHeight()};
            target.stencil = m_stencil.data();
            target.alphaThreshold = m_stencilThreshold;
            draw(command, target);
            // Set even when the command covered no pixel, so a shape that lies off the screen
            // hides the content instead of falling back to the clip's region. The list cannot be
            // empty here, as collecting starts only after beginClip has pushed a clip.
            m_clips.back().shaped = true;
            continue;
        }
        finishStencil();
        draw(command, colorTarget());
    }

    // Runs after all commands, so a texture used in this frame has an age of 0 and stays. One last
    // drawn in frame 100 is kept through frame 220 and erased in frame 221.
    for (auto it = m_textures.begin(); it != m_textures.end();)
        it = m_frameCount - it->second.lastUsed > kTextureKeepFrames ? m_textures.erase(it) : std::next(it);
}

bool SoftwareRenderer::writeLastFrame(const std::string& path) const {
    if (m_frame.isEmpty()) {
        log("[SoftwareRenderer] no frame drawn yet: cannot write %s", path.c_str());
        return false;
    }
    return m_frame.writePng(path);
}

raster::Target SoftwareRenderer::colorTarget() {
    raster::Target target{m_frame.data(), m_frame.getWidth(), m_frame.getHeight()};
    // A null mask means the whole frame may be drawn; m_allowed may still hold an old clip's bytes
    // then, so m_limited decides.
    target.allowed = m_limited ? m_allowed.data() : nullptr;
    return target;
}

void SoftwareRenderer::draw(const DrawCommand& command, const raster::Target& target) {
    switch (command.kind) {
        case DrawCommand::Kind::Quad:
            drawQuad(command, target);
            break;
        case DrawCommand::Kind::GradientQuad:
            drawGradient(command, target);
            break;
        case DrawCommand::Kind::Text:
            drawText(command, target);
            break;
        case DrawCommand::Kind::Shapes:
            drawShapes(command, target);
            break;
        case DrawCommand::Kind::Particles:
            drawParticles(command, target);
            break;
        // renderFrame handles clip commands itself and does not pass them on to this method.
        case DrawCommand::Kind::ClipBegin:
        case DrawCommand::Kind::ClipEnd:
            break;
    }
}

// ---------------------------------------------------------------- clipping

void SoftwareRenderer::beginClip(const DrawCommand& command) {
    Clip clip;
    clip.parentLimited = m_limited;
    // A copy is needed because finishStencil overwrites m_allowed with the inner clip's mask.
    if (m_limited)
        clip.parentAllowed = m_allowed;
    clip.inverted = command.inverted;
    clip.region = command.clipRegion;
    m_clips.push_back(std::move(clip));
    // One byte per pixel, all zero: nothing is inside the shape until stencil commands or the
    // region mark it.
    m_stencil.assign(static_cast<std::size_t>(m_frame.getWidth()) * m_frame.getHeight(), 0);
    m_stencilThreshold = command.alphaThreshold;
    m_collectingStencil = true;
}

void SoftwareRenderer::finishStencil() {
    // renderFrame calls this before every clip and content command; only the first call after
    // beginClip has work to do.
    if (!m_collectingStencil)
        return;
    m_collectingStencil = false;
    const Clip& clip = m_clips.back();
    // A clip that got no stencil commands uses its rectangle as the shape.
    if (!clip.shaped)
        fillStencilWithRegion(clip.region);
    const std::size_t count = m_stencil.size();
    m_allowed.resize(count);
    // Nested clips intersect: a pixel is drawn where every enclosing clip lets it through. The
    // stencil holds 0 or 255, so plain bit operations build the mask.
    const std::uint8_t flip = clip.inverted ? 255 : 0;
    std::uint8_t* allowed = m_allowed.data();
    const std::uint8_t* stencil = m_stencil.data();
    // For an inverted clip, a pixel inside the shape gives 255 ^ 255 = 0 and is hidden; one
    // outside gives 0 ^ 255 = 255, and the parent's byte then decides.
    if (clip.parentLimited) {
        const std::uint8_t* parent = clip.parentAllowed.data();
        for (std::size_t i = 0; i < count; ++i) allowed[i] = static_cast<std::uint8_t>((stencil[i] ^ flip) & parent[i]);
    } else {
        for (std::size_t i = 0; i < count; ++i) allowed[i] = static_cast<std::uint8_t>(stencil[i] ^ flip);
    }
    m_limited = true;
}

void SoftwareRenderer::fillStencilWithRegion(const Rect& region) {
    // For an inverted clip the flip in finishStencil turns this empty stencil into one that lets
    // everything through.
    if (region.size.width <= 0.0f || region.size.height <= 0.0f)
        return;  // an empty stencil lets nothing through
    // World to device only scales, flips y and moves, so the region stays a rectangle; pixels whose
    // centres lie inside it are in.
    const Vec2 a = m_worldToDevice.apply(region.origin);
    const Vec2 b = m_worldToDevice.apply(Vec2(region.getMaxX(), region.getMaxY()));
    const int width = m_frame.getWidth();
    const int height = m_frame.getHeight();
    // Rounding an edge decides by pixel centres: a left edge at 10.4 starts at column 10, whose
    // centre 10.5 is inside, and one at 10.6 starts at 11. Clamping leaves an empty span for a
    // region off the frame, so the fill stays within the stencil.
    const int x0 = std::clamp(static_cast<int>(std::lround(std::min(a.x, b.x))), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::lround(std::max(a.x, b.x))), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(std::min(a.y, b.y))), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::lround(std::max(a.y, b.y))), 0, height);
    for (int y = y0; y < y1; ++y)
        std::fill(m_stencil.begin() + static_cast<std::ptrdiff_t>(y) * width + x0,
                  m_stencil.begin() + static_cast<std::ptrdiff_t>(y) * width + x1, std::uint8_t{255});
}

void SoftwareRenderer::endClip() {
    if (m_clips.empty())
        return;  // an unmatched end changes nothing
    // Moved out before the pop because the saved parent mask is still needed below.
    Clip clip = std::move(m_clips.back());
    m_clips.pop_back();
    m_limited = clip.parentLimited;
    if (m_limited)
        m_allowed = std::move(clip.parentAllowed);
}

// ---------------------------------------------------------------- pictures

const std::vector<raster::Pixel>* SoftwareRenderer::texelsOf(const Texture2D* texture) {
    if (!texture)
        return nullptr;
    const std::vector<unsigned char>& pixels = texture->getPixels();
    const std::size_t count = static_cast<std::size_t>(texture->getPixelsWide()) * texture->getPixelsHigh();
    // The conversion reads four bytes per texel, so a short buffer or another format gives null,
    // which callers treat as having no picture.
    if (count == 0 || pixels.size() < count * 4 || texture->getPixelFormat() != PixelFormat::RGBA8888)
        return nullptr;  // a texture of a given size without pixels: nothing to draw
    TextureEntry& entry = m_textures[texture->getName()];
    // A new entry is empty, so its size differs from the count and it is filled; later calls find
    // the size equal and skip the conversion.
    if (entry.texels.size() != count) {
        entry.texels.resize(count);
        for (std::size_t i = 0; i < count; ++i) entry.texels[i] = straightToPremultiplied(pixels.data() + i * 4);
    }
    entry.lastUsed = m_frameCount;
    return &entry.texels;
}

namespace {

/// The one colour of every texel the sampler can read, when they are all alike; only small areas are looked at.
std::optional<raster::Pixel> uniformTexel(const raster::TextureSampler& sampler, int textureHeight) {
    // The scan is repeated on each draw that reaches it, so its area is bounded: 32 by 32 texels
    // are looked at, 33 by 32 are not.
    constexpr int kMostTexels = 1024;
    // Rounded outward because a bilinear sample at a fractional position also reads the texels on
    // either side.
    const int x0 = static_cast<int>(std::floor(sampler.minX));
    const int x1 = std::min(sampler.textureWidth - 1, static_cast<int>(std::ceil(sampler.maxX)));
    const int y0 = static_cast<int>(std::floor(sampler.minY));
    const int y1 = std::min(textureHeight - 1, static_cast<int>(std::ceil(sampler.maxY)));
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || (x1 - x0 + 1) * (y1 - y0 + 1) > kMostTexels)
        return std::nullopt;
    const raster::Pixel first = sampler.texels[static_cast<std::size_t>(y0) * sampler.textureWidth + x0];
    for (int y = y0; y <= y1; ++y) {
        const raster::Pixel* row = sampler.texels + static_cast<std::size_t>(y) * sampler.textureWidth;
        for (int x = x0; x <= x1; ++x) {
            if (row[x] != first)
                return std::nullopt;
        }
    }
    return first;
}

}  // namespace

// Tries the cheapest way first: a direct copy when texels match pixels, then a plain fill when the
// area has one colour, and a bilinear sample per pixel otherwise.
void SoftwareRenderer::drawTexture(const raster::Target& target, const AffineTransform& nodeToDevice, const Rect& rect,
                                   const Texture2D* texture, const Rect& textureRect, bool rotated, bool flippedX,
                                   bool flippedY, raster::Pixel tint) {
    const std::vector<raster::Pixel>* texels = texelsOf(texture);
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!texels || !(textureRect.size.width > 0.0f) || !(textureRect.size.height > 0.0f))
        return;
    const int textureWidth = texture->getPixelsWide();
    const int textureHeight = texture->getPixelsHigh();
    // A turned frame covers height x width texels in the texture.
    const float coveredW = rotated ? textureRect.size.height : textureRect.size.width;
    const float coveredH = rotated ? textureRect.size.width : textureRect.size.height;
    raster::TextureSampler sampler;
    sampler.texels = texels->data();
    sampler.textureWidth = textureWidth;
    // The sampler's range is the frame's own texels, so smoothing at its edges does not mix in
    // neighbours on the same page. A frame at x 64 that is 32 wide gives 64 to 95.
    sampler.minX = std::clamp(textureRect.origin.x, 0.0f, static_cast<float>(textureWidth - 1));
    // Using minX as the lower bound keeps the clamp's limits in order even for a frame less than
    // one texel wide.
    sampler.maxX =
        std::clamp(textureRect.origin.x + coveredW - 1.0f, sampler.minX, static_cast<float>(textureWidth - 1));
    sampler.minY = std::clamp(textureRect.origin.y, 0.0f, static_cast<float>(textureHeight - 1));
    sampler.maxY =
        std::clamp(textureRect.origin.y + coveredH - 1.0f, sampler.minY, static_cast<float>(textureHeight - 1));
    const float x = textureRect.origin.x;
    const float y = textureRect.origin.y;
    const float w = textureRect.size.width;
    const float h = textureRect.size.height;
    const bool plain = tint == 0xffffffffu;
    // Turned frames are left out because the copy reads texture rows as picture rows.
    if (!rotated &&
        blitIfAligned(target, nodeToDevice, rect, *texels, textureWidth, textureRect, flippedX, flippedY, tint))
        return;
    // A stretched area of one colour (the middle of a nine-slice, a flat backdrop): every bilinear sample
    // would give that colour, so it is filled without sampling.
    if (const std::optional<raster::Pixel> flat = uniformTexel(sampler, textureHeight)) {
        const raster::Pixel color = plain ? *flat : raster::modulated(*flat, tint);
        raster::fillQuad(target, nodeToDevice, rect, raster::FlatShader{color});
        return;
    }
    // s runs from the left edge and t down from the top, both 0 to 1. Flips come before the turn,
    // so they mirror the picture as it is seen. In a turned frame the picture's top left (0, 0)
    // reads at x + h, y and its bottom left (0, 1) at x, y.
    raster::fillQuad(target, nodeToDevice, rect, [&](float s, float t) {
        if (flippedX)
            s = 1.0f - s;
        if (flippedY)
            t = 1.0f - t;
        // Turned frames hold the picture a quarter turn clockwise: its left edge runs along the top.
        const raster::Pixel texel =
            rotated ? sampler.sample(x + (1.0f - t) * h, y + s * w) : sampler.sample(x + s * w, y + t * h);
        return plain ? texel : raster::modulated(texel, tint);
    });
}

void SoftwareRenderer::drawQuad(const DrawCommand& command, const raster::Target& target) {
    const AffineTransform nodeToDevice = m_worldToDevice * command.transform;
    const raster::Pixel tint = raster::premultiplied(command.color);
    // Other nodes, and a null node, give a null pointer here and are drawn as ordinary quads
    // below.
    const auto* timer = dynamic_cast<const ProgressTimer*>(command.node);
    if (timer && timer->getType() == ProgressTimer::Type::Radial) {
        // The timer records its whole rectangle; the sweep decides which part shows.
        const std::vector<raster::Pixel>* texels = texelsOf(command.texture);
        if (!texels || timer->getPercentage() <= 0.0f)
            return;
        // The rectangle's size is in node units, so the sweep's angles follow the node's own
        // proportions and turn with it.
        RadialSweep sweep{timer->getPercentage() / 100.0f, timer->getMidpoint(), timer->isReverseDirection(),
                          command.rect.size.width, command.rect.size.height};
        raster::TextureSampler sampler;
        sampler.texels = texels->data();
        sampler.textureWidth = command.texture->getPixelsWide();
        const Rect& tr = command.textureRect;
        sampler.minX = std::max(0.0f, tr.origin.x);
        sampler.maxX = std::clamp(tr.getMaxX() - 1.0f, sampler.minX, float(command.texture->getPixelsWide() - 1));
        sampler.minY = std::max(0.0f, tr.origin.y);
        sampler.maxY = std::clamp(tr.getMaxY() - 1.0f, sampler.minY, float(command.texture->getPixelsHigh() - 1));
        raster::fillQuad(target, nodeToDevice, command.rect, [&](float s, float t) -> raster::Pixel {
            // A zero pixel is fully transparent in premultiplied colour, so the part not yet swept
            // adds nothing to the picture.
            if (!sweep.shows(s, t))
                return 0;
            return raster::modulated(sampler.sample(tr.origin.x + s * tr.size.width, tr.origin.y + t * tr.size.height),
                                     tint);
        });
        return;
    }
    if (!command.texture) {
        // An upright plain rectangle needs only its two device corners; a turned or skewed one has
        // to be filled as a quad.
        if (raster::isUpright(nodeToDevice)) {
            const Rect& r = command.rect;
            if (!(r.size.width > 0.0f) || !(r.size.height > 0.0f))
                return;
            const Vec2 topLeft = nodeToDevice.apply(Vec2(r.getMinX(), r.getMaxY()));
            const Vec2 bottomRight = nodeToDevice.apply(Vec2(r.getMaxX(), r.getMinY()));
            raster::fillDeviceRect(target, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, tint);
            return;
        }
        raster::fillQuad(target, nodeToDevice, command.rect, raster::FlatShader{tint});
        return;
    }
    drawTexture(target, nodeToDevice, command.rect, command.texture, command.textureRect, command.rotatedTexture,
                command.flippedX, command.flippedY, tint);
}

void SoftwareRenderer::drawGradient(const DrawCommand& command, const raster::Target& target) {
    Vec2 direction = command.direction;
    const float length = direction.length();
    // A zero direction cannot be normalised, so it falls back to straight down, with the start
    // colour at the top.
    direction = length > 0.0f ? direction / length : Vec2(0.0f, -1.0f);
    // The largest value the projection below can reach at a corner; dividing by it gives exactly
    // -1 to 1 across the rectangle. Straight down has reach 1, and a 45 degree diagonal about
    // 1.414.
    const float reach = std::fabs(direction.x) + std::fabs(direction.y);
    const Color4F from(command.color);
    const Color4F to(command.endColor);
    raster::fillQuad(target, m_worldToDevice * command.transform, command.rect, [&](float s, float t) {
        // From the start colour at the corner the direction leaves to the end colour at the opposite one.
        const float along = ((s - 0.5f) * 2.0f * direction.x + (0.5f - t) * 2.0f * direction.y) / reach;
        // Moves -1..1 to 0..1. For a downward gradient the top edge has along -1 and f 0, the
        // middle 0.5 and the bottom edge 1.
        const float f = std::clamp(along * 0.5f + 0.5f, 0.0f, 1.0f);
        // The mix is made on straight colours and premultiplied afterwards, so red, green and blue
        // change evenly whatever the alpha does.
        return raster::premultiplied(Color4F(from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f,
                                             from.b + (to.b - from.b) * f, from.a + (to.a - from.a) * f));
    });
}

void SoftwareRenderer::drawParticles(const DrawCommand& command, const raster::Target& target) {
    const auto* system = dynamic_cast<const ParticleSystem*>(command.node);
    if (!system)
        return;
    const AffineTransform nodeToDevice = m_worldToDevice * command.transform;
    const Color4F node(command.color);
    // Found once for the whole system; when the texture has no usable pixels every particle
    // becomes a soft dot.
    const bool textured = texelsOf(command.texture) != nullptr;
    for (const ParticleSystem::Particle& particle : system->getParticles()) {
        const ParticleSystem::ParticleState state = system->stateOf(particle);
        if (!(state.size > 0.0f))
            continue;
        // The position is the particle's middle: at (50, 20) with size 8 the rectangle starts at
        // (46, 16).
        const Rect rect(state.position.x - state.size * 0.5f, state.position.y - state.size * 0.5f, state.size,
                        state.size);
        // The node's colour multiplies each particle's, so tinting or fading the node affects them
        // all.
        const raster::Pixel color = raster::premultiplied(
            Color4F(state.color.r * node.r, state.color.g * node.g, state.color.b * node.b, state.color.a * node.a));
        if (textured) {
            drawTexture(target, nodeToDevice, rect, command.texture,
                        Rect(Vec2::ZERO, command.texture->getContentSize()), false, false, false, color);
            continue;
        }
        // No picture: a soft dot, full in the middle and fading to nothing at its rim.
        raster::fillQuad(target, nodeToDevice, rect, [&](float s, float t) -> raster::Pixel {
            // Distance from the middle, scaled so that it is 1 where the circle touches the
            // square's sides; the corners lie beyond it and stay empty.
            const float d = std::hypot(s - 0.5f, t - 0.5f) * 2.0f;
            if (d >= 1.0f)
                return 0;
            // The smooth curve f * f * (3 - 2f) is level at both ends, so neither the middle nor
            // the rim shows an edge. Halfway out f is 0.5 and the factor 128 of 256.
            const float f = 1.0f - d;
            return raster::scaled(color, static_cast<std::uint32_t>(std::lround(f * f * (3.0f - 2.0f * f) * 256.0f)));
        });
    }
}

}  // namespace engine
