/*
 * Slides two scenes sideways together. One signed factor, direction(), picks the side, so the
 * mirrored transition overrides only that and shares the rest. Entering places the incoming scene,
 * then starts equal moves on both scenes, and the end of the incoming scene's sequence finishes
 * the transition.
 */
#include "framework/ui/documents/TransitionPopOut.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

namespace zorvan {

TransitionPopOut* TransitionPopOut::create(float duration, engine::Scene* incoming) {
    auto* transition = new TransitionPopOut();
    return engine::finishCreate(transition, transition->initWithDuration(duration, incoming));
}

TransitionPushIn* TransitionPushIn::create(float duration, engine::Scene* incoming) {
    auto* transition = new TransitionPushIn();
    return engine::finishCreate(transition, transition->initWithDuration(duration, incoming));
}

void TransitionPopOut::sceneOrder() {
    m_isInSceneOnTop = true;
}

void TransitionPopOut::initScenes() {
    const float width = engine::Director::shared()->getVisibleSize().width;
    // With a visible width of 640, a direction of +1 starts the scene at x = -640 and -1 starts it
    // at x = 640.
    m_inScene->setPosition(-width * direction(), 0.0f);
}

void TransitionPopOut::onEnter() {
    engine::TransitionScene::onEnter();
    // Must come before the moves start, since MoveBy is relative to where the scene stands.
    initScenes();
    const engine::Vec2 move(engine::Director::shared()->getWinSize().width * direction(), 0.0f);
    // The move may outlive this transition when another replaces it first; the call keeps it alive.
    m_inScene->runAction(engine::Sequence::create({
        engine::MoveBy::create(m_duration, move),
        engine::CallFunc::create([self = engine::RefPtr<TransitionPopOut>(this)] { self->finish(); }),
    }));
    if (m_outScene)
        m_outScene->runAction(engine::MoveBy::create(m_duration, move));
}

}  // namespace zorvan
