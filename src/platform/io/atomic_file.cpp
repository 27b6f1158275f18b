#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace tarvenza {

std::optional<std::string> read_file(const fs::path& path) {
    // A folder opens as a stream that reads as empty: refuse it here.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

namespace {

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool write_file_atomic(const fs::path& path, std::string_view data, fs::perms mode) {
    return write_file_atomic(path, data, mode, nullptr);
}

bool write_file_atomic(const fs::path& path, std::string_view data, fs::perms mode,
                       const BeforeReplace& before_replace) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string temp_name = path.filename().string();
    temp_name.insert(0, 1, '.');
    temp_name.append(".tmp").append(std::to_string(::getpid()));
    const fs::path temp = folder / temp_name;
    // A leftover of a crashed run goes first; O_EXCL then never writes through a link.
    ::unlink(temp.c_str());
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    // The mode given at open is filtered by the umask; set it exactly.
    const bool written =
        ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && write_all(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    const bool ready = written && closed && (!before_replace || before_replace(temp));
    if (!ready || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

}  // namespace tarvenza
