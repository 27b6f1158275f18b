/*
 * Keeps the registry of installed packs and the tables of maps, cars, liveries and avatar files
 * read from them and from the core pack. start() loads the registry, mounts the packs that pass
 * its checks and scans; install() and drop_installed() change the registry and scan again.
 * rescan() empties the tables, refills them through scan_pack() and then emits content_changed.
 * Full map records, the avatar catalogue, sounds and pictures wait until they are first asked for
 * and are then kept by const methods. References into the tables, the map cache or the catalogue
 * must not be held across a rescan().
 */
#include "content/content.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "content/car_record.h"
#include "content/content_log.h"
#include "content/content_paths.h"
#include "content/pack_limits.h"
#include "platform/io/atomic_file.h"
#include "platform/io/folders.h"
#include "platform/io/sha256.h"
#include "platform/io/vfs.h"

namespace tarvenza {

namespace {

constexpr std::string_view CORE_PACK = "core";
// Stands in for a missing end date. As text it sorts after every ordinary four-digit-year date, so
// such an event does not run out.
constexpr std::string_view NO_END = "9999-12-31";
constexpr std::array<std::string_view, 4> PICTURE_EXTENSIONS = {"png", "jpg", "jpeg", "webp"};
constexpr std::array<std::string_view, 2> SOUND_EXTENSIONS = {"wav", "ogg"};

const Json& empty_object() {
    static const Json none = Json::object();
    return none;
}

template <std::size_t N>
bool one_of(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Whole numbers of pack records may be written as reals; out-of-range values are clamped.
int whole(const Json& record, std::string_view key, int fallback) {
    const double d = jget<double>(record, key, fallback);
    if (!std::isfinite(d)) return fallback;
    // The value is clamped before the cast because converting a double outside the range of int is
    // undefined. So 1e12 becomes 2147483647, and 2.9 is cut to 2.
    constexpr double LIMIT = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(d, -LIMIT, LIMIT));
}

// The application's own pictures may be vector art; pack pictures are the plain formats only.
bool picture_allowed(std::string_view path, std::string_view ext) {
    if (one_of(ext, PICTURE_EXTENSIONS)) return true;
    // "content/core/a.svg" and paths outside "content/" may be vector art; "content/other/a.svg"
    // may not.
    const bool pack_file = path.starts_with("content/") && !path.starts_with("content/core/");
    return ext == "svg" && !pack_file;
}

std::string utc_today() {
    // Cutting the clock to whole days gives the date in UTC, not in the player's time zone.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{days};
    char text[16];
    // The zero padding matters: events() compares dates as text, where "09" sorts before "10" but
    // "9" would not.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

template <class Less>
std::vector<std::string> ids_sorted(std::vector<std::pair<std::string, int>> rows, Less less) {
    // The sort is stable, so rows with equal numbers keep the order in which the caller gathered
    // them.
    std::stable_sort(rows.begin(), rows.end(), less);
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (auto& row : rows) ids.push_back(std::move(row.first));
    return ids;
}

std::vector<std::string> ids_by_order(std::vector<std::pair<std::string, int>> rows) {
    return ids_sorted(std::move(rows),
                      [](const auto& a, const auto& b) { return a.second < b.second; });
}

// The file a pack record names under key, or "" when it names none (or one it may not read).
std::string pack_file(const Json& record, std::string_view key, std::string_view folder) {
    const std::string path = jget(record, key, "");
    return path.empty() ? std::string() : ContentPaths::resolve(folder, path);
}

}  // namespace

Content::Content(Vfs& vfs, ContentSetup setup) : vfs_(vfs), setup_(std::move(setup)) {}

// Without a data folder there is no registry and only the core pack is scanned. Mounting comes
// before rescan(), because the scan reads the pack files through vfs_.
void Content::start() {
    if (!setup_.data_dir.empty()) {
        make_private_folders(setup_.data_dir / "packs");
        if (const auto text = read_file(setup_.data_dir / "packs" / "installed.json"))
            installed_ = InstalledPack::parse_registry(*text);
        mount_verified();
    }
    rescan();
}

void Content::mount_verified() {
    // The predicate does the mounting as it goes: a pack stays in the list only if it was mounted,
    // and true means it is dropped. The shortened list is not written back here; the next
    // save_installed() stores it.
    std::erase_if(installed_, [&](const InstalledPack& pack) {
        const std::string name = pack.file_name();
        if (name.empty()) return true;
        const auto path = setup_.data_dir / "packs" / name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return true;
        // The digest is checked before mounting, so a file that no longer matches its registry
        // entry adds nothing to vfs_. A file that cannot be hashed is dropped as well.
        const auto digest = sha256_file_hex(path);
        if (!digest || *digest != pack.sha256) return true;
        return !mount_within_limits(path, pack.id);
    });
}

// The entries are listed after the mount, so a refusal has to undo it. False means that this call
// leaves the file unmounted, whether mounting failed or a limit was passed.
bool Content::mount_within_limits(const std::filesystem::path& file, const std::string& pack_id) {
    if (!vfs_.mount_pack(file, pack_id)) return false;
    const auto refusal = PackLimits::refusal(vfs_.pack_entries(file));
    if (!refusal) return true;
    vfs_.unmount(file);
    content_log("refused pack " + pack_id + ": " + *refusal);
    return false;
}

// The pointer goes into installed_, so install() or drop_installed() can make it invalid. It is
// null for an unknown id.
const InstalledPack* Content::installed_pack(std::string_view pack_id) const {
    const auto it = std::find_if(installed_.begin(), installed_.end(),
                                 [&](const InstalledPack& p) { return p.id == pack_id; });
    return it == installed_.end() ? nullptr : &*it;
}

std::filesystem::path Content::packs_dir() const {
    return setup_.data_dir.empty() ? std::filesystem::path() : setup_.data_dir / "packs";
}

// Expects the pack file to be in packs_dir() already under its file_name(). False means the list
// of installed packs is as it was before the call.
bool Content::install(const InstalledPack& pack) {
    const std::string name = pack.file_name();
    if (name.empty() || setup_.data_dir.empty() || !valid_id(pack.id)) return false;
    const auto file = packs_dir() / name;
    if (!mount_within_limits(file, pack.id)) return false;

    // The copy is what a failed save puts back, so memory and the registry on disk keep naming the
    // same packs.
    const std::vector<InstalledPack> before = installed_;
    const auto it = std::find_if(installed_.begin(), installed_.end(),
                                 [&](const InstalledPack& p) { return p.id == pack.id; });
    std::optional<std::filesystem::path> old_file;
    if (it == installed_.end()) {
        installed_.push_back(pack);
    } else {
        // The old file is noted only when its name differs. With the same name it is the file just
        // mounted, and the clean-up below would delete the new pack.
        if (const std::string old = it->file_name(); !old.empty() && old != name)
            old_file = packs_dir() / old;
        *it = pack;
    }
    if (!save_installed()) {
        installed_ = before;
        vfs_.unmount(file);
        content_log("could not save the installed packs; " + pack.id + " not installed");
        return false;
    }
    // The old file goes only after the new registry is saved. Removed earlier, a failed save would
    // leave a registry that names a deleted file.
    if (old_file) {
        vfs_.unmount(*old_file);
        // With an error code the removal does not throw. A file left behind is no longer named in
        // the registry, so start() does not mount it.
        std::error_code ec;
        std::filesystem::remove(*old_file, ec);
    }
    rescan();
    return true;
}

// keep returns true for the packs that stay. When nothing is dropped, there is no save, no scan
// and no signal.
void Content::drop_installed(const std::function<bool(const InstalledPack&)>& keep) {
    const auto dropped =
        std::erase_if(installed_, [&](const InstalledPack& p) { return !keep(p); });
    if (dropped == 0) return;
    if (!save_installed()) content_log("could not save the installed packs");
    rescan();
}

bool Content::save_installed() const {
    return write_file_atomic(packs_dir() / "installed.json",
                             InstalledPack::registry_text(installed_));
}

// The core pack comes first because the merge of avatar files lets the earlier file win. The
// search covers the whole list so far, so a repeated id, or an installed pack that calls itself
// "core", is not scanned twice.
std::vector<std::string> Content::scan_order() const {
    std::vector<std::string> order{std::string(CORE_PACK)};
    for (const InstalledPack& pack : installed_)
        if (std::find(order.begin(), order.end(), pack.id) == order.end()) order.push_back(pack.id);
    return order;
}

void Content::rescan() {
    packs_.clear();
    maps_.clear();
    cars_.clear();
    map_cache_.clear();
    // Must be cleared together with char_src_, or characters() would go on returning the catalogue
    // of the former packs.
    characters_.reset();
    char_src_ = Json::array();
    liveries_.clear();
    for (const std::string& pack_id : scan_order()) scan_pack(pack_id);
    // Emitted last, so that listeners who query at once find the tables complete.
    content_changed.emit();
}

void Content::scan_pack(const std::string& pack_id) {
    const std::string folder = ContentPaths::pack_folder(pack_id);
    const auto record = read_json(folder + "/pack.json");
    // A pack without a readable record object, or with too low a schema, adds nothing at all. A
    // missing schema counts as 0.
    if (!record || !record->is_object() || whole(*record, "schema", 0) < MIN_SCHEMA) return;
    packs_.put(pack_id, *record);

    const std::string pack_kind = jget(*record, "kind", std::string(KIND_EXTRA));
    for (const Json& entry : jarray(*record, "maps")) scan_map(entry, pack_id, folder, pack_kind);

    // Only the path and folder are noted here; characters() reads the file later and needs the
    // folder to resolve its pictures.
    if (const std::string file = pack_file(*record, "character", folder); !file.empty())
        char_src_.push_back({{"file", file}, {"base", folder}});
    if (const auto liveries = read_json(pack_file(*record, "liveries", folder)))
        liveries_.merge(*liveries, folder);
    for (const Json& entry : jarray(*record, "cars")) scan_car(entry, folder);
}

void Content::scan_map(const Json& entry, const std::string& pack_id, const std::string& folder,
                       const std::string& pack_kind) {
    const std::string id = jget(entry, "id", "");
    // An entry without a usable id or a "file" key is logged and skipped, while the other maps of
    // the pack are still scanned.
    if (!ContentPaths::valid_id(id) || !entry.contains("file")) {
        content_log("skipped map entry " + entry.dump() + " in " + folder);
        return;
    }
    MapEntry row;
    row.pack = pack_id;
    row.file = resolve_path(folder, jget(entry, "file", ""));
    // The row needs only a few fields: the map's points and items wait for map_data.
    const Json map = read_json_keys(row.file, {"endless", "order", "theme", "name"});
    // read_json_keys() gives an empty object for an unreadable file, so the row is still made,
    // with the defaults: not endless, order 100 and no theme.
    row.endless = jget(map, "endless", false);
    row.order = whole(map, "order", 100);
    row.theme = jget(map, "theme", "");
    // A bad theme id costs the map only its theme; the map itself stays listed.
    if (!row.theme.empty() && !ContentPaths::valid_id(row.theme)) {
        content_log("map " + id + " in " + folder + " names an unusable theme");
        row.theme.clear();
    }
    // The name in the pack's entry goes before the one in the map file. It is kept as JSON with
    // all its languages, and map_name() picks one at each call.
    row.name = entry.contains("name") ? entry["name"] : jget<Json>(map, "name", Json::object());
    // The first rule that fits decides. An endless map is a track even in the core pack, and other
    // core maps ignore the kind in their entry. Elsewhere the entry's kind goes before the pack's,
    // which is KIND_EXTRA when not given. extra_maps() and events() select on the result.
    if (row.endless) {
        row.kind = KIND_TRACK;
    } else if (pack_id == CORE_PACK) {
        row.kind = KIND_CORE;
    } else {
        row.kind = jget(entry, "kind", pack_kind);
    }
    row.event = jobject(entry, "event");
    maps_.put(id, std::move(row));
}

void Content::scan_car(const Json& entry, const std::string& folder) {
    const std::string entry_id = jget(entry, "id", "");
    const auto file = read_json(resolve_path(folder, jget(entry, "file", "")));
    if (!file) return;
    if (auto car = CarRecord::from_json(*file, entry_id, folder)) {
        // The key is the id in the finished record, not entry_id, so the table agrees with what
        // from_json() settled on. It is copied out first because the record is moved in the next
        // statement.
        std::string id = jget(*car, "id", "");
        cars_.put(std::move(id), std::move(*car));
    }
}

// Builds the catalogue on the first call after a scan and keeps it until rescan() resets it. Files
// that cannot be read are left out, and the others keep the scan order, core first.
const CharacterCatalog& Content::characters() const {
    if (!characters_) {
        std::vector<CharacterSource> files;
        for (const Json& source : char_src_)
            if (auto file = read_json(jget(source, "file", "")))
                files.push_back({std::move(*file), jget(source, "base", "")});
        characters_ = CharacterCatalog::merged(files);
    }
    return *characters_;
}

std::vector<std::string> Content::car_ids() const {
    std::vector<std::pair<std::string, int>> rows;
    // A car without an order counts as 100, so it comes after one with 20 and before one with 150.
    for (const auto& [id, car] : cars_) rows.emplace_back(id, whole(car, "order", 100));
    return ids_by_order(std::move(rows));
}

// Falls back from the id asked for to FALLBACK_CAR and then to the first car, so the object is
// empty only when there are no cars at all.
const Json& Content::car_def(std::string_view id) const {
    if (const Json* car = cars_.find(id)) return *car;
    if (const Json* car = cars_.find(FALLBACK_CAR)) return *car;
    return cars_.empty() ? empty_object() : cars_.front().second;
}

std::vector<std::string> Content::tracks() const {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& [id, row] : maps_)
        if (row.endless) rows.emplace_back(id, row.order);
    return ids_by_order(std::move(rows));
}

const Json& Content::cached_map_data(std::string_view id) const {
    const std::string key(id);
    if (const auto it = map_cache_.find(key); it != map_cache_.end()) return it->second;
    const MapEntry* row = maps_.find(id);
    // Failures return before the cache is touched, so a map that could not be read is tried again
    // on the next call.
    if (row == nullptr) return empty_object();
    auto map = read_json(row->file);
    if (!map || !map->is_object()) return empty_object();
    // The folder is stored in the record as "_base", so whoever gets the map can resolve further
    // paths without knowing its pack.
    const std::string base = ContentPaths::pack_folder(row->pack);
    (*map)["_base"] = base;
    if (const auto art = map->find("art"); art != map->end() && art->is_object()) {
        // Only strings that end in a picture extension are resolved. Other art values, such as
        // numbers or plain words, stay as written.
        for (auto& value : art->items()) {
            const Json& v = value.value();
            if (v.is_string() &&
                one_of(ContentPaths::extension(v.get<std::string>()), PICTURE_EXTENSIONS))
                value.value() = resolve_path(base, v.get<std::string>());
        }
    }
    return map_cache_.emplace(key, std::move(*map)).first->second;
}

// Hands out a copy, which the caller may change or keep across a rescan without touching the
// cache.
Json Content::map_data(std::string_view id) const { return cached_map_data(id); }

Json Content::theme_art(std::string_view theme) const {
    for (const auto& [id, row] : maps_) {
        // Only endless maps supply a theme's art, and the first one in table order whose "art" is
        // an object wins.
        if (!row.endless || row.theme != theme) continue;
        const Json art = jget<Json>(cached_map_data(id), "art", Json());
        if (art.is_object()) return art;
    }
    // The fallback theme answers for itself with an empty object, which ends the recursion after
    // one extra step.
    return theme == THEME_FALLBACK ? Json::object() : theme_art(THEME_FALLBACK);
}

std::vector<std::string> Content::extra_maps() const {
    std::vector<std::string> ids;
    for (const auto& [id, row] : maps_)
        if (row.kind == KIND_EXTRA) ids.push_back(id);
    return ids;
}

std::vector<std::string> Content::events() const {
    // Read once, so that all events are judged by the same date even if midnight passes during the
    // loop.
    const std::string now = today();
    std::vector<std::string> ids;
    // The dates are compared as text, which needs the year-month-day form with leading zeros. The
    // end day itself still counts, as an equal date passes.
    for (const auto& [id, row] : maps_)
        if (row.kind == KIND_EVENT && jget(row.event, "end", std::string(NO_END)) >= now)
            ids.push_back(id);
    return ids;
}

std::string Content::loc(const Json& value, std::string_view language) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    // Other JSON values are written out as text, so the number 5 gives "5".
    if (!value.is_object()) return value.dump();
    if (value.empty()) return "";
    for (const std::string_view lang : {language, std::string_view("en"), std::string_view("pt")}) {
        // The first language present decides, even if its text is empty. The value may itself be a
        // language object, hence the recursion.
        if (const auto it = value.find(lang); it != value.end()) return loc(*it, language);
    }
    // The object is not empty here, so there is a first entry. {"de": "Wald"} asked for in French
    // gives "Wald".
    return loc(value.begin().value(), language);
}

