#pragma once

namespace engine {

/// Key codes the game relies on.
enum class KeyCode : int {
    None = 0,
    Back = 6,  // also Escape on a desktop
    Backspace = 7,
};

}  // namespace engine
