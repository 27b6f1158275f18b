// The settings: the language buttons and a change of language, the volumes and switches that
// write through to the saved profile, the consent choices that leave the acceptance alone,
// the account status, and a fit in every language.
#include "ui/screens/settings_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "core/game.h"
#include "core/translations.h"
#include "front_end_world.h"
#include "panels_fit.h"
#include "support/temp_dir.h"
#include "ui/kit/slider.h"
#include "ui/kit/switch.h"
#include "ui/kit/ui.h"
#include "ui/overlays/consent_screen.h"

namespace tarvenza {
namespace {

using test::FrontEndWorld;

// Parses the same locale file the game is given, so the tests compare the screen with the shipped
// texts and not with copies. A file that cannot be opened gives an empty text to parse.
Translations::Table texts_of(std::string_view language) {
    std::ifstream in(test::SOURCE_DIR / "locale" / (std::string(language) + ".txt"));
    std::stringstream all;
    all << in.rdbuf();
    return Translations::parse(all.str());
}

class Settings : public FrontEndWorld {
protected:
    // The empty code stands for the automatic choice. The button is looked up on each call, so
    // after a rebuild the test gets the one on the screen as it now stands.
    Button* language(std::string_view code) {
        return main().screen_area().find_as<Button>(SettingsScreen::language_button(code));
    }
    // Gives null when the screen has no such control, which the window switch test relies on.
    template <class T>
    T* part(std::string_view name) {
        return main().screen_area().find_as<T>(name);
    }
    // Every text the screen shows, on labels and buttons.
    std::set<std::string> texts() {
        // A set, so a text shown twice counts once and the order on the screen does not matter.
        std::set<std::string> out;
        std::vector<Label*> labels;
        collect(main().screen_area(), labels);
        for (const Label* l : labels) out.insert(l->text());
        std::vector<Button*> buttons;
        collect(main().screen_area(), buttons);
        for (const Button* b : buttons) out.insert(b->text());
        return out;
    }
};

TEST_F(Settings, TheButtonOfTheStoredLanguageIsTheRedOne) {
    struct Case {
        const char* stored;
        const char* red;
    };
    // Automatic stays lit whatever language it picked (English here).
    const Case cases[] = {{"", ""}, {"fr", "fr"}, {"pt", "pt"}};
    open("settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        game().set_locale(c.stored);
        // The language was changed through the game and not by a press, so the screen is rebuilt
        // before its colours are read.
        main().rebuild();
        // Each stored value must light one button and leave the other four plain: with "fr"
        // stored, only "fr" is red. With nothing stored, "en" stays plain although English is in
        // use.
        for (const char* code : {"", "pt", "en", "fr", "es"}) {
            Button* b = language(code);
            ASSERT_NE(b, nullptr) << code;
            EXPECT_EQ(b->styles().normal.box.bg,
                      std::string_view(code) == c.red ? UI::RED : UI::NAVY_L)
                << code;
        }
    }
}

TEST_F(Settings, ChoosingALanguageShowsEveryTextInItAtOnce) {
    open("settings");
    // The English texts that French words differently.
    const Translations::Table en = texts_of("en"), fr = texts_of("fr");
    // A text spelt the same in both languages is left out, as it would rightly still be on the
    // screen after the change.
    std::set<std::string> english;
    for (const auto& [key, text] : en)
        if (fr.contains(key) && fr.at(key) != text) english.insert(text);
    const auto english_shown = [&] {
        std::vector<std::string> out;
        for (const std::string& t : texts())
            if (english.contains(t)) out.push_back(t);
        return out;
    };
    // Without some English text found beforehand, the empty list expected after the press would
    // prove nothing.
    ASSERT_FALSE(english_shown().empty());

    // No rebuild is asked for here: the press alone must bring the new texts.
    press(language("fr"));
    EXPECT_EQ(game().setting("locale", ""), "fr");
    // The setting is the stored choice and locale() the language in use; they differ on automatic,
    // so both are checked.
    EXPECT_EQ(game().locale(), "fr");
    EXPECT_EQ(english_shown(), std::vector<std::string>{});
    EXPECT_TRUE(shows(fr.at("SET_TITLE")));
    EXPECT_TRUE(shows(fr.at("CTRL_GAS"))) << "the controls table too";
    EXPECT_EQ(language("fr")->styles().normal.box.bg, UI::RED);
}

// On the keys or a pad, the rebuilt screen keeps the focus on the language just chosen.
TEST_F(Settings, AKeyedChoiceOfLanguageKeepsItsFocus) {
    open("settings");
    tree.focus(language("es"), true);
    tree.handle(key(UiKey::Accept));
    run(0.05);
    EXPECT_EQ(game().locale(), "es");
    // The button is looked up again after the choice, so the focus must be on the one now on the
    // screen.
    EXPECT_EQ(tree.focused(), language("es"));
    EXPECT_TRUE(tree.focus_ring_visible());
}

TEST_F(Settings, TheAccountStatusNamesARegisteredPlayerAsTyped) {
    struct Case {
        const char* name;
        bool registered;
        std::string shown;
    };
    const Case cases[] = {
        {"guest", false, ui().tr("ACC_GUEST_STATUS")},
        // A name that looks like a pattern is put in as it is.
        {"registered", true, "Signed in as Ana %s"},
    };
    // The name is stored for both cases, so the guest case also shows that a stored name alone
    // does not make a player registered.
    game().settings()["player_name"] = "Ana %s";
    open("settings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().settings()["token"] = c.registered ? "t0k3n" : "";
        game().settings()["has_password"] = c.registered;
        main().rebuild();
        EXPECT_TRUE(shows(c.shown));
    }
}

// This fixture's front end is opened without the window links. TheSwitchesWriteThrough covers the
// other side, where open_settings() gives them.
TEST_F(Settings, TheWindowSwitchShowsOnlyWithTheWindowLinks) {
    open("settings");
    EXPECT_EQ(part<Switch>(SettingsScreen::FULLSCREEN), nullptr);
}

TEST_F(Settings, FitsItsPanelsInEveryLanguage) {
    // A registered player with a long name, so the status line is measured with the name in it.
    game().settings()["player_name"] = "Bartolomeu Quaresma";
    game().settings()["token"] = "t0k3n";
    game().settings()["has_password"] = true;
    open("settings");
    for (const std::string_view language : Game::LOCALES) {
        SCOPED_TRACE(language);
        game().set_locale(language);
        main().rebuild();
        run(1.0);
        EXPECT_TRUE(test::fits_in_panels(main().screen_area(), CANVAS));
    }
}

// The settings of a game that saves, over a folder that a second game then starts from.
class SavedSettings : public FrontEndWorld {
protected:
    // Plays nothing and keeps the last level set on each bus, for the tests to read.
    struct Buses final : SoundOut {
        void set_bus_volume_db(std::string_view bus, double db) override {
            levels[std::string(bus)] = db;
        }
        Voice play(std::string_view, std::string_view, double, double, bool) override {
            return NO_VOICE;
        }
        void stop(Voice) override {}
        bool playing(Voice) const override { return false; }
        std::map<std::string, double> levels;
    };

