#pragma once
// Turns a car file of a pack into the CarDef the game builds cars from: geometry points as
// [x, y] pairs of reals, every picture and sound path resolved against the pack folder, and
// "base" set to that folder. A car the rig could not be built from is refused here, once,
// with a diagnostic line, rather than failing later in a race. Every number of the car is
// held within its sane range here, so whatever a pack's file says, the rig gets numbers the
// physics can live with.
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

// A number field of a car and the values it may take.
struct CarField {
    std::string_view key;
    Range range;
};

class CarRecord {
public:
    // One scheme per paint price.
    static constexpr std::size_t MAX_PAINTS = 8;

    // Lengths in px, speeds km/h, masses in chassis units. Every core car lies well inside;
    // the ends keep a pack's car drivable, however strange.
    static constexpr std::array<CarField, 20> RANGES = {{
        {"top_kmh", {0.0, 400.0}}, {"top_gain", {0.0, 200.0}},  {"torque", {0.0, 200000.0}},
        {"wheelie", {-2.0, 2.0}},  {"radius", {8.0, 80.0}},     {"grip", {0.0, 5.0}},
        {"grip_gain", {0.0, 3.0}}, {"spring", {1.0, 1000.0}},   {"damping", {0.0, 100.0}},
        {"travel", {0.0, 80.0}},   {"nitro", {0.0, 3000.0}},    {"air", {0.0, 2e6}},
        {"tank", {1.0, 1000.0}},   {"burn", {0.0, 10.0}},       {"range_m", {0.0, 100000.0}},
        {"mass", {0.2, 30.0}},     {"wheel_mass", {0.05, 5.0}}, {"upgrade_mul", {0.0, 100.0}},
        {"price", {0.0, 1e9}},     {"order", {-1e6, 1e6}},
    }};
    // Each coordinate of a geometry point, px from the chassis origin.
    static constexpr Range POINT_RANGE{-1000.0, 1000.0};

    // The range of a number field; a field outside the table may hold any finite value.
    static constexpr Range range(std::string_view key) {
        for (const CarField& f : RANGES)
            if (f.key == key) return f.range;
        return {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    }

    // The normalised CarDef, or nothing when the file is not a usable car. entry_id names the
    // car when the file has no "id" of its own.
    static std::optional<Json> from_json(const Json& file, std::string_view entry_id,
                                         std::string_view pack_folder);

private:
    static std::optional<std::string_view> missing_field(const Json& car);
    static void hold_numbers(Json& car);
    static void normalise_points(Json& car);
    static void normalise_paints(Json& car);
    static void resolve_paths(Json& car, std::string_view pack_folder);
};

}  // namespace tarvenza
