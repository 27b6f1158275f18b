/*
 * Folds the avatar files of several packs into one JSON record and answers from it how an avatar
 * looks, what its parts cost and whether a player owns them. merged() builds the catalogue:
 * merge() hands each top-level key to append_items() or take_first(), and build_shirts() runs last
 * because it reads the finished "shirt" and "shirt_extra" lists. The public queries only read
 * items_ and shirts_. Those that return a reference point into these two records or at a static
 * empty value, so the reference must not outlive the catalogue.
 */
#include "content/character_catalog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "content/content_paths.h"

namespace tarvenza {

namespace {

// Keys named here are joined across packs by append_items(). A key that is missing from this list
// falls to the first-file rule of take_first().
constexpr std::array<std::string_view, 6> ITEM_LISTS = {"bases", "hat",     "hair",
                                                        "beard", "presets", "shirt_extra"};
// Picture keys of an item and the keys their resolved paths go to.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> PICTURE_KEYS = {{
    {"file", "path"},
    {"back_file", "back_path"},
    {"hat_file", "hat_path"},
    {"clip_file", "clip_path"},
}};
// Lists that serve as colour lists only when they hold at least one colour.
constexpr std::array<std::string_view, 3> COLOR_LISTS = {"skin", "hair_color", "shirt"};
constexpr std::array<std::string_view, 7> LOOK_KEYS = {"base", "hat",        "hair", "beard",
                                                       "skin", "hair_color", "shirt"};
// Each word serves as the key in an avatar record, the name of the catalogue list and the prefix
// of the owned-item key, so the three must stay the same.
constexpr std::array<std::string_view, 3> PART_KINDS = {"hat", "hair", "beard"};

constexpr Range CANVAS_SPAN{1.0, 8192.0};
constexpr Range POINT_SPAN{-1e5, 1e5};
constexpr Vec2 DEFAULT_NECK{180.0, 300.0};
constexpr Vec2 DEFAULT_HEAD_CENTER{191.0, 157.0};
constexpr double DEFAULT_HEAD_RADIUS = 94.0;
constexpr double DEFAULT_CANVAS = 384.0;
constexpr Vec2 DEFAULT_BODY_ANCHOR{47.5, 5.0};

// Lookups that find nothing return this one static object, so their reference never points at a
// destroyed temporary.
const Json& empty_object() {
    static const Json none = Json::object();
    return none;
}

template <std::size_t N>
bool one_of(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Reads an [x, y] pair. A missing key, fewer than two entries or a non-number in either place
// gives the whole fallback; entries after the second are ignored.
Vec2 point(const Json& record, std::string_view key, Vec2 fallback) {
    const Json p = jget<Json>(record, key, Json());
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return fallback;
    return {jrange(p[0], POINT_SPAN, fallback.x), jrange(p[1], POINT_SPAN, fallback.y)};
}

// An index of a stored record held inside a list of `count` (0 for an empty list).
int held_index(const Json& record, std::string_view key, int fallback, std::size_t count) {
    // The empty list is handled apart because count - 1 is unsigned and would wrap to a huge
    // bound. Five entries give the range 0 to 4.
    const double last = count == 0 ? 0.0 : static_cast<double>(count - 1);
    return static_cast<int>(jrange(record, key, {0.0, last}, fallback));
}

// The whole text must be digits that fit the type: "2" gives 2, while "", "-1" and "2x" give
// nothing. The test on end is what refuses trailing characters.
std::optional<std::size_t> parse_index(std::string_view text) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return index;
}

// jcolor() answers an unreadable value with its fallback, so a NaN fallback tells "no colour"
// apart from every colour that can be stored.
std::optional<Color> color_of(const Json& value) {
    constexpr float UNREAD = std::numeric_limits<float>::quiet_NaN();  // no JSON number is NaN
    const Color c = jcolor(value, {UNREAD, UNREAD, UNREAD, UNREAD});
    return std::isnan(c.r) ? std::nullopt : std::optional<Color>(c);
}

