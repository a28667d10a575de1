/*
 * Holds the incoming and outgoing scenes, both retained, and draws one over the other. The
 * incoming scene comes in through initWithDuration(); setOutScene() must come before onEnter() if
 * the outgoing scene is to be told that its exit starts. finish() only raises a flag and leaves
 * both scenes in place.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/base/Log.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* transition = new TransitionScene();
    return finishCreate(transition, transition->initWithDuration(duration, incoming));
}

TransitionScene::~TransitionScene() {
    if (m_inScene)
        m_inScene->release();
    if (m_outScene)
        m_outScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) {
        log("[Transition] no incoming scene");
        return false;
    }
    if (!Scene::init())
        return false;
    // Negative durations and NaN fail the comparison and become zero.
    m_duration = duration > 0.0f ? duration : 0.0f;
    m_inScene = incoming;
    m_inScene->retain();
    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder() {
    m_isInSceneOnTop = true;
}

void TransitionScene::setOutScene(Scene* outgoing) {
    if (outgoing == m_outScene)
        return;
    // Retaining first keeps the new scene alive even if releasing the old one drops other
    // references to it.
    if (outgoing)
        outgoing->retain();
    if (m_outScene)
        m_outScene->release();
    m_outScene = outgoing;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (m_outScene)
        m_outScene->onExitTransitionDidStart();
    // A scene that is already running is not entered a second time.
    if (m_inScene && !m_inScene->isRunning())
        m_inScene->onEnter();
}

void TransitionScene::finish() {
    if (m_finished)
        return;
    m_finished = true;
}

void TransitionScene::cleanup() {
    Scene::cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) {
    Scene::visit(renderer, parentTransform, parentFlags);
    // The later visit draws on top, so the order follows the flag set by sceneOrder().
    Scene* bottom = m_isInSceneOnTop ? m_outScene : m_inScene;
    Scene* top = m_isInSceneOnTop ? m_inScene : m_outScene;
    if (bottom)
        bottom->visit(renderer, parentTransform, parentFlags);
    if (top)
        top->visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
