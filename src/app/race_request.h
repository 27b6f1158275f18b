#pragma once
// The race a command line asks the game to open (--race=MAP_ID with --mode, --car, --date,
// --fuel, --pause-at), checked against the registry before any window opens it.
#include <cstdint>
#include <optional>
#include <string>

#include "core/race_mode.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class CommandLine;
class Content;
class Game;

struct RaceRequest {
    Json map = Json::object();
    RaceMode mode = RaceMode::career;
    std::string date;   // "YYYY-MM-DD"
    std::string car;    // empty: the player's own
    double fuel = 1.0;  // the share of the tank at the start (--fuel, for tests)
    // The frame that opens the pause panel; 0: none.
    std::uint64_t pause_at = 0;

    // Nothing, with a message in error, for an unknown map or a malformed option.
    static std::optional<RaceRequest> parse(const CommandLine& args, const Content& content,
                                            const Game& game, std::string& error);
    // The share of the tank --fuel names (1 without it); nothing, with a message, when it is
    // no share.
    static std::optional<double> parse_fuel(const CommandLine& args, std::string& error);
    // Hands the run to Game, where the race scene (and every retry) reads it.
    void apply(Game& game) const;
};

}  // namespace tarvenza
