/*
 * Turns the race options of a command line into a checked request. parse stops at the first option
 * it rejects, leaving a message and returning nothing. apply hands only the map and mode to Game;
 * the date, car, fuel and pause frame stay in the request for its holder to use.
 */
#include "app/race_request.h"

#include <cmath>

#include "content/content.h"
#include "core/game.h"
#include "devmodes/drive_context.h"
#include "platform/sys/command_line.h"

namespace tarvenza {

std::optional<RaceRequest> RaceRequest::parse(const CommandLine& args, const Content& content,
                                              const Game& game, std::string& error) {
    const std::string map_id = args.get("race");
    const std::optional<MapChoice> choice = DriveContext::choose_map(
        map_id, args, game.today(),
        [&content](const std::string& id) {
            // A malformed id never reaches the registry; it yields an empty object instead.
            return Content::valid_id(id) ? content.map_data(id) : Json::object();
        },
        error);
    if (!choice) return std::nullopt;
    RaceRequest req;
    req.map = choice->map;
    req.mode = choice->mode;
    req.date = choice->date;
    req.car = args.get("car");
    if (args.has("car") && !Content::valid_id(req.car)) {
        error = "--car wants a car id";
        return std::nullopt;
    }
    const auto fuel = parse_fuel(args, error);
    if (!fuel) return std::nullopt;
    req.fuel = *fuel;
    if (args.has("pause-at")) {
        // The fallback of -1 fails the test below just as 0 does. The test must precede the cast,
        // which would turn a negative number into a huge unsigned one.
        const long long frame = args.get_int("pause-at", -1);
        if (frame < 1) {
            error = "--pause-at wants a frame number above 0";
            return std::nullopt;
        }
        req.pause_at = static_cast<std::uint64_t>(frame);
    }
    return req;
}

std::optional<double> RaceRequest::parse_fuel(const CommandLine& args, std::string& error) {
    // Not a number reads as NaN, which no range holds.
    const double fuel = args.get_real("fuel", args.has("fuel") ? std::nan("") : 1.0);
    // Written as the range that passes, since asking whether fuel is below 0 or above 1 would let
    // NaN through.
    if (fuel >= 0.0 && fuel <= 1.0) return fuel;
    error = "--fuel wants a share of the tank from 0 to 1";
    return std::nullopt;
}

void RaceRequest::apply(Game& game) const {
    game.set_current(map);
    game.set_mode(mode);
}

}  // namespace tarvenza
