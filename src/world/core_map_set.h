#pragma once
// The three finite maps shipped in the core pack, and how the offline map tool folds them
// into the pack description without disturbing anything else in it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/io/json_util.h"

namespace tarvenza {

struct CoreMap {
    std::string id;
    int64_t seed = 0;
    double length_m = 0.0;
    double difficulty = 0.0;
    std::string theme;
    Json name;
    Json opts;
};

class CoreMapSet {
public:
    static std::vector<CoreMap> table();
    static Json generate(const CoreMap& row);
    // "<id>: <points> pontos, <coins> moedas, objetivo <objectives>".
    static std::string summary(const Json& map);
    static std::string file_of(const std::string& id) { return "maps/" + id + ".json"; }
    // The pack description with one entry {id, file, name} per row: an entry of the same id
    // is updated where it stands, a new one appended. Every other key and entry (cars, the
    // endless tracks, liveries, character) is kept as it is; the description's own keys are
    // filled in only when missing.
    static nlohmann::ordered_json merge_pack(nlohmann::ordered_json pack,
                                             std::span<const CoreMap> rows);
};

}  // namespace tarvenza
