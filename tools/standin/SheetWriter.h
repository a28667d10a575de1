#pragma once

#include "tools/standin/Canvas.h"

#include <string>
#include <vector>

namespace standin {

/// Packs painted frames into one texture and writes the sheet: "<name>.plist" (format 2, frames
/// unrotated and untrimmed) beside its texture "<name>.png".
class SheetWriter {
public:
    explicit SheetWriter(std::string plistName) : m_plistName(std::move(plistName)) {}

    void add(const std::string& frameName, Canvas picture);
    /// Writes both files under `outputDir`; false (with a message) when one cannot be written.
    [[nodiscard]] bool write(const std::string& outputDir) const;

private:
    struct Frame {
        std::string name;
        Canvas picture;
    };
    std::string m_plistName;
    std::vector<Frame> m_frames;
};

}  // namespace standin
