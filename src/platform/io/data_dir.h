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

// The data directory, created when missing (with any missing parents) readable and writable
// by the player's own account only (0700); nullopt when it cannot be had.
std::optional<std::filesystem::path> open_data_dir(const CommandLine& args);

}  // namespace tarvenza
