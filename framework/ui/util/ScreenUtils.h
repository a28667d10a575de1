#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace zorvan {

/// The cached screen rectangle outside the display cut-outs; a zero size means not measured yet.
extern engine::Rect gSafeAreaRect;

/// The visible area less the cut-out insets, measured on first use and cached. Main thread.
[[nodiscard]] engine::Rect getSafeAreaRect();
/// Forgets the cached rectangle so that the next call measures again.
void resetSafeAreaRect();

/// Fits the label's text into the box: the font size steps down by 2 to the minimum, then the label is
/// scaled uniformly. The line height follows the font size on TTF labels when asked.
void scaleToFit(engine::Label* label, const engine::Size& box, int minimumFontSize, bool adjustLineHeight);

/// Moves the node under another parent without moving it on screen. Its actions and timers keep running.
void resetParent(engine::Node* node, engine::Node* newParent);

}  // namespace zorvan
