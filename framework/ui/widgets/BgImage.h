#pragma once

#include "engine/render/Image.h"

#include <string>

namespace zorvan {

/// A decoded background picture cut down to the visible size when it is larger, so its texture costs no
/// more than the screen shows. Main thread (it reads the visible size).
class BgImage : public engine::Image {
public:
    /// Decodes the file; a picture larger than the visible area by more than 10 on both axes keeps only
    /// a centred window of the visible size (truncated to whole pixels). Compressed pictures stay whole.
    /// False when decoding fails or for a pixel format outside 1..9. The crop runs in place and the buffer
    /// is then shrunk to the window.
    [[nodiscard]] bool initWithImageFile(const std::string& path) override;

    /// Bytes per pixel of formats 1..9 of the engine's numbering; 0 for any other.
    [[nodiscard]] static int bytesPerPixel(engine::PixelFormat format);
};

}  // namespace zorvan
