#pragma once
// A pack file installed in the per-user data directory, as packs/installed.json lists it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvenza {

struct InstalledPack {
    std::string id;
    int version = 0;
    std::string sha256;  // lower-case hexadecimal digest of the whole pack file
    std::string file;    // "user://packs/<id>-<version>.pck"
    std::string type;

    // The registry file's packs in the file's own order (later packs override earlier ones).
    // Anything that is not an object of packs gives an empty list; a pack with an unusable id
    // is left out with a diagnostic line.
    static std::vector<InstalledPack> parse_registry(std::string_view text);
    // The registry file for packs, one space of indent per level, as parse_registry reads it.
    static std::string registry_text(std::span<const InstalledPack> packs);
    // The pack file's name inside the data directory's packs folder, or "" when `file` does
    // not name a plain file there.
    std::string file_name() const;
};

}  // namespace tarvenza