const Json& at_index(const Json& list, int index) {
    static const Json none;
    if (!list.is_array() || index < 0 || static_cast<std::size_t>(index) >= list.size())
        return none;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

CharacterCatalog CharacterCatalog::merged(std::span<const CharacterSource> sources) {
    CharacterCatalog catalog;
    // The order of the sources is the order of precedence, and a file whose top level is not an
    // object is skipped whole.
    for (const CharacterSource& source : sources)
        if (source.file.is_object()) catalog.merge(source.file, source.base);
    catalog.build_shirts();
    return catalog;
}

void CharacterCatalog::merge(const Json& file, std::string_view base) {
    for (const auto& [key, value] : file.items()) {
        if (one_of(key, ITEM_LISTS))
            append_items(key, value, base);
        else
            take_first(key, value, base);
    }
}

void CharacterCatalog::append_items(std::string_view list, const Json& items,
                                    std::string_view base) {
    if (!items.is_array()) return;
    // A new key starts as null and becomes an array here. The reference stays good through the
    // loop because no other key is added to items_ meanwhile.
    Json& into = items_[std::string(list)];
    if (!into.is_array()) into = Json::array();
    for (const Json& item : items) {
        if (!item.is_object()) continue;
        // The copy keeps its file keys and gains the resolved ones beside them: an item with
        // "file" and "back_file" gets "path" and "back_path".
        Json copy = item;
        for (const auto& [file_key, path_key] : PICTURE_KEYS)
            if (const auto file = item.find(file_key); file != item.end() && file->is_string())
                copy[std::string(path_key)] = ContentPaths::resolve(base, file->get<std::string>());
        into.push_back(std::move(copy));
    }
}

void CharacterCatalog::take_first(std::string_view key, const Json& value, std::string_view base) {
    // The test is on the key alone, so a value already taken blocks later files whatever its type.
    if (items_.contains(key)) return;
    // An unusable colour list must not claim the key: after "skin": [] in one file, the next file
    // with a filled "skin" list still supplies the colours.
    if (one_of(key, COLOR_LISTS) && (!value.is_array() || value.empty())) return;
    Json copy = value;
    // The path has to be resolved now, since items_ does not record which pack a first-file key
    // came from.
    if (key == "body" && copy.is_object() && copy.contains("file"))
        copy["path"] = ContentPaths::resolve(base, jget(copy, "file", ""));
    items_[std::string(key)] = std::move(copy);
}

void CharacterCatalog::build_shirts() {
    shirts_ = Json::array();
    // Plain shirts go first so that their index equals their place in "shirt". With three plain
    // colours, indexes 0 to 2 are plain and the first extra shirt is 3. Plain shirts get no price
    // and are therefore free.
    for (const Json& c : list_at("shirt")) shirts_.push_back({{"c", c}, {"rarity", "common"}});
    for (const Json& extra : list_at("shirt_extra")) shirts_.push_back(extra);
}

const Json& CharacterCatalog::list_at(std::string_view key) const {
    static const Json none = Json::array();
    const auto it = items_.find(key);
    return it != items_.end() && it->is_array() ? *it : none;
}

const Json& CharacterCatalog::find(std::string_view list, std::string_view id) const {
    // Items stand in merge order, so when two packs use the same id, the one merged earlier is
    // returned.
    for (const Json& item : list_at(list))
        if (const auto own = item.find("id"); own != item.end() && own->is_string() && *own == id)
            return item;
    return empty_object();
}

const Json& CharacterCatalog::entry(std::string_view kind, std::string_view id) const {
    if (kind == "shirt") {
        const auto index = parse_index(id);
        return index && *index < shirts_.size() ? shirts_[*index] : empty_object();
    }
    return find(kind == "preset" ? "presets" : kind, id);
}

const Json& CharacterCatalog::price(std::string_view kind, std::string_view id) const {
    const Json& item = entry(kind, id);
    const auto it = item.find("price");
    return it != item.end() && it->is_object() ? *it : empty_object();
}

bool CharacterCatalog::owned(std::string_view kind, std::string_view id,
                             const Json& owned_items) const {
    // Asked before owned_items is looked at, so free parts stay available even when that record is
    // missing or not a list.
    if (price(kind, id).empty()) return true;
    const std::string key = ItemRef{std::string(kind), std::string(id)}.key();
    return owned_items.is_array() &&
           std::any_of(owned_items.begin(), owned_items.end(),
                       [&](const Json& v) { return v.is_string() && v == key; });
}

// Only the three part kinds and the shirt are checked; the base head, skin and hair colour never
// appear in the result.
std::vector<ItemRef> CharacterCatalog::cfg_locked_parts(const Json& config,
                                                        const Json& owned_items) const {
    std::vector<ItemRef> locked;
    for (const std::string_view kind : PART_KINDS) {
        ItemRef part{std::string(kind), jget(config, kind, std::string(NO_ITEM))};
        if (!owned(part.kind, part.id, owned_items)) locked.push_back(std::move(part));
    }
    // The shirt as it is drawn: an index past the list shows the last shirt, so that is the
    // one to own.
    ItemRef shirt{"shirt", std::to_string(read_config(config).shirt)};
    // With five shirts, a stored index of 9 is read as 4, so the key looked for is "shirt:4".
    if (!owned(shirt.kind, shirt.id, owned_items)) locked.push_back(std::move(shirt));
    return locked;
}

Color CharacterCatalog::rarity_color(std::string_view rarity) const {
    const Json rarities = jobject(items_, "rarities");
    const auto it = rarities.find(rarity);
    return it != rarities.end() ? jcolor(*it, COMMON_COLOR) : COMMON_COLOR;
}

std::string CharacterCatalog::item_name(const Json& entry, std::string_view language) {
    const Json name = jget<Json>(entry, "name", Json());
    if (name.is_string()) return name.get<std::string>();
    if (!name.is_object()) return "";
    // A language whose value is not a string is passed over, and the next one is tried.
    for (const std::string_view lang : {language, std::string_view("en"), std::string_view("pt")})
        if (const auto it = name.find(lang); it != name.end() && it->is_string())
            return it->get<std::string>();
    return "";
}

// Only the look of the preset: its name, rarity and price describe the preset, and a name
// taken along would stand in for the player's own in the creator.
Json CharacterCatalog::default_cfg() const {
    const Json& presets = list_at("presets");
    if (presets.empty())
        return {{"base", "m"}, {"hat", "straw"},  {"hair", "short"}, {"beard", "full"},
                {"skin", 1},   {"hair_color", 0}, {"shirt", 0}};
    Json look = Json::object();
    // Look keys the preset lacks stay absent here; read_config() fills them with its defaults
    // later.
    for (const auto& [key, value] : presets.front().items())
        if (one_of(key, LOOK_KEYS)) look[key] = value;
    return look;
}

Json CharacterCatalog::current(const Json& preview, const Json& saved) const {
    // An empty object counts as no avatar. The chosen record is returned whole, without filling
    // its gaps from the others.
    if (preview.is_object() && !preview.empty()) return preview;
    if (saved.is_object() && !saved.empty()) return saved;
    return default_cfg();
}

CharacterConfig CharacterCatalog::read_config(const Json& config) const {
    CharacterConfig look;
    // Part ids are taken as stored and not checked against the lists. An unlisted id shows up
    // later as an empty object from find().
    look.base = jget(config, "base", std::string(DEFAULT_BASE));
    look.hat = jget(config, "hat", std::string(NO_ITEM));
    look.hair = jget(config, "hair", std::string(NO_ITEM));
    look.beard = jget(config, "beard", std::string(NO_ITEM));
    look.skin = held_index(config, "skin", look.skin, list_at("skin").size());
    look.hair_color =
        held_index(config, "hair_color", look.hair_color, list_at("hair_color").size());
    // Measured against shirts_ and not the "shirt" list, because the index also counts the extra
    // shirts.
    look.shirt = held_index(config, "shirt", look.shirt, shirts_.size());
    return look;
}

const Json& CharacterCatalog::base(std::string_view id) const {
    const Json& found = find("bases", id);
    if (!found.empty()) return found;
    const Json& bases = list_at("bases");
    return bases.empty() ? empty_object() : bases.front();
}

std::optional<Color> CharacterCatalog::skin_color(const CharacterConfig& config) const {
    return color_of(at_index(list_at("skin"), config.skin));
}

std::optional<Color> CharacterCatalog::hair_color(const CharacterConfig& config) const {
    return color_of(at_index(list_at("hair_color"), config.hair_color));
}

// A shirt entry is an object with its colour under "c", unlike the skin and hair lists, whose
// entries are the colours themselves.
std::optional<Color> CharacterCatalog::shirt_color(const CharacterConfig& config) const {
    return color_of(jget<Json>(at_index(shirts_, config.shirt), "c", Json()));
}

double CharacterCatalog::canvas() const {
    return jrange(items_, "canvas", CANVAS_SPAN, DEFAULT_CANVAS);
}

Vec2 CharacterCatalog::neck() const { return point(items_, "neck", DEFAULT_NECK); }

// With the default points the offset is (191 - 180, 157 - 300), that is (11, -143). Both points
// must be on the same canvas for the difference to mean anything.
HeadPlacement CharacterCatalog::head_geom() const {
    const Vec2 center = point(items_, "head_center", DEFAULT_HEAD_CENTER);
    return {center - neck(), jrange(items_, "head_radius", CANVAS_SPAN, DEFAULT_HEAD_RADIUS)};
}

std::string CharacterCatalog::body_path() const {
    return jget(jobject(items_, "body"), "path", "");
}

Vec2 CharacterCatalog::body_anchor() const {
    return point(jobject(items_, "body"), "anchor", DEFAULT_BODY_ANCHOR);
}

}  // namespace tarvenza
