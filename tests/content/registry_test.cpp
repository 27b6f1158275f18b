// The registry over the fixture tree: core in the application folder, then the installed packs
// "old" (schema 1) and "extra1", in that order.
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
using ::testing::HasSubstr;
using Ids = std::vector<std::string>;

// Each test gets its own world. SetUp must install both packs before start(), because start() does
// the mounting and scanning, and the tests then query the finished registry through content().
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        world.install_folder("old", FIXTURES / "packs/old");
        world.install_folder("extra1", FIXTURES / "packs/extra1");
        // The capture spans start() alone, so start_log holds just the lines of the first scan,
        // which the tests on refused entries search. GoogleTest allows one stdout capture at a
        // time, so it has to end here before a test can begin another.
        testing::internal::CaptureStdout();
        world.start(FIXTURES / "app");
        start_log = testing::internal::GetCapturedStdout();
    }
    Content& content() { return world.content(); }
    // EXPECT_NE records a failure but lets the test run on, so an unknown id yields a reference to
    // a static default entry instead of a null dereference. The entry is static because the
    // reference outlives the call.
    const MapEntry& row(const char* id) {
        const MapEntry* found = content().maps().find(id);
        EXPECT_NE(found, nullptr) << id;
        static const MapEntry none;
        return found != nullptr ? *found : none;
    }
    // Keeps the iteration order of maps(), which lets a test check the place of an entry as well
    // as its presence.
    Ids map_ids() {
        Ids ids;
        for (const auto& [id, entry] : content().maps()) ids.push_back(id);
        return ids;
    }

    test::PackWorld world;
    std::string start_log;
};

TEST_F(Registry, SchemaOnePackContributesNothing) {
    ASSERT_EQ(content().installed().size(), 2u);  // mounted and listed, just not scanned
    EXPECT_FALSE(content().packs().contains("old"));
    EXPECT_TRUE(content().packs().contains("extra1"));
    EXPECT_FALSE(content().maps().contains("old_map"));
    EXPECT_FALSE(content().cars().contains("old_car"));
    // A stripe that was not registered reads as an empty object, the same answer as for an id
    // nobody defined.
    EXPECT_EQ(content().stripe("old_stripe"), Json::object());
    // Colours have no id to look up, so the old pack's colour can only be ruled out by comparing
    // every value in the merged list.
    for (const Json& color : content().liveries()["colors"])
        EXPECT_NE(color, Json::parse("[0.1, 0.2, 0.3]"));
    EXPECT_EQ(content().character_sources(),
              Json::parse(R"([{"file": "content/core/character.json", "base": "content/core"},
                              {"file": "content/extra1/items.json", "base": "content/extra1"}])"));
}

// The entry "shared" carries the data of extra1 yet stands before "missing_file", ahead of the
// maps that extra1 adds itself. An override that erased and appended would move it towards the end
// and break the order checked here.
TEST_F(Registry, LaterPackWinsInTheEarlierPlace) {
    EXPECT_EQ(row("shared").pack, "extra1");
    EXPECT_EQ(row("shared").file, "content/extra1/maps/x1.json");
    EXPECT_EQ(row("shared").kind, "extra");
    EXPECT_THAT(map_ids(), ElementsAre("douro", "campo", "c_finite", "shared", "missing_file",
                                       "hill", "x1", "ev_past", "ev_today", "ev_open", "tourney"));
    // The sprite path comes back already joined with the base folder of the pack that won, so a
    // caller can open it without knowing which pack that was.
    const Json& rally = content().car_def("rally");
    EXPECT_EQ(rally["top_kmh"], 150);
    EXPECT_EQ(rally["base"], "content/extra1");
    EXPECT_EQ(rally["sprite"]["path"], "content/extra1/art/rally.webp");
}

// The rules apply in this order: endless makes a track, a finite core map is "core", and only then
// does the entry of another pack decide between extra, event and cup.
TEST_F(Registry, MapKindsFollowEndlessThenPackThenEntry) {
    EXPECT_EQ(row("douro").kind, "track");
    EXPECT_EQ(row("hill").kind, "track");     // endless in an extra pack is still a career track
    EXPECT_EQ(row("c_finite").kind, "core");  // core's finite maps whatever the entry says
    EXPECT_EQ(row("x1").kind, "extra");
    EXPECT_EQ(row("ev_open").kind, "event");
    EXPECT_EQ(row("tourney").kind, "cup");
    // Events and cups also come from finite maps but are not listed as extras. tracks() does not
    // follow the registration order: douro was registered before campo and is listed after it.
    EXPECT_THAT(content().extra_maps(), ElementsAre("shared", "x1"));
    EXPECT_THAT(content().tracks(), ElementsAre("campo", "douro", "hill"));
}

// A map whose file cannot be read keeps its row with default values, so it still appears in the
// list. Its data is an empty object, the same as for an id that was never registered.
TEST_F(Registry, MapWithoutReadableFileIsRegisteredPlain) {
    const MapEntry& missing = row("missing_file");
    EXPECT_EQ(missing.kind, "core");
    EXPECT_FALSE(missing.endless);
    EXPECT_EQ(missing.order, 100);
    EXPECT_EQ(missing.theme, "");
    EXPECT_EQ(missing.name, Json::object());
    EXPECT_EQ(content().map_data("missing_file"), Json::object());
    EXPECT_EQ(content().map_data("no_such_map"), Json::object());
}

