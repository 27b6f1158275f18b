// The title screen as the main loop runs it: once it has settled, a frame allocates nothing,
// whatever the profile shows (names past the short-string buffer, grouped balances).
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
    const test::AllocationCounter allocations;
    frames(3);
    EXPECT_EQ(allocations.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, TitleFrame,
                         ::testing::Values(Profile{"Piloto 4821", 500},
                                           Profile{"Condutora da Serra do Marão", 1234567}));

}  // namespace
}  // namespace tarvenza
