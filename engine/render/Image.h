#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Pixel formats in the engine's numbering.
enum class PixelFormat {
    None = 0,
    BGRA8888 = 1,
    RGBA8888 = 2,
    RGB888 = 3,
    RGB565 = 4,
    A8 = 5,
    I8 = 6,
    AI88 = 7,
    RGBA4444 = 8,
    RGB5A1 = 9,
};

/// Decoded pixels. Decoding touches no shared state, so images may be made and decoded on the IO
/// thread (construct with `new`, hand the reference over). An image whose decoding failed exists
/// "without pixels": width and height 0, no data.
///
/// PNG is decoded (to RGBA8888); pictures over 16384 pixels a side or 64 Mpixels are refused. ASTC,
/// JPEG and WebP are recognised and refused with a log line.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg, Webp, Astc };

    Image() = default;
    /// Returns an autoreleased empty image (main thread).
    static Image* create();

    /// Decodes encoded bytes; false (and no pixels) when they do not decode.
    [[nodiscard]] bool initWithImageData(const unsigned char* data, std::size_t length);
    /// Reads and decodes a file (a full path or an asset name); false when missing or undecodable.
    [[nodiscard]] virtual bool initWithImageFile(const std::string& path);

    [[nodiscard]] static Format detectFormat(const unsigned char* data, std::size_t length);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] const unsigned char* getData() const { return m_data.data(); }
    [[nodiscard]] std::size_t getDataLen() const { return m_data.size(); }
    [[nodiscard]] PixelFormat getPixelFormat() const { return m_pixelFormat; }
    [[nodiscard]] bool isCompressed() const { return m_compressed; }
    [[nodiscard]] bool hasPixels() const { return !m_data.empty() && m_width > 0 && m_height > 0; }
    /// RGBA of one pixel (row 0 is the top row, as in the file); zero outside the picture.
    [[nodiscard]] std::uint32_t pixelAt(int x, int y) const;
    /// The path given to initWithImageFile, if any.
    [[nodiscard]] const std::string& getFilePath() const { return m_filePath; }

protected:
    /// Subclasses that rewrite the pixels (cropping, say) set these together.
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_data;
    PixelFormat m_pixelFormat = PixelFormat::None;
    bool m_compressed = false;
    std::string m_filePath;

private:
    bool decodePng(const unsigned char* data, std::size_t length);
    void clearPixels();
};

}  // namespace engine
