#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Label;
}

/// The banner of a multi-line clear or a combo: the word picture for the lines, the streak ribbon with the
/// combo count, and the points, stacked from the top and revealed by "anim/combo_score", which removes it.
/// The caller constructs it, calls init, adds it at z 10 and places it.
class ComboStreakAnim : public engine::Node {
public:
    static constexpr int kMaxWordLines = 6;

    ComboStreakAnim() = default;

    /// `points` the move's score, `lines` the rows and columns it cleared, `combo` the counter after it.
    /// The screen shakes for two lines or more, or a combo of three or more.
    virtual bool init(int points, int lines, int combo);
};

/// A bitmap-font label of the text in "fonts/number_combo.fnt", added to the parent when given.
engine::Label* makeComboLabel(engine::Node* parent, const std::string& text);
/// The same in "fonts/number_chain.fnt".
engine::Label* makeChainLabel(engine::Node* parent, const std::string& text);
