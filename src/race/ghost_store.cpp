/*
 * Turns a ghost key into one file path and moves whole records through it. A store without a
 * folder, an empty key or bytes that do not decode end in an empty record or false.
 */
#include "race/ghost_store.h"

#include <string>

#include "platform/io/atomic_file.h"

namespace tarvenza {

std::filesystem::path GhostStore::path_of(std::string_view key) const {
    if (!enabled() || key.empty()) return {};
    return folder_ / (std::string(key) + ".ghost");
}

GhostRecord GhostStore::load(std::string_view key) const {
    const std::filesystem::path path = path_of(key);
    if (path.empty()) return {};
    const auto bytes = read_file(path);
    if (!bytes) return {};
    return GhostRecord::decode(*bytes).value_or(GhostRecord{});
}

bool GhostStore::save(std::string_view key, const GhostRecord& record) const {
    const std::filesystem::path path = path_of(key);
    return !path.empty() && write_file_atomic(path, record.encode());
}

}  // namespace tarvenza
