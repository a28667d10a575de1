#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a tree the director runs. A scene can be positioned: transitions move whole scenes.
class Scene : public Node {
public:
    /// Returns an autoreleased scene, or nullptr if init() failed.
    static Scene* create();

protected:
    Scene() = default;
    bool init() override;
};

}  // namespace engine
