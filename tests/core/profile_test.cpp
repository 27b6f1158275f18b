// The profile and the career files: first and later launches, what survives a load and a
// save, malformed files, torn writes, the token's privacy and the test modes.
#include <sys/stat.h>

#include <regex>

#include "game_world.h"
#include "platform/io/config_file.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

using ProfileTest = GameWorld;

// Reads the file and not the running Game, so it shows what was really saved. A file that does not
// load gives a null Json.
Json stored_profile(const TempDir& data) {
    const auto sections = load_config(data / "tarvenza.cfg");
    return sections ? jobject(*sections, "settings") : Json();
}

// A failed ASSERT leaves only this helper and not the test that called it. It also needs a
// function returning void, so the helper cannot hand back a value.
void write_profile(const TempDir& data, const Json& settings) {
    ASSERT_TRUE(save_config(data / "tarvenza.cfg", Json{{"settings", settings}}));
}

// A missing file is parsed as empty text, the same as an empty one.
Json stored_json(const TempDir& data, const char* name) {
    return parse_json(read_file(data / name).value_or(""));
}

TEST_F(ProfileTest, FirstLaunchMakesThePlayerAndSecondLaunchGrantsNothing) {
    launch();
    const Json first = stored_profile(data);
    EXPECT_TRUE(std::regex_match(jget(first, "player_id", ""), std::regex("[0-9a-f]{8}")));
    // The id mixes the random value with the launch time.
    char expected_id[9];
    // The fixed time is 0x69acbbff, and 0x12345678 ^ 0x69acbbff = 0x7b98ed87, so the id is
    // "7b98ed87". The buffer holds eight digits and the closing zero.
    std::snprintf(expected_id, sizeof expected_id, "%08x",
                  FIXED_RANDOM ^ static_cast<std::uint32_t>(FIXED_TIME));
    EXPECT_EQ(jget(first, "player_id", ""), expected_id);
    EXPECT_EQ(jget(first, "player_name", ""), "Piloto 9896");  // 0x12345678 % 10000
    EXPECT_EQ(jget<int>(first, "coins", -1), 500);
    EXPECT_TRUE(jget<bool>(first, "welcome", false));
    EXPECT_EQ(jget(first, "country", ""), "BR");
    EXPECT_EQ(fs::status(data / "tarvenza.cfg").permissions() & fs::perms::all, OWNER_ONLY);

    // The random source and the locale change so that anything made anew would show: the name
    // would become Piloto 7295 and the country FR.
    GameSetup again = setup();
    again.random = [] { return 0xffffffffu; };
    again.system_locale = "fr_FR";
    Game& second = launch(std::move(again));
    EXPECT_EQ(second.setting("player_id", ""), expected_id);
    EXPECT_EQ(second.setting("player_name", ""), "Piloto 9896");
    EXPECT_EQ(second.coins(), 500);
    EXPECT_EQ(second.setting("country", ""), "BR");
}

