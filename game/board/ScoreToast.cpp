/*
 * Builds a short-lived score text whose size and sparkle grow with the level manager's current
 * multiple, then hands its movement and removal to an action template.
 */
#include "game/board/ScoreToast.h"

#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/DocumentUtils.h"
#include "framework/ui/documents/ActionTemplates.h"
#include "framework/ui/text/LabelFactory.h"
#include "framework/ui/util/NodeUtils.h"
#include "meta/LevelManager.h"

#include <nlohmann/json.hpp>

// Multiples 2, 4 and 5 give 48, 56 and 62; zero or a negative value also gives 48.
int ScoreToast::fontSizeFor(int scoreMultiple) {
    if (scoreMultiple <= 2)
        return kFontSizes[0];
    return scoreMultiple <= 4 ? kFontSizes[1] : kFontSizes[2];
}

bool ScoreToast::init(int score) {
    if (!Node::init())
        return false;
    const int multiple = LevelManager::shared()->getScoreMultiple();
    engine::Label* label =
        zorvan::makeBoldLabel(this, zorvan::to_string("+%d", score), static_cast<float>(fontSizeFor(multiple)),
                              engine::Color4B(255, 255, 255, 255));
    if (label)
        label->enableOutline(engine::Color4B(20, 3, 37, 255), 4);
    if (multiple > 2) {
        if (engine::ParticleSystem* light = engine::ParticleSystem::create("particle/light_lv.plist")) {
            // The light removes itself when it has played, so no pointer to it is kept.
            light->setAutoRemoveOnFinish(true);
            addChild(light, -1);
        }
    }
    // Must follow the adding of the label and light, since it reaches only children that already
    // exist; a fade of the toast then includes them.
    zorvan::enableCascadeOpacityRecursively(this);
    setLocalZOrder(1000);
    stopAllActions();
    zorvan::runActionTemplate(this, "anim/block_score", nlohmann::json::object(), {});
    return true;
}
