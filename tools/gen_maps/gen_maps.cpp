// gen_maps [--app-dir=DIR]: writes content/core/maps/<id>.json for the core maps and updates
// their entries in content/core/pack.json, keeping everything else in that file. Run from the
// application directory (the repository root) or name it.
#include <filesystem>
#include <iostream>

#include "platform/io/atomic_file.h"
#include "platform/sys/command_line.h"
#include "world/core_map_set.h"

int main(int argc, char** argv) {
    using namespace tarvenza;
    const CommandLine args(argc, argv);
    const fs::path pack_dir = fs::path(args.get("app-dir", ".")) / "content" / "core";
    const fs::path pack_file = pack_dir / "pack.json";

    nlohmann::ordered_json pack = nlohmann::ordered_json::object();
    if (const auto text = read_file(pack_file)) {
        pack = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (!pack.is_object()) {
            // Never replace a description we cannot read: it holds the cars and tracks too.
            std::cerr << "GEN_MAPS: " << pack_file.string()
                      << " is not a JSON object; nothing written\n";
            return 1;
        }
    }

    const std::vector<CoreMap> rows = CoreMapSet::table();
    for (const CoreMap& row : rows) {
        const Json map = CoreMapSet::generate(row);
        if (!write_file_atomic(pack_dir / CoreMapSet::file_of(row.id), map.dump())) {
            std::cerr << "GEN_MAPS: cannot write the map " << row.id << "\n";
            return 1;
        }
        std::cout << CoreMapSet::summary(map) << "\n";
    }
    if (!write_file_atomic(pack_file,
                           CoreMapSet::merge_pack(std::move(pack), rows).dump(1) + "\n")) {
        std::cerr << "GEN_MAPS: cannot write " << pack_file.string() << "\n";
        return 1;
    }
    return 0;
}
