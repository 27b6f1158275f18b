// The running game's services speaking to the web service: what a launch asks once its first
// frame is up, and what the return to the front asks. The service's address is empty, so every
// call is refused at once, and its line tells what was asked without reaching any network.
#include "app/services.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"
#include "support/temp_dir.h"

namespace tarvenza {
namespace {

class ServicesOnline : public ::testing::Test {
protected:
    // Services as the game makes them, with a session and no service address.
    std::unique_ptr<Services> make(bool online) {
        auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
        EXPECT_TRUE(vfs);
        auto services = std::make_unique<Services>(std::move(*vfs),
                                                   ServicesSetup{.data_dir = data.path(),
                                                                 .silent = true,
                                                                 .online = online,
                                                                 .service_url = "",
                                                                 .content_url = ""},
                                                   textures);
        services->game().settings()["token"] = "tok-secret";
        return services;
    }
    // What one frame of the services writes.
    static std::string frame_of(Services& services) {
        ::testing::internal::CaptureStdout();
        services.update(services.tick(1.0 / 60.0));
        return ::testing::internal::GetCapturedStdout();
    }
    static SDL_Event window_event(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }

    std::unique_ptr<Window> window =
        Window::create({.width = 64, .height = 64, .headless = true, .hidden = true});
    TextureCache textures{TARVENZA_SOURCE_DIR};
    test::TempDir data;
};

TEST_F(ServicesOnline, TheFirstFrameAsksForTheReleaseThenTheSwitchesThenTheItems) {
    const auto services = make(true);
    const std::string out = frame_of(*services);
    const auto release = out.find("NET GET /releases/version.json 0\n");
    const auto shop = out.find("NET GET /api/v1/shop/config 0\n");
    const auto items = out.find("NET GET /api/v1/account/items 0\n");
    ASSERT_NE(release, std::string::npos) << out;
    ASSERT_NE(shop, std::string::npos) << out;
    ASSERT_NE(items, std::string::npos) << out;
    EXPECT_LT(release, shop);
    EXPECT_LT(shop, items);
    EXPECT_EQ(out.find("tok-secret"), std::string::npos) << "the token is never written";
    EXPECT_EQ(frame_of(*services).find("NET "), std::string::npos) << "once per launch";
}

TEST_F(ServicesOnline, OffTheyAskNothingUntilTheGameComesBackToTheFront) {
    const auto services = make(false);
    EXPECT_EQ(frame_of(*services).find("NET "), std::string::npos);

    ::testing::internal::CaptureStdout();
    services->handle_event(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
    services->handle_event(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("NET GET /api/v1/account/items 0\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace tarvenza