    // The tree comes from the base class and outlives context_, so the screen built over context_
    // is removed while that still exists.
    ~SavedSettings() override { tree.root().clear_children(); }

    // Each call makes a new game over the same folder, so a later one starts from what an earlier
    // one saved.
    std::unique_ptr<Game> start_game() {
        GameSetup setup;
        setup.data_dir = folder_.path();
        setup.locale_dir = test::SOURCE_DIR / "locale";
        setup.sound = &buses;
        setup.system_locale = "en_US";
        auto game = std::make_unique<Game>(content(), setup);
        game->start();
        return game;
    }
    // A fresh front end on the settings over `game`, in place of any before.
    Main& open_settings(Game& game) {
        // The old screen goes first, since emplace() destroys the context it was built over.
        tree.root().clear_children();
        context_.emplace(UIContext{font(), ui().textures, content(), game, tweens});
        FrontEndLinks links;
        // A plain flag plays the window's part, so a test can read what the switch asked for.
        links.fullscreen = [this] { return fullscreen; };
        links.set_fullscreen = [this](bool on) { fullscreen = on; };
        game.set_menu_screen(std::string(Main::SETTINGS));
        Main& m = tree.root().add(std::make_unique<Main>(*context_, tree, std::move(links)));
        tree.update(CANVAS);
        m.start();
        run(0.5);
        return m;
    }
    template <class T>
    T* part(Main& m, std::string_view name) {
        return m.screen_area().find_as<T>(name);
    }

