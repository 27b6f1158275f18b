#pragma once
// The player's files in the per-user data directory: the profile (a typed configuration
// file, owner-only since it carries the session token) and the three career files (JSON
// objects). Every write replaces its file whole through a temp file and a rename, so a stop
// at any moment leaves the old file or the new one, never a torn one. A file that is there but
// does not load is moved aside, never overwritten: whatever the player had stays on disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class SaveFiles {
public:
    static constexpr std::string_view PROFILE = "tarvenza.cfg";
    static constexpr std::string_view CAREER = "career2d.json";
    static constexpr std::string_view DAILY = "daily.json";
    static constexpr std::string_view STATS = "stats.json";
    static constexpr std::string_view SECTION = "settings";

    // Unix time in whole seconds.
    using Clock = std::function<std::int64_t()>;

    // With `writable` false nothing is ever written or moved (the command-line test modes).
    // `before_replace` is the test seam of the atomic write; unset in the game. `clock` stamps
    // the files moved aside; unset: the system clock.
    SaveFiles(std::filesystem::path dir, bool writable, BeforeReplace before_replace = {},
              Clock clock = {});

    // The profile's section; nothing when the file is missing, unreadable or malformed. A
    // malformed one is moved aside first (see keep_aside).
    std::optional<Json> load_profile() const;
    // The file's object; nothing when it is missing, unreadable or holds anything else, which
    // is moved aside first.
    std::optional<Json> load_object(std::string_view name) const;

    bool save_profile(const Json& settings) const;
    bool save_object(std::string_view name, const Json& record) const;

    std::filesystem::path path(std::string_view name) const { return dir_ / name; }

private:
    bool write(std::string_view name, std::string_view text, fs::perms mode) const;
    // The file's text; nothing when it is missing, or unreadable and then moved aside.
    std::optional<std::string> read_text(std::string_view name) const;
    // Renames the file to "<name>.broken-<UTC date>-<time>" beside it, with one line saying so.
    void keep_aside(std::string_view name) const;
    std::int64_t now() const;

    std::filesystem::path dir_;
    bool writable_;
    BeforeReplace before_replace_;
    Clock clock_;
};

}  // namespace tarvenza
