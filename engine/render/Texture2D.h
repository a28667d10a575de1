#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A picture ready to draw. Headless it keeps its decoded pixels for a renderer to upload later.
/// Sizes are in points, one point per pixel.
class Texture2D : public Ref {
public:
    /// Returns an autoreleased texture holding a copy of the image's pixels, or nullptr when the image
    /// has none.
    static Texture2D* createWithImage(const Image* image);
    /// Returns an autoreleased texture of the given size without pixels (frames of given sizes).
    static Texture2D* createWithSize(const Size& size);

    [[nodiscard]] int getPixelsWide() const { return m_pixelsWide; }
    [[nodiscard]] int getPixelsHigh() const { return m_pixelsHigh; }
    [[nodiscard]] Size getContentSize() const { return {float(m_pixelsWide), float(m_pixelsHigh)}; }
    [[nodiscard]] PixelFormat getPixelFormat() const { return m_pixelFormat; }
    /// Unique per texture for the life of the process: what a GPU texture name would be.
    [[nodiscard]] std::uint32_t getName() const { return m_name; }
    [[nodiscard]] const std::vector<unsigned char>& getPixels() const { return m_pixels; }
    /// The cache key this texture was added under, or empty.
    [[nodiscard]] const std::string& getKey() const { return m_key; }

protected:
    Texture2D();
    bool initWithImage(const Image* image);
    bool initWithSize(const Size& size);

private:
    friend class TextureCache;

    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    PixelFormat m_pixelFormat = PixelFormat::None;
    std::uint32_t m_name = 0;
    std::vector<unsigned char> m_pixels;
    std::string m_key;
};

}  // namespace engine
