/*
 * Keeps retained scenes on a stack whose back is the running one and drives them frame by frame.
 * Scene requests only fill a single pending slot, which step() applies before updates and drawing,
 * so a scene is not swapped underneath the callback that asked. A transition occupies the stack
 * slot as the running scene until it reports itself finished; then its incoming scene takes over
 * the slot. The one global director is shared state, which nodes reach through shared() and
 * current() even while it is being destroyed.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainLoop.h"
#include "engine/base/ResetHooks.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

#include <cmath>

namespace engine {
namespace {

Director* g_director = nullptr;

}  // namespace

Director* Director::shared() {
    if (!g_director)
        g_director = new Director();
    return g_director;
}

Director* Director::current() {
    return g_director;
}

void Director::resetForTest() {
    // Drained while the director still stands, because a dying node unregisters itself from the
    // director's services.
    AutoreleasePool::shared()->clear();
    delete g_director;
    // Reset only after the delete: node destructors that run inside it still find the services
    // through current().
    g_director = nullptr;
    AutoreleasePool::shared()->clear();
    runResetHooks();
    shared();
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // Scenes go first, while the services their nodes unregister from still exist.
    if (m_pending.scene) {
        m_pending.scene->release();
        m_pending.scene = nullptr;
    }
    // Emptied before the loop, so getRunningScene() returns null to callbacks during teardown. The
    // scenes then leave from the top of the stack down.
    std::vector<Scene*> stack;
    stack.swap(m_sceneStack);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Scene* scene = *it;
        if (scene->isRunning())
            exitScene(scene, true);
        scene->release();
    }
    AutoreleasePool::shared()->clear();
    if (m_glView)
        m_glView->release();
    m_eventDispatcher->removeAllEventListeners();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
}

void Director::step(float dt) {
    if (Clock::shared()->isStepped())
        Clock::shared()->advance(dt);
    if (m_animationStopped || m_endRequested)
        return;

    // Comes first so that posted functions, timers and actions of this frame already act on the
    // new scene.
    applyPendingSceneChange();
    MainLoop::shared()->drainPosted();
    m_scheduler->update(dt);
    m_actionManager->update(dt);

    if (auto* transition = dynamic_cast<TransitionScene*>(getRunningScene())) {
        // A negative or NaN dt counts as 0, so the elapsed time cannot shrink. Once it passes the
        // duration plus the grace, the transition is finished by force; the scenes themselves are
        // swapped by applyPendingSceneChange() in a later step.
        m_transitionElapsed += dt > 0.0f ? dt : 0.0f;
        if (!transition->isFinished() &&
            m_transitionElapsed > transition->getDuration() + TransitionScene::kFinishGrace) {
            log("[Director] transition did not finish after %.2f s; finishing it", m_transitionElapsed);
            transition->finish();
        }
    }

    m_renderer.clear();
    if (Scene* scene = getRunningScene())
        scene->visit(m_renderer, AffineTransform::IDENTITY, 0);
    // Before the pool drains: the commands' nodes are only sure to be alive within this step.
    if (m_frameRenderer)
        m_frameRenderer->renderFrame(m_renderer.sortedCommands(), getFrameViewport());

    AutoreleasePool::shared()->clear();
    ++m_totalFrames;
}

FrameViewport Director::getFrameViewport() const {
    FrameViewport viewport;
    if (!m_glView) {
        viewport.width = static_cast<int>(std::lround(m_headlessVisibleSize.width));
        viewport.height = static_cast<int>(std::lround(m_headlessVisibleSize.height));
        return viewport;
    }
    const Size& frame = m_glView->getFrameSize();
    const Size& design = m_glView->getDesignResolutionSize();
    viewport.width = static_cast<int>(std::lround(frame.width));
    viewport.height = static_cast<int>(std::lround(frame.height));
    viewport.scale = m_glView->getScaleX();
    // Centres the scaled design area by splitting the spare pixels evenly. A 1000 x 1334 frame
    // with a 750 x 1334 design at scale 1 leaves 250 pixels across, so the origin is (125, 0).
    viewport.origin = Vec2((frame.width - design.width * viewport.scale) * 0.5f,
                           (frame.height - design.height * viewport.scale) * 0.5f);
    return viewport;
}

bool Director::writeLastFrame(const std::string& path) const {
    if (!m_frameRenderer) {
        log("[Director] no frame renderer: cannot write %s", path.c_str());
        return false;
    }
    return m_frameRenderer->writeLastFrame(path);
}

void Director::stepFrames(int steps, float dt) {
    for (int i = 0; i < steps; ++i) step(dt);
}

void Director::runWithScene(Scene* scene) {
    ENGINE_CHECK(scene, "Director", "runWithScene: scene is null");
    // With a scene already running or waiting, this becomes a replace, so the stack does not grow.
    if (!m_sceneStack.empty() || m_pending.kind != PendingKind::None) {
        replaceScene(scene);
        return;
    }
    setPending(PendingKind::Push, scene);
}

void Director::replaceScene(Scene* scene) {
    ENGINE_CHECK(scene, "Director", "replaceScene: scene is null");
    setPending(PendingKind::Replace, scene);
}

void Director::pushScene(Scene* scene) {
    ENGINE_CHECK(scene, "Director", "pushScene: scene is null");
    ENGINE_CHECK(dynamic_cast<TransitionScene*>(scene) == nullptr, "Director",
                 "pushScene: transitions run through replaceScene");
    setPending(PendingKind::Push, scene);
}

void Director::popScene() {
    setPending(PendingKind::Pop, nullptr);
}

void Director::setPending(PendingKind kind, Scene* scene) {
    // Retained before the old one is released, because both may be the same scene. The slot holds
    // one request: a later call in the same frame overrides the earlier one, whose scene is
    // dropped without having entered.
    if (scene)
        scene->retain();
    if (m_pending.scene)
        m_pending.scene->release();
    m_pending = Pending{kind, scene};
}

Scene* Director::getRunningScene() const {
    return m_sceneStack.empty() ? nullptr : m_sceneStack.back();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(getRunningScene()) != nullptr;
}

void Director::exitScene(Scene* scene, bool cleanup) {
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        // A transition replaced before it finished: both of its scenes leave with it.
        for (Scene* inner : {transition->getOutScene(), transition->getInScene()}) {
            if (inner && inner->isRunning()) {
                inner->onExitTransitionDidStart();
                inner->onExit();
            }
            if (inner && cleanup)
                inner->cleanup();
        }
    }
    scene->onExitTransitionDidStart();
    scene->onExit();
    if (cleanup)
        scene->cleanup();
}

void Director::finishTransition(TransitionScene* transition) {
    // These owning handles last to the end of the method, since the exit calls and releases below
    // may drop the other references.
    RefPtr<TransitionScene> keep(transition);
    RefPtr<Scene> incoming(transition->getInScene());
    RefPtr<Scene> outgoing(transition->getOutScene());
    if (outgoing) {
        if (outgoing->isRunning())
            outgoing->onExit();
        outgoing->cleanup();
    }
    transition->setOutScene(nullptr);
    // The transition node itself leaves; its scenes are not its children, so they are untouched.
    if (transition->isRunning())
        transition->Node::onExit();
    transition->Node::cleanup();
    // The transition must be the back of the stack here; the caller passes the running scene. The
    // slot changes hands in order: the new pointer, its reference, then the release of the
    // transition's.
    m_sceneStack.back() = incoming.get();
    incoming->retain();
    transition->release();  // the stack's reference
    m_transitionElapsed = 0.0f;
    incoming->onEnterTransitionDidFinish();
}

void Director::applyPendingSceneChange() {
    // A finished transition is resolved before the pending change, which then acts on the real
    // incoming scene and not on the transition.
    if (auto* transition = dynamic_cast<TransitionScene*>(getRunningScene())) {
        if (transition->isFinished())
            finishTransition(transition);
    }
    if (m_pending.kind == PendingKind::None)
        return;
    // Copied and emptied before the life-cycle calls: a change requested inside onEnter() or
    // onExit() refills the slot and waits for the next step.
    Pending pending = m_pending;
    m_pending = Pending{};
    RefPtr<Scene> next(pending.scene);
    if (pending.scene)
        pending.scene->release();  // the pending slot's reference moves to `next`

    switch (pending.kind) {
        case PendingKind::None:
            break;
        case PendingKind::Push: {
            // The covered scene exits without cleanup, so its timers and actions are paused, not
            // lost, and continue when a pop uncovers it.
            if (Scene* old = getRunningScene()) {
                old->onExitTransitionDidStart();
                old->onExit();
            }
            next->retain();
            // On the stack before it enters, so getRunningScene() already names it inside its own
            // onEnter().
            m_sceneStack.push_back(next.get());
            next->onEnter();
            next->onEnterTransitionDidFinish();
            break;
        }
        case PendingKind::Pop: {
            if (m_sceneStack.empty())
                break;
            Scene* old = m_sceneStack.back();
            m_sceneStack.pop_back();
            exitScene(old, true);
            old->release();
            if (Scene* top = getRunningScene()) {
                top->onEnter();
                top->onEnterTransitionDidFinish();
            }
            break;
        }
        case PendingKind::Replace: {
            // Popping does not release: `old` still carries the stack's reference until one of the
            // branches below gives it up. A null `old` means that the stack was empty.
            Scene* old = m_sceneStack.empty() ? nullptr : m_sceneStack.back();
            if (old)
                m_sceneStack.pop_back();
            next->retain();
            m_sceneStack.push_back(next.get());
            if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
                if (auto* oldTransition = dynamic_cast<TransitionScene*>(old)) {
                    // Chaining transitions: the old one's incoming scene is what leaves.
                    transition->setOutScene(oldTransition->getInScene());
                    oldTransition->setOutScene(nullptr);
                } else {
                    transition->setOutScene(old);
                }
                m_transitionElapsed = 0.0f;
                transition->onEnter();  // outgoing onExitTransitionDidStart, incoming onEnter
                if (old && dynamic_cast<TransitionScene*>(old)) {
                    old->Node::onExit();
                    old->Node::cleanup();
                }
                if (old)
                    old->release();
            } else {
                // Without a transition the old scene is fully gone before the new one enters, so
                // the two do not run together.
                if (old) {
                    exitScene(old, true);
                    old->release();
                }
                next->onEnter();
                next->onEnterTransitionDidFinish();
            }
            break;
        }
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == m_glView)
        return;
    if (view)
        view->retain();
    if (m_glView)
        m_glView->release();
    m_glView = view;
}

Size Director::getVisibleSize() const {
    return m_glView ? m_glView->getVisibleSize() : m_headlessVisibleSize;
}

float Director::getScaleX() const {
    return m_glView ? m_glView->getScaleX() : 1.0f;
}

float Director::getScaleY() const {
    return m_glView ? m_glView->getScaleY() : 1.0f;
}

void Director::end() {
    if (m_endRequested)
        return;
    // The flag is set after the hooks, so isEndRequested() is still false while they run.
    // Afterwards step() no longer updates or draws.
    MainLoop::shared()->runEndHooks();
    m_endRequested = true;
}

}  // namespace engine
