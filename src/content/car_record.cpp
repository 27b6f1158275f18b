/*
 * Checks one car's JSON and returns a normalised copy, leaving the caller's file untouched.
 * from_json first settles the id, the required fields and the art name, any of which can refuse
 * the car. The later steps then edit the copy in place: numbers are clamped, points and paints
 * rebuilt, and paths resolved against the pack folder.
 */
#include "content/car_record.h"

#include <array>
#include <string>

#include "content/content_log.h"
#include "content/content_paths.h"

namespace tarvenza {

namespace {

constexpr std::array<std::string_view, 15> REQUIRED_NUMBERS = {
    "top_kmh", "top_gain", "torque", "radius", "grip", "grip_gain", "spring",    "damping",
    "travel",  "nitro",    "air",    "tank",   "burn", "mass",      "wheel_mass"};
constexpr std::array<std::string_view, 2> REQUIRED_POINTS = {"wheel_rear", "wheel_front"};
constexpr std::array<std::string_view, 4> POINT_KEYS = {"wheel_rear", "wheel_front", "number_pos",
                                                        "helmet"};

// [x, y] as reals held within reach when v holds at least two numbers.
std::optional<Json> point(const Json& v) {
    // Entries past the second are dropped: [10, 20, 5] becomes [10.0, 20.0], while ["a", 1] gives
    // nothing.
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number())
        return std::nullopt;
    constexpr Range reach = CarRecord::POINT_RANGE;
    return Json::array({jrange(v[0], reach, 0.0), jrange(v[1], reach, 0.0)});
}

// The test is on the stored type, so 2.0 is refused although its value is whole.
bool whole_index(const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0; }

void resolve_key(Json& record, std::string_view from, std::string_view to,
                 std::string_view folder) {
    const std::string key(from);
    if (!record.contains(key)) return;
    record[std::string(to)] = ContentPaths::resolve(folder, jget(record, key, ""));
}

}  // namespace

std::optional<Json> CarRecord::from_json(const Json& file, std::string_view entry_id,
                                         std::string_view pack_folder) {
    if (!file.is_object()) return std::nullopt;
    Json car = file;
    // The entry's id stands in only when the key is absent; an invalid id in the file refuses the
    // car.
    const std::string id = car.contains("id") ? jget(car, "id", "") : std::string(entry_id);
    if (!ContentPaths::valid_id(id)) {
        content_log("skipped car with id \"" + id + "\" in " + std::string(pack_folder));
        return std::nullopt;
    }
    if (const auto field = missing_field(car)) {
        content_log("skipped car " + id + " in " + std::string(pack_folder) + ": no valid \"" +
                    std::string(*field) + "\"");
        return std::nullopt;
    }
    car["id"] = id;
    if (!car.contains("art")) car["art"] = id;
    const std::string art = jget(car, "art", "");
    if (!ContentPaths::valid_id(art)) {
        content_log("skipped car " + id + " in " + std::string(pack_folder) + ": art set \"" + art +
                    "\" is not a valid name");
        return std::nullopt;
    }
    // Nothing from here on refuses the car, so whatever must reject it belongs above.
    hold_numbers(car);
    normalise_points(car);
    normalise_paints(car);
    car["base"] = std::string(pack_folder);
    resolve_paths(car, pack_folder);
    return car;
}

std::optional<std::string_view> CarRecord::missing_field(const Json& car) {
    for (const std::string_view key : REQUIRED_NUMBERS) {
        // Only presence and type are tested. A top_kmh of 900 passes here and is cut to 400 by
        // hold_numbers.
        const auto it = car.find(key);
        if (it == car.end() || !it->is_number()) return key;
    }
    // contains must come first, because indexing a const object with a missing key is undefined.
    if (!car.contains("drive") || !car["drive"].is_string()) return "drive";
    for (const std::string_view key : REQUIRED_POINTS) {
        const auto it = car.find(key);
        // Uses the same test as normalise_points, so a required point that passes here is not
        // erased there.
        if (it == car.end() || !point(*it)) return key;
    }
    return std::nullopt;
}

// Only values out of range are rewritten, so a sane file keeps its numbers as written.
void CarRecord::hold_numbers(Json& car) {
    for (const CarField& field : RANGES) {
        const auto it = car.find(field.key);
        // Absent fields stay absent; no default is filled in.
        if (it == car.end() || !it->is_number()) continue;
        const double v = it->get<double>();
        if (!field.range.holds(v)) *it = field.range.hold(v, field.range.lo);
    }
}

void CarRecord::normalise_points(Json& car) {
    // The loop walks the fixed key list and looks each key up afresh, so erasing from car inside
    // it is harmless.
    for (const std::string_view key : POINT_KEYS) {
        const auto it = car.find(key);
        if (it == car.end() || !it->is_array()) continue;
        if (auto p = point(*it)) {
            *it = std::move(*p);
        } else {
            car.erase(it);  // a malformed optional point is as good as none
        }
    }
    // Bad vertices are dropped and the rest keep their order. The list is built aside and written
    // back even when empty, so poly is an array afterwards.
    Json poly = Json::array();
    for (const Json& v : jarray(car, "poly"))
        if (auto p = point(v)) poly.push_back(std::move(*p));
    car["poly"] = std::move(poly);
}

void CarRecord::normalise_paints(Json& car) {
    Json paints = Json::array();
    for (const Json& scheme : jarray(car, "paints")) {
        // Counts accepted schemes, so malformed ones use no slot: ten schemes with three bad ones
        // leave seven, and later ones move up.
        if (paints.size() == MAX_PAINTS) break;
        if (scheme.is_array() && scheme.size() >= 2 && whole_index(scheme[0]) &&
            whole_index(scheme[1]))
            paints.push_back(Json::array({scheme[0], scheme[1]}));
    }
    car["paints"] = std::move(paints);
}

void CarRecord::resolve_paths(Json& car, std::string_view folder) {
    // Sound paths are overwritten under their own keys, so a second run would resolve them again;
    // the other paths go to separate keys beside the original.
    if (const auto it = car.find("sound"); it != car.end() && it->is_object()) {
        resolve_key(*it, "low", "low", folder);
        resolve_key(*it, "high", "high", folder);
    }
    // After this step sprite is either an object with a path or gone.
    if (const auto it = car.find("sprite"); it != car.end()) {
        if (it->is_object()) {
            (*it)["path"] = ContentPaths::resolve(folder, jget(*it, "file", ""));
        } else {
            car.erase(it);
        }
    }
    if (const auto it = car.find("driver"); it != car.end() && it->is_object()) {
        resolve_key(*it, "body", "body_path", folder);
        resolve_key(*it, "head", "head_path", folder);
    }
    resolve_key(car, "tyre", "tyre_path", folder);
}

}  // namespace tarvenza
