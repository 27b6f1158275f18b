#pragma once
// The rules that keep pack data from naming files it has no business with. Ids and paths in
// pack files are outside input: ids become file and folder names, paths are read from the
// game's file tree.
#include <string>
#include <string_view>

namespace tarvenza {

class ContentPaths {
public:
    static constexpr std::size_t MAX_ID = 64;

    // Lower-case letters, digits, "_" and "-", 1 to 64 characters.
    static bool valid_id(std::string_view id);

    // A path as a pack record names it, made into a path of the game's file tree:
    // - paths of the application's own tree ("assets/...", "audio/...", "content/...", also
    //   written "res://...") stay as they are;
    // - any other path is relative to the pack folder and is joined to it with a slash, so ""
    //   gives the folder and a slash, which names no file;
    // - absolute paths, "..", backslashes, schemes such as "user://" (the per-user data
    //   directory is never a pack's to read) and control characters give "", which names no
    //   file either, with one diagnostic line.
    static std::string resolve(std::string_view pack_folder, std::string_view path);

    // The lower-cased extension without its dot; "" when there is none.
    static std::string extension(std::string_view path);

    // "content/<pack id>".
    static std::string pack_folder(std::string_view pack_id);

private:
    static bool safe(std::string_view path);
    static bool in_app_tree(std::string_view path);
};

}  // namespace tarvenza
