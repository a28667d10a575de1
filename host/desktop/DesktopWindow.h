#pragma once

#include "engine/base/Geometry.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {
class Application;
class Framebuffer;
}  // namespace engine

namespace host {

/// The SDL2 window: shows each frame scaled to fit and letter-boxed, and turns what happens in it into
/// the game's input. The left mouse button is touch 0 (a press that leaves the window is cancelled),
/// Escape is key 6 and Backspace key 7, losing and regaining focus send the application to the
/// background and back, and closing the window ends the director. Main thread.
class DesktopWindow {
public:
    static constexpr int kDefaultWidth = 375;
    static constexpr int kDefaultHeight = 667;

    /// Starts SDL's video and opens a resizable window of `size` points; nullptr, with SDL's reason in
    /// `error`, when there is no display.
    [[nodiscard]] static std::unique_ptr<DesktopWindow> open(const std::string& title, const engine::Size& size,
                                                             std::string& error);
    ~DesktopWindow();

    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Handles every waiting event; `application` (borrowed) gets the focus changes.
    void pumpEvents(engine::Application* application);
    /// Shows the frame; an empty frame leaves the window black.
    void present(const engine::Framebuffer& frame);

private:
    DesktopWindow() = default;
    void handle(const SDL_Event& event, engine::Application* application);
    /// The window point as a design point, through the letter-box and the director's viewport.
    [[nodiscard]] engine::Vec2 designPoint(int windowX, int windowY) const;
    void cancelPress();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    bool m_pressed = false;  // touch 0 is down
    engine::Vec2 m_lastPoint;
};

}  // namespace host
