#pragma once
// The per-user data directory, where every file the game writes lives:
// $XDG_DATA_HOME/tarvenza when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/tarvenza; the --data-dir=DIR option replaces both.
#include <filesystem>
#include <optional>

namespace tarvenza {

class CommandLine;

// Where the data directory is, without touching the disk; nullopt when neither the option,
// XDG_DATA_HOME nor HOME gives a place.
std::optional<std::filesystem::path> data_dir_path(const CommandLine& args);

// Readies the data directory at dir for a start of the game: created when missing (with any
// missing parents) readable and writable by the player's own account only (0700); an existing
// one that others may enter is made owner-only, with one line; the temp files of saves killed
// half-way are removed from it and from its folders. Nullopt when it cannot be had.
std::optional<std::filesystem::path> prepare_data_dir(const std::filesystem::path& dir);

// prepare_data_dir at data_dir_path.
std::optional<std::filesystem::path> open_data_dir(const CommandLine& args);

}  // namespace tarvenza
