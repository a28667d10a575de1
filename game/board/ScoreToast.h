#pragma once

#include "engine/scene/Node.h"

#include <array>

/// The plus-points text shown over the board for a placement. It plays "anim/block_score", which removes
/// it. The caller constructs it, calls init, adds it and places it.
class ScoreToast : public engine::Node {
public:
    /// Font sizes for a score multiple of at most 2, of 3 or 4, and of 5 or more.
    static constexpr std::array<int, 3> kFontSizes = {48, 56, 62};

    ScoreToast() = default;

    /// "+<score>" sized by the level manager's score multiple, with light particles above multiple 2.
    virtual bool init(int score);

    /// The font size for a score multiple.
    [[nodiscard]] static int fontSizeFor(int scoreMultiple);
};
