#pragma once

namespace engine {
class Scene;
}

namespace host {

/// The scene the classic launcher opens: the classic game (a saved game resumes), or with `tutorial`
/// the tutorial. Returns an autoreleased scene, or nullptr when it cannot be built.
[[nodiscard]] engine::Scene* openClassicScene(bool tutorial);

}  // namespace host
