#pragma once
// The avatar being designed in the character creator and the rules around it: what it is
// missing, buying the missing item with coins, saving it, and what closing leaves behind.
// While a draft lives, every avatar drawn in the game wears it (Game's preview); the draft
// clears the preview when it is closed or destroyed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/character_catalog.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Content;
class Game;

// The first item the avatar does not own, as the buy bar offers it.
struct MissingItem {
    ItemRef ref;
    Json entry;  // its catalogue entry
    Json price;  // {"coins"} or {"eur", "paid"}
    std::optional<std::int64_t> coins() const;
    bool paid() const { return !coins(); }
};

enum class BuyResult { Bought, NoCoins, Refused };

class CreatorDraft {
public:
    static constexpr std::size_t NAME_LIMIT = 16;  // characters
    static constexpr std::string_view DEFAULT_COUNTRY = "PT";

    // A copy of the avatar in force, its name and country filled from the profile and its
    // colour indexes held inside the catalogue's lists; the preview starts wearing it.
    CreatorDraft(Game& game, const Content& content);
    ~CreatorDraft();
    CreatorDraft(const CreatorDraft&) = delete;
    CreatorDraft& operator=(const CreatorDraft&) = delete;

    const Json& cfg() const { return cfg_; }
    // Only the look: what portraits and the car's driver are drawn from, so typing a name
    // does not make every portrait anew.
    Json look() const;
    const CharacterCatalog& catalog() const;

    // The part or colour of `kind` ("hat", "skin", ...) as the draft has it.
    std::string part(std::string_view kind) const;
    int color_index(std::string_view kind) const;
    void set_part(std::string_view kind, std::string_view id);
    void set_color_index(std::string_view kind, int index);
    // Copies the preset's look keys and remembers it as the preset applied.
    void apply_preset(const Json& preset);
    void set_name(std::string_view name);
    void set_country(std::string_view code);
    std::string country() const;

    bool owned(std::string_view kind, std::string_view id) const;
    // The preset itself while it is applied unchanged and not owned, else the first locked
    // part (hat, hair, beard, shirt); nothing when the avatar may be saved.
    std::optional<MissingItem> missing() const;
    // Buys the item with coins; a preset brings its parts along.
    BuyResult buy(const MissingItem& item);

    // False, storing nothing, while anything is missing.
    bool save();
    // Ends the draft: on an unsaved first run with no avatar ever saved, stores one anyway,
    // so that onboarding does not ask again. Clears the preview.
    void close(bool saved, bool first_time);
    bool avatar_saved() const;

    // The country's flag icon name ("flags/PT"), or "" when the code is not two letters A-Z.
    static std::string flag_icon(std::string_view code);

private:
    void changed();
    Json owned_items() const;
    std::string player_name() const;

    Game& game_;
    const Content& content_;
    Json cfg_;
    bool closed_ = false;
};

}  // namespace tarvenza
