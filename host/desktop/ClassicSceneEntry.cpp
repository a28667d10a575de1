/*
 * Builds the launcher's first scene: the tutorial is created directly, while the game comes from
 * restoring a freshly made scene state.
 */
#include "host/desktop/ClassicSceneEntry.h"

#include "framework/ui/scenes/SceneState.h"
#include "framework/ui/scenes/SceneTemplates.h"
#include "framework/ui/util/NodeUtils.h"
#include "game/classic/GameScene.h"
#include "game/classic/TutorialScene.h"

namespace host {

engine::Scene* openClassicScene(bool tutorial) {
    if (tutorial)
        return zorvan::create<TutorialScene>();
    return zorvan::makeState<GameScene>()->restore();
}

}  // namespace host
