#pragma once
// A Game over its own data directory and a small core pack (tests/core/fixtures/app): three
// cars, two endless tracks and a finite map, priced and free stripes. The clock, the random source
// and the system locale are fixed per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "core/game.h"
#include "platform/io/vfs.h"
#include "recording_devices.h"
#include "support/temp_dir.h"

namespace tarvenza::test {

inline const std::filesystem::path CORE_FIXTURES =
    std::filesystem::path(TARVENZA_SOURCE_DIR) / "tests/core/fixtures";

// 2026-03-07 23:59:59 UTC.
inline constexpr std::int64_t FIXED_TIME = 1772927999;
inline constexpr std::uint32_t FIXED_RANDOM = 0x12345678;

class GameWorld : public ::testing::Test {
protected:
    GameWorld() {
        vfs_ = Vfs::open(CORE_FIXTURES / "app");
        content_ = std::make_unique<Content>(*vfs_, ContentSetup{});
        content_->start();
    }

    GameSetup setup() {
        GameSetup s;
        s.data_dir = data.path();
        s.locale_dir = data / "locale";
        s.sound = &sound;
        s.system_locale = "pt_BR";
        s.clock = [] { return FIXED_TIME; };
        s.random = [] { return FIXED_RANDOM; };
        return s;
    }
    // A started Game, as the application makes it at launch.
    Game& launch() { return launch(setup()); }
    Game& launch(GameSetup s) {
        game_ = std::make_unique<Game>(*content_, std::move(s));
        game_->start();
        return *game_;
    }
    Game& game() { return *game_; }
    Content& content() { return *content_; }

    TempDir data;
    RecordingSound sound;

private:
    std::optional<Vfs> vfs_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Game> game_;
};

}  // namespace tarvenza::test
