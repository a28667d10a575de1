#pragma once

#include "engine/scene/Scene.h"

namespace engine {

/// Moves from the running scene to an incoming one over a duration.
///
/// Order: at the start, this onEnter, outgoing onExitTransitionDidStart, incoming onEnter; at finish,
/// outgoing onExit and clean-up, then incoming onEnterTransitionDidFinish, and the incoming scene
/// takes this one's place. A transition that never finishes is finished by the director after
/// its duration plus kFinishGrace seconds, with a log.
class TransitionScene : public Scene {
public:
    static constexpr float kFinishGrace = 3.0f;

    /// Returns an autoreleased transition, or nullptr when init fails (a null incoming scene does).
    static TransitionScene* create(float duration, Scene* incoming);
    ~TransitionScene() override;

    /// Ends the transition; the swap happens at the next director step. A second call does nothing.
    virtual void finish();
    [[nodiscard]] bool isFinished() const { return m_finished; }

    [[nodiscard]] Scene* getInScene() const { return m_inScene; }
    [[nodiscard]] Scene* getOutScene() const { return m_outScene; }
    [[nodiscard]] float getDuration() const { return m_duration; }
    [[nodiscard]] bool isInSceneOnTop() const { return m_isInSceneOnTop; }

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, std::uint32_t parentFlags) override;
    void cleanup() override;

    /// Called by the director when it starts the transition.
    void setOutScene(Scene* outgoing);

protected:
    TransitionScene() = default;
    virtual bool initWithDuration(float duration, Scene* incoming);
    /// Decides which scene draws on top; the base puts the incoming scene on top.
    virtual void sceneOrder();

    Scene* m_inScene = nullptr;   // retained
    Scene* m_outScene = nullptr;  // retained
    float m_duration = 0.0f;
    bool m_isInSceneOnTop = true;

private:
    bool m_finished = false;
};

}  // namespace engine
