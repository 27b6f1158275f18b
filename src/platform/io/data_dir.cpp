#include "platform/io/data_dir.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/io/atomic_file.h"
#include "platform/io/folders.h"
#include "platform/sys/command_line.h"

namespace tarvenza {

namespace {

namespace fs = std::filesystem;

// The variable's value when set and non-empty.
std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
}

// An existing data directory that others may enter (made by an older version, or by hand
// under a loose umask) is closed to them: it holds the session token.
void tighten(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return;
    if (::chmod(dir.c_str(), S_IRWXU) == 0)
        std::printf("DATA the data directory was open to other users; it is owner-only now\n");
    else
        std::printf("DATA the data directory is open to other users and cannot be closed\n");
}

}  // namespace

std::optional<fs::path> data_dir_path(const CommandLine& args) {
    std::error_code ec;
    if (const auto option = args.value("data-dir"); option && !option->empty())
        return fs::absolute(*option, ec).lexically_normal();
    // Relative XDG paths are to be ignored, as the base-directory rules say.
    if (const auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "tarvenza";
    if (const auto home = env("HOME")) return fs::path(*home) / ".local" / "share" / "tarvenza";
    return std::nullopt;
}

std::optional<fs::path> prepare_data_dir(const fs::path& dir) {
    if (!make_private_folders(dir)) return std::nullopt;
    tighten(dir);
    remove_stale_temp_files(dir);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) remove_stale_temp_files(it->path());
    return dir;
}

std::optional<fs::path> open_data_dir(const CommandLine& args) {
    const auto dir = data_dir_path(args);
    return dir ? prepare_data_dir(*dir) : std::nullopt;
}

}  // namespace tarvenza
