#include "platform/io/vfs.h"

#include <physfs.h>

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/sys/command_line.h"

namespace tarvenza {

namespace {

namespace fs = std::filesystem;

// Pack archives are mounted below this folder, one numbered slot each, and reached only
// through their own content/<pack id>/ subtree; the folder itself is hidden from lookups.
constexpr std::string_view PACK_ROOT = ".tarvenza-packs";
constexpr size_t MAX_PACK_ID = 64;
// Where cmake --install puts the game's data, seen from the folder of its binary.
constexpr std::string_view INSTALLED_APP_DIR = "../share/tarvenza";
// Reads grow by this much at a time, so only bytes that really arrive take memory.
constexpr size_t READ_PIECE = size_t{64} << 10;

struct PackMount {
    std::string pack_id;
    std::string archive;      // the path PhysicsFS was given, also what it reports as real dir
    std::string mount_point;  // PACK_ROOT/<slot>
};

// The path split into names, or nullopt when a name could step outside the tree.
std::optional<std::vector<std::string>> split_path(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == ".." || name.find_first_of("\\:") != std::string_view::npos)
            return std::nullopt;
        parts.emplace_back(name);
    }
    if (!parts.empty() && parts.front() == PACK_ROOT) return std::nullopt;
    return parts;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

bool holds_game_folders(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "content", ec) && fs::is_directory(dir / "assets", ec) &&
           fs::is_directory(dir / "audio", ec);
}

PHYSFS_FileType file_type(const std::string& physfs_path) {
    PHYSFS_Stat st{};
    if (PHYSFS_stat(physfs_path.c_str(), &st) == 0) return PHYSFS_FILETYPE_OTHER;
    return st.filetype;
}

void add_listing(const std::string& physfs_dir, std::set<std::string>& names) {
    char** list = PHYSFS_enumerateFiles(physfs_dir.c_str());
    if (list == nullptr) return;
    for (char** it = list; *it != nullptr; ++it) names.emplace(*it);
    PHYSFS_freeList(list);
}

// The whole open file, refused as soon as it proves longer than max_bytes.
std::optional<std::string> read_bounded(PHYSFS_File* file, std::uintmax_t max_bytes) {
    const PHYSFS_sint64 declared = PHYSFS_fileLength(file);
    if (declared > 0 && static_cast<std::uintmax_t>(declared) > max_bytes) return std::nullopt;
    std::string data;
    std::vector<char> piece(READ_PIECE);
    for (;;) {
        const PHYSFS_sint64 got = PHYSFS_readBytes(file, piece.data(), piece.size());
        if (got < 0) return std::nullopt;
        if (static_cast<std::uintmax_t>(got) > max_bytes - data.size()) return std::nullopt;
        data.append(piece.data(), static_cast<size_t>(got));
        if (static_cast<size_t>(got) < piece.size()) break;
    }
    // A short piece ends the file, unless the archive failed before its declared end.
    if (PHYSFS_eof(file) == 0) return std::nullopt;
    return data;
}

}  // namespace

struct Vfs::Impl {
    fs::path app_dir;
    std::vector<PackMount> packs;  // in mount order: later entries win
    unsigned next_slot = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { PHYSFS_deinit(); }

    // Mounts of this pack id, latest first.
    std::vector<const PackMount*> mounts_of(std::string_view pack_id) const {
        std::vector<const PackMount*> out;
        for (auto it = packs.rbegin(); it != packs.rend(); ++it)
            if (it->pack_id == pack_id) out.push_back(&*it);
        return out;
    }

    // The PhysicsFS path of a pack's copy of parts, when that pack's archive has it.
    static std::optional<std::string> in_pack(const PackMount& pack, const std::string& path) {
        const std::string candidate = pack.mount_point + "/" + path;
        if (PHYSFS_exists(candidate.c_str()) == 0) return std::nullopt;
        // Only the archive itself may answer, never a look-alike folder of the app directory.
        const char* real = PHYSFS_getRealDir(candidate.c_str());
        if (real == nullptr || pack.archive != real) return std::nullopt;
        return candidate;
    }

