#pragma once
// The game's read-only file tree: the application directory (the folder that holds
// content/, assets/ and audio/) with the installed pack archives laid over it.
//
// A pack archive names its files by their place in the tree ("content/<pack id>/pack.json",
// "content/<pack id>/maps/a.json"). Only the entries inside the pack's own folder
// content/<pack id>/ become visible; anything else the archive carries is ignored, so a
// downloaded pack can never replace the game's files or another pack's. Within one pack id
// a later mount wins over an earlier one, and every pack wins over the application folder.
//
// The tree is backed by a process-wide library: only one Vfs can be open at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvenza {

class CommandLine;

class Vfs {
public:
    // What one read may bring in when the caller names no smaller bound.
    static constexpr std::uintmax_t DEFAULT_MAX_READ = std::uintmax_t{64} << 20;

    // A file of a mounted archive with the size its archive declares for it.
    struct Entry {
        std::string path;  // in the tree, "content/<pack id>/..."
        std::uintmax_t size = 0;
    };

    // Opens the tree over app_dir; nullopt when app_dir is not a folder or another Vfs is open.
    static std::optional<Vfs> open(const std::filesystem::path& app_dir);

    // Where the application directory is: the --app-dir=DIR option when given; else the one
    // app_dir_of_program finds for the running executable; else the current folder when it
    // holds content/, assets/ and audio/. Nullopt when none does.
    static std::optional<std::filesystem::path> find_app_dir(const CommandLine& args);
    // The application directory of the program file at program: the installed place,
    // share/tarvenza beside the program's folder (<prefix>/bin/tarvenza reads
    // <prefix>/share/tarvenza), when it holds content/, assets/ and audio/; else the first of
    // the program's folder and its parents that holds them (a build inside the source tree).
    // Nullopt when none does.
    static std::optional<std::filesystem::path> app_dir_of_program(
        const std::filesystem::path& program);

    // Lower-case letters, digits, "_" and "-", 1 to 64 characters.
    static bool valid_pack_id(std::string_view pack_id);

    Vfs(Vfs&& other) noexcept;
    Vfs& operator=(Vfs&& other) noexcept;
    Vfs(const Vfs&) = delete;
    Vfs& operator=(const Vfs&) = delete;
    ~Vfs();

    // Lays the archive's content/<pack_id>/ entries over the tree. False when the id is
    // invalid, names a folder the application itself ships (content/core), the archive
    // cannot be opened, or it is already mounted.
    bool mount_pack(const std::filesystem::path& archive, std::string_view pack_id);
    // The files a mounted archive shows in the tree (its content/<pack id>/ entries), with
    // the sizes its directory declares; nothing is unpacked to learn them. Empty when the
    // archive is not mounted.
    std::vector<Entry> pack_entries(const std::filesystem::path& archive) const;
    // Takes a mounted archive out again; its files vanish from the tree.
    bool unmount(const std::filesystem::path& archive);

    // Paths are relative to the tree's root with "/" between names ("content/core/pack.json");
    // a leading "/" is allowed. Paths with ".." or other unsafe names are never found.
    bool exists(std::string_view path) const;
    bool is_directory(std::string_view path) const;
    // The file's bytes, read in bounded pieces; nothing when it holds more than max_bytes,
    // whatever size its archive declares, so a crafted archive cannot make a read allocate
    // more than the caller allows.
    std::optional<std::string> read(std::string_view path,
                                    std::uintmax_t max_bytes = DEFAULT_MAX_READ) const;
    // Names (not paths) of the folder's entries, sorted, each once; empty for a missing folder.
    std::vector<std::string> list(std::string_view dir) const;
    // The file's path on disk when it lies in the application folder itself; nullopt when it
    // comes from an archive or does not exist.
    std::optional<std::filesystem::path> real_path(std::string_view path) const;

    const std::filesystem::path& app_dir() const;

private:
    struct Impl;
    explicit Vfs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarvenza
