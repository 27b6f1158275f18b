#pragma once
// The game window with its OpenGL 3.3 core context. Resizable, high-DPI aware (the drawable
// may have more pixels than the window has points), F11 or Alt+Enter toggles fullscreen.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/vec2.h"

union SDL_Event;

namespace tarvenza {

struct WindowConfig {
    std::string title = "Tarvenza";
    int width = 1280;
    int height = 720;
    // No display: SDL's offscreen video driver (EGL on Mesa's llvmpipe), nothing shown.
    bool headless = false;
    bool hidden = false;
    bool vsync = true;
};

class Window {
public:
    // Null (with one "GFX" line saying why) when no window or GL context can be made.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles what the window itself owns (close, fullscreen keys) and hands every event on.
    void poll_events(const std::function<void(const SDL_Event&)>& handler);
    bool quit_requested() const { return quit_; }
    void request_quit() { quit_ = true; }

    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }

    int drawable_width() const;
    int drawable_height() const;
    Vec2 window_size() const;
    // Drawable pixels per window point (2 on a typical high-DPI display).
    double pixel_ratio() const;

    // Shows the frame. Headless, it also waits for the frame to be drawn: nothing else paces
    // an offscreen context, and a software driver queues every frame's work (and memory) until
    // the program ends.
    void swap();

private:
    Window();
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool headless_ = false;
};

}  // namespace tarvenza