    Buses buses;
    bool fullscreen = false;

private:
    test::TempDir folder_;
    std::optional<UIContext> context_;
};

TEST_F(SavedSettings, AVolumeMovesInStepsAndIsKeptForTheNextStart) {
    auto game = start_game();
    Main& m = open_settings(*game);
    auto* music = part<Slider>(m, SettingsScreen::MUSIC);
    ASSERT_NE(music, nullptr);
    EXPECT_DOUBLE_EQ(music->value(), 0.5);
    tree.focus(music);
    tree.handle(key(UiKey::Right));
    // From 0.5, one press of Right adds 0.05. The fallback of 0.0 makes a missing setting fail.
    EXPECT_DOUBLE_EQ(game->setting<double>("music", 0.0), 0.55) << "one step";
    music->set_value(0.0);
    // Zero volume has no finite value in decibels, so a fixed floor is expected.
    EXPECT_DOUBLE_EQ(buses.levels.at("Music"), -80.0) << "at once, to the lowest level";

    // The first game is still alive here, so the volume must have been saved when it changed, not
    // when the game closed.
    auto again = start_game();
    EXPECT_DOUBLE_EQ(again->setting<double>("music", 0.5), 0.0);
    Main& restarted = open_settings(*again);
    EXPECT_DOUBLE_EQ(part<Slider>(restarted, SettingsScreen::MUSIC)->value(), 0.0);
    EXPECT_DOUBLE_EQ(part<Slider>(restarted, SettingsScreen::SFX)->value(), 0.9);
}

TEST_F(SavedSettings, AConsentChoiceLeavesTheAcceptanceAsItWas) {
    auto game = start_game();
    game->settings()["consent"] = ConsentScreen::record(true, true, "2026-12-01T10:00:00");
    game->save_settings();
    const OrderedJson accepted = game->settings()["consent"];
    Main& m = open_settings(*game);
    auto* ads = part<Switch>(m, SettingsScreen::ADS);
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->on());
    click_on(ads);
    EXPECT_FALSE(ads->on());

    // Only the one field may differ; the rest of the record must stay equal to the accepted one.
    OrderedJson expected = accepted;
    expected["ads_personalised"] = false;
    EXPECT_EQ(game->settings()["consent"], expected);
    auto again = start_game();
    EXPECT_EQ(Json(again->settings()["consent"]), Json(expected)) << "saved";
    EXPECT_FALSE(again->needs_consent()) << "the consent screen does not come back";
}

TEST_F(SavedSettings, TheSwitchesWriteThrough) {
    auto game = start_game();
    Main& m = open_settings(*game);
    auto* vibrate = part<Switch>(m, SettingsScreen::VIBRATE);
    auto* window = part<Switch>(m, SettingsScreen::FULLSCREEN);
    ASSERT_NE(vibrate, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(vibrate->on());
    click_on(vibrate);
    click_on(window);
    EXPECT_TRUE(fullscreen);
    // The fallback is true, so this passes only if the new game finds a saved false.
    EXPECT_FALSE(start_game()->setting<bool>("vibrate", true));
}

}  // namespace
}  // namespace tarvenza
