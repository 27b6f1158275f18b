/*
 * Builds a player's device: the game and the online services share one HTTP client, and the
 * callbacks record what they were asked to do instead of doing it.
 */
#include "live_player.h"

namespace tarvenza::test {

LivePlayer::LivePlayer(const Content& content, LivePlayerSetup setup)
    : game_(content, game_setup(data_, setup)),
      online_(http_, game_, content,
              {.open_url =
                   [this](std::string_view url) {
                       opened_.emplace_back(url);
                       return true;
                   },
               .set_ads_remote = [this](bool allowed) { ads_switches_.push_back(allowed); },
               .secure_random = {}}) {
    // The authority is set before the game starts.
    http_.set_ca_file(setup.authority.string());
    game_.start();
}

// Static because it runs while game_ is still being constructed; data_ is declared earlier, so its
// folder already exists.
GameSetup LivePlayer::game_setup(const TempDir& data, const LivePlayerSetup& setup) {
    GameSetup game;
    game.data_dir = data.path();
    game.system_locale = setup.system_locale;
    game.clock = setup.clock;
    game.service_url = setup.service_url;
    return game;
}

}  // namespace tarvenza::test
