#pragma once
// Turns a car file of a pack into the CarDef the game builds cars from: geometry points as
// [x, y] pairs of reals, every picture and sound path resolved against the pack folder, and
// "base" set to that folder. A car the rig could not be built from is refused here, once,
// with a diagnostic line, rather than failing later in a race.
#include <optional>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

class CarRecord {
public:
    // One scheme per paint price.
    static constexpr std::size_t MAX_PAINTS = 8;

    // The normalised CarDef, or nothing when the file is not a usable car. entry_id names the
    // car when the file has no "id" of its own.
    static std::optional<Json> from_json(const Json& file, std::string_view entry_id,
                                         std::string_view pack_folder);

private:
    static std::optional<std::string_view> missing_field(const Json& car);
    static void normalise_points(Json& car);
    static void normalise_paints(Json& car);
    static void resolve_paths(Json& car, std::string_view pack_folder);
};

}  // namespace tarvenza
