#pragma once
// Whole-file reads and crash-safe whole-file replacement.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvenza {

namespace fs = std::filesystem;

constexpr fs::perms OWNER_ONLY = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms READABLE = OWNER_ONLY | fs::perms::group_read | fs::perms::others_read;

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_file(const fs::path& path);

// Replaces path with data: a temp file in the same folder (".<name>.tmp<pid>") is written,
// flushed, synced and renamed over the old one, so a stop at any moment leaves either the old
// or the new file whole. Creates missing parent folders owner-only (make_private_folders).
// False when anything failed (the old file stays).
bool write_file_atomic(const fs::path& path, std::string_view data, fs::perms mode = READABLE);

// Test seam: runs once the temp file is complete and synced, just before it replaces path.
// Returning false fails the write at that point, as a crash or a full disk would.
using BeforeReplace = std::function<bool(const fs::path& temp)>;
bool write_file_atomic(const fs::path& path, std::string_view data, fs::perms mode,
                       const BeforeReplace& before_replace);

// Removes the temp files that writes of processes no longer running left in folder (a save
// killed half-way); the number removed. Temp files of running processes are kept.
int remove_stale_temp_files(const fs::path& folder);

}  // namespace tarvenza