TEST_F(ProfileTest, DefaultsComeInTheirOrderAndFillWhatTheFileLacks) {
    // The file gives four keys in another order than the defaults. The loaded settings must still
    // list every default in its fixed place, with the file's values laid over them. With welcome
    // already true no gift is added, so the coins stay at 42.
    write_profile(data,
                  {{"coins", 42}, {"music", 1.0}, {"welcome", true}, {"player_id", "abcdef01"}});
    Game& g = launch();
    std::vector<std::string> keys;
    for (const auto& [key, value] : g.settings().items()) keys.push_back(key);
    const std::vector<std::string> expected = {
        "locale",     "music",     "sfx",          "coins",    "welcome",      "car",
        "owned_cars", "paint",     "owned_paints", "upgrades", "player_name",  "player_id",
        "vibrate",    "token",     "country",      "account",  "has_password", "owned_items",
        "consent",    "onboarded", "email"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(g.setting<bool>("vibrate", false));  // absent from the file
    EXPECT_EQ(g.coins(), 42);
    EXPECT_TRUE(g.settings()["music"].is_number_float());  // 1.0 stays a real
    EXPECT_EQ(g.car(), "rally");
}

TEST_F(ProfileTest, UnknownKeysSurviveALoadAndASave) {
    // The file has no coins and says the gift was paid, so the balance starts at 0 and add_coins
    // brings it to 5. That call also rewrites the whole file, which is where a key the Game does
    // not know could get lost.
    write_profile(data, {{"welcome", true},
                         {"player_id", "abcdef01"},
                         {"future_flag", {{"a", Json::array({1, 2})}}}});
    Game& g = launch();
    g.add_coins(5);
    const Json stored = stored_profile(data);
    EXPECT_EQ(stored["future_flag"], (Json{{"a", Json::array({1, 2})}}));
    EXPECT_EQ(jget<int>(stored, "coins", 0), 5);
}

TEST_F(ProfileTest, AnUnreadableProfileStartsANewPlayer) {
    data.write("tarvenza.cfg", "this is [not toml");
    Game& g = launch();
    // The gift of 500 shows that this is a new player and not an old one with an empty balance.
    EXPECT_EQ(g.coins(), 500);
    EXPECT_EQ(g.setting("player_id", "").size(), 8u);
}

TEST_F(ProfileTest, FilesThatDoNotLoadAreKeptAsideWithALine) {
    // The texts fail in different ways: broken syntax, a missing section, a byte that is not
    // UTF-8, valid JSON that is no object, and an empty file. Each must be kept byte for byte
    // under the new name.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"tarvenza.cfg", "coins = [not toml"},
        {"tarvenza.cfg", "[other]\ncoins = 9\n"},  // no settings section
        {"tarvenza.cfg", "[settings]\nplayer_name = \"Piloto \xff\"\n"},
        {"career2d.json", "[1, 2, 3]"},
        {"daily.json", "{not json"},
        {"stats.json", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ": " << c.text);
        // Emptying the directory removes what the last case kept. The clock stands still, so a
        // leftover copy of the same name would push the first copy of this case to "-2".
        for (const auto& file : fs::directory_iterator(data.path())) fs::remove_all(file.path());
        const std::string kept =
            std::string(c.name) + ".broken-20260307-235959";  // the fixed clock
        data.write(c.name, c.text);
        testing::internal::CaptureStdout();
        launch();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(read_file(data / kept), c.text);
        EXPECT_NE(log.find(std::string("GAME ") + c.name + " does not load; kept it as " + kept),
                  std::string::npos)
            << log;
        EXPECT_NE(read_file(data / c.name), c.text);  // a fresh file took its place
        // The same again within the second keeps both.
        data.write(c.name, c.text);
        // The clock has not moved, so the name for the kept copy is already taken and the new copy
        // gets "-2" instead of replacing the first.
        launch();
        EXPECT_EQ(read_file(data / (kept + "-2")), c.text);
    }
}

TEST_F(ProfileTest, AFolderInThePlaceOfASaveFileIsMovedAside) {
    for (const char* name : {"tarvenza.cfg", "stats.json"}) {
        SCOPED_TRACE(name);
        // Clears the file an earlier round may have left, since a folder cannot be made under a
        // name that is in use.
        fs::remove(data / name);
        data.write(std::string(name) + "/inside.txt", "kept");
        launch().add_coins(1);
        EXPECT_EQ(read_file(data / (std::string(name) + ".broken-20260307-235959/inside.txt")),
                  "kept");
        EXPECT_TRUE(fs::is_regular_file(data / name));
    }
    // The second launch kept the first one's profile.
    EXPECT_EQ(jget<int>(stored_profile(data), "coins", 0), 502);
}

