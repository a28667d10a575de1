#pragma once

#include "engine/base/Geometry.h"

union SDL_Event;

namespace engine {
class Application;
}

namespace host {

/// Turns the window's events into the game's input: the left mouse button is touch 0 (a press that
/// leaves the window, or that the window loses focus under, is cancelled), Escape is key 6 and Backspace
/// key 7, pressed and released; losing and regaining focus send the application to the background and
/// back; closing the window ends the director. Main thread.
class WindowInput {
public:
    /// `windowSize` is the window's size in the events' coordinates; `application` (borrowed, may be
    /// null) gets the focus changes.
    void handle(const SDL_Event& event, const engine::Size& windowSize, engine::Application* application);

    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    /// The window point as a design point, through the letter-box and the director's viewport.
    [[nodiscard]] static engine::Vec2 designPoint(int windowX, int windowY, const engine::Size& windowSize);
    void cancelPress();

    bool m_pressed = false;  // touch 0 is down
    engine::Vec2 m_lastPoint;
};

}  // namespace host