TEST_F(Registry, UnsafeMapIdsAreRefusedWithOneLineEach) {
    EXPECT_FALSE(content().maps().contains("../../x"));
    EXPECT_FALSE(content().maps().contains("Bad Id"));
    // Asking for the data of a refused id gives an empty object too, so the id is never turned
    // into a path that climbs out of the pack folder.
    EXPECT_EQ(content().map_data("../../x"), Json::object());
    EXPECT_THAT(
        start_log,
        HasSubstr("CONTENT skipped map entry {\"file\":\"maps/finite.json\",\"id\":\"../../x\"}"));
    EXPECT_THAT(start_log, HasSubstr("\"id\":\"Bad Id\""));
}

TEST_F(Registry, MapDataResolvesPicturePathsAndAddsBase) {
    // The result is held by value because art below refers into it. On a const Json, operator[]
    // needs the key to exist, so a key dropped by map_data would be a precondition error here, not
    // a null.
    const Json map = content().map_data("douro");
    EXPECT_EQ(map["_base"], "content/core");
    const Json& art = map["art"];
    // Picture names gain the pack's base folder, and the upper-case MID.PNG shows that the
    // extension is matched without regard to case. The sky under assets/ gets no pack folder, and
    // readme.txt and the tint array are no pictures and stay as they are.
    EXPECT_EQ(art["far"], "content/core/paint/far.webp");
    EXPECT_EQ(art["mid"], "content/core/paint/MID.PNG");
    EXPECT_EQ(art["sky"], "assets/paint/douro_sky.jpg");
    EXPECT_EQ(art["notes"], "readme.txt");
    EXPECT_EQ(art["tint"], Json::parse("[1, 0.9, 0.8]"));
    // These three come out as empty strings rather than as paths, so code that loads the art has
    // to accept an empty name.
    EXPECT_EQ(art["dirt"], "");
    EXPECT_EQ(art["grass_pic"], "");
    EXPECT_EQ(art["user_pic"], "");
    EXPECT_EQ(content().map_data("shared")["_base"], "content/extra1");
}

// A theme without art and a theme nobody defined both fall back to the art of "douro", so a caller
// gets usable art as long as that theme has some.
TEST_F(Registry, ThemeArtComesFromTheFirstEndlessMapOfTheTheme) {
    EXPECT_EQ(content().theme_art("douro")["far"], "content/core/paint/far.webp");
    EXPECT_EQ(content().theme_art("montanha")["far"], "content/extra1/hill_far.png");
    EXPECT_EQ(content().theme_art("campo"), content().theme_art("douro"));  // campo has no art
    EXPECT_EQ(content().theme_art("unknown"), content().theme_art("douro"));
}

TEST_F(Registry, EventsListedUntilTheirEndDay) {
    EXPECT_THAT(content().events(), ElementsAre("ev_today", "ev_open"));
    // Only the date changes here, with no rescan in between: events() compares the end days with
    // today at the moment it is called.
    world.decoders.today = "2025-06-16";
    EXPECT_THAT(content().events(), ElementsAre("ev_open"));
    // Setting the day back brings ev_past into the list again, because an event that is over stays
    // registered and is merely left out of events().
    world.decoders.today = "2025-05-01";
    EXPECT_THAT(content().events(), ElementsAre("ev_past", "ev_today", "ev_open"));
}

TEST_F(Registry, StripeOverrideKeepsPositionAndTakesTheNewData) {
    // The ids are gathered in list order to show that flame, though redefined by extra1, is still
    // first.
    Ids ids;
    for (const Json& s : content().liveries()["stripes"]) ids.push_back(s["id"]);
    EXPECT_THAT(ids, ElementsAre("flame", "wave", "zig"));
    const Json& flame = content().stripe("flame");
    EXPECT_EQ(flame["path"], "content/extra1/stripes/flame2.png");
    EXPECT_EQ(flame["rarity"], "epic");
    EXPECT_FALSE(flame.contains("price"));  // the whole entry is replaced, not merged
    EXPECT_EQ(content().stripe("wave")["path"], "content/core/stripes/wave.png");
    EXPECT_EQ(content().stripe("nope"), Json::object());
    EXPECT_EQ(content().liveries()["colors"],
              Json::parse("[[1.0, 0.0, 0.0], [0.0, 0.0, 1.0], [0.5, 0.5, 0.5]]"));
    EXPECT_THAT(start_log, HasSubstr("skipped stripe with id \"../up\""));
}

