// The menus as the main loop runs them: once a screen has settled, a frame allocates nothing,
// whatever the profile shows (names past the short-string buffer, grouped balances).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/services.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "support/allocation_counter.h"
#include "support/temp_dir.h"
#include "ui/kit/screen_stack.h"
#include "ui/screens/front_end_scene.h"

namespace tarvenza {
namespace {

// Runs the front-end scene through the real main loop, headless and silent, and fails if a settled
// frame allocates. Each Profile goes into the game's settings before the scene is built, so the
// warm-up already shows that name and balance. The warm-up and the measured frames go through the
// same lambda, so both take the same path. The services, the stack and the context are declared
// before the scene and the loop, and so outlive them.
struct Profile {
    const char* screen;
    const char* name;
    std::int64_t coins;
};

class FrontEndFrame : public ::testing::TestWithParam<Profile> {};

TEST_P(FrontEndFrame, ASteadyFrameAllocatesNothing) {
    const test::TempDir data;
    const auto window =
        Window::create({.width = 1280, .height = 720, .headless = true, .hidden = true});
    ASSERT_NE(window, nullptr);
    Renderer renderer;
    TextureCache textures(TARVENZA_SOURCE_DIR);
    const auto font = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    ASSERT_NE(font, nullptr);
    auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(vfs);
    Services services(std::move(*vfs), {.data_dir = data.path(), .silent = true}, textures);
    Game& game = services.game();
    game.settings()["player_name"] = GetParam().name;
    game.settings()["coins"] = GetParam().coins;
    game.set_menu_screen(GetParam().screen);

    ScreenStack screens;
    SceneRoutes routes;
    SceneContext context = services.scene_context(renderer, textures, *font, screens, routes);
    FrontEndScene scene(context, {});
    MainLoop loop(*window, renderer, services,
                  {.max_frames = 0, .screenshot = "", .fixed_clock = true});
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            loop.frame(scene, MainLoop::FIXED_FRAME_SECONDS);
            window->swap();
        }
    };
    // The entrance and the buttons' pop-in are over in well under two seconds.
    frames(120);
    // Made only after the warm-up, so what the entrance and the first draws allocate stays out of
    // the count.
    const test::AllocationCounter allocations;
    frames(3);
    EXPECT_EQ(allocations.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FrontEndFrame,
                         ::testing::Values(Profile{"menu", "Piloto 4821", 500},
                                           Profile{"menu", "Condutora da Serra do Marão", 1234567},
                                           Profile{"garage", "Piloto 4821", 12345}),
                         [](const ::testing::TestParamInfo<Profile>& info) {
                             // gtest needs a distinct name for each instance, and two profiles
                             // share the screen "menu". The index tells them apart: the names are
                             // menu0, menu1 and garage2.
                             return std::string(info.param.screen) + std::to_string(info.index);
                         });

}  // namespace
}  // namespace tarvenza
