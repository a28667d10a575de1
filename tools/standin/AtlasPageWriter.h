#pragma once

#include <string>
#include <vector>

namespace standin {

/// A page of a skeleton atlas as the atlas text describes it.
struct AtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
    struct Region {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool rotated = false;  // packed turned by 90 degrees: it covers height x width
    };
    std::vector<Region> regions;
};

/// Reads the pages of an atlas text; a page without a size line is as large as its regions reach.
[[nodiscard]] std::vector<AtlasPage> readAtlasPages(const std::string& text);

/// Writes the page picture of every atlas under `<assetDir>/spine/` into `outputDir`, at the same
/// relative place, each region a plate of its own colour. False (with a message) on a write error
/// or an atlas without pages.
[[nodiscard]] bool writeAtlasPages(const std::string& assetDir, const std::string& outputDir,
                                   std::vector<std::string>& written);

}  // namespace standin
