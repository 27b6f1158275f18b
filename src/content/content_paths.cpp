/*
 * Turns ids and paths found in pack data into paths of the game's file tree, or into an empty
 * string when a path is refused. Resolving strips the application scheme, checks what remains, and
 * then decides whether the path stands alone or is joined to the pack folder. No state is kept, so
 * the functions can be called in any order.
 */
#include "content/content_paths.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "content/content_log.h"

namespace tarvenza {

namespace {

constexpr std::string_view APP_SCHEME = "res://";
// Top folders of the application's own tree that pack records may point into.
constexpr std::array<std::string_view, 3> APP_FOLDERS = {"assets/", "audio/", "content/"};

// Compares whole segments: "a/../b" and a trailing ".." are caught, while "a..b/c" passes.
bool has_parent_step(std::string_view path) {
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return false;
}

}  // namespace

bool ContentPaths::valid_id(std::string_view id) {
    if (id.empty() || id.size() > MAX_ID) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool ContentPaths::safe(std::string_view path) {
    if (path.starts_with('/') || has_parent_step(path)) return false;
    return std::none_of(path.begin(), path.end(), [](char c) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f;
    });
}

bool ContentPaths::in_app_tree(std::string_view path) {
    return std::any_of(APP_FOLDERS.begin(), APP_FOLDERS.end(),
                       [&](std::string_view top) { return path.starts_with(top); });
}

std::string ContentPaths::resolve(std::string_view pack_folder, std::string_view path) {
    const bool app_scheme = path.starts_with(APP_SCHEME);
    if (app_scheme) path.remove_prefix(APP_SCHEME.size());
    if (!safe(path)) {
        content_log("refused path \"" + std::string(path) + "\" in " + std::string(pack_folder));
        return "";
    }
    // With the folder "content/a", "assets/x.png" stays as it is and "x.png" becomes
    // "content/a/x.png".
    if (app_scheme || in_app_tree(path)) return std::string(path);
    return std::string(pack_folder) + "/" + std::string(path);
}

std::string ContentPaths::extension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "maps.v2/readme" has no
    // extension.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return "";
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::string ContentPaths::pack_folder(std::string_view pack_id) {
    return "content/" + std::string(pack_id);
}

}  // namespace tarvenza
