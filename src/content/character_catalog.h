#pragma once
// The driver avatar's catalogue: the item files of every pack merged into one record (base
// heads, hats, hair, beards, presets, shirts, the colour lists and the head canvas), with the
// prices, ownership rules and item names that the creator, the menus and the car's driver ask
// for. Content builds it on first use after each scan of the packs.
//
// Merging, in pack order: the item lists ("bases", "hat", "hair", "beard", "presets",
// "shirt_extra") are appended item by item, with their picture files resolved against their
// pack's folder; every other key comes from the first file that has it, so a later pack adds
// items but never recolours the core pack's skins.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"

namespace tarvenza {

// One item file as read, and the folder of the pack it came with.
struct CharacterSource {
    Json file;
    std::string base;
};

// The look of a stored avatar record, read with the defaults and with its colour indexes held
// inside the catalogue's lists, so that the drawing and the ownership rules see one shirt. The
// record's name, country and last preset stay in the record.
struct CharacterConfig {
    std::string base = "m";
    std::string hat = "none";
    std::string hair = "none";
    std::string beard = "none";
    int skin = 1;
    int hair_color = 0;
    int shirt = 0;
};

// A part of an avatar by its kind and id; key() is its owned-item key.
struct ItemRef {
    std::string kind;
    std::string id;
    std::string key() const { return kind + ":" + id; }
    bool operator==(const ItemRef&) const = default;
};

// Where the head sits on the head canvas: its centre minus the neck point, and its radius, in
// canvas pixels.
struct HeadPlacement {
    Vec2 offset;
    double radius = 0.0;
};

class CharacterCatalog {
public:
    static constexpr std::string_view DEFAULT_BASE = "m";
    static constexpr std::string_view NO_ITEM = "none";
    static constexpr Color COMMON_COLOR{0.75f, 0.75f, 0.72f};

    // An empty catalogue: no parts, the default head canvas.
    CharacterCatalog() = default;
    static CharacterCatalog merged(std::span<const CharacterSource> sources);

    const Json& items() const { return items_; }

    // The first item of a catalogue list ("bases", "hat", "hair", "beard", "presets") with that
    // id, or an empty object.
    const Json& find(std::string_view list, std::string_view id) const;
    // An item by its owned-item kind: "shirt" takes an index into shirts() as text, "preset"
    // looks in "presets", the others as find(). An empty object when there is none.
    const Json& entry(std::string_view kind, std::string_view id) const;
    // The entry's price ({"coins"} or {"eur", "paid"}); an empty object for a free item.
    const Json& price(std::string_view kind, std::string_view id) const;
    // Free items, and ids the catalogue does not list, belong to everyone.
    bool owned(std::string_view kind, std::string_view id, const Json& owned_items) const;
    // The config's hat, hair, beard and then shirt that the player does not own.
    std::vector<ItemRef> cfg_locked_parts(const Json& config, const Json& owned_items) const;

    // The plain shirts as {"c", "rarity": "common"}, then the extra ones.
    const Json& shirts() const { return shirts_; }
    Color rarity_color(std::string_view rarity) const;
    // The name for the language, else English, else Portuguese, else "".
    static std::string item_name(const Json& entry, std::string_view language);

    // The first preset's look, or the built-in look without presets.
    Json default_cfg() const;
    // The avatar in force: the creator's preview while it has one, else the saved avatar, else
    // the default one.
    Json current(const Json& preview, const Json& saved) const;
    CharacterConfig read_config(const Json& config) const;

    // The base head of that id, else the first base, else an empty object.
    const Json& base(std::string_view id) const;
    // Nothing when the catalogue has no such colours.
    std::optional<Color> skin_color(const CharacterConfig& config) const;
    std::optional<Color> hair_color(const CharacterConfig& config) const;
    std::optional<Color> shirt_color(const CharacterConfig& config) const;

    double canvas() const;  // side of the square head canvas, px
    Vec2 neck() const;      // on the head canvas
    HeadPlacement head_geom() const;
    // The torso picture ("" for none) and its neck point in picture pixels.
    std::string body_path() const;
    Vec2 body_anchor() const;

private:
    void merge(const Json& file, std::string_view base);
    void append_items(std::string_view list, const Json& items, std::string_view base);
    void take_first(std::string_view key, const Json& value, std::string_view base);
    void build_shirts();
    const Json& list_at(std::string_view key) const;  // an empty list for none

    Json items_ = Json::object();
    Json shirts_ = Json::array();
};

}  // namespace tarvenza
