#pragma once

#include "engine/ui/Widget.h"

namespace zorvan {

/// An empty widget that only takes up room.
class Spacer : public engine::Widget {
public:
    Spacer() = default;
    /// The widget's initialisation; on success the content size becomes `size`.
    bool init(const engine::Size& size);
};

}  // namespace zorvan