TEST_F(ProfileTest, AStrayByteInAnyTextNeverCostsThePlayer) {
    GameSetup s = setup();
    // The region part is unusable, so the country falls back to the language in capitals.
    s.system_locale = "pt_\xff\xfe.UTF-8";  // LC_ALL that is not UTF-8
    Game& first = launch(std::move(s));
    EXPECT_EQ(first.setting("country", ""), "PT");
    // A lone first byte of a two-byte character, as a name cut in the middle would leave. The
    // replacement character has to go in when saving, because a profile holding the raw byte would
    // be set aside at the next load.
    first.settings()["player_name"] = "Piloto \xc3";
    first.save_settings();
    first.career()["map\xff"] = {{"best_dist", 10.0}};
    first.save_career();
    const std::string id = first.setting("player_id", "");

    Game& again = launch();
    EXPECT_EQ(again.setting("player_id", ""), id);
    EXPECT_EQ(again.coins(), 500);
    EXPECT_EQ(again.setting("player_name", ""), "Piloto \xEF\xBF\xBD");
    EXPECT_EQ(jget<double>(again.best_of("map\xEF\xBF\xBD"), "best_dist", 0), 10.0);
    // A kept copy here would mean that a file was refused, and with it the player's progress.
    for (const auto& file : fs::directory_iterator(data.path()))
        EXPECT_EQ(file.path().filename().string().find(".broken"), std::string::npos)
            << file.path();
}

TEST_F(ProfileTest, AStoredCountryOfAnyOtherFormIsFoundAgain) {
    // The country counts only as two capital letters. For the other forms it is taken from the
    // pt_BR locale and written back during the launch, while a valid JP stays although the locale
    // says otherwise.
    for (const char* stored : {"\xff\xfe", "br", "B", "BRA", "B1"}) {
        SCOPED_TRACE(stored);
        write_profile(data, {{"welcome", true}, {"player_id", "abcdef01"}, {"country", stored}});
        EXPECT_EQ(launch().setting("country", ""), "BR");
        EXPECT_EQ(jget(stored_profile(data), "country", ""), "BR");
    }
    write_profile(data, {{"welcome", true}, {"player_id", "abcdef01"}, {"country", "JP"}});
    EXPECT_EQ(launch().setting("country", ""), "JP");
}

TEST_F(ProfileTest, CareerFilesLoadOnlyObjects) {
    data.write("career2d.json", "[1, 2, 3]");
    data.write("daily.json", "{not json");
    data.write("stats.json", R"({"runs": 3})");
    // Each file is judged on its own: the two bad ones become empty objects, and the runs in the
    // good one still count.
    Game& g = launch();
    EXPECT_EQ(g.career(), Json::object());
    EXPECT_EQ(g.daily_best(), Json::object());
    EXPECT_EQ(g.totals(), (Json{{"runs", 3}}));

    g.add_totals({.dist = 120.0, .time = 30.0, .coins = 7, .reason = RunEnd::fuel});
    const Json totals = stored_json(data, "stats.json");
    EXPECT_EQ(jget<int>(totals, "runs", 0), 4);
    EXPECT_EQ(jget<int>(totals, "fuel_outs", 0), 1);
    // The default of -1 tells a stored 0 from a missing key, so the counter must be in the file
    // even though nothing crashed.
    EXPECT_EQ(jget<int>(totals, "crashes", -1), 0);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "best_run", 0), 120.0);
}

TEST_F(ProfileTest, ADailyResultRewritesAllThreeCareerFiles) {
    Game& g = launch();
    g.submit_daily("2026-03-07", 250.0, 40.0, false);
    // With the last argument false, the 40.0 is not kept and the time is stored as 0.0. The other
    // two files are written as well, though the career is still empty.
    EXPECT_EQ(stored_json(data, "daily.json"),
              (Json{{"2026-03-07", {{"dist", 250.0}, {"time", 0.0}}}}));
    EXPECT_EQ(stored_json(data, "career2d.json"), Json::object());
    EXPECT_EQ(stored_json(data, "stats.json"), g.totals());
}

