#pragma once
// Making writes durable. Every fsync of the game's files and folders goes through here, so a
// test can see what a save makes durable and in which order.
#include <filesystem>
#include <functional>

namespace tarvenza {

// Flushes the open file (or folder) fd to the disk; path names it for the watcher. False
// when the disk refused.
bool sync_file(int fd, const std::filesystem::path& path);

// Flushes the folder's entries (new, renamed or removed files) to the disk; best effort.
void sync_folder(const std::filesystem::path& folder);

// Test seam: while set, sees the path of every file and folder synced, in order; unset in
// the game. Main thread only, like every write.
using SyncWatch = std::function<void(const std::filesystem::path& path)>;
void watch_syncs(SyncWatch watch);

}  // namespace tarvenza
