// The title screen as the main loop runs it: once it has settled, a frame allocates nothing,
// whatever the profile shows (names past the short-string buffer, grouped balances).
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/services.h"
#include "app/title_scene.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "support/allocation_counter.h"
#include "support/temp_dir.h"
#include "ui/kit/scene.h"
#include "ui/kit/screen_stack.h"

namespace tarvenza {
namespace {

// Tests the title screen in two ways, each with headless windows and silent services. The first
// runs it in the real main loop with several profiles and demands that settled frames allocate
// nothing. The second, further down, puts it on a screen stack, sends it one input event and looks
// at which scene is then on top. There a stub stands for the race, so no real race has to load.
struct Profile {
    const char* name;
    std::int64_t coins;
};

class TitleFrame : public ::testing::TestWithParam<Profile> {};

TEST_P(TitleFrame, ASteadyFrameAllocatesNothing) {
    const test::TempDir data;
    const auto window =
        Window::create({.width = 640, .height = 360, .headless = true, .hidden = true});
    ASSERT_NE(window, nullptr);
    Renderer renderer;
    TextureCache textures(TARVENZA_SOURCE_DIR);
    const auto font = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    ASSERT_NE(font, nullptr);
    auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(vfs);
    Services services(std::move(*vfs), {.data_dir = data.path(), .silent = true}, textures);
    services.game().settings()["player_name"] = GetParam().name;
    services.game().settings()["coins"] = GetParam().coins;

    ScreenStack screens;
    SceneRoutes routes;
    SceneContext context = services.scene_context(renderer, textures, *font, screens, routes);
    TitleScene title(context);
    MainLoop loop(*window, renderer, services,
                  {.max_frames = 0, .screenshot = "", .fixed_clock = true});
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            loop.frame(title, MainLoop::FIXED_FRAME_SECONDS);
            window->swap();
        }
    };
    frames(3);
    // Counting starts after the first three frames, so what they allocate while the screen is
    // first drawn isn't held against the steady ones.
    const test::AllocationCounter allocations;
    frames(3);
    EXPECT_EQ(allocations.count(), 0);
}

// The first name takes 11 bytes and its balance needs no grouping. The second takes 28 in UTF-8,
// as ã needs two, too long for the usual in-place string buffer, and its balance has two thousands
// breaks.
INSTANTIATE_TEST_SUITE_P(Profiles, TitleFrame,
                         ::testing::Values(Profile{"Piloto 4821", 500},
                                           Profile{"Condutora da Serra do Marão", 1234567}));

}  // namespace
}  // namespace tarvenza

namespace tarvenza {
namespace {

// Draws nothing; its type alone matters, as the test recognises the race by a cast to it.
class RaceStub : public Scene {
public:
    void draw(Renderer&, double) override {}
};

// Fills in only the scancode and the modifiers. The rest stays zero, the key symbol included, so a
// handler that read the symbol wouldn't recognise these keys.
SDL_Event key_down(SDL_Scancode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    e.key.keysym.mod = mod;
    return e;
}

// Enter or a click on the title starts the race again; Alt+Enter is the fullscreen key.
TEST(TitleScene, EnterOrAClickStartsTheRace) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool starts;
    };
    // The position stays at 0, 0, so the click counts without hitting any particular button.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    const Case cases[] = {
        {"Enter", key_down(SDL_SCANCODE_RETURN), true},
        {"keypad Enter", key_down(SDL_SCANCODE_KP_ENTER), true},
        {"Alt+Enter", key_down(SDL_SCANCODE_RETURN, KMOD_LALT), false},
        {"Space", key_down(SDL_SCANCODE_SPACE), false},
        {"click", click, true},
    };
    const test::TempDir data;
    const auto window =
        Window::create({.width = 320, .height = 180, .headless = true, .hidden = true});
    ASSERT_NE(window, nullptr);
    Renderer renderer;
    TextureCache textures(TARVENZA_SOURCE_DIR);
    const auto font = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(vfs);
    Services services(std::move(*vfs), {.data_dir = data.path(), .silent = true}, textures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack, the routes and the context are new for each case, so a race opened by one
        // event can't be on top for the next. The services are shared by them all.
        ScreenStack screens;
        SceneRoutes routes;
        // Set before the context is made from the routes, so the title finds a race to open.
        routes.race = [] { return std::make_unique<RaceStub>(); };
        SceneContext context = services.scene_context(renderer, textures, *font, screens, routes);
        // The stack is handed a factory, not a scene. The lambda refers to the local context,
        // which lives until the end of this pass.
        screens.push([&] { return std::make_unique<TitleScene>(context); });
        screens.apply();
        screens.top()->handle_event(c.event);
        // A scene change asked for by the event is only carried out here, so top() has to be read
        // after it.
        screens.apply();
        // The cast gives null for any other scene, so the false cases prove that the event did not
        // open the race.
        EXPECT_EQ(dynamic_cast<RaceStub*>(screens.top()) != nullptr, c.starts);
    }
}

}  // namespace
}  // namespace tarvenza
