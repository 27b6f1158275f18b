/*
 * Flushes descriptors with fsync and reports each success to the one process-wide callback that
 * watch_syncs swaps in.
 */
#include "platform/io/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace tarvenza {

namespace {

SyncWatch& watcher() {
    // Empty at first, which sync_file tests as false, so nothing is called until one is set.
    static SyncWatch watch;
    return watch;
}

}  // namespace

bool sync_file(int fd, const std::filesystem::path& path) {
    const bool synced = ::fsync(fd) == 0;
    if (synced && watcher()) watcher()(path);
    return synced;
}

void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    sync_file(fd, folder);
    ::close(fd);
}

void watch_syncs(SyncWatch watch) { watcher() = std::move(watch); }

}  // namespace tarvenza
