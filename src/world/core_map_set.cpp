/*
 * Keeps the settings of the core maps as data, turns a row into a map through MapGen, and merges
 * rows into a pack description. A row goes from table() to generate() for the map itself and to
 * merge_pack() for its listing, while summary() condenses a map into one line of text. The class
 * has no data members, so its calls need no fixed order.
 */
#include "world/core_map_set.h"

#include "world/map_gen.h"

namespace tarvenza {

// Values fill CoreMap by position, and id and theme are both strings, so swapping them would still
// compile.
std::vector<CoreMap> CoreMapSet::table() {
    return {
        {"campo",
         20261121,
         1200.0,
         0.25,
         "campo",
         {{"pt", "Campo"}, {"en", "Countryside"}, {"fr", "Campagne"}},
         {{"fuel_every", 290},
          {"checkpoint_every", 400},
          {"trick", "flip"},
          {"features", {"ramp", "hill", "bumps", "hill", "ramp", "valley"}},
          {"extra", {{{"type", "ramp"}, {"x", 160}, {"h", 3.2}, {"w", 14}}}}}},
        {"montanha",
         77,
         1800.0,
         0.6,
         "montanha",
         {{"pt", "Montanha"}, {"en", "Mountain"}, {"fr", "Montagne"}},
         {{"trend", 0.035},
          {"fuel_every", 330},
          {"checkpoint_every", 450},
          {"trick", "air"},
          {"features", {"steep", "hill", "ramp", "bumps", "steep", "valley"}}}},
        {"noite",
         2500,
         2500.0,
         0.9,
         "noite",
         {{"pt", "Noite"}, {"en", "Night"}, {"fr", "Nuit"}},
         {{"fuel_every", 380},
          {"checkpoint_every", 500},
          {"trick", "perfect"},
          {"features", {"ramp", "steep", "bumps", "valley", "ramp", "hill"}}}},
    };
}

Json CoreMapSet::generate(const CoreMap& row) {
    return MapGen::generate(row.seed, row.length_m, row.difficulty, row.theme, row.id, row.name,
                            row.opts);
}

std::string CoreMapSet::summary(const Json& map) {
    return jget(map, "id", "") + ": " + std::to_string(jarray(map, "points").size()) + " pontos, " +
           std::to_string(jarray(map, "coins").size()) + " moedas, objetivo " +
           jobject(map, "objectives").dump();
}

nlohmann::ordered_json CoreMapSet::merge_pack(nlohmann::ordered_json pack,
                                              std::span<const CoreMap> rows) {
    using OJson = nlohmann::ordered_json;
    // Anything but an object, null included, is dropped for an empty one, since the key lookups
    // below need an object.
    if (!pack.is_object()) pack = OJson::object();
    const OJson description = {{"schema", 2},
                               {"id", "core"},
                               {"version", 2},
                               {"kind", "core"},
                               {"name",
                                {{"pt", "TARVENZA — Oficial"},
                                 {"en", "TARVENZA — Official"},
                                 {"fr", "TARVENZA — Officiel"}}}};
    // Only a key's presence counts: a pack that already says version 1 keeps 1, and even a null
    // value stays.
    for (const auto& [key, value] : description.items()) {
        if (!pack.contains(key)) pack[key] = value;
    }
    if (!pack.contains("maps") || !pack["maps"].is_array()) pack["maps"] = OJson::array();
    // ordered_json holds its members in a vector, so adding a key to pack while this reference is
    // in use could leave it dangling.
    OJson& maps = pack["maps"];
    for (const CoreMap& row : rows) {
        const OJson entry = {
            {"id", row.id}, {"file", file_of(row.id)}, {"name", OJson::parse(row.name.dump())}};
        bool updated = false;
        for (OJson& existing : maps) {
            // There is no break on a match, so duplicates of an id are all updated. An entry
            // without an id yields null, which never equals the row's string.
            if (existing.is_object() && existing.value("id", OJson()) == row.id) {
                // Assigning key by key, not replacing the entry, lets its extra keys survive.
                for (const auto& [key, value] : entry.items()) existing[key] = value;
                updated = true;
            }
        }
        if (!updated) maps.push_back(entry);
    }
    return pack;
}

}  // namespace tarvenza
