// The device services: language choice, volumes, effects and music, vibration, key actions,
// and the texts of times, dates and countries.
#include "game_world.h"

namespace tarvenza::test {
namespace {

using ServicesTest = GameWorld;

TEST(FmtTime, RaceTimeTexts) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "--:--.--"},  {-3.0, "--:--.--"}, {83.456, "1:23.46"},         {59.999, "1:00.00"},
        {0.004, "0:00.00"}, {9.5, "0:09.50"},   {62 * 60 + 5.5, "62:05.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(Game::fmt_time(c.seconds), c.text) << c.seconds;
}

// A two-letter region after "_" or "-" wins and is put in capitals, so fr_ca gives CA. Without a
// usable region the language decides: en gives GB, and es_1x drops "1x" and gives ES. When neither
// helps, as with zh_Hans_CN, the answer is PT.
TEST(DetectCountry, FromTheSystemLocale) {
    const struct {
        const char* locale;
        const char* country;
    } cases[] = {
        {"pt_BR", "BR"},
        {"en-US", "US"},
        {"en", "GB"},
        {"fr_ca", "CA"},
        {"de", "DE"},
        {"fr_BE.UTF-8", "BE"},
        {"zh_Hans_CN", "PT"},
        {"", "PT"},
        {"it", "IT"},
        // A locale name with stray bytes never gives anything but two letters.
        {"pt_\xc3\xa9", "PT"},
        {"fr_\xff\xfe", "FR"},
        {"\xff\xfe_\xfd\xfc", "PT"},
        {"es_1x", "ES"},
    };
    for (const auto& c : cases) EXPECT_EQ(Game::detect_country(c.locale), c.country) << c.locale;
}

// The scale is 20 * log10(volume): 0.5 gives 20 * -0.30103 = -6.0206. Zero has no finite
// logarithm, so it is pinned to -80 dB.
TEST(VolumeDb, LinearVolumesToDecibels) {
    EXPECT_DOUBLE_EQ(Game::volume_db(0.0), -80.0);
    EXPECT_NEAR(Game::volume_db(0.5), -6.0206, 1e-4);
    EXPECT_NEAR(Game::volume_db(0.9), -0.9151, 1e-4);
    EXPECT_DOUBLE_EQ(Game::volume_db(1.0), 0.0);
}

TEST_F(ServicesTest, TodayIsTheUtcDate) { EXPECT_EQ(launch().today(), "2026-03-07"); }

// 1772841600 is midnight UTC of 2026-03-07. Adding 32707 seconds gives 09:05:07, which needs a
// leading zero in each field, and taking one second away must step back a whole day.
TEST_F(ServicesTest, NowIsTheUtcDateAndTimeWithPaddedFields) {
    const struct {
        std::int64_t unix_time;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00"},
        {1772841600 + 9 * 3600 + 5 * 60 + 7, "2026-03-07T09:05:07"},
        {1772841600 - 1, "2026-03-06T23:59:59"},
    };
    for (const auto& c : cases) {
        GameSetup s = setup();
        s.clock = [t = c.unix_time] { return t; };
        EXPECT_EQ(launch(s).now_utc(), c.text) << c.unix_time;
    }
}

// The region and the case of the locale don't matter: pt_BR gives pt and FR gives fr. A language
// the game doesn't offer, such as de, gives English.
TEST_F(ServicesTest, AutomaticLanguageFollowsTheDeviceWhenSupported) {
    const struct {
        const char* system;
        const char* language;
    } cases[] = {{"de_DE", "en"}, {"es_ES", "es"}, {"pt_BR", "pt"}, {"FR", "fr"}, {"", "en"}};
    for (const auto& c : cases) {
        GameSetup s = setup();
        s.system_locale = c.system;
        EXPECT_EQ(launch(std::move(s)).locale(), c.language) << c.system;
    }
}

TEST_F(ServicesTest, AChosenLanguageIsStoredAndAppliedAsIs) {
    Game& g = launch();
    g.set_locale("fr");
    EXPECT_EQ(g.locale(), "fr");
    g.set_locale("de");  // not offered, but applied unchanged
    EXPECT_EQ(g.locale(), "de");
    // A second launch still reports de, so the choice was saved and not just held by g.
    EXPECT_EQ(launch().locale(), "de");
    launch().set_locale("");
    EXPECT_EQ(game().locale(), "pt");  // back to the device's language
}

TEST_F(ServicesTest, VolumesSetTheBuses) {
    Game& g = launch();
    // These levels come from launch() alone, before any call to apply_volumes(). They match
    // volumes of 0.5 and 0.9 on the decibel scale.
    EXPECT_NEAR(sound.buses.at("Music"), -6.0206, 1e-4);
    EXPECT_NEAR(sound.buses.at("SFX"), -0.9151, 1e-4);
    g.settings()["music"] = 0.0;
    g.settings()["sfx"] = 1.0;
    g.apply_volumes();
    EXPECT_DOUBLE_EQ(sound.buses.at("Music"), -80.0);
    EXPECT_DOUBLE_EQ(sound.buses.at("SFX"), 0.0);
}

TEST_F(ServicesTest, EffectsPlayTheirFileOnTheEffectsBus) {
    Game& g = launch();
    g.sfx("click", -6.0, 1.3);
    g.sfx("click");
    g.sfx("../audio/click");  // a name never leaves audio/
    g.sfx("a/b");
    // Four calls leave two voices, as both names with a slash are dropped. The check is an ASSERT
    // because the lines below index played[0] and played[1].
    ASSERT_EQ(sound.played.size(), 2u);  // each call its own voice
    EXPECT_EQ(sound.played[0].path, "audio/click.wav");
    EXPECT_EQ(sound.played[0].bus, "SFX");
    EXPECT_DOUBLE_EQ(sound.played[0].level_db, -6.0);
    EXPECT_DOUBLE_EQ(sound.played[0].pitch, 1.3);
    EXPECT_FALSE(sound.played[0].loop);
    EXPECT_DOUBLE_EQ(sound.played[1].level_db, 0.0);
}

TEST_F(ServicesTest, MusicStartsOnceLoopingAndStops) {
    Game& g = launch();
    g.music(true);
    // Asking for music that already plays must not add a second voice over the first.
    g.music(true);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0].path, "audio/music_menu.wav");
    EXPECT_EQ(sound.played[0].bus, "Music");
    EXPECT_TRUE(sound.played[0].loop);
    g.music(false);
    EXPECT_EQ(sound.voices_playing(), 0u);
    // Stopping has to clear the playing state too, or this call would be taken for a repeat and
    // stay silent.
    g.music(true);
    EXPECT_EQ(sound.voices_playing(), 1u);
}

