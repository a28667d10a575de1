#pragma once

#include "engine/base/Geometry.h"
#include "host/desktop/WindowInput.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Application;
class Framebuffer;
}  // namespace engine

namespace host {

/// The SDL2 window: shows each frame scaled to fit and letter-boxed, and hands what happens in it to
/// WindowInput, which makes it the game's input. Main thread.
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

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    WindowInput m_input;
};

}  // namespace host
