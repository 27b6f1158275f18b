#pragma once
// The registry of everything the content packs offer: the core pack that ships with the game
// and the packs installed in the per-user data directory. It turns their files into the
// records the rest of the game reads (map rows, car definitions, livery stripes and colours,
// avatar catalogue files), answers lookups and keeps the decoded pictures and sounds.
//
// Every pack lives in the folder content/<pack id> of the game's file tree; installed pack
// files are mounted there. Scan order is core first, then the installed packs in the order of
// their registry, and a later pack overrides an earlier one map by map and car by car.
//
// Everything runs on the main thread. References returned by lookups stay valid until the
// next rescan; screens rebuild on content_changed anyway.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/asset_cache.h"
#include "content/character_catalog.h"
#include "content/content_setup.h"
#include "content/installed_pack.h"
#include "content/liveries.h"
#include "content/map_entry.h"
#include "content/ordered_table.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Vfs;

class Content {
public:
    // Packs written for an older format are ignored whole.
    static constexpr int MIN_SCHEMA = 2;
    // The car and the theme the game falls back on; the core pack must provide both.
    static constexpr std::string_view FALLBACK_CAR = "rally";
    static constexpr std::string_view THEME_FALLBACK = "douro";

    using TexturePtr = std::shared_ptr<const Texture>;
    using SoundPtr = std::shared_ptr<const Sound>;

    Content(Vfs& vfs, ContentSetup setup);
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Once per process: mounts the installed pack files whose SHA-256 still matches (others
    // are dropped from the in-memory registry, the file on disk is left alone), then scans.
    void start();
    // Rebuilds packs, maps, cars, liveries and catalogue sources from the files, empties the
    // map-data cache, forgets the avatar catalogue and emits content_changed.
    void rescan();

    const std::vector<InstalledPack>& installed() const { return installed_; }
    // The installed record of the pack, or nullptr.
    const InstalledPack* installed_pack(std::string_view pack_id) const;
    // Where installed pack files and downloads live: the data directory's "packs" folder;
    // empty when there is no data directory.
    std::filesystem::path packs_dir() const;

    // Mounts the pack file the record names (already in packs_dir()), lists it in place of an
    // earlier version of the pack, saves installed.json and rescans. The earlier version's
    // file is unmounted before it is deleted, so no file is ever deleted under a mount. False,
    // with the registry and the mounts as they were, when the file cannot be mounted, is
    // refused by PackLimits or the registry cannot be saved.
    bool install(const InstalledPack& pack);
    // Forgets the installed packs that keep() rejects; when any went, saves installed.json
    // and rescans. Their files stay on disk and mounted until the process ends.
    void drop_installed(const std::function<bool(const InstalledPack&)>& keep);
    const OrderedTable<Json>& packs() const { return packs_; }  // accepted pack.json records
    const OrderedTable<MapEntry>& maps() const { return maps_; }
    const OrderedTable<Json>& cars() const { return cars_; }  // normalised car definitions
    // {"stripes": [StripeDef...], "colors": [[r, g, b]...]}
    const Json& liveries() const { return liveries_.record(); }
    // Avatar catalogue files in pack order: objects {"file": path, "base": pack folder}.
    const Json& character_sources() const { return char_src_; }
    // Those files merged, built on the first call after each scan.
    const CharacterCatalog& characters() const;

    // The stripe with that id, or an empty object.
    const Json& stripe(std::string_view id) const { return liveries_.stripe(id); }
    // Car ids by the car's "order", ascending (registry order among equals).
    std::vector<std::string> car_ids() const;
    // The car, else FALLBACK_CAR, else the first registered car, else an empty object.
    const Json& car_def(std::string_view id) const;
    // Ids of the endless maps (the career tracks) by "order", ascending.
    std::vector<std::string> tracks() const;
    // The map file with its art paths resolved and "_base" (the pack folder) added; an empty
    // object for an unknown id or an unreadable file.
    Json map_data(std::string_view id) const;
    // The "art" of the first endless map of that theme that has one, else the art of
    // THEME_FALLBACK, else an empty object.
    Json theme_art(std::string_view theme) const;
    // Ids of the maps of kind "extra", in registry order.
    std::vector<std::string> extra_maps() const;
    // Ids of the maps of kind "event" whose end date is today or later, in registry order.
    std::vector<std::string> events() const;

    // The text of a localised name for a language: the entry for the language, else "en",
    // else "pt", else the first entry, else ""; a value that is not a dictionary as its text.
    static std::string loc(const Json& value, std::string_view language);
    // The same for the active language.
    std::string loc(const Json& value) const;
    std::string language() const;
    // The map's registered name; the id itself for an unknown or unnamed map.
    std::string map_name(std::string_view id) const;

    // Decoded once per process and per path (per path and loop flag for sounds); nothing for
    // an empty path, a missing file, an unsupported extension or a failed decode.
    SoundPtr sound(std::string_view path, bool loop) const;
    TexturePtr tex(std::string_view path) const;

    // A text file of the game's tree (the legal texts), or nothing when it is missing or holds
    // more than max_bytes.
    std::optional<std::string> read_text(std::string_view path, std::uintmax_t max_bytes) const;
    // The parsed file, or nothing when it is missing or does not parse.
    std::optional<Json> read_json(std::string_view path) const;
    // Only the named top-level keys of the file's object; an empty object when it is missing
    // or does not parse.
    Json read_json_keys(std::string_view path, std::initializer_list<std::string_view> keys) const;
    // A path from a pack record resolved against the pack folder (rules in ContentPaths).
    static std::string resolve_path(std::string_view pack_folder, std::string_view path);
    // Ids that may become file names: lower-case letters, digits, "_" and "-", at most 64.
    static bool valid_id(std::string_view id);

    Signal<> content_changed;

private:
    std::vector<std::string> scan_order() const;
    void mount_verified();
    bool save_installed() const;
    // Mounts the pack file unless its files would unpack to more than PackLimits allows.
    bool mount_within_limits(const std::filesystem::path& file, const std::string& pack_id);
    void scan_pack(const std::string& pack_id);
    void scan_map(const Json& entry, const std::string& pack_id, const std::string& folder,
                  const std::string& pack_kind);
    void scan_car(const Json& entry, const std::string& folder);
    const Json& cached_map_data(std::string_view id) const;
    std::string today() const;

    Vfs& vfs_;
    ContentSetup setup_;

    std::vector<InstalledPack> installed_;
    OrderedTable<Json> packs_;
    OrderedTable<MapEntry> maps_;
    OrderedTable<Json> cars_;
    Liveries liveries_;
    Json char_src_ = Json::array();

    mutable std::unordered_map<std::string, Json> map_cache_;
    mutable std::optional<CharacterCatalog> characters_;
    mutable AssetCache<Texture> textures_;
    mutable AssetCache<Sound> sounds_;
};

}  // namespace tarvenza