// The loader fills in what the game expects to find, so readers of a car need no checks of their
// own. A car without a valid torque is refused as a whole, and the log names the car, its pack and
// the field.
TEST_F(Registry, CarsAreNormalisedSortedAndIncompleteOnesRefused) {
    EXPECT_THAT(content().car_ids(), ElementsAre("buggy", "rally"));
    const Json& buggy = content().car_def("buggy");
    EXPECT_EQ(buggy["id"], "buggy");
    EXPECT_EQ(buggy["art"], "buggy");
    EXPECT_EQ(buggy["poly"], Json::array());
    EXPECT_EQ(content().car_def("rally")["paints"].size(), 8u);
    EXPECT_FALSE(content().cars().contains("broken"));
    EXPECT_THAT(start_log,
                HasSubstr("CONTENT skipped car broken in content/core: no valid \"torque\""));
    // An unknown id gives the rally car, not an empty object, as long as rally is registered.
    EXPECT_EQ(content().car_def("no_such_car")["id"], "rally");
}

TEST_F(Registry, LocPrefersTheLanguageThenEnglishThenPortuguese) {
    struct Case {
        const char* value;
        const char* language;
        const char* text;
    };
    // The lookup goes from the language to en, to pt, then to the first entry. With pt and es
    // present and fr asked for, neither fr nor en exists, so pt wins. A value that is no object is
    // turned into text, and null becomes the empty string.
    const Case cases[] = {
        {R"({"pt": "Olá", "en": "Hello", "fr": "Salut"})", "fr", "Salut"},
        {R"({"pt": "Olá", "en": "Hello", "fr": "Salut"})", "de", "Hello"},
        {R"({"pt": "Olá", "es": "Hola"})", "fr", "Olá"},
        {R"({"es": "Hola"})", "fr", "Hola"},
        {R"({})", "fr", ""},
        {R"("plain")", "fr", "plain"},
        {R"(42)", "fr", "42"},
        {R"(null)", "fr", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Content::loc(Json::parse(c.value), c.language), c.text) << c.value;

    // The region is ignored, so fr_CA finds the fr text. The locale is read at each call, and
    // changing it needs neither a rescan nor a restart.
    world.decoders.locale = "fr_CA";
    EXPECT_EQ(content().map_name("x1"), "Colline");
    world.decoders.locale = "pt_BR";
    EXPECT_EQ(content().map_name("x1"), "Colina");  // no pt, no en: the first entry
    EXPECT_EQ(content().map_name("douro"), "Douro");
    EXPECT_EQ(content().map_name("campo"), "Fields");
    // A map without a name shows its id, whether it is registered or not, so the label is not
    // empty.
    EXPECT_EQ(content().map_name("missing_file"), "missing_file");
    EXPECT_EQ(content().map_name("not_registered"), "not_registered");
}

TEST_F(Registry, RescanRebuildsAndTellsListeners) {
    int changes = 0;
    const Connection listening = content().content_changed.connect([&] { ++changes; });
    // Taken as a copy, so that the comparison after the rescan is with the old data and not with
    // the rebuilt data.
    const Json before = content().map_data("douro");
    content().rescan();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(content().map_data("douro"), before);
    // The counts equal those of the first scan. A rescan that added to the old lists without
    // clearing them would leave 4 character sources instead of 2.
    EXPECT_EQ(content().maps().size(), 11u);
    EXPECT_EQ(content().liveries()["stripes"].size(), 3u);
    EXPECT_EQ(content().character_sources().size(), 2u);
}

}  // namespace
}  // namespace tarvenza

namespace tarvenza {
namespace {

// Starts from a complete fixture car and changes only id and order, so the loader has no missing
// field to refuse it for.
std::string car_text(const char* id, int order) {
    Json car = Json::parse(test::read_fixture("app/content/core/cars/buggy.json"));
    car["id"] = id;
    car["order"] = order;
    return car.dump();
}

TEST(CarFallback, UnknownCarIsRallyElseTheFirstRegisteredElseEmpty) {
    test::TempDir app;
    // zed is listed first but has the higher order, 5 against 1. The fallback below picks zed, so
    // it goes by registration and not by the sorted order.
    app.write("content/core/pack.json", R"({"schema": 2, "cars": [
        {"id": "zed", "file": "zed.json"}, {"id": "alpha", "file": "alpha.json"}]})");
    app.write("content/core/zed.json", car_text("zed", 5));
    app.write("content/core/alpha.json", car_text("alpha", 1));
    {
        // The block ends this world before the pack file is rewritten, and the second world then
        // starts afresh on the same application folder.
        test::PackWorld world;
        const Content& content = world.start(app.path());
        EXPECT_EQ(content.car_def("unknown")["id"], "zed");
        EXPECT_EQ(content.car_def("alpha")["id"], "alpha");
    }
    app.write("content/core/pack.json", R"({"schema": 2, "cars": []})");
    test::PackWorld world;
    const Content& content = world.start(app.path());
    // With no car left to fall back on, the answer is an empty object, so callers cannot rely on
    // an id being there.
    EXPECT_EQ(content.car_def("unknown"), Json::object());
    EXPECT_TRUE(content.car_ids().empty());
    EXPECT_EQ(content.theme_art("douro"), Json::object());  // no endless map at all
    EXPECT_EQ(content.theme_art("noite"), Json::object());
}

}  // namespace
}  // namespace tarvenza
