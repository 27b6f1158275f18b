// The creator's rules over the core pack's avatar items: what blocks saving and what buying
// unlocks, a shirt index past the list, the flag rule for country codes, the preview the whole
// game wears while the creator is open, and what closing the first run leaves behind.
#include "ui/overlays/creator_draft.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game.h"
#include "creator_world.h"

namespace tarvenza::test {
namespace {

// Fixture for the draft's rules, tested without the creator's screen: a test builds a CreatorDraft
// over the game and registry, changes parts, then checks what missing(), buy(), save() and close()
// do to the game's settings. The draft reads the saved avatar when built, so a test that needs
// other settings writes them before the constructor runs.
class CreatorDraftTest : public CreatorWorld {
protected:
    // Nothing in this look needs buying, so a missing item found later comes from the part a test
    // changed.
    static inline const Json LOOK = {{"base", "m"},     {"hat", "straw"}, {"hair", "short"},
                                     {"beard", "full"}, {"skin", 1},      {"hair_color", 0},
                                     {"shirt", 0},      {"name", "Rita"}};
    // The base setup must come first; save_avatar then writes into the game's settings, the player
    // name "Rita" included.
    void SetUp() override {
        CreatorWorld::SetUp();
        save_avatar(LOOK);
    }
    // Keeps the stored order, so comparing the whole list also checks the order in which a
    // purchase added its keys.
    std::vector<std::string> owned() {
        std::vector<std::string> keys;
        for (const auto& k : game().settings()["owned_items"]) keys.push_back(k.get<std::string>());
        return keys;
    }
    // The "kind:id" key of the item that blocks saving, or an empty string when nothing does.
    static std::string missing_key(const CreatorDraft& d) {
        const auto m = d.missing();
        return m ? m->ref.key() : "";
    }
};

TEST_F(CreatorDraftTest, LockedPartsBlockSavingUntilBoughtWithCoins) {
    // The pair 600 and 599 pins the price of the boina from both sides: 600 coins buy it and leave
    // 0, 599 give NoCoins. The crown is refused even with 100000 coins, so there the balance is
    // not what decides.
    struct Case {
        const char* name;
        std::int64_t coins;
        const char* kind;
        const char* id;
        BuyResult result;
        bool saves_after;
    } cases[] = {
        {"coin_hat_bought", 1000, "hat", "boina", BuyResult::Bought, true},
        {"exactly_the_price", 600, "hat", "boina", BuyResult::Bought, true},
        {"short_of_coins", 599, "hat", "boina", BuyResult::NoCoins, false},
        {"coin_beard", 5000, "beard", "handlebar", BuyResult::Bought, true},
        {"paid_hat_not_sold_here", 100000, "hat", "crown", BuyResult::Refused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one game. Without these resets the boina bought and saved in the first
        // case would still be owned in the second, and nothing would be missing.
        save_avatar(LOOK);
        game().settings()["owned_items"] = OrderedJson::array();
        set_coins(c.coins);
        const Json saved_before = game().setting<Json>("character", Json());
        CreatorDraft draft(game(), content());
        draft.set_part(c.kind, c.id);
        EXPECT_EQ(missing_key(draft), std::string(c.kind) + ":" + c.id);
        EXPECT_FALSE(draft.save());
        EXPECT_EQ(game().setting<Json>("character", Json()), saved_before);

        // Held in a local because the price is still needed after buy(), when a successful
        // purchase leaves nothing missing.
        const MissingItem item = *draft.missing();
        const std::int64_t before = game().coins();
        EXPECT_EQ(draft.buy(item), c.result);
        const bool bought = c.result == BuyResult::Bought;
        EXPECT_EQ(game().coins(), bought ? before - item.coins().value_or(0) : before)
            << "a refused purchase spends nothing";
        EXPECT_EQ(draft.owned(c.kind, c.id), bought);
        EXPECT_EQ(draft.save(), c.saves_after);
        if (c.saves_after) {
            EXPECT_EQ(game().settings()["character"][c.kind], c.id);
        }
    }
}

// One changed part is enough to stop the look counting as the preset. Its parts are then reported
// one at a time, the beard before the shirt, and replacing a locked part with a free one moves on
// to the next.
TEST_F(CreatorDraftTest, AnUnchangedUnownedPresetIsOfferedWholeAndAChangedOneByItsParts) {
    CreatorDraft draft(game(), content());
    draft.apply_preset(content().characters().find("presets", "campino"));
    EXPECT_EQ(missing_key(draft), "preset:campino");
    EXPECT_TRUE(draft.missing()->paid());
    draft.set_part("hat", "straw");  // owned by everyone
    EXPECT_EQ(missing_key(draft), "beard:handlebar");
    draft.set_part("beard", "full");
    EXPECT_EQ(missing_key(draft), "shirt:8");
    draft.set_color_index("shirt", 0);
    EXPECT_EQ(missing_key(draft), "");
}

TEST_F(CreatorDraftTest, BuyingAPresetOwnsItsPartsToo) {
    set_coins(5000);
    CreatorDraft draft(game(), content());
    const Json& preset = content().characters().find("presets", "campino");
    draft.apply_preset(preset);
    // The core preset is sold in the shop; the same look sold for coins.
    const MissingItem item{{"preset", "campino"}, preset, {{"coins", 1000}}};
    // buy() charges the price carried by the item it is given: 5000 - 1000 leaves 4000. The
    // preset's own key is stored first, then its parts that are not free.
    ASSERT_EQ(draft.buy(item), BuyResult::Bought);
    EXPECT_EQ(game().coins(), 4000);
    EXPECT_EQ(owned(), (std::vector<std::string>{"preset:campino", "hat:barrete", "beard:handlebar",
                                                 "shirt:8"}))
        << "the free hair is not listed";
    EXPECT_EQ(missing_key(draft), "");
    draft.set_part("hat", "straw");
    draft.set_part("hat", "barrete");
    EXPECT_EQ(missing_key(draft), "") << "its parts stay owned on their own";
}

TEST_F(CreatorDraftTest, AShirtPastTheListIsHeldAtTheLastShirtAndItsPriceChecked) {
    const int last = static_cast<int>(content().characters().shirts().size()) - 1;
    // Set before the draft is built, since the constructor reads the saved index and brings it
    // into range.
    game().settings()["character"]["shirt"] = 99;
    CreatorDraft draft(game(), content());
    EXPECT_EQ(draft.color_index("shirt"), last);
    // The last core shirt is a paid one: it is the one offered, and saving waits for it.
    EXPECT_EQ(missing_key(draft), "shirt:" + std::to_string(last));
    EXPECT_FALSE(draft.save());
    // The key goes straight into the settings, with no purchase. The same draft can save at once,
    // so ownership is looked up at the time of the call, and the index written back is the
    // corrected one, not 99.
    game().settings()["owned_items"].push_back("shirt:" + std::to_string(last));
    EXPECT_TRUE(draft.save());
    EXPECT_EQ(game().settings()["character"]["shirt"], last);
}

TEST_F(CreatorDraftTest, OnlyTwoCapitalLettersNameAFlagPicture) {
    // An empty icon means no flag. Length alone is not enough: "\xc3\x89" is a single accented
    // letter in UTF-8 but two bytes long, and ".." or "P/" would put path characters into the
    // icon's name.
    struct Case {
        const char* code;
        const char* icon;
    } cases[] = {{"PT", "flags/PT"}, {"CV", "flags/CV"}, {"pt", ""}, {"P", ""},
                 {"PTX", ""},        {"", ""},           {"P1", ""}, {"..", ""},
                 {"P/", ""},         {"\xc3\x89", ""},   {"A ", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CreatorDraft::flag_icon(c.code), c.icon);
    }
}

TEST_F(CreatorDraftTest, TheGameWearsTheDraftWhileItLives) {
    {
        CreatorDraft draft(game(), content());
        EXPECT_EQ(game().preview(), draft.cfg());
        draft.set_part("hat", "helmet");
        EXPECT_EQ(game().avatar()["hat"], "helmet") << "every avatar drawn wears the draft";
        // Closing without saving drops the preview, so avatar() goes back to the saved look with
        // its straw hat.
        draft.close(false, false);
        EXPECT_TRUE(game().preview().empty());
        EXPECT_EQ(game().avatar()["hat"], "straw");
    }
    {
        // No close() here: the end of the block destroys the draft, and that alone must clear the
        // preview.
        CreatorDraft draft(game(), content());
        draft.set_part("hat", "helmet");
    }
    EXPECT_TRUE(game().preview().empty()) << "a draft dropped unclosed clears it too";
}

TEST_F(CreatorDraftTest, NameAndCountryFillFromTheProfile) {
    // With no name in the avatar the draft falls back to the player name, which the fixture set to
    // "Rita".
    game().settings()["character"].erase("name");
    game().settings()["country"] = "FR";
    CreatorDraft draft(game(), content());
    EXPECT_EQ(draft.cfg()["name"], "Rita");
    EXPECT_EQ(draft.country(), "FR");
    // Spaces are trimmed before the name is judged: three spaces come out blank and keep "Rita",
    // while "  Zeca " is stored as "Zeca". A successful save leaves the draft usable, so it can
    // save again.
    draft.set_name("   ");
    draft.set_country("BR");
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(game().settings()["character"]["name"], "Rita") << "blank keeps the player name";
    EXPECT_EQ(game().settings()["player_name"], "Rita");
    EXPECT_EQ(game().settings()["country"], "BR");
    draft.set_name("  Zeca ");
    ASSERT_TRUE(draft.save());
    EXPECT_EQ(game().settings()["player_name"], "Zeca");
}

TEST_F(CreatorDraftTest, AFirstRunClosedUnsavedStillLeavesAnAvatar) {
    struct Case {
        const char* name;
        const char* hat;
        const char* stored_hat;
    } cases[] = {
        {"owned_look_kept", "cap", "cap"},
        {"locked_look_gives_the_default", "helmet", "straw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing stores an avatar, so the one left by the previous case has to go for this case
        // to count as a first run.
        game().settings().erase("character");
        CreatorDraft draft(game(), content());
        draft.set_part("hat", c.hat);
        // The draft's look is stored if nothing in it is locked, as with the cap. The helmet is
        // locked, so the default look with the straw hat is stored instead. The name comes from
        // the player name in both cases.
        draft.close(false, true);
        EXPECT_EQ(game().settings()["character"]["hat"], c.stored_hat);
        EXPECT_EQ(game().settings()["character"]["name"], "Rita");
    }
    // Later runs leave the saved avatar alone.
    CreatorDraft draft(game(), content());
    draft.set_part("hat", "cap");
    draft.close(false, true);
    // The arguments to close() are the same as in the loop; what differs is that an avatar is
    // already stored. The straw hat is the default left by the last case, and the cap in the draft
    // does not replace it.
    EXPECT_EQ(game().settings()["character"]["hat"], "straw");
}

}  // namespace
}  // namespace tarvenza::test
