#pragma once

namespace zorvan {

/// The display cut-out insets in design units.
struct CutoutInsets {
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

[[nodiscard]] CutoutInsets displayCutoutInsets();

}  // namespace zorvan
