#pragma once
// The ghost files of the player: ghosts/<key>.ghost in the per-user data directory, one
// per map (and one per daily date). A file is always replaced whole, so a crash while
// saving leaves the previous best run or the new one, never a mix.
#include <filesystem>
#include <string_view>

#include "race/ghost_record.h"

namespace tarvenza {

class GhostStore {
public:
    // An empty folder makes a store that holds nothing and writes nothing.
    explicit GhostStore(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

    bool enabled() const { return !folder_.empty(); }
    // The file of a key made by ghost_key; an empty key names no file.
    std::filesystem::path path_of(std::string_view key) const;
    // Empty when there is no file, it cannot be read or does not hold a ghost.
    GhostRecord load(std::string_view key) const;
    // False when the store is off, the key is empty or the write failed.
    bool save(std::string_view key, const GhostRecord& record) const;

private:
    std::filesystem::path folder_;
};

}  // namespace tarvenza
