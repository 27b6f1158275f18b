#include "platform/io/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/sys/command_line.h"

namespace tarvenza {

namespace {

namespace fs = std::filesystem;

constexpr mode_t OWNER_ONLY_FOLDER = S_IRWXU;

// The variable's value when set and non-empty.
std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
}

// Creates dir and its missing parents, each new one owner-only; mkdir's mode is filtered by
// the umask, so every folder we create is set exactly afterwards.
bool make_private_folders(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    const fs::path parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !make_private_folders(parent)) return false;
    if (::mkdir(dir.c_str(), OWNER_ONLY_FOLDER) != 0)
        return errno == EEXIST && fs::is_directory(dir, ec);
    return ::chmod(dir.c_str(), OWNER_ONLY_FOLDER) == 0;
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

std::optional<fs::path> open_data_dir(const CommandLine& args) {
    auto dir = data_dir_path(args);
    if (!dir || !make_private_folders(*dir)) return std::nullopt;
    return dir;
}

}  // namespace tarvenza