    static bool in_pack_folder(const std::vector<std::string>& parts) {
        return parts.size() >= 2 && parts[0] == "content";
    }

    // The PhysicsFS path that answers for parts: the latest pack holding it, else the app dir.
    std::optional<std::string> resolve(const std::vector<std::string>& parts) const {
        const std::string path = join(parts);
        if (in_pack_folder(parts)) {
            for (const PackMount* pack : mounts_of(parts[1]))
                if (auto found = in_pack(*pack, path)) return found;
        }
        if (PHYSFS_exists(path.c_str()) != 0) return path;
        return std::nullopt;
    }

    // Every file of the pack below tree_dir, as the archive's directory describes it.
    static void collect_entries(const PackMount& pack, const std::string& tree_dir,
                                std::vector<Entry>& out) {
        const auto dir = in_pack(pack, tree_dir);
        if (!dir) return;
        std::set<std::string> names;
        add_listing(*dir, names);
        for (const std::string& name : names) {
            const std::string tree_path = tree_dir + "/" + name;
            const auto found = in_pack(pack, tree_path);
            PHYSFS_Stat st{};
            if (!found || PHYSFS_stat(found->c_str(), &st) == 0) continue;
            if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
                collect_entries(pack, tree_path, out);
            } else if (st.filetype == PHYSFS_FILETYPE_REGULAR) {
                out.push_back({tree_path, static_cast<std::uintmax_t>(
                                              std::max<PHYSFS_sint64>(st.filesize, 0))});
            }
        }
    }

    bool is_content_root(const std::vector<std::string>& parts) const {
        return parts.size() == 1 && parts[0] == "content" && !packs.empty();
    }
};

Vfs::Vfs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Vfs::Vfs(Vfs&& other) noexcept = default;
Vfs& Vfs::operator=(Vfs&& other) noexcept = default;
Vfs::~Vfs() = default;

std::optional<Vfs> Vfs::open(const fs::path& app_dir) {
    std::error_code ec;
    if (!fs::is_directory(app_dir, ec) || PHYSFS_isInit() != 0) return std::nullopt;
    if (PHYSFS_init(nullptr) == 0) return std::nullopt;
    auto impl = std::make_unique<Impl>();  // from here on, deinit is owned by impl
    impl->app_dir = fs::absolute(app_dir, ec).lexically_normal();
    if (PHYSFS_mount(impl->app_dir.c_str(), "/", 1) == 0) return std::nullopt;
    return Vfs(std::move(impl));
}

std::optional<fs::path> Vfs::find_app_dir(const CommandLine& args) {
    std::error_code ec;
    if (const auto option = args.value("app-dir")) {
        if (!fs::is_directory(*option, ec)) return std::nullopt;
        return fs::absolute(*option, ec).lexically_normal();
    }
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto dir = app_dir_of_program(exe)) return dir;
    const fs::path here = fs::current_path(ec);
    if (!ec && holds_game_folders(here)) return here;
    return std::nullopt;
}

std::optional<fs::path> Vfs::app_dir_of_program(const fs::path& program) {
    // The installed layout goes first: a prefix such as ~/.local may itself lie below a
    // folder that happens to hold game folders of another copy.
    const fs::path installed = (program.parent_path() / INSTALLED_APP_DIR).lexically_normal();
    if (holds_game_folders(installed)) return installed;
    for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (holds_game_folders(dir)) return dir;
        if (dir == dir.root_path()) break;
    }
    return std::nullopt;
}

