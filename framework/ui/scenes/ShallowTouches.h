#pragma once

#include "engine/events/KeyCode.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace zorvan {

/// An invisible node that takes every touch, and the back and backspace keys, from what lies below it while
/// it is on the stage. Dropping it in is the whole interface; it works from entering the stage until it is
/// removed (commonly by a delay and a remove-self action). Other keys pass.
class ShallowTouches : public engine::Node {
public:
    ShallowTouches() = default;

    /// Made through zorvan::make / zorvan::create (or by hand); never fails.
    bool init() override { return engine::Node::init(); }

    /// Called whenever a touch ends on the blocker.
    void setTouchEnded(std::function<void()> callback) { m_touchEnded = std::move(callback); }
    /// On by default: back and backspace stop here.
    void setSwallowBackKey(bool swallow) { m_swallowBackKey = swallow; }
    [[nodiscard]] bool isSwallowBackKey() const { return m_swallowBackKey; }

    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

private:
    void stopBackKey(engine::KeyCode code, engine::Event* event) const;

    std::function<void()> m_touchEnded;
    bool m_swallowBackKey = true;
};

}  // namespace zorvan
