// Coins and purchases: the balance, cars, upgrades, paints, stripes and items, liveries, and
// the consent and onboarding checks.
#include <functional>
#include <limits>

#include "game_world.h"

namespace tarvenza::test {
namespace {

// Both helpers start a new Game over the same data directory and destroy the one before it. A
// reference from an earlier call dangles after that, so finish with the old Game first.
class EconomyTest : public GameWorld {
protected:
    // The balance goes straight into the settings without a save, so a reload sees it only once
    // the Game has saved for a reason of its own. The launch has to come first: on a new directory
    // it pays the welcome gift of 500, which is overwritten here.
    Game& rich(std::int64_t coins) {
        Game& g = launch();
        g.settings()["coins"] = coins;
        return g;
    }
    // Works like quitting and starting again, so whatever has not been written to the files by now
    // is lost.
    Game& reload() { return launch(); }
};

TEST_F(EconomyTest, SpendingTheWholeBalanceWorksAndOneMoreFails) {
    Game& g = launch();
    int changes = 0;
    const Connection c = g.coins_changed.connect([&] { ++changes; });
    EXPECT_FALSE(g.spend(501));
    EXPECT_EQ(g.coins(), 500);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(g.spend(-10));  // a negative price is never a gift
    EXPECT_TRUE(g.spend(500));
    EXPECT_EQ(g.coins(), 0);
    g.add_coins(30);
    // The refused calls send no signal; the spend of 500 and the add_coins send one each.
    EXPECT_EQ(changes, 2);
    // Nothing here saves by hand, so this also shows that add_coins writes the profile. The result
    // is 30 and not 530 because the welcome gift is paid once.
    EXPECT_EQ(reload().coins(), 30);
}

TEST_F(EconomyTest, BuyingACarSpendsItsPriceAndSelectsIt) {
    Game& g = rich(1200);
    EXPECT_TRUE(g.buy_car("rally"));  // owned from the start: free, selection unchanged
    EXPECT_EQ(g.coins(), 1200);
    EXPECT_TRUE(g.buy_car("buggy"));
    EXPECT_EQ(g.coins(), 200);
    EXPECT_EQ(g.car(), "buggy");
    EXPECT_TRUE(g.owns_car("buggy"));
    // Going back to rally by hand shows that buying an owned car again neither charges for it nor
    // selects it.
    g.settings()["car"] = "rally";
    EXPECT_TRUE(g.buy_car("buggy"));
    EXPECT_EQ(g.car(), "rally");
    EXPECT_EQ(g.coins(), 200);

    Game& after = reload();
    EXPECT_TRUE(after.owns_car("buggy"));
    EXPECT_EQ(after.coins(), 200);
}

TEST_F(EconomyTest, CarsThatCannotBeBoughtChargeNothing) {
    Game& g = rich(999);
    EXPECT_FALSE(g.buy_car("buggy"));  // 1000 coins
    EXPECT_FALSE(g.buy_car("kart"));   // no price
    EXPECT_FALSE(g.buy_car("ghost"));  // not registered: no fallback car is sold instead
    EXPECT_EQ(g.coins(), 999);
    EXPECT_EQ(g.car(), "rally");
    EXPECT_FALSE(g.owns_car("ghost"));
}

TEST_F(EconomyTest, UpgradesClimbToLevelTenAndStop) {
    Game& g = rich(100000);
    // Only the engine level is stored; levels fills in 1 for the others.
    g.settings()["upgrades"] = {{"rally", {{"engine", 9}}}};
    const UpgradeLevels before = g.levels("rally");
    EXPECT_EQ(before.engine, 9);
    EXPECT_EQ(before.tyres, 1);
    EXPECT_TRUE(g.buy_upgrade("rally", "engine"));
    EXPECT_EQ(g.coins(), 100000 - 8000);
    EXPECT_EQ(g.levels("rally").engine, 10);
    // Defs gives level 10 a price of 0, so a check of the balance alone would let this through.
    // The refusal has to come from the level.
    EXPECT_FALSE(g.buy_upgrade("rally", "engine"));
    EXPECT_EQ(g.coins(), 92000);
    EXPECT_FALSE(g.buy_upgrade("rally", "wings"));
    EXPECT_EQ(reload().levels("rally").engine, 10);
}

TEST_F(EconomyTest, UpgradePricesFollowTheCarsMultiplier) {
    Game& g = rich(500);
    EXPECT_TRUE(g.buy_upgrade("buggy", "tyres"));  // 250 x 1.5 = 375, to the nearest 50
    // Rounding decides the charge: 500 - 400 leaves 100, where a plain 375 would leave 125.
    EXPECT_EQ(g.coins(), 100);
    EXPECT_EQ(g.levels("buggy").tyres, 2);
    EXPECT_FALSE(g.buy_upgrade("buggy", "tyres"));  // 500 x 1.5 = 750
    EXPECT_EQ(g.levels("buggy"), (UpgradeLevels{.tyres = 2}));
    EXPECT_EQ(g.levels(), UpgradeLevels{});  // the selected car is untouched
}

TEST_F(EconomyTest, PaintsAreBoughtOnceAndSelectedEveryTime) {
    Game& g = rich(1000);
    EXPECT_TRUE(g.owns_paint("buggy", 0));
    EXPECT_FALSE(g.owns_paint("buggy", 2));
    EXPECT_TRUE(g.buy_paint("buggy", 2));  // 800
    EXPECT_EQ(g.coins(), 200);
    EXPECT_EQ(g.paint_of("buggy"), 2);
    EXPECT_TRUE(g.buy_paint("buggy", 0));
    EXPECT_EQ(g.paint_of("buggy"), 0);
    EXPECT_TRUE(g.buy_paint("buggy", 2));  // owned: free
    EXPECT_EQ(g.coins(), 200);
    // A refused paint must leave the earlier selection alone, so paint 2 is still on afterwards.
    // Without a name, paint_of asks about the selected car, which is still rally.
    EXPECT_FALSE(g.buy_paint("buggy", 3));  // 1200
    EXPECT_FALSE(g.buy_paint("buggy", 8));  // no such price
    EXPECT_EQ(g.paint_of("buggy"), 2);
    EXPECT_EQ(g.paint_of(), 0);
    EXPECT_TRUE(reload().owns_paint("buggy", 2));
}

TEST_F(EconomyTest, ItemsAreBoughtOnceAndSentUpOnlyWithASession) {
    Game& g = rich(1000);
    // The signal needs both a token and an item that was really added, so the count stays at 0
    // through the purchase without a session, the repeated one and the refused one.
    int uploads = 0;
    const Connection c = g.items_to_upload.connect([&] { ++uploads; });
    EXPECT_TRUE(g.buy_item("hat:cap", 100));
    EXPECT_EQ(uploads, 0);  // no session
    g.settings()["token"] = "t";
    EXPECT_TRUE(g.buy_item("hat:cap", 100));  // owned: nothing spent, nothing sent
    EXPECT_EQ(g.coins(), 900);
    EXPECT_EQ(uploads, 0);
    EXPECT_FALSE(g.buy_item("hat:crown", 5000));
    EXPECT_EQ(uploads, 0);
    EXPECT_TRUE(g.buy_item("hat:visor", 100));
    EXPECT_EQ(uploads, 1);
    EXPECT_TRUE(reload().owns_item("hat:visor"));
}

TEST_F(EconomyTest, StripesFreeOrPriced) {
    Game& g = rich(400);
    // A stripe with no price, or one the content does not know, counts as owned. Buying a free one
    // succeeds but records nothing, so owned_items stays an empty list.
    EXPECT_TRUE(g.owns_stripe("plain"));  // no price
    EXPECT_TRUE(g.owns_stripe("unknown"));
    EXPECT_TRUE(g.buy_stripe("plain"));
    EXPECT_EQ(g.setting<Json>("owned_items", Json()), Json::array());
    // A price in something other than coins must not pass for no price, or the stripe would be
    // given away. It is neither owned nor for sale.
    EXPECT_FALSE(g.owns_stripe("odd"));
    EXPECT_FALSE(g.buy_stripe("odd"));  // priced, but not in coins
    EXPECT_EQ(g.coins(), 400);
    EXPECT_FALSE(g.owns_stripe("flame"));
    EXPECT_TRUE(g.buy_stripe("flame"));
    EXPECT_EQ(g.coins(), 100);
    // A paid stripe is kept among the items under the prefix "stripe:".
    EXPECT_TRUE(g.owns_item("stripe:flame"));
    EXPECT_TRUE(g.buy_stripe("flame"));
    EXPECT_EQ(g.coins(), 100);
}

// Every purchase goes through with a balance of exactly its price and leaves nothing; one
// coin short it changes nothing.
TEST_F(EconomyTest, EachPurchaseNeedsExactlyItsPrice) {
    // One row for each kind of purchase, with its final price, the call that makes it and the
    // check that it went through. The rows share one data directory and purchases last, so a row
    // must not buy what an earlier row bought: it would be owned already and succeed one coin
    // short.
    struct Purchase {
        const char* name;
        std::int64_t price;
        std::function<bool(Game&)> buy;
        std::function<bool(const Game&)> owned;
    } purchases[] = {
        {"car", 1000, [](Game& g) { return g.buy_car("buggy"); },
         [](const Game& g) { return g.owns_car("buggy"); }},
        {"upgrade", 400, [](Game& g) { return g.buy_upgrade("buggy", "tyres"); },
         [](const Game& g) { return g.levels("buggy").tyres == 2; }},
        {"paint", 800, [](Game& g) { return g.buy_paint("buggy", 2); },
         [](const Game& g) { return g.owns_paint("buggy", 2); }},
        {"stripe", 300, [](Game& g) { return g.buy_stripe("flame"); },
         [](const Game& g) { return g.owns_stripe("flame"); }},
        {"item", 100, [](Game& g) { return g.buy_item("hat:cap", 100); },
         [](const Game& g) { return g.owns_item("hat:cap"); }},
    };
    for (const Purchase& p : purchases) {
        SCOPED_TRACE(p.name);
        Game& short_one = rich(p.price - 1);
        EXPECT_FALSE(p.buy(short_one));
        EXPECT_EQ(short_one.coins(), p.price - 1);
        EXPECT_FALSE(p.owned(short_one));

        // This launch destroys the Game behind short_one, so the checks on it have to be done by
        // now.
        Game& exact = rich(p.price);
        EXPECT_TRUE(p.buy(exact));
        EXPECT_EQ(exact.coins(), 0);
        EXPECT_TRUE(p.owned(exact));
    }
}

TEST_F(EconomyTest, LiveriesCompleteWithDefaultsAndAreStoredAsCopies) {
    Game& g = launch();
    EXPECT_EQ(g.livery_of("rally"),
              (Json{{"number", "12"}, {"stripe", "none"}, {"stripe_col", 0}}));
    EXPECT_EQ(jget(g.livery_of("buggy"), "number", "?"), "");  // "B7" is no whole number
    int uploads = 0;
    const Connection c = g.liveries_to_upload.connect([&] { ++uploads; });
    Json mine = {{"stripe", "flame"}};
    g.set_livery("buggy", mine);
    // Changing the caller's object afterwards must not reach the stored livery, which still says
    // flame. The stored livery had only a stripe, and it comes back with the number and colour
    // filled in.
    mine["stripe"] = "plain";
    EXPECT_EQ(g.livery_of("buggy"), (Json{{"number", ""}, {"stripe", "flame"}, {"stripe_col", 0}}));
    EXPECT_EQ(uploads, 0);
    g.settings()["token"] = "t";
    g.set_livery("buggy", mine);
    EXPECT_EQ(uploads, 0);  // a bare token is not a registered player
    g.settings()["email"] = "a@b.pt";
    g.set_livery("buggy", {{"number", "3"}});
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(jget(reload().livery_of("buggy"), "number", ""), "3");
}

TEST_F(EconomyTest, ConsentMustAcceptTheCurrentLegalTexts) {
    // The version has to equal the current one as text, so an older one, a missing one or a number
    // with the same digits asks again. A consent that is no object counts as none.
    struct Case {
        Json consent;
        bool needed;
    } cases[] = {
        {Json::object(), true},
        {"yes", true},
        {{{"terms", false}, {"version", "2026-11-22"}}, true},
        {{{"terms", true}, {"version", "2025-01-10"}}, true},
        {{{"terms", true}}, true},
        {{{"terms", true}, {"version", 20261122}}, true},
        {{{"terms", true}, {"version", "2026-11-22"}}, false},
    };
    Game& g = launch();
    for (const Case& c : cases) {
        // One Game serves all the cases because needs_consent reads the settings afresh on each
        // call.
        g.settings()["consent"] = c.consent;
        EXPECT_EQ(g.needs_consent(), c.needed) << c.consent;
    }
}

TEST_F(EconomyTest, OnboardingNeedsConsentAvatarAndTheFlag) {
    Game& g = launch();
    EXPECT_TRUE(g.needs_onboarding());
    g.settings()["consent"] = {{"terms", true}, {"version", Game::LEGAL_VERSION}};
    g.settings()["onboarded"] = true;
    EXPECT_TRUE(g.needs_onboarding());  // no avatar yet
    // An empty object is enough, since the check is whether there is a character and not what it
    // wears.
    g.settings()["character"] = Json::object();
    EXPECT_FALSE(g.needs_onboarding());
}

TEST_F(EconomyTest, TheBalanceStopsAtTheEndsOfItsRange) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    // Signed overflow is undefined in C++, so a sum past an end has to stop there instead of
    // wrapping. MAX + MIN is -1, which fits and must come out exact, as must MAX - 10 + 10, which
    // lands on the end without passing it.
    const struct {
        std::int64_t start, add, expected;
    } cases[] = {
        {MAX - 10, 100, MAX}, {MAX, MAX, MAX}, {MAX - 10, 10, MAX},
        {MIN + 5, -100, MIN}, {-5, MIN, MIN},  {MAX, MIN, -1},
    };
    for (const auto& c : cases) {
        Game& g = rich(c.start);
        g.add_coins(c.add);
        EXPECT_EQ(g.coins(), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(reload().coins(), c.expected) << "saved as it stands";
    }
}

TEST_F(EconomyTest, TheWelcomeGiftOnAFullPurseKeepsThePurseFull) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    Game& g = launch();
    g.settings()["coins"] = MAX - 1;
    // With the flag cleared and saved, the next launch pays the 500 again, and MAX - 1 + 500 stops
    // at MAX. The flag is set although only one coin fitted, so the rest is not paid at a later
    // launch.
    g.settings()["welcome"] = false;
    g.save_settings();
    Game& again = reload();
    EXPECT_EQ(again.coins(), MAX);
    EXPECT_TRUE(again.settings()["welcome"].get<bool>());
}

}  // namespace
}  // namespace tarvenza::test
