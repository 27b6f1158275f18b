#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/io/file_sync.h"
#include "platform/io/folders.h"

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

constexpr std::string_view TEMP_MARK = ".tmp";

// ".<name>.tmp<pid>": hidden, beside the file it replaces, and owned by one process.
std::string temp_name(const fs::path& path, pid_t pid) {
    return "." + path.filename().string() + std::string(TEMP_MARK) + std::to_string(pid);
}

// The process that writes through the temp file of that name; nothing for any other name.
std::optional<pid_t> temp_owner(std::string_view name) {
    const size_t mark = name.rfind(TEMP_MARK);
    if (name.size() < 2 || name.front() != '.' || mark == std::string_view::npos || mark < 2)
        return std::nullopt;
    const std::string_view digits = name.substr(mark + TEMP_MARK.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int remove_stale_temp_files(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto owner = temp_owner(it->path().filename().string());
        // A save of another running game is still under way; its temp file is not stale.
        if (!owner || process_alive(*owner) || !it->is_regular_file(ec)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) sync_folder(folder);
    return removed;
}

bool write_file_atomic(const fs::path& path, std::string_view data, fs::perms mode) {
    return write_file_atomic(path, data, mode, nullptr);
}

bool write_file_atomic(const fs::path& path, std::string_view data, fs::perms mode,
                       const BeforeReplace& before_replace) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!make_private_folders(folder)) return false;
    const fs::path temp = folder / temp_name(path, ::getpid());
    // A leftover of a crashed run goes first; O_EXCL then never writes through a link.
    ::unlink(temp.c_str());
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    // The mode given at open is filtered by the umask; set it exactly.
    const bool written =
        ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && write_all(fd, data) && sync_file(fd, temp);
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
