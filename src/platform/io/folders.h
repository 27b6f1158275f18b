#pragma once
// Making the game's own folders. Every folder the game makes is readable and writable by the
// player's own account only (0700), whatever the umask: the data directory holds the session
// token, and nothing of the player's is anyone else's to list.
#include <filesystem>

namespace tarvenza {

// Creates dir and its missing parents, each new one 0700, and syncs the folder each new one
// was made in, so that a file later synced inside it cannot vanish with its folder in a power
// cut. Folders that exist already are left as they are. False when dir cannot be had.
bool make_private_folders(const std::filesystem::path& dir);

}  // namespace tarvenza
