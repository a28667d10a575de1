/*
 * Fills rectangles and contours in device space into a Target, with soft edges. Both functions cut
 * the shape to the target's bounds, work out what share of each pixel it covers, scale the
 * premultiplied colour by that share and pass it to Target::write, which applies the clip mask or
 * stencil. fillDeviceRect gets the share directly from the edges, while fillContours adds it up
 * from sub-rows. Only full-coverage runs on a target with neither mask nor stencil bypass write.
 */
#include "engine/render/Rasterizer.h"

namespace engine::raster {

void fillDeviceRect(const Target& target, float left, float top, float right, float bottom, Pixel color) {
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    right = std::min(right, static_cast<float>(target.width));
    bottom = std::min(bottom, static_cast<float>(target.height));
    // The negated comparisons also reject NaN edges. A zero colour would leave blended pixels
    // unchanged, so it is skipped unless a stencil is set.
    if (!(right > left) || !(bottom > top) || (color == 0 && !target.stencil))
        return;
    const int x0 = static_cast<int>(std::floor(left));
    // The right edge is exclusive: 2.25 to 5.5 touches columns 2 to 5, but 2.25 to 5.0 stops at
    // column 4.
    const int x1 = static_cast<int>(std::ceil(right)) - 1;
    const int y0 = static_cast<int>(std::floor(top));
    const int y1 = static_cast<int>(std::ceil(bottom)) - 1;
    // The covered share of one column or row of pixels.
    auto share = [](int i, float from, float to) {
        // For 2.25 to 5.5, column 2 gets 3 - 2.25 = 0.75 and column 5 gets 5.5 - 5 = 0.5.
        return std::min(to, static_cast<float>(i + 1)) - std::max(from, static_cast<float>(i));
    };
    const bool plain = !target.stencil && !target.allowed;
    for (int y = y0; y <= y1; ++y) {
        const float rowShare = share(y, top, bottom);
        Pixel* row = target.pixels + static_cast<std::size_t>(y) * target.width;
        for (int x = x0; x <= x1; ++x) {
            const float coverage = rowShare * ((x == x0 || x == x1) ? share(x, left, right) : 1.0f);
            if (coverage >= 0.999f) {
                // The inner run of a row: whole pixels, one after the other.
                const int end = rowShare >= 0.999f ? std::max(x, x1 - 1) : x;
                if (plain) {
                    if ((color >> 24) == 255)
                        std::fill(row + x, row + end + 1, color);
                    else
                        for (int i = x; i <= end; ++i) blendOver(row[i], color);
                } else {
                    for (int i = x; i <= end; ++i) target.write(i, y, color, 1.0f);
                }
                // The loop's own increment then moves on to the column after the run.
                x = end;
                continue;
            }
            // The colour is scaled by a weight out of 256 (0.75 becomes 192); coverage goes along
            // separately because the stencil test needs it.
            if (coverage > 0.0f)
                target.write(x, y, scaled(color, static_cast<std::uint32_t>(std::lround(coverage * 256.0f))), coverage);
        }
    }
}

void fillContours(const Target& target, const std::vector<std::vector<Vec2>>& contours, Pixel color) {
    struct Edge {
        float x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    float minY = 0, maxY = 0, minX = 0, maxX = 0;
    bool any = false;
    for (const auto& contour : contours) {
        if (contour.size() < 3)
            continue;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Vec2& a = contour[i];
            // The modulo joins the last point to the first, so contours need not repeat their
            // starting point.
            const Vec2& b = contour[(i + 1) % contour.size()];
            if (!any) {
                minX = maxX = a.x;
                minY = maxY = a.y;
                any = true;
            }
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // A horizontal edge never crosses a sub-row, and its zero height would be a division
            // by zero below.
            if (a.y == b.y)
                continue;
            // Edges are stored top to bottom, with the original direction kept as +1 or -1 for the
            // winding count.
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
        }
    }
    if (edges.empty())
        return;
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(maxY)));
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(maxX)));
    if (x0 > x1 || y0 > y1)
        return;

    constexpr int kSubRows = 4;
    constexpr float kSubWeight = 1.0f / kSubRows;
    std::vector<float> coverage(static_cast<std::size_t>(x1 - x0 + 2), 0.0f);
    std::vector<std::pair<float, int>> crossings;
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        bool touched = false;
        for (int sub = 0; sub < kSubRows; ++sub) {
            // Samples the middle of each sub-row: row 10 is tested at 10.125, 10.375, 10.625 and
            // 10.875.
            const float sy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) * kSubWeight;
            crossings.clear();
            for (const Edge& e : edges) {
                // Half-open in y, so a vertex shared by two stacked edges is counted once.
                if (sy < e.y0 || sy >= e.y1)
                    continue;
                const float x = e.x0 + (e.x1 - e.x0) * (sy - e.y0) / (e.y1 - e.y0);
                crossings.emplace_back(x, e.direction);
            }
            if (crossings.empty())
                continue;
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                // Non-zero rule: same-direction overlaps reach 2 and stay filled, while an
                // opposite inner contour brings the sum back to 0 and leaves a hole.
                if (winding == 0)
                    continue;
                // The covered part of each pixel column between this crossing and the next.
                const float from = std::max(crossings[i].first, static_cast<float>(x0));
                const float to = std::min(crossings[i + 1].first, static_cast<float>(x1 + 1));
                if (to <= from)
                    continue;
                touched = true;
                const int ca = static_cast<int>(std::floor(from));
                const int cb = static_cast<int>(std::floor(to));
                if (ca == cb) {
                    coverage[static_cast<std::size_t>(ca - x0)] += (to - from) * kSubWeight;
                    continue;
                }
                // A span from 2.5 to 5.25 adds 0.125 to column 2, 0.25 each to columns 3 and 4,
                // and 0.0625 to column 5.
                coverage[static_cast<std::size_t>(ca - x0)] += (static_cast<float>(ca + 1) - from) * kSubWeight;
                for (int c = ca + 1; c < cb; ++c) coverage[static_cast<std::size_t>(c - x0)] += kSubWeight;
                // A span reaching the right limit has cb at x1 + 1, where nothing is left to add.
                if (cb <= x1)
                    coverage[static_cast<std::size_t>(cb - x0)] += (to - static_cast<float>(cb)) * kSubWeight;
            }
        }
        if (!touched)
            continue;
        for (int x = x0; x <= x1; ++x) {
            // The cap keeps the weight within the 0..256 that scaled takes.
            const float c = std::min(1.0f, coverage[static_cast<std::size_t>(x - x0)]);
            if (c <= 0.0f)
                continue;
            target.write(x, y, c >= 1.0f ? color : scaled(color, static_cast<std::uint32_t>(std::lround(c * 256.0f))),
                         c);
        }
    }
}

}  // namespace engine::raster