std::string Content::language() const {
    const std::string locale = setup_.locale ? setup_.locale() : std::string("en");
    // Keeps the language part of the locale: "pt_BR" gives "pt". An empty locale gives "", and
    // loc() then moves on to English.
    return locale.substr(0, 2);
}

std::string Content::loc(const Json& value) const { return loc(value, language()); }

std::string Content::map_name(std::string_view id) const {
    const MapEntry* row = maps_.find(id);
    const std::string name = row == nullptr ? std::string() : loc(row->name);
    // The id stands in for an unknown map as well as for one whose name comes out empty.
    return name.empty() ? std::string(id) : name;
}

Content::SoundPtr Content::sound(std::string_view path, bool loop) const {
    if (path.empty()) return nullptr;
    std::string key(path);
    // The loader is given the loop flag, so the looping and the single-play form of one file need
    // separate cache keys.
    if (loop) key += "#loop";
    return sounds_.get(key, [&]() -> SoundPtr {
        const std::string ext = ContentPaths::extension(path);
        // The extension is checked before the read, so a file of another type is never loaded into
        // memory.
        if (!setup_.load_sound || !one_of(ext, SOUND_EXTENSIONS)) return nullptr;
        const auto bytes = vfs_.read(path, PackLimits::SOUND_MAX);
        if (!bytes) return nullptr;
        SoundPtr decoded = setup_.load_sound(AssetFile{path, ext, *bytes}, loop);
        if (!decoded) content_log("could not decode sound " + std::string(path));
        return decoded;
    });
}

