#include "framework/ui/widgets/BgImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cstring>

namespace zorvan {

int BgImage::bytesPerPixel(engine::PixelFormat format) {
    switch (format) {
        case engine::PixelFormat::BGRA8888:
        case engine::PixelFormat::RGBA8888:
            return 4;
        case engine::PixelFormat::RGB888:
            return 3;
        case engine::PixelFormat::RGB565:
        case engine::PixelFormat::AI88:
        case engine::PixelFormat::RGBA4444:
        case engine::PixelFormat::RGB5A1:
            return 2;
        case engine::PixelFormat::A8:
        case engine::PixelFormat::I8:
            return 1;
        default:
            return 0;
    }
}

bool BgImage::initWithImageFile(const std::string& path) {
    if (!Image::initWithImageFile(path))
        return false;
    if (isCompressed())
        return true;
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const int excessWidth = static_cast<int>(static_cast<float>(m_width) - visible.width);
    const int excessHeight = static_cast<int>(static_cast<float>(m_height) - visible.height);
    if (excessWidth < 0 || excessHeight < 0 || (excessWidth <= 10 && excessHeight <= 10))
        return true;

    const int bytes = bytesPerPixel(m_pixelFormat);
    if (bytes == 0) {
        engine::log("[BgImage] pixel format %d cannot be cropped: %s", static_cast<int>(m_pixelFormat), path.c_str());
        return false;
    }
    // The visible size is in design units and may be fractional: whole pixels of it.
    const auto width = static_cast<std::size_t>(visible.width);
    const auto height = static_cast<std::size_t>(visible.height);
    const auto top = static_cast<std::size_t>(excessHeight / 2);
    const auto left = static_cast<std::size_t>(excessWidth / 2);
    const std::size_t sourceRow = static_cast<std::size_t>(m_width) * bytes;
    const std::size_t windowRow = width * bytes;
    // Each window row moves to an offset at or before the one it comes from, so the crop runs in place.
    for (std::size_t row = 0; row < height; ++row)
        std::memmove(m_data.data() + row * windowRow, m_data.data() + (top + row) * sourceRow + left * bytes,
                     windowRow);
    m_data.resize(windowRow * height);
    m_data.shrink_to_fit();  // the rest of the decoded picture is not kept
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    return true;
}

}  // namespace zorvan
