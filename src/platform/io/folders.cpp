/*
 * Climbs to the nearest existing ancestor, then makes each missing folder on the way back down,
 * syncing its parent before the next is made.
 */
#include "platform/io/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/io/file_sync.h"

namespace tarvenza {

namespace fs = std::filesystem;

namespace {

constexpr mode_t OWNER_ONLY_FOLDER = S_IRWXU;

}  // namespace

bool make_private_folders(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty()) return false;
    if (fs::is_directory(dir, ec)) return true;
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !make_private_folders(parent)) return false;
    // EEXIST passes only if a folder stands there now, as when another process made it first.
    if (::mkdir(dir.c_str(), OWNER_ONLY_FOLDER) != 0)
        return errno == EEXIST && fs::is_directory(dir, ec);
    // mkdir's mode is filtered by the umask; set it exactly.
    if (::chmod(dir.c_str(), OWNER_ONLY_FOLDER) != 0) return false;
    sync_folder(parent.empty() ? fs::path(".") : parent);
    return true;
}

}  // namespace tarvenza