bool Vfs::valid_pack_id(std::string_view pack_id) {
    if (pack_id.empty() || pack_id.size() > MAX_PACK_ID) return false;
    return std::all_of(pack_id.begin(), pack_id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool Vfs::mount_pack(const fs::path& archive, std::string_view pack_id) {
    if (!valid_pack_id(pack_id)) return false;
    // A pack folder the application ships (core) belongs to the game, not to downloads.
    const std::string own_folder = "content/" + std::string(pack_id);
    if (PHYSFS_exists(own_folder.c_str()) != 0) return false;
    std::error_code ec;
    const std::string path = fs::absolute(archive, ec).lexically_normal().string();
    if (ec) return false;
    const bool mounted = std::any_of(impl_->packs.begin(), impl_->packs.end(),
                                     [&](const PackMount& p) { return p.archive == path; });
    if (mounted) return false;
    PackMount pack{std::string(pack_id), path,
                   std::string(PACK_ROOT) + "/" + std::to_string(impl_->next_slot++)};
    if (PHYSFS_mount(pack.archive.c_str(), pack.mount_point.c_str(), 1) == 0) return false;
    impl_->packs.push_back(std::move(pack));
    return true;
}

std::vector<Vfs::Entry> Vfs::pack_entries(const fs::path& archive) const {
    std::error_code ec;
    const std::string path = fs::absolute(archive, ec).lexically_normal().string();
    const auto& packs = impl_->packs;
    const auto it = std::find_if(packs.begin(), packs.end(),
                                 [&](const PackMount& p) { return p.archive == path; });
    std::vector<Entry> entries;
    if (it != packs.end()) impl_->collect_entries(*it, "content/" + it->pack_id, entries);
    return entries;
}

bool Vfs::unmount(const fs::path& archive) {
    std::error_code ec;
    const std::string path = fs::absolute(archive, ec).lexically_normal().string();
    auto& packs = impl_->packs;
    const auto it = std::find_if(packs.begin(), packs.end(),
                                 [&](const PackMount& p) { return p.archive == path; });
    if (it == packs.end() || PHYSFS_unmount(it->archive.c_str()) == 0) return false;
    packs.erase(it);
    return true;
}

bool Vfs::exists(std::string_view path) const {
    const auto parts = split_path(path);
    if (!parts) return false;
    return impl_->is_content_root(*parts) || impl_->resolve(*parts).has_value();
}

bool Vfs::is_directory(std::string_view path) const {
    const auto parts = split_path(path);
    if (!parts) return false;
    if (parts->empty() || impl_->is_content_root(*parts)) return true;
    const auto found = impl_->resolve(*parts);
    return found && file_type(*found) == PHYSFS_FILETYPE_DIRECTORY;
}

std::optional<std::string> Vfs::read(std::string_view path, std::uintmax_t max_bytes) const {
    const auto parts = split_path(path);
    if (!parts) return std::nullopt;
    const auto found = impl_->resolve(*parts);
    if (!found || file_type(*found) != PHYSFS_FILETYPE_REGULAR) return std::nullopt;
    PHYSFS_File* file = PHYSFS_openRead(found->c_str());
    if (file == nullptr) return std::nullopt;
    const std::unique_ptr<PHYSFS_File, decltype(&PHYSFS_close)> guard(file, &PHYSFS_close);
    return read_bounded(file, max_bytes);
}

std::vector<std::string> Vfs::list(std::string_view dir) const {
    const auto parts = split_path(dir);
    if (!parts) return {};
    const std::string path = join(*parts);
    std::set<std::string> names;
    if (Impl::in_pack_folder(*parts)) {
        for (const PackMount* pack : impl_->mounts_of((*parts)[1])) {
            const auto found = Impl::in_pack(*pack, path);
            if (found && file_type(*found) == PHYSFS_FILETYPE_DIRECTORY) add_listing(*found, names);
        }
    }
    if (file_type(path) == PHYSFS_FILETYPE_DIRECTORY) add_listing(path, names);
    if (parts->empty()) names.erase(std::string(PACK_ROOT));
    if (parts->size() == 1 && (*parts)[0] == "content") {
        for (const PackMount& pack : impl_->packs)
            if (Impl::in_pack(pack, "content/" + pack.pack_id)) names.insert(pack.pack_id);
    }
    return {names.begin(), names.end()};
}

std::optional<fs::path> Vfs::real_path(std::string_view path) const {
    const auto parts = split_path(path);
    if (!parts) return std::nullopt;
    const auto found = impl_->resolve(*parts);
    if (!found || found->starts_with(PACK_ROOT)) return std::nullopt;
    return impl_->app_dir / *found;
}

const fs::path& Vfs::app_dir() const { return impl_->app_dir; }

}  // namespace tarvenza