Content::TexturePtr Content::tex(std::string_view path) const {
    if (path.empty()) return nullptr;
    return textures_.get(std::string(path), [&]() -> TexturePtr {
        const std::string ext = ContentPaths::extension(path);
        // picture_allowed() needs the full path, because the same extension may be accepted from
        // one folder and refused from another.
        if (!setup_.load_texture || !picture_allowed(path, ext)) return nullptr;
        const auto bytes = vfs_.read(path, PackLimits::PICTURE_MAX);
        if (!bytes) return nullptr;
        TexturePtr decoded = setup_.load_texture(AssetFile{path, ext, *bytes});
        if (!decoded) content_log("could not decode picture " + std::string(path));
        return decoded;
    });
}

std::optional<std::string> Content::read_text(std::string_view path,
                                              std::uintmax_t max_bytes) const {
    // Here the caller sets the size limit; the record, sound and picture readers use fixed ones
    // from PackLimits.
    return vfs_.read(path, max_bytes);
}

std::optional<Json> Content::read_json(std::string_view path) const {
    const auto text = vfs_.read(path, PackLimits::RECORD_MAX);
    if (!text) return std::nullopt;
    Json value = parse_json(*text);
    // The parser marks bad text as discarded. Any valid JSON passes, even a bare number, so
    // callers that need an object must test for it.
    if (value.is_discarded()) return std::nullopt;
    return value;
}

Json Content::read_json_keys(std::string_view path,
                             std::initializer_list<std::string_view> keys) const {
    const auto text = vfs_.read(path, PackLimits::RECORD_MAX);
    if (!text) return Json::object();
    Json value = parse_json_keys(*text, keys);
    // Unreadable, broken and non-object files all become an empty object, so the caller can read
    // its keys with defaults straight away.
    return value.is_object() ? value : Json::object();
}

std::string Content::resolve_path(std::string_view pack_folder, std::string_view path) {
    return ContentPaths::resolve(pack_folder, path);
}

bool Content::valid_id(std::string_view id) { return ContentPaths::valid_id(id); }

// A date function given in the setup replaces the clock. It has to return the same text form as
// utc_today(), because events() compares the two as strings.
std::string Content::today() const { return setup_.today ? setup_.today() : utc_today(); }

}  // namespace tarvenza
