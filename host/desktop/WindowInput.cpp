/*
 * Feeds SDL window events into the engine as touches, keys and application state changes. A mouse
 * event goes through designPoint, which maps window coordinates to the frame and then to design
 * units, and ends in an inject call on the director's dispatcher. m_pressed and m_lastPoint carry
 * the one touch from event to event, so a move or an end is sent only while a touch is open.
 * cancelPress closes that touch when the window stops following the pointer.
 */
#include "host/desktop/WindowInput.h"

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "host/desktop/Letterbox.h"

#include <SDL.h>

namespace host {
namespace {

constexpr int kTouchId = 0;

engine::EventDispatcher* dispatcher() {
    return engine::Director::shared()->getEventDispatcher();
}

// None marks a key the game does not get; handle drops it before the dispatcher is called.
engine::KeyCode keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return engine::KeyCode::Back;
        case SDLK_BACKSPACE:
            return engine::KeyCode::Backspace;
        default:
            return engine::KeyCode::None;
    }
}

}  // namespace

// The viewport is read on every call, so a changed frame counts from the next event on.
engine::Vec2 WindowInput::designPoint(int windowX, int windowY, const engine::Size& windowSize) {
    const engine::FrameViewport viewport = engine::Director::shared()->getFrameViewport();
    const Letterbox letterbox(windowSize,
                              engine::Size(static_cast<float>(viewport.width), static_cast<float>(viewport.height)));
    const engine::Vec2 framePoint =
        letterbox.windowToFrame(engine::Vec2(static_cast<float>(windowX), static_cast<float>(windowY)));
    return Letterbox::frameToDesign(viewport, framePoint);
}

// Cancels at the last known point, since the events that lead here carry no usable position. The
// flag is cleared before the injection, so a second call, such as focus lost after the pointer has
// left, does nothing.
void WindowInput::cancelPress() {
    if (!m_pressed)
        return;
    m_pressed = false;
    dispatcher()->injectTouchCancelled(kTouchId, m_lastPoint);
}

void WindowInput::handle(const SDL_Event& event, const engine::Size& windowSize, engine::Application* application) {
    switch (event.type) {
        case SDL_QUIT:
            // The open touch is closed before the director is told to end.
            cancelPress();
            engine::Director::shared()->end();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A second left press without a release between them is ignored, so touch 0 is not
            // begun twice.
            if (event.button.button == SDL_BUTTON_LEFT && !m_pressed) {
                m_pressed = true;
                m_lastPoint = designPoint(event.button.x, event.button.y, windowSize);
                dispatcher()->injectTouchBegan(kTouchId, m_lastPoint);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_pressed) {
                m_lastPoint = designPoint(event.motion.x, event.motion.y, windowSize);
                dispatcher()->injectTouchMoved(kTouchId, m_lastPoint);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was already cancelled is dropped here, so a touch gets either
            // a cancel or an end.
            if (event.button.button == SDL_BUTTON_LEFT && m_pressed) {
                m_pressed = false;
                m_lastPoint = designPoint(event.button.x, event.button.y, windowSize);
                dispatcher()->injectTouchEnded(kTouchId, m_lastPoint);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const engine::KeyCode key = keyFor(event.key.keysym.sym);
            // SDL repeats key-down events while a key is held; skipping them gives one pressed
            // call per real press.
            if (key == engine::KeyCode::None || event.key.repeat)
                break;
            if (event.type == SDL_KEYDOWN)
                dispatcher()->injectKeyPressed(key);
            else
                dispatcher()->injectKeyReleased(key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_LEAVE:
                    cancelPress();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A phone cancels the touches of an app that leaves the screen.
                    cancelPress();
                    if (application)
                        application->enterBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (application)
                        application->enterForeground();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace host
