// The rasterizer's packed pixel arithmetic against the plain per-channel formulas it stands for: the
// packed forms are faster, and a frame must come out the same to the last bit either way.

#include "engine/render/Rasterizer.h"

#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using engine::raster::Pixel;

/// Premultiplied "source over", one channel at a time.
Pixel blendOverByChannel(Pixel d, Pixel s) {
    const std::uint32_t inv = 255 - (s >> 24);
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xff;
        const std::uint32_t dc = (d >> shift) & 0xff;
        out |= std::min(255u, sc + engine::raster::div255(dc * inv)) << shift;
    }
    return out;
}

class RasterizerTest : public testing_support::EngineTest {};

TEST_F(RasterizerTest, BlendOverMatchesTheChannelFormulaForEveryAlphaSourceAndDestination) {
    // The channels never mix, so one value in all three colour channels covers every combination, the
    // colour above its alpha (not premultiplied: the sum saturates) included.
    int mismatches = 0;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            const Pixel s = c * 0x010101u | a << 24;
            for (std::uint32_t dc = 0; dc < 256; ++dc) {
                const Pixel d = dc * 0x01010101u;
                Pixel blended = d;
                engine::raster::blendOver(blended, s);
                if (blended != blendOverByChannel(d, s) && ++mismatches <= 5)
                    ADD_FAILURE() << std::hex << "source " << s << " over " << d << " gave " << blended;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(RasterizerTest, BlendOverKeepsEachChannelInItsOwnPlace) {
    // Different values in every channel, so a carry or a shift into a neighbour shows.
    std::uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        const Pixel s = next();
        const Pixel d = next();
        Pixel blended = d;
        engine::raster::blendOver(blended, s);
        ASSERT_EQ(blended, blendOverByChannel(d, s)) << std::hex << "source " << s << " over " << d;
    }
}

/// A shader whose colour tells its (s, t) apart finely, with and without the once-a-row form.
Pixel colourOf(float s, float t) {
    const auto s16 = static_cast<std::uint32_t>(s * 65535.0f);
    const auto t16 = static_cast<std::uint32_t>(t * 65535.0f);
    return (s16 ^ t16 << 7 ^ t16 >> 9) | 0xff000000u;
}
struct ByPixel {
    Pixel operator()(float s, float t) const { return colourOf(s, t); }
};
struct ByRow {
    int* rows;
    Pixel operator()(float s, float t) const { return colourOf(s, t); }
    auto row(float t) const {
        ++*rows;
        return [t](float s) { return colourOf(s, t); };
    }
};

TEST_F(RasterizerTest, QuadsShadedOnceARowMatchThoseShadedPixelByPixel) {
    struct Case {
        const char* name;
        engine::AffineTransform toDevice;
        engine::Rect rect;
        bool byRows;  // t is the same along a row, so the row form is used
    };
    const Case cases[] = {
        {"unscaled on whole pixels", {1, 0, 0, -1, 3, 40}, {0, 0, 20, 12}, true},
        {"scaled up off the pixel grid", {1.37f, 0, 0, -1.37f, 2.3f, 44.6f}, {0, 0, 21, 17}, true},
        {"scaled down", {0.43f, 0, 0, -0.61f, 5.5f, 30.25f}, {2, 3, 50, 40}, true},
        {"stretched in x alone", {2.5f, 0, 0, -1, 0.75f, 47}, {0, 0, 17, 33}, true},
        {"mirrored in x", {-1.2f, 0, 0, -1.2f, 45.1f, 46}, {0, 0, 30, 30}, true},
        {"cut by the target's edges", {1.9f, 0, 0, -1.9f, -7.2f, 60.4f}, {0, 0, 30, 40}, true},
        {"turned a little", {0.99f, 0.14f, 0.14f, -0.99f, 8, 40}, {0, 0, 25, 25}, false},
        {"turned a quarter", {0, -1, -1, 0, 40, 40}, {0, 0, 20, 30}, false},
    };
    constexpr int kSide = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pixel> byPixel(kSide * kSide, 0x11223344u);
        std::vector<Pixel> byRow(byPixel);
        engine::raster::fillQuad({byPixel.data(), kSide, kSide}, c.toDevice, c.rect, ByPixel{});
        int rows = 0;
        engine::raster::fillQuad({byRow.data(), kSide, kSide}, c.toDevice, c.rect, ByRow{&rows});
        EXPECT_EQ(rows > 0, c.byRows);
        int drawn = 0;
        for (int i = 0; i < kSide * kSide; ++i) {
            drawn += byPixel[i] != 0x11223344u;
            ASSERT_EQ(byRow[i], byPixel[i]) << "pixel " << i % kSide << ", " << i / kSide;
        }
        EXPECT_GT(drawn, 0);
    }
}

}  // namespace
