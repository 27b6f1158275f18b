/*
 * Makes the front end and the race on demand, each able to replace the other on one screen stack.
 * The constructor stores a factory for each scene in the routes, and both scenes get the same
 * context, which carries the stack and those routes. The front end's start link passes the race
 * factory to the stack, and the race reports its result through a callback into the online scores.
 */
#include "app/game_scenes.h"

#include <utility>

#include "app/services.h"
#include "online/scores.h"
#include "platform/gfx/window.h"
#include "platform/sys/device.h"
#include "ui/screens/front_end_scene.h"

namespace tarvenza {

namespace {

// open_overlay must handle the same names: one listed only here would be accepted and then open
// nothing.
constexpr std::string_view OVERLAYS[] = {"creator", "consent", "terms", "privacy"};

// A name that matches no branch leaves the front end as it is.
void open_overlay(Main& main, std::string_view name) {
    if (name == "creator")
        main.open_creator();
    else if (name == "consent")
        main.open_consent();
    else if (name == "terms" || name == "privacy")
        main.open_legal(name == "privacy");
}

}  // namespace

bool GameScenes::known_overlay(std::string_view name) {
    for (const std::string_view o : OVERLAYS)
        if (o == name) return true;
    return false;
}

GameScenes::GameScenes(Services& services, Window& window, Renderer& renderer,
                       TextureCache& textures, Font& font, RaceOptions race_options)
    : services_(services),
      window_(window),
      race_options_(std::move(race_options)),
      boards_(services.online().scores()),
      context_(services.scene_context(renderer, textures, font, screens_, routes_)) {
    routes_.front_end = [this] { return make_front_end(); };
    routes_.race = [this] { return make_race(); };
}

std::unique_ptr<Scene> GameScenes::make_front_end() {
    FrontEndLinks links{
        .start_race = [this] { screens_.replace(routes_.race); },
        .start_ads = [this] { services_.ads().start(); },
        .fullscreen = [this] { return window_.fullscreen(); },
        .set_fullscreen =
            [this](bool on) {
                // The window is changed by a toggle, so asking for the state it already has would
                // flip it the wrong way.
                if (window_.fullscreen() != on) window_.toggle_fullscreen();
            },
        .boards = &boards_,
        .online = &services_.online(),
        .remote = &services_.remote(),
        .phone = Device::is_phone(),
    };
    auto scene = std::make_unique<FrontEndScene>(context_, std::move(links));
    // The name is taken out as it is used, so a front end made after a race opens without it.
    open_overlay(scene->main(), std::exchange(first_overlay_, ""));
    return scene;
}

std::unique_ptr<Scene> GameScenes::make_race() {
    // Calling an empty std::function throws, so without a source of options the race gets the
    // defaults.
    RaceSceneOptions options = race_options_ ? race_options_() : RaceSceneOptions();
    // Set last, so it replaces any submit_score the options came with.
    options.submit_score = [this](std::string_view map_id, const RunStats& run,
                                  const std::optional<RunTape>& tape,
                                  RaceSceneOptions::ScoreReply reply) {
        services_.online().scores().submit_score(map_id, run, tape, std::move(reply));
    };
    return std::make_unique<RaceScene>(context_, std::move(options));
}

}  // namespace tarvenza