TEST_F(ProfileTest, ATornWriteLeavesTheOldFilesLoadable) {
    Game& g = launch();
    g.submit_run("douro", false, 150.0, 20.0, 0, false, {});
    bool fail = true;
    GameSetup torn = setup();
    // Returning false stops a save just before the new file takes the place of the old one. The
    // callback holds a reference to a local, which is fine because the launch below destroys this
    // Game before the test ends.
    torn.before_replace = [&fail](const fs::path&) { return !fail; };
    Game& broken = launch(std::move(torn));
    broken.add_coins(1000);
    broken.submit_run("douro", false, 900.0, 60.0, 0, false, {});

    Game& reloaded = launch();
    // The extra 1000 coins and the run of 900 lived only in memory, so the values from before the
    // failed saves come back. The temporary files must be gone as well.
    EXPECT_EQ(reloaded.coins(), 500);
    EXPECT_DOUBLE_EQ(jget<double>(reloaded.best_of("douro"), "best_dist", 0), 150.0);
    for (const auto& file : fs::directory_iterator(data.path()))
        EXPECT_EQ(file.path().filename().string().find(".tmp"), std::string::npos) << file.path();
}

TEST_F(ProfileTest, TheTokenNeverReachesTheLog) {
    const std::string token = "tok-5ecret-9d1";
    write_profile(data, {{"welcome", true}, {"player_id", "abcdef01"}, {"token", token}});
    GameSetup s = setup();
    s.before_replace = [](const fs::path&) { return false; };  // every save fails and says so
    testing::internal::CaptureStdout();
    Game& g = launch(std::move(s));
    // These calls save for different reasons, and each failed save is a chance for the settings to
    // end up in a message.
    g.add_coins(10);
    g.buy_item("stripe:flame", 5);
    g.set_locale("fr");
    g.submit_run("hill", true, 800.0, 90.0, 60, true, {{"coins", 50}});
    const std::string log = testing::internal::GetCapturedStdout();
    // Without this check an empty log would pass the search for the token. The last check does the
    // same for the token itself, which must still be in the settings to be able to leak.
    EXPECT_NE(log.find("tarvenza.cfg"), std::string::npos);  // the failures were reported
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(g.setting("token", ""), token);
}

TEST_F(ProfileTest, TestModeLoadsNothingAndWritesNothing) {
    write_profile(data, {{"welcome", true}, {"player_id", "abcdef01"}, {"coins", 7}});
    data.write("career2d.json", R"({"douro": {"best_dist": 50}})");
    // Kept as text, so that even a rewrite with equal values in another layout would show.
    const auto before = read_file(data / "tarvenza.cfg");
    GameSetup s = setup();
    s.test_mode = true;
    Game& g = launch(std::move(s));
    EXPECT_EQ(g.coins(), 500);  // a fresh player, in memory only
    EXPECT_EQ(g.career(), Json::object());
    g.add_coins(5);
    g.submit_run("douro", false, 400.0, 30.0, 0, false, {});
    g.add_totals({.dist = 400.0});
    EXPECT_EQ(read_file(data / "tarvenza.cfg"), before);
    EXPECT_EQ(read_file(data / "career2d.json"), R"({"douro": {"best_dist": 50}})");
    // Not even a file that was absent may be created. Test mode also skips onboarding, though this
    // player has given no consent.
    EXPECT_FALSE(fs::exists(data / "stats.json"));
    EXPECT_FALSE(g.needs_onboarding());
}

// The creator's preview is never saved, and while it lasts it is the avatar everywhere.
TEST_F(ProfileTest, TheAvatarIsThePreviewThenTheSavedOneThenTheDefault) {
    Game& g = launch();
    const Json fallback = content().characters().default_cfg();
    EXPECT_EQ(g.avatar(), fallback);
    g.settings()["character"] = {{"hat", "cap"}};
    g.save_settings();
    g.set_preview({{"hat", "crown"}});
    EXPECT_EQ(g.avatar(), Json({{"hat", "crown"}}));
    // The preview hides the saved avatar without touching the file.
    EXPECT_EQ(stored_profile(data)["character"], Json({{"hat", "cap"}}));
    // An empty object ends the preview, and the saved character shows again.
    g.set_preview(Json::object());
    EXPECT_EQ(g.avatar(), Json({{"hat", "cap"}}));
}

}  // namespace
}  // namespace tarvenza::test
