#pragma once
// The sectioned configuration file of the profile (tarvenza.cfg), kept as TOML so a player
// can read it and every value comes back with its type: text, integer, real (1.0 stays a
// real), boolean, list and dictionary, nested freely.
//
// The record is a JSON object of sections, each section itself an object. TOML has no null:
// a null value is left out when saving, so a null entry of a dictionary reads back as an
// absent key (its reader's default) and a null element of a list is dropped from the list.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"

namespace tarvenza {

// The record as TOML text; nullopt when the record is not an object.
std::optional<std::string> config_to_text(const Json& sections);
// The record the text holds; nullopt when it is not valid TOML.
std::optional<Json> config_from_text(std::string_view text);

// Replaces the file atomically with the record; the file gets exactly the given mode
// (owner-only by default, since the profile carries the session token). False on failure.
bool save_config(const std::filesystem::path& path, const Json& sections,
                 fs::perms mode = OWNER_ONLY);
// The record of the file; nullopt when it is missing, unreadable or not valid TOML.
std::optional<Json> load_config(const std::filesystem::path& path);

}  // namespace tarvenza
