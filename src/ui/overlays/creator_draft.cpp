/*
 * Holds a working copy of the player's avatar as JSON, which every edit changes and then hands to
 * the game as the preview. The profile's avatar stays untouched until save() or, on a first run,
 * close() writes it. Both ask missing() whether the copy wears something not owned, and buy()
 * takes what missing() returned and adds it to the player's items. Ownership is read from the
 * settings each time, so a purchase counts at the next question.
 */
#include "ui/overlays/creator_draft.h"

#include <array>

#include "content/content.h"
#include "core/game.h"

namespace tarvenza {

namespace {

// Shared by look() and apply_preset(), so a preset cannot overwrite the name or country.
constexpr std::array<std::string_view, 7> LOOK_KEYS = {"base", "hat",        "hair", "beard",
                                                       "skin", "hair_color", "shirt"};
// The parts a preset is compared on, as text: an applied preset whose parts all still match
// is the preset itself.
constexpr std::array<std::string_view, 4> PRESET_PARTS = {"hat", "hair", "beard", "shirt"};

// Strings come out without the quotes dump() would add, and numbers as digits, so a shirt held as
// 3 equals one held as "3".
std::string as_text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Strips spaces only, not tabs. For "  red fox " the first kept index is 2 and the last 8, so 8 -
// 2 + 1 = 7 characters remain; a text of spaces alone gives an empty one.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

}  // namespace

// Empty when the price has no numeric "coins", which paid() takes to mean real money.
std::optional<std::int64_t> MissingItem::coins() const {
    const auto it = price.find("coins");
    if (it == price.end() || !it->is_number()) return std::nullopt;
    return it->get<std::int64_t>();
}

// The null default makes an absent name or country fail the same string test as one of the wrong
// type, so either is refilled from the profile.
CreatorDraft::CreatorDraft(Game& game, const Content& content)
    : game_(game), content_(content), cfg_(game.avatar()) {
    if (!cfg_.is_object()) cfg_ = Json::object();
    if (!jget<Json>(cfg_, "name", Json()).is_string()) cfg_["name"] = player_name();
    if (!jget<Json>(cfg_, "country", Json()).is_string()) {
        const std::string country = game_.setting("country", "");
        cfg_["country"] = country.empty() ? std::string(DEFAULT_COUNTRY) : country;
    }
    // Indexes past a list are drawn as its last entry: the draft holds that entry from the
    // start, so the swatch marked, the shirt offered for sale and the one saved are the one
    // the player sees.
    const CharacterConfig held = catalog().read_config(cfg_);
    cfg_["skin"] = held.skin;
    cfg_["hair_color"] = held.hair_color;
    cfg_["shirt"] = held.shirt;
    changed();
}

// After close() the preview is already cleared; clearing it again here could wipe one set since.
CreatorDraft::~CreatorDraft() {
    if (!closed_) game_.set_preview(Json::object());
}

const CharacterCatalog& CreatorDraft::catalog() const { return content_.characters(); }

Json CreatorDraft::look() const {
    Json look = Json::object();
    for (const std::string_view key : LOOK_KEYS)
        if (const auto it = cfg_.find(key); it != cfg_.end()) look[std::string(key)] = *it;
    return look;
}

// An absent part reads as the default for a base and as no item for any other kind.
std::string CreatorDraft::part(std::string_view kind) const {
    return jget(
        cfg_, kind,
        std::string(kind == "base" ? CharacterCatalog::DEFAULT_BASE : CharacterCatalog::NO_ITEM));
}

int CreatorDraft::color_index(std::string_view kind) const { return jget<int>(cfg_, kind, 0); }

void CreatorDraft::set_part(std::string_view kind, std::string_view id) {
    cfg_[std::string(kind)] = std::string(id);
    changed();
}

// Stored as given: the constructor alone holds indexes inside the catalogue's lists.
void CreatorDraft::set_color_index(std::string_view kind, int index) {
    cfg_[std::string(kind)] = index;
    changed();
}

// Look keys the preset lacks keep the draft's values. The preset's id stays in the draft when
// parts are changed later, so missing() has to compare the parts and not trust the id.
void CreatorDraft::apply_preset(const Json& preset) {
    for (const std::string_view key : LOOK_KEYS)
        if (const auto it = preset.find(key); it != preset.end()) cfg_[std::string(key)] = *it;
    cfg_["preset"] = jget(preset, "id", "");
    changed();
}

void CreatorDraft::set_name(std::string_view name) {
    cfg_["name"] = std::string(name);
    changed();
}

void CreatorDraft::set_country(std::string_view code) {
    cfg_["country"] = std::string(code);
    changed();
}

std::string CreatorDraft::country() const {
    return jget(cfg_, "country", std::string(DEFAULT_COUNTRY));
}

void CreatorDraft::changed() { game_.set_preview(cfg_); }

Json CreatorDraft::owned_items() const { return game_.setting<Json>("owned_items", Json::array()); }

std::string CreatorDraft::player_name() const { return game_.setting("player_name", ""); }

bool CreatorDraft::owned(std::string_view kind, std::string_view id) const {
    return catalog().owned(kind, id, owned_items());
}

// An unowned preset is offered whole only while its hat, hair, beard and shirt all match the
// draft; a key absent on one side compares as empty text. Skin, hair colour and base are not
// compared, so changing those keeps the offer. Swap the hat and the preset no longer counts: the
// first locked single part is offered instead.
std::optional<MissingItem> CreatorDraft::missing() const {
    const CharacterCatalog& items = catalog();
    const auto item = [&](ItemRef ref) {
        return MissingItem{ref, items.entry(ref.kind, ref.id), items.price(ref.kind, ref.id)};
    };
    const std::string preset_id = jget(cfg_, "preset", "");
    const Json& preset = items.entry("preset", preset_id);
    if (!preset.empty() && !owned("preset", preset_id)) {
        bool unchanged = true;
        for (const std::string_view key : PRESET_PARTS) {
            const auto mine = cfg_.find(key);
            const auto theirs = preset.find(key);
            const std::string a = mine == cfg_.end() ? "" : as_text(*mine);
            const std::string b = theirs == preset.end() ? "" : as_text(*theirs);
            unchanged = unchanged && a == b;
        }
        if (unchanged) return item({"preset", preset_id});
    }
    const std::vector<ItemRef> locked = items.cfg_locked_parts(cfg_, owned_items());
    if (locked.empty()) return std::nullopt;
    return item(locked.front());
}

// The balance is checked before buy_item(), so a shortfall can be told from a refusal: with 80
// coins and a price of 100 the answer is NoCoins and nothing is spent. An item without a coin
// price is refused outright.
BuyResult CreatorDraft::buy(const MissingItem& item) {
    const auto coins = item.coins();
    if (!coins) return BuyResult::Refused;
    if (game_.coins() < *coins) return BuyResult::NoCoins;
    if (!game_.buy_item(item.ref.key(), *coins)) return BuyResult::Refused;
    if (item.ref.kind == "preset") {
        auto& owned_list = game_.settings()["owned_items"];
        // Each part of a bought preset is listed as owned in its own right, so changing one later
        // does not put the rest up for sale. Parts already owned are skipped to avoid duplicates.
        const auto own = [&](ItemRef part) {
            if (!owned(part.kind, part.id)) owned_list.push_back(part.key());
        };
        for (const std::string_view kind : {"hat", "hair", "beard"})
            own({std::string(kind),
                 jget(item.entry, kind, std::string(CharacterCatalog::NO_ITEM))});
        if (const auto shirt = item.entry.find("shirt"); shirt != item.entry.end())
            own({"shirt", as_text(*shirt)});
        game_.save_settings();
    }
    changed();
    return BuyResult::Bought;
}

// Cleans the name in the stored copy only, leaving the draft's as typed; a blank one falls back to
// the profile's name. The country falls back from the draft to the profile, then to the default.
// The preview stays on until close() or the destructor.
bool CreatorDraft::save() {
    if (missing()) return false;
    std::string name = trimmed(jget(cfg_, "name", ""));
    if (name.empty()) name = player_name();
    Json stored = cfg_;
    stored["name"] = name;
    auto& settings = game_.settings();
    settings["character"] = stored;
    settings["player_name"] = name;
    std::string country = jget(cfg_, "country", "");
    if (country.empty()) country = game_.setting("country", "");
    settings["country"] = country.empty() ? std::string(DEFAULT_COUNTRY) : country;
    game_.save_settings();
    return true;
}

bool CreatorDraft::avatar_saved() const {
    const Json saved = game_.setting<Json>("character", Json());
    return saved.is_object() && !saved.empty();
}

// Only the first call acts. An avatar with something missing is replaced by the catalogue's
// default, so closing without buying cannot keep locked items.
void CreatorDraft::close(bool saved, bool first_time) {
    if (closed_) return;
    if (!saved && first_time && !avatar_saved()) {
        Json stored = missing() ? catalog().default_cfg() : cfg_;
        if (!jget<Json>(stored, "name", Json()).is_string()) stored["name"] = player_name();
        game_.settings()["character"] = stored;
        game_.save_settings();
    }
    closed_ = true;
    game_.set_preview(Json::object());
}

// Case matters: "pt" and "PRT" both give an empty name.
std::string CreatorDraft::flag_icon(std::string_view code) {
    const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (code.size() != 2 || !letter(code[0]) || !letter(code[1])) return "";
    return "flags/" + std::string(code);
}

}  // namespace tarvenza
