// The avatar catalogue over the fixture tree: the core pack's item file, then the installed
// pack "extra1" with more hats and shirts and a skin list of its own.
#include "content/character_catalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content.h"
#include "pack_world.h"

namespace tarvenza {
namespace {

using test::FIXTURES;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects the ids in list order and keeps duplicates, so one ElementsAre check covers order,
// count and repeats. A record without an id shows up as an empty string instead of being skipped.
std::vector<std::string> ids(const Json& list) {
    std::vector<std::string> out;
    for (const Json& item : list) out.push_back(jget(item, "id", ""));
    return out;
}

// Each test gets its own world, with both packs merged before it begins. The numbers expected
// below follow from that merge: four hats, four shirts and two skins.
class Catalog : public ::testing::Test {
protected:
    // The pack has to be installed before start(), because installing just writes the pack file
    // and its record to disk; start() is what sets a Content to work on them.
    void SetUp() override {
        world.install_folder("extra1", FIXTURES / "packs/extra1");
        world.start(FIXTURES / "app");
    }
    // Asks Content again on each call instead of holding a reference, since the catalogue belongs
    // to Content and is built anew after a rescan.
    const CharacterCatalog& catalog() { return world.content().characters(); }

    test::PackWorld world;
};

TEST_F(Catalog, ListsAppendAcrossPacksWhileOtherKeysKeepTheFirstFile) {
    // Both packs have a hat called straw. The merged list keeps both, the core's first and
    // extra1's last, and find() returns the first match, which is why the path below is the
    // core's.
    EXPECT_THAT(ids(catalog().items()["hat"]), ElementsAre("straw", "helmet", "crown", "straw"));
    EXPECT_EQ(catalog().find("hat", "straw")["path"], "content/core/avatar/hat_straw.webp");
    EXPECT_EQ(catalog().find("hat", "crown")["path"], "content/extra1/crown.webp");
    EXPECT_EQ(catalog().items()["skin"].size(), 2u);  // the core pack's; extra1's is ignored
    EXPECT_EQ(catalog().neck(), (Vec2{180.0, 300.0}));
    EXPECT_EQ(catalog().canvas(), 200.0);  // the core file has none, so the next one's counts
    // Shirts 0 and 1 are the core's and 2 and 3 are extra1's. A shirt is known by its position, so
    // a different pack order would change which shirt an owned key such as "shirt:2" stands for.
    EXPECT_EQ(catalog().shirts().size(), 4u);
    EXPECT_EQ(catalog().shirts()[1], Json::parse(R"({"c": [0.9, 0.1, 0.1], "rarity": "common"})"));
    EXPECT_EQ(catalog().shirts()[3]["rarity"], "epic");
}

// The catalogue hands out paths that are ready to open. Beside the main path, the hat, back and
// clip pictures are resolved too; a path that already starts at assets/ is not put under the
// pack's folder.
TEST_F(Catalog, EveryPictureOfAnItemIsResolvedAgainstItsPack) {
    const Json& hair = catalog().find("hair", "short");
    EXPECT_EQ(hair["path"], "content/core/avatar/hair_short.webp");
    EXPECT_EQ(hair["hat_path"], "content/core/avatar/hair_short_hat.webp");
    EXPECT_EQ(hair["back_path"], "assets/avatar/shared_back.webp");  // the game's own tree
    EXPECT_EQ(catalog().find("hat", "straw")["clip_path"],
              "content/core/avatar/hat_straw_clip.webp");
    // A miss is an empty object, whether the id is unknown or the kind is. The list is called hat,
    // so "hats" matches nothing even with a valid id.
    EXPECT_EQ(catalog().find("hat", "nope"), Json::object());
    EXPECT_EQ(catalog().find("hats", "straw"), Json::object());
}

// An item counts as owned if it has no usable price, or if the owned list holds its key in the
// form kind:id. Whatever the catalogue does not list has no price and so counts as owned as well.
TEST_F(Catalog, OwnershipFollowsPricesAndTheOwnedKeys) {
    struct Case {
        const char* kind;
        const char* id;
        Json owned_items;
        bool owned;
    };
    const Json none = Json::array();
    // Braces round a key make a JSON array of strings, while the bare "hat:helmet" makes a plain
    // JSON string; that is the broken list. A key has to match whole: neither the id alone nor the
    // same id under hair unlocks the helmet.
    const Case cases[] = {
        {"hat", "straw", none, true},  // no price
        {"hat", "helmet", none, false},
        {"hat", "helmet", {"hat:helmet"}, true},
        {"hat", "helmet", {"hair:helmet", "helmet"}, false},
        {"hat", "helmet", "hat:helmet", false},  // a broken list owns nothing
        {"hat", "none", none, true},             // ids the catalogue does not list
        {"beard", "full", none, true},           // a price that is no dictionary is free
        {"shirt", "0", none, true},
        {"shirt", "2", none, false},  // the first extra shirt is paid
        {"shirt", "2", {"shirt:2"}, true},
        {"shirt", "9", none, true},  // past the list: no entry, nothing to pay
        {"shirt", "-1", none, true},
        {"preset", "ze", none, false},
        {"preset", "ze", {"preset:ze"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(catalog().owned(c.kind, c.id, c.owned_items), c.owned)
            << c.kind << ":" << c.id << " with " << c.owned_items.dump();
}

// The short hair is worn too but costs nothing, so it is not reported. The shirt is a number in
// the config and becomes the text "2" in its ItemRef, the form that owned keys use. The order is
// checked as well: hat before shirt.
TEST_F(Catalog, LockedPartsNameWhatTheConfigWearsWithoutOwningIt) {
    const Json config = {{"hat", "crown"}, {"hair", "short"}, {"shirt", 2}};
    EXPECT_THAT(catalog().cfg_locked_parts(config, Json::array()),
                ElementsAre(ItemRef{"hat", "crown"}, ItemRef{"shirt", "2"}));
    EXPECT_THAT(catalog().cfg_locked_parts(config, {"hat:crown", "shirt:2"}), IsEmpty());
    EXPECT_THAT(catalog().cfg_locked_parts(Json::object(), Json::array()), IsEmpty());
}

// A shirt index past the list draws the last shirt; that shirt is the one that has to be owned.
TEST_F(Catalog, AShirtPastTheListIsTheLastShirtForDrawingAndForOwning) {
    const Json config = {{"shirt", 12}};
    const CharacterConfig look = catalog().read_config(config);
    EXPECT_EQ(look.shirt, 3);
    EXPECT_EQ(catalog().shirt_color(look), (Color{0.5f, 0.2f, 0.7f, 1.0f}));
    // The part is reported as shirt 3 and not as 12. Position 12 has no entry and would pass as
    // free, as "9" does in the ownership test, so the index must be limited before ownership is
    // looked up.
    EXPECT_THAT(catalog().cfg_locked_parts(config, Json::array()),
                ElementsAre(ItemRef{"shirt", "3"}));
    EXPECT_THAT(catalog().cfg_locked_parts(config, {"shirt:3"}), IsEmpty());
}

TEST_F(Catalog, ColourIndexesAreHeldAtTheEndsOfTheirLists) {
    struct Case {
        Json config;
        int skin, hair_color, shirt;
    };
    // The first row shows the defaults: skin 1, hair colour 0, shirt 0. With two skins and four
    // shirts the last indexes are 1 and 3, so skin 7 becomes 1 and shirt 4 becomes 3, while
    // negative values become 0. 1e300 fits no int, and converting it is undefined in C++, so the
    // limit has to be applied while the value is still a double.
    const Case cases[] = {
        {Json::object(), 1, 0, 0},
        {{{"skin", 7}, {"hair_color", 3}, {"shirt", 4}}, 1, 0, 3},
        {{{"skin", -2}, {"hair_color", -1}, {"shirt", -8}}, 0, 0, 0},
        {{{"skin", 1.9}, {"shirt", 1e300}}, 1, 0, 3},
        {{{"skin", "1"}, {"shirt", nullptr}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const CharacterConfig look = catalog().read_config(c.config);
        EXPECT_EQ(look.skin, c.skin) << c.config.dump();
        EXPECT_EQ(look.hair_color, c.hair_color) << c.config.dump();
        EXPECT_EQ(look.shirt, c.shirt) << c.config.dump();
    }
    EXPECT_EQ(catalog().skin_color(catalog().read_config({{"skin", 0}})),
              (Color{1.0f, 0.8f, 0.6f, 1.0f}));
}

// A name is either one string for all languages or a dictionary by language. The lookup tries the
// language asked for, then English, then Portuguese, and gives an empty name after that: a name in
// German alone is not shown to an English player.
TEST_F(Catalog, ItemNamesFallBackToEnglishThenPortuguese) {
    struct Case {
        Json entry;
        const char* language;
        const char* name;
    };
    const Json crown = catalog().find("hat", "crown");
    // The shirt is looked up by its position as text, the same pair of kind and id that owned()
    // takes. The preset below goes through find() with the list's name, presets, although its
    // owned key starts with preset.
    const Json gold = catalog().entry("shirt", "2");
    const Case cases[] = {
        {crown, "fr", "Couronne"},
        {crown, "es", "Crown"},
        {gold, "fr", "Ouro"},
        {gold, "en", "Ouro"},
        {catalog().find("presets", "ze"), "fr", "Zé"},  // a plain name serves every language
        {catalog().find("hat", "straw"), "en", ""},
        {{{"name", {{"de", "Krone"}}}}, "en", ""},
        {{{"name", 7}}, "en", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterCatalog::item_name(c.entry, c.language), c.name) << c.entry.dump();
}

// One config is taken whole and nothing is merged: the preview names just a hat and comes back
// with just that hat. An empty object counts as no config, and so does a value that is no object,
// such as null or a string.
TEST_F(Catalog, TheAvatarInForceIsThePreviewThenTheSavedOneThenTheDefault) {
    const Json preview = {{"hat", "helmet"}};
    const Json saved = {{"hat", "crown"}};
    const Json look = catalog().default_cfg();
    EXPECT_EQ(catalog().current(preview, saved), preview);
    EXPECT_EQ(catalog().current(Json::object(), saved), saved);
    EXPECT_EQ(catalog().current(Json::object(), Json::object()), look);
    EXPECT_EQ(catalog().current(Json(), "broken"), look);
    // The first preset's look, without what describes the preset itself.
    EXPECT_EQ(look, Json::parse(R"({"base": "m", "hat": "straw", "hair": "short", "beard": "full",
                                    "skin": 1, "hair_color": 0, "shirt": 0})"));
}

TEST_F(Catalog, RarityColoursComeFromTheCatalogueWithAGreyForTheRest) {
    EXPECT_EQ(catalog().rarity_color("epic"), (Color{0.7f, 0.35f, 0.95f, 1.0f}));
    // The fixture has no colour for rare, so an unknown rarity still gets a colour to draw with.
    EXPECT_EQ(catalog().rarity_color("rare"), CharacterCatalog::COMMON_COLOR);
    EXPECT_EQ(catalog().rarity_color(""), CharacterCatalog::COMMON_COLOR);
}

TEST(CatalogMerge, FilesThatAreNoObjectsAndItemsThatAreNoRecordsAddNothing) {
    // merged() takes the parsed files directly, each with the folder its pictures are resolved
    // against, so no packs are needed here. In the second source the numbers and strings around
    // cap are skipped, and bases is an object where a list is expected, so base("m") finds nothing
    // despite the matching id.
    const CharacterSource sources[] = {
        {Json::array({1, 2}), "content/a"},
        {Json::parse(R"({"hat": [3, {"id": "cap"}, "x"], "bases": {"id": "m"}})"), "content/b"},
    };
    const CharacterCatalog catalog = CharacterCatalog::merged(sources);
    EXPECT_THAT(ids(catalog.items()["hat"]), ElementsAre("cap"));
    EXPECT_EQ(catalog.base("m"), Json::object());
}

// The built-in defaults apply when no pack supplies a value: the canvas is 384 here, against 200
// with the fixture packs.
TEST(CatalogMerge, AnEmptyCatalogueHasTheDefaultLookAndHeadCanvas) {
    const CharacterCatalog empty;
    EXPECT_EQ(empty.default_cfg(),
              Json::parse(R"({"base": "m", "hat": "straw", "hair": "short", "beard": "full",
                              "skin": 1, "hair_color": 0, "shirt": 0})"));
    const HeadPlacement head = empty.head_geom();
    EXPECT_EQ(head.offset, (Vec2{11.0, -143.0}));
    EXPECT_EQ(head.radius, 94.0);
    EXPECT_EQ(empty.canvas(), 384.0);
    EXPECT_EQ(empty.body_path(), "");
    // The default skin index is 1, but without a skin list there is no colour to return, so
    // callers must be ready for an empty result.
    EXPECT_FALSE(empty.skin_color(empty.read_config(Json::object())));
}

TEST(CatalogCache, IsBuiltOnceAndForgottenOnEveryRescan) {
    test::TempDir app;
    app.write("content/core/pack.json", R"({"schema": 2, "character": "character.json"})");
    app.write("content/core/character.json", R"({"hat": [{"id": "cap"}]})");
    test::PackWorld world;
    Content& content = world.start(app.path());
    EXPECT_THAT(ids(content.characters().items()["hat"]), ElementsAre("cap"));
    // The file changes after the catalogue was built from it. The next call still answers cap,
    // which shows that it did not read the file again; the rescan is what makes beanie appear.
    app.write("content/core/character.json", R"({"hat": [{"id": "beanie"}]})");
    EXPECT_THAT(ids(content.characters().items()["hat"]), ElementsAre("cap"));
    content.rescan();
    EXPECT_THAT(ids(content.characters().items()["hat"]), ElementsAre("beanie"));
}

}  // namespace
}  // namespace tarvenza
