#include "app/race_request.h"

#include <cmath>

#include "content/content.h"
#include "core/game.h"
#include "devmodes/drive_context.h"
#include "platform/sys/command_line.h"
#include "world/map_gen.h"

namespace tarvenza {

std::optional<RaceRequest> RaceRequest::parse(const CommandLine& args, const Content& content,
                                              const Game& game, std::string& error) {
    RaceRequest req;
    const std::string map_id = args.get("race");
    req.date = args.get("date", game.today());
    if (!DriveContext::valid_date(req.date)) {
        error = "--date wants YYYY-MM-DD";
        return std::nullopt;
    }
    const std::optional<RaceMode> mode =
        mode_from_name(args.get("mode", map_id == "daily" ? "daily" : ""));
    if (args.has("mode") && !mode) {
        error = "--mode wants career, event, extra or daily";
        return std::nullopt;
    }
    if (mode == RaceMode::daily || map_id == "daily") {
        req.mode = RaceMode::daily;
        req.map = MapGen::daily(req.date);
    } else {
        if (Content::valid_id(map_id)) req.map = content.map_data(map_id);
        if (!req.map.is_object() || req.map.empty()) {
            error = "unknown map '" + map_id + "'";
            return std::nullopt;
        }
        req.mode = mode.value_or(jget<bool>(req.map, "endless", false) ? RaceMode::career
                                                                       : RaceMode::event);
    }
    req.car = args.get("car");
    if (args.has("car") && !Content::valid_id(req.car)) {
        error = "--car wants a car id";
        return std::nullopt;
    }
    // Not a number reads as NaN, which no range holds.
    req.fuel = args.get_real("fuel", args.has("fuel") ? std::nan("") : 1.0);
    if (!(req.fuel >= 0.0 && req.fuel <= 1.0)) {
        error = "--fuel wants a share of the tank from 0 to 1";
        return std::nullopt;
    }
    if (args.has("pause-at")) {
        const long long frame = args.get_int("pause-at", -1);
        if (frame < 1) {
            error = "--pause-at wants a frame number above 0";
            return std::nullopt;
        }
        req.pause_at = static_cast<std::uint64_t>(frame);
    }
    return req;
}

void RaceRequest::apply(Game& game) const {
    game.set_current(map);
    game.set_mode(mode);
}

}  // namespace tarvenza
