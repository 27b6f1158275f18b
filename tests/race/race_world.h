#pragma once
// A race over the fixture application folder: its registry holds the rally car, two small
// flat finite maps and three endless tracks whose first star lies 5 m out, so each rule can
// be driven to in a few hundred steps.
#include <filesystem>
#include <memory>
#include <optional>

#include "content/content.h"
#include "core/game.h"
#include "platform/io/vfs.h"
#include "race/race.h"

namespace tarvenza::test {

inline const std::filesystem::path RACE_APP =
    std::filesystem::path(TARVENZA_SOURCE_DIR) / "tests/race/fixtures/app";

class RaceWorld {
public:
    RaceWorld() : vfs_(Vfs::open(RACE_APP)), content_(*vfs_, {}) { content_.start(); }

    const Content& content() const { return content_; }
    // A game that keeps its records in `data_dir`, on a fixed clock and dice, started.
    std::unique_ptr<Game> game(const std::filesystem::path& data_dir,
                               bool test_mode = false) const {
        GameSetup s;
        s.data_dir = data_dir;
        s.locale_dir = data_dir / "locale";
        s.test_mode = test_mode;
        s.clock = [] { return std::int64_t{1772927999}; };
        s.random = [] { return std::uint32_t{0x12345678}; };
        auto game = std::make_unique<Game>(content_, std::move(s));
        game->start();
        return game;
    }
    Json map(const char* id) const { return content_.map_data(id); }

    // Steps with the pedals until done(race) or the step budget runs out; true when done.
    template <typename Done>
    static bool run_until(Race& race, Pedals pedals, Done done, int max_steps = 120 * 60) {
        for (int i = 0; i < max_steps; ++i) {
            if (done(race)) return true;
            race.step(pedals);
        }
        return done(race);
    }

private:
    std::optional<Vfs> vfs_;
    Content content_;
};

inline constexpr Pedals GAS{true, false, false};
inline constexpr Pedals NITRO_ONLY{false, false, true};
inline constexpr Pedals NONE{};

}  // namespace tarvenza::test