TEST_F(ServicesTest, WithoutDevicesEverythingIsQuiet) {
    GameSetup s = setup();
    // The fixture's sound object still exists but is not handed to the game, so whatever it
    // records below would be a call that bypassed the setup.
    s.sound = nullptr;
    Game& g = launch(std::move(s));
    g.sfx("click");
    g.music(true);
    g.vibrate(40);  // a desktop has no vibrator
    g.apply_volumes();
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(sound.buses.empty());
}

TEST_F(ServicesTest, VibrationRespectsTheSetting) {
    std::vector<int> buzzes;
    GameSetup s = setup();
    s.vibrator = [&](int ms) { buzzes.push_back(ms); };
    Game& g = launch(std::move(s));
    g.vibrate(30);
    // The setting is looked up at each call, so switching it off silences the next vibrate()
    // without a new launch.
    g.settings()["vibrate"] = false;
    g.vibrate(40);
    // The braces make a list holding the single value 30, not thirty zeros.
    EXPECT_EQ(buzzes, std::vector<int>{30});
}

TEST_F(ServicesTest, TheRaceActionsAreBoundToKeysAndPads) {
    RecordingKeys keys;
    GameSetup s = setup();
    s.keys = &keys;
    // Keys are bound during launch, so the recorder is already filled here and the returned game
    // isn't needed.
    launch(std::move(s));
    for (const char* action : {"gas", "brake", "nitro", "pause", "restart"}) {
        EXPECT_DOUBLE_EQ(keys.dead_zones[action], Game::ACTION_DEAD_ZONE) << action;
        EXPECT_FALSE(keys.keys[action].empty()) << action;
        EXPECT_FALSE(keys.pad[action].empty()) << action;
    }
    // Comparing vectors checks the order of the bindings as well as their names.
    EXPECT_EQ(keys.keys["gas"], (std::vector<std::string>{"Right", "D", "Up", "W"}));
    EXPECT_EQ(keys.pad["brake"], (std::vector<std::string>{"lefttrigger", "-leftx", "b"}));
}

}  // namespace
}  // namespace tarvenza::test
