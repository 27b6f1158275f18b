/*
 * Opens an SDL window with an OpenGL context, pumps its events and presents its frames. Creation
 * runs in a fixed order: driver hint, video subsystem, context attributes, window, context,
 * version check. Each resource goes into the Sdl struct as soon as it exists, so an early return
 * frees just what was made. Afterwards the event loop updates the quit and fullscreen flags, and
 * the size queries ask SDL afresh at each call.
 */
#include "platform/gfx/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <set>
#include <string>
#endif

namespace tarvenza {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The main program is listed with an empty name, which is skipped because it could not be reopened
// by name later.
std::set<std::string> loaded_modules() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// Closing the last window unloads the GL driver, and the driver's own allocations, held by its
// globals, then look lost to LeakSanitizer, which cannot even name the unloaded module to
// suppress it. Sanitizer builds keep what the first context loaded mapped until exit, so the
// leak check speaks only of our code.
class DriverPin {
public:
    DriverPin() : before_(loaded_modules()) {}
    // Modules absent from the snapshot are taken as loaded by the context. RTLD_NOLOAD finds only
    // what is already mapped, and RTLD_NODELETE keeps it mapped whatever is closed later. The flag
    // limits this to the first context.
    void pin_new_modules() {
        if (pinned_) return;
        pinned_ = true;
        for (const std::string& name : loaded_modules())
            if (!before_.contains(name))
                dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }

private:
    std::set<std::string> before_;
    bool pinned_ = false;
};
#else
struct DriverPin {
    void pin_new_modules() {}
};
#endif

// The snapshot is taken when this is first called, so the call has to come before SDL loads a
// driver.
DriverPin& driver_pin() {
    static DriverPin pin;
    return pin;
}

}  // namespace

struct Window::Sdl {
    bool video = false;
    SDL_Window* window = nullptr;     // owned; destroyed below
    SDL_GLContext context = nullptr;  // owned; deleted below

    // Teardown reverses creation: the context goes before its window, and both before the video
    // subsystem they depend on. The checks let a half-built window be destroyed.
    ~Sdl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window() : sdl_(std::make_unique<Sdl>()) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
    // SDL reads this hint when the video subsystem starts, so setting it later would have no
    // effect.
    if (config.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::unique_ptr<Window> w(new Window());
    // The SDL error is printed before the return destroys the window, whose cleanup calls could
    // replace the message.
    auto fail = [](const char* what) {
        std::printf("GFX %s: %s\n", what, SDL_GetError());
        return nullptr;
    };
    DriverPin& pin = driver_pin();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
    w->sdl_->video = true;
    // These attributes shape the window's pixel format and the context, so they must be set before
    // either is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->sdl_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->sdl_->window) return fail("cannot open a window");
    w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
    if (!w->sdl_->context) return fail("cannot create an OpenGL 3.3 context");
    pin.pin_new_modules();
    SDL_GL_MakeCurrent(w->sdl_->window, w->sdl_->context);
    // epoxy reports major * 10 + minor, so 3.3 reads as 33. It asks the current context, hence the
    // call above.
    if (epoxy_gl_version() < 33) {
        std::printf("GFX OpenGL 3.3 is needed, this context has %d.%d\n", epoxy_gl_version() / 10,
                    epoxy_gl_version() % 10);
        return nullptr;
    }
    // Headless runs go as fast as they can; a shown window waits for the display.
    SDL_GL_SetSwapInterval(config.vsync && !config.headless ? 1 : 0);
    w->headless_ = config.headless;
    return w;
}

void Window::poll_events(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                toggle_fullscreen();
                // The key press that toggles fullscreen stops here; its repeats and its release
                // still reach the handler, as does SDL_QUIT.
                continue;
            }
        }
        if (handler) handler(e);
    }
}

void Window::toggle_fullscreen() {
    const bool want = !fullscreen_;
    // The flag follows only a successful switch, so after a refusal the next toggle tries the same
    // mode again.
    if (SDL_SetWindowFullscreen(sdl_->window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = want;
}

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return h;
}

Vec2 Window::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

// A drawable 2560 wide in a window 1280 wide gives 2. A window of zero width gives 1 instead of
// dividing by zero.
double Window::pixel_ratio() const {
    const Vec2 size = window_size();
    return size.x > 0 ? drawable_width() / size.x : 1.0;
}

void Window::swap() {
    SDL_GL_SwapWindow(sdl_->window);
    if (headless_) glFinish();
}

}  // namespace tarvenza
