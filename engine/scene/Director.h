#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TransitionScene;

/// Runs the frame loop and owns the running scene, the scheduler, the action manager and the
/// event dispatcher.
///
/// One step, in this order:
///   1. apply a pending scene change with its life-cycle calls (a finished transition swaps in
///      its incoming scene here too);
///   2. run the functions posted to the main thread (MainLoop), in FIFO order (those posted meanwhile
///      wait);
///   3. per-frame updates, then keyed timers, then actions;
///   4. visit the running scene (lazy layouts run here, headless too) into the draw list, and draw it
///      when a frame renderer is installed;
///   5. drain the autorelease pool.
/// Scene changes asked for anywhere (a callback, a touch) therefore happen at the next step.
class Director {
public:
    /// The director, created on first use.
    static Director* shared();
    /// The director if one exists, else nullptr (never creates one).
    static Director* current();
    /// Throws the director away with its scenes and services, runs the singletons' reset hooks and
    /// starts a fresh director (tests).
    static void resetForTest();

    /// One frame of dt seconds. A stepped clock is advanced by dt first.
    void step(float dt);
    /// Runs `steps` frames of dt each.
    void stepFrames(int steps, float dt);

    void runWithScene(Scene* scene);
    /// Deferred to the next step. A TransitionScene runs as a transition from the running scene.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();

    /// The running scene; while a transition runs, the transition itself.
    [[nodiscard]] Scene* getRunningScene() const;
    [[nodiscard]] bool isInTransition() const;
    /// True when a scene change waits for the next step.
    [[nodiscard]] bool hasPendingSceneChange() const { return m_pending.kind != PendingKind::None; }

    [[nodiscard]] Scheduler* getScheduler() const { return m_scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return m_actionManager.get(); }
    [[nodiscard]] EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }
    [[nodiscard]] const Renderer& getRenderer() const { return m_renderer; }

    /// Draws every step's draw list into pixels from now on (nullptr: no drawing, the headless default).
    void setFrameRenderer(std::unique_ptr<FrameRenderer> renderer) { m_frameRenderer = std::move(renderer); }
    [[nodiscard]] FrameRenderer* getFrameRenderer() const { return m_frameRenderer.get(); }
    /// The framebuffer's size and the world's place in it: the GL view's frame with its "show all" scale,
    /// or headless the visible size at scale 1.
    [[nodiscard]] FrameViewport getFrameViewport() const;
    /// Writes the last drawn frame as a PNG; false (logged) without a frame renderer or a drawn frame.
    [[nodiscard]] bool writeLastFrame(const std::string& path) const;

    [[nodiscard]] GLView* getOpenGLView() const { return m_glView; }
    void setOpenGLView(GLView* view);
    /// The design size under "show all"; without a GL view, the headless size (750 x 1334 by default).
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    [[nodiscard]] Size getWinSize() const { return getVisibleSize(); }
    void setHeadlessVisibleSize(const Size& size) { m_headlessVisibleSize = size; }
    /// Pixels per design unit; 1 when there is no GL view yet.
    [[nodiscard]] float getScaleX() const;
    [[nodiscard]] float getScaleY() const;

    /// While stopped (app in the background), steps do nothing but move a stepped clock.
    void stopAnimation() { m_animationStopped = true; }
    void startAnimation() { m_animationStopped = false; }
    [[nodiscard]] bool isAnimationStopped() const { return m_animationStopped; }

    /// Asks the main loop to end; the end hooks (MainLoop::addEndHook: the key-value store's flush) run
    /// first, once.
    void end();
    [[nodiscard]] bool isEndRequested() const { return m_endRequested; }

    [[nodiscard]] std::uint64_t getTotalFrames() const { return m_totalFrames; }

    ~Director();

private:
    enum class PendingKind { None, Replace, Push, Pop };
    struct Pending {
        PendingKind kind = PendingKind::None;
        Scene* scene = nullptr;  // retained
    };

    Director();
    void setPending(PendingKind kind, Scene* scene);
    void applyPendingSceneChange();
    void finishTransition(TransitionScene* transition);
    void exitScene(Scene* scene, bool cleanup);

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    Renderer m_renderer;
    std::unique_ptr<FrameRenderer> m_frameRenderer;

    std::vector<Scene*> m_sceneStack;  // retained; the back is running
    Pending m_pending;
    float m_transitionElapsed = 0.0f;

    GLView* m_glView = nullptr;  // retained
    Size m_headlessVisibleSize{750.0f, 1334.0f};
    bool m_animationStopped = false;
    bool m_endRequested = false;
    std::uint64_t m_totalFrames = 0;
};

}  // namespace engine
