/*
 * Opens an SDL window and puts the game's frames on it. open() starts the video subsystem and
 * builds the window and renderer; after that the caller alternates pumpEvents(), which drains
 * SDL's queue into m_input, with present(), which uploads the framebuffer to a texture and draws
 * it scaled. The texture outlives the frame and is rebuilt when the frame's size changes. The
 * destructor undoes all of this, including after an open() that got only part way.
 */
#include "host/desktop/DesktopWindow.h"

#include "engine/render/Framebuffer.h"
#include "host/desktop/Letterbox.h"

#include <SDL.h>

#include <cmath>

namespace host {

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, const engine::Size& size,
                                                   std::string& error) {
    // A press that leaves the window must be seen leaving, not captured until the button comes up.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // SDL reads this hint when a texture is created, so it has to be set before present() makes
    // the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Made only once the video subsystem is up, because the destructor quits that subsystem; the
    // early return above has nothing to undo.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    window->m_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
                         static_cast<int>(size.height), SDL_WINDOW_RESIZABLE);
    if (window->m_window)
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (window->m_window && !window->m_renderer)  // no accelerated renderer: SDL's own
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, SDL_RENDERER_SOFTWARE);
    // A failed window leaves the renderer null too, so this one test covers both failures. The
    // error text is copied before the destructor makes further SDL calls.
    if (!window->m_renderer) {
        error = SDL_GetError();
        return nullptr;  // the destructor closes what was opened
    }
    return window;
}

// Releases in reverse order of creation, the texture before the renderer that owns it. Each
// pointer may be null when open() failed half way.
DesktopWindow::~DesktopWindow() {
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::pumpEvents(engine::Application* application) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The size is read again for each event, in the window units that mouse positions use;
        // present() works in the renderer's output pixels instead.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        m_input.handle(event, engine::Size(static_cast<float>(width), static_cast<float>(height)), application);
    }
}

void DesktopWindow::present(const engine::Framebuffer& frame) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (!frame.isEmpty()) {
        // If creation fails, m_texture stays null and the next frame tries again, even though the
        // size was recorded.
        if (!m_texture || m_textureWidth != frame.getWidth() || m_textureHeight != frame.getHeight()) {
            if (m_texture)
                SDL_DestroyTexture(m_texture);
            // ABGR8888 is the packed value R | G << 8 | B << 16 | A << 24, the framebuffer's own.
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                          frame.getWidth(), frame.getHeight());
            m_textureWidth = frame.getWidth();
            m_textureHeight = frame.getHeight();
        }
        if (m_texture) {
            // The frame is drawn over opaque black, so its premultiplied pixels are already opaque.
            SDL_UpdateTexture(m_texture, nullptr, frame.pixels().data(), frame.getWidth() * 4);
            int width = 0;
            int height = 0;
            SDL_GetRendererOutputSize(m_renderer, &width, &height);
            const Letterbox letterbox(
                engine::Size(static_cast<float>(width), static_cast<float>(height)),
                engine::Size(static_cast<float>(frame.getWidth()), static_cast<float>(frame.getHeight())));
            // Edges are rounded to whole pixels: a 375 x 667 frame in a 1000 x 667 window has
            // scale 1 and left edge 312.5, drawn at 313.
            const engine::Rect& rect = letterbox.getFrameRect();
            const SDL_Rect target{
                static_cast<int>(std::lround(rect.origin.x)), static_cast<int>(std::lround(rect.origin.y)),
                static_cast<int>(std::lround(rect.size.width)), static_cast<int>(std::lround(rect.size.height))};
            SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
        }
    }
    SDL_RenderPresent(m_renderer);
}

}  // namespace host
