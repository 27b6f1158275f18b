/*
 * Converts between the text of the installed-pack registry and a list of records, and derives from
 * a record the name of its file on disk. Reading is lenient: a field that is missing or of the
 * wrong type becomes 0 or an empty string and the record is still listed. A parsed record may
 * therefore have an empty digest or file, and the file field is checked only when its name is
 * asked for.
 */
#include "content/installed_pack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/content_log.h"
#include "content/content_paths.h"

namespace tarvenza {

namespace {

constexpr std::string_view FILE_PREFIX = "user://packs/";

// Registries written by other versions may hold versions as reals.
int whole(const nlohmann::ordered_json& v) {
    if (!v.is_number()) return 0;
    const double d = v.get<double>();
    // Clamping leaves NaN as it is, and converting NaN to int is undefined, so it has to end here.
    if (!std::isfinite(d)) return 0;
    // Clamped first because converting a real outside int's range is undefined: -2 gives 0, 3.9
    // gives 3, and 1e12 gives the largest int.
    return static_cast<int>(
        std::clamp(d, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

std::string text(const nlohmann::ordered_json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<InstalledPack> InstalledPack::parse_registry(std::string_view text_in) {
    // Key order is the scan order, which a sorted map would lose.
    const auto registry = nlohmann::ordered_json::parse(text_in, nullptr, false);
    std::vector<InstalledPack> packs;
    // The parser is told not to throw; broken text gives a discarded value, which is no object and
    // ends here too.
    if (!registry.is_object()) return packs;
    for (const auto& [id, record] : registry.items()) {
        if (!ContentPaths::valid_id(id)) {
            content_log("skipped installed pack with id \"" + id + "\"");
            continue;
        }
        if (!record.is_object()) continue;
        const auto version = record.find("version");
        packs.push_back({id, version == record.end() ? 0 : whole(*version), text(record, "sha256"),
                         text(record, "file"), text(record, "type")});
    }
    return packs;
}

std::string InstalledPack::registry_text(std::span<const InstalledPack> packs) {
    nlohmann::ordered_json registry = nlohmann::ordered_json::object();
    for (const InstalledPack& pack : packs)
        registry[pack.id] = {{"version", pack.version},
                             {"sha256", pack.sha256},
                             {"file", pack.file},
                             {"type", pack.type}};
    return registry.dump(1);
}

std::string InstalledPack::file_name() const {
    if (!file.starts_with(FILE_PREFIX)) return "";
    const std::string_view name = std::string_view(file).substr(FILE_PREFIX.size());
    // One plain name, no folders: the file can only be a pack file the game itself put there.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
    return plain && name.ends_with(".pck") ? std::string(name) : "";
}

}  // namespace tarvenza
