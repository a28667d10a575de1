#pragma once

#include <cstdint>

namespace zorvan {
class DialogBase;
}

// The steps by which the in-game menu, the settings dialog and the delete-data warning step aside while a
// dialog they opened is up, and come back when it reports. A hidden dialog stays in the scene.

/// Stops the content's actions, shrinks the content to nothing over 0.2 s and fades the layer out over 0.3 s.
void hideDialogForChild(zorvan::DialogBase* dialog);
/// The content from nothing: a fade-in over 0.3 s beside a pop 0.2 -> 1.15 -> 1.0 (0.16 s each step), and
/// the layer back to `bgOpacity` over 0.15 s.
void showDialogAfterChild(zorvan::DialogBase* dialog, std::uint8_t bgOpacity = 205);
