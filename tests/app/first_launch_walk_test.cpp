// A new player's first launch, walked through the game's own scenes and routes over a fresh
// data directory: the intro, the consent, the creator, the menu, a race and the way back to
// the garage; there the welcome coins buy an engine level, then a second race, the tracks with
// their stars and locks, the daily challenge's race, the profile's figures and the settings
// turned French. The walk is played by SDL events pushed into the window's queue, which the
// main loop hands to the scene on top exactly as it does a player's, once by the keyboard
// alone and once by a gamepad alone. Every step checks what the game saved.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_overlay.h"
#include "app/game_scenes.h"
#include "app/main_loop.h"
#include "app/services.h"
#include "content/content.h"
#include "core/career_rules.h"
#include "core/defs.h"
#include "core/game.h"
#include "core/save_files.h"
#include "core/translations.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "platform/io/vfs.h"
#include "play/race_scene.h"
#include "support/temp_dir.h"
#include "ui/kit/button.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/label.h"
#include "ui/kit/picture.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_context.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/character_creator.h"
#include "ui/overlays/check_row.h"
#include "ui/overlays/consent_screen.h"
#include "ui/screens/front_end_scene.h"
#include "ui/screens/garage_screen.h"
#include "ui/screens/main.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/swatch.h"
#include "ui/screens/tracks_screen.h"
#include "ui/screens/upgrade_row.h"
#include "world/map_gen.h"

namespace tarvenza {
namespace {

// A nearly dry tank ends the run a few metres out.
constexpr double RACE_FUEL = 0.03;
// Seconds of the game's clock a step may take before it counts as not come.
constexpr double STEP_SECONDS = 8.0;
constexpr int FRAMES_PER_SECOND = 60;

// What the player presses: a keyboard or a gamepad, each turned into the SDL events its device
// sends.
class Hands {
public:
    virtual ~Hands() = default;
    virtual void accept() = 0;
    virtual void back() = 0;
    // One step of focus toward that side (the arrows, the D-pad).
    virtual void move(UiKey toward) = 0;
    // Holds the race's gas down, or lets go.
    virtual void gas(bool down) = 0;
};

class Keyboard final : public Hands {
public:
    void accept() override { tap(SDL_SCANCODE_RETURN); }
    void back() override { tap(SDL_SCANCODE_ESCAPE); }
    void move(UiKey toward) override { tap(arrow(toward)); }
    void gas(bool down) override { key(SDL_SCANCODE_RIGHT, down); }
    void tab() { tap(SDL_SCANCODE_TAB); }
    void backspace() { tap(SDL_SCANCODE_BACKSPACE); }
    void type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = 0;
        SDL_strlcpy(e.text.text, text.c_str(), sizeof(e.text.text));
        SDL_PushEvent(&e);
    }

private:
    static SDL_Scancode arrow(UiKey toward) {
        switch (toward) {
            case UiKey::Left:
                return SDL_SCANCODE_LEFT;
            case UiKey::Right:
                return SDL_SCANCODE_RIGHT;
            case UiKey::Up:
                return SDL_SCANCODE_UP;
            default:
                return SDL_SCANCODE_DOWN;
        }
    }
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    static void tap(SDL_Scancode code) {
        key(code, true);
        key(code, false);
    }
};

class Gamepad final : public Hands {
public:
    void accept() override { tap(SDL_CONTROLLER_BUTTON_A); }
    void back() override { tap(SDL_CONTROLLER_BUTTON_B); }
    void move(UiKey toward) override { tap(pad(toward)); }
    // The A button is the gas too, beside the right trigger.
    void gas(bool down) override { button(SDL_CONTROLLER_BUTTON_A, down); }

private:
    static SDL_GameControllerButton pad(UiKey toward) {
        switch (toward) {
            case UiKey::Left:
                return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            case UiKey::Right:
                return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            case UiKey::Up:
                return SDL_CONTROLLER_BUTTON_DPAD_UP;
            default:
                return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        }
    }
    static void button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.cbutton.button = static_cast<Uint8>(b);
        SDL_PushEvent(&e);
    }
    static void tap(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
};

// The game's English wordings that French puts otherwise: what a screen in French must not
// show. A text with a value in it is known by what comes before the value.
class EnglishWordings {
public:
    EnglishWordings() {
        const Translations::Table english = table("en");
        const Translations::Table french = table("fr");
        std::set<std::string> french_texts;
        for (const auto& [key, text] : french) french_texts.insert(text);
        for (const auto& [key, text] : english) {
            const auto own = french.find(key);
            if ((own != french.end() && own->second == text) || french_texts.contains(text))
                continue;
            const std::size_t value = text.find('%');
            if (value == std::string::npos)
                whole_.insert(text);
            else if (value >= MIN_LEAD)
                leads_.push_back(text.substr(0, value));
        }
    }

    bool english(std::string_view shown) const {
        if (whole_.contains(std::string(shown))) return true;
        return std::any_of(leads_.begin(), leads_.end(),
                           [&](const std::string& lead) { return shown.starts_with(lead); });
    }

private:
    // Shorter leads ("%d m" has none) say nothing of the language.
    static constexpr std::size_t MIN_LEAD = 4;

    static Translations::Table table(std::string_view language) {
        const std::filesystem::path file = std::filesystem::path(TARVENZA_SOURCE_DIR) / "locale" /
                                           (std::string(language) + ".txt");
        return Translations::parse(read_file(file).value_or(""));
    }

    std::set<std::string> whole_;
    std::vector<std::string> leads_;
};

template <class T>
void collect(const Control& c, std::vector<T*>& out) {
    for (const auto& child : c.children()) {
        if (auto* t = dynamic_cast<T*>(child.get()); t && t->visible_in_tree()) out.push_back(t);
        collect(*child, out);
    }
}

class FirstLaunchWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // The canvas keeps its base size at half the scale: the screens lay out as in a 720p
        // window, with a quarter of the pixels to fill each frame.
        window_ = Window::create({.width = 640, .height = 360, .headless = true, .hidden = true});
        ASSERT_NE(window_, nullptr);
        renderer_ = std::make_unique<Renderer>();
        textures_ = std::make_unique<TextureCache>(TARVENZA_SOURCE_DIR);
        font_ = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
        ASSERT_NE(font_, nullptr);
        auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
        ASSERT_TRUE(vfs);
        services_ = std::make_unique<Services>(
            std::move(*vfs), ServicesSetup{.data_dir = data_.path(), .silent = true}, *textures_);
        scenes_ =
            std::make_unique<GameScenes>(*services_, *window_, *renderer_, *textures_, *font_, [] {
                RaceSceneOptions options;
                options.fuel = RACE_FUEL;
                return options;
            });
        ad_overlay_ =
            std::make_unique<AdOverlay>(UIContext::from(scenes_->context()), services_->race_ads());
        LoopSettings settings;
        settings.fixed_clock = true;
        loop_ = std::make_unique<MainLoop>(*window_, *renderer_, *services_, settings);
        loop_->set_overlay(ad_overlay_.get());
        // Whatever the machine's queue held before, the walk starts on its own events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        scenes_->screens().push(scenes_->routes().front_end);
        frames(1);
    }

    void TearDown() override {
        // The scenes go before the services they use, the services before the drawing.
        loop_.reset();
        ad_overlay_.reset();
        scenes_.reset();
        services_.reset();
    }

    // ---- The main loop's frames ----------------------------------------------------------
    void frames(int n) {
        ScreenStack& screens = scenes_->screens();
        for (int i = 0; i < n; ++i) {
            screens.apply();
            Scene* top = screens.top();
            ASSERT_NE(top, nullptr);
            loop_->frame(*top, MainLoop::FIXED_FRAME_SECONDS);
            window_->swap();
        }
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s * FRAMES_PER_SECOND))); }
    // Runs frames until `done` holds, for STEP_SECONDS at most; whether it came.
    template <class Done>
    bool until(Done done) {
        for (int i = 0; i < STEP_SECONDS * FRAMES_PER_SECOND; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // A press, then the frames that carry it out and let the answer settle in.
    void press(auto&& act) {
        act();
        frames(3);
    }

    // ---- What is on show -------------------------------------------------------------------
    FrontEndScene* front_end() const {
        return dynamic_cast<FrontEndScene*>(scenes_->screens().top());
    }
    RaceScene* race() const { return dynamic_cast<RaceScene*>(scenes_->screens().top()); }
    Main& main() const { return front_end()->main(); }
    // The overlay of that name over the menus, while it is not on its way out.
    Control* overlay(std::string_view name) const {
        if (!front_end()) return nullptr;
        Control* c = main().find(name);
        return c && !c->queued_for_free() ? c : nullptr;
    }
    Button* button_in(const Control& root, std::string_view key) const {
        const std::string shown = game().tr(key);
        std::vector<Button*> all;
        collect(root, all);
        for (Button* b : all)
            if (b->text() == shown) return b;
        return nullptr;
    }
    Game& game() const { return services_->game(); }
    Json saved_profile() const {
        return SaveFiles(data_.path(), false).load_profile().value_or(Json());
    }
    Json saved_totals() const {
        return parse_json(read_file(data_.path() / "stats.json").value_or(""));
    }

    // ---- Moving the focus --------------------------------------------------------------
    // Steers the focus onto `target` with the arrows or the D-pad, as a player aiming for it
    // would: a step along the longer way to it, else along the shorter when that one leaves
    // the focus where it was (a text field keeps Left and Right for its caret).
    bool steer_to(Hands& hands, const ControlTree& tree, const Control& target) {
        for (int step = 0; step < 24 && tree.focused() != &target; ++step) {
            const Control* at = tree.focused();
            const Vec2 to = target.global_bounds().center() -
                            (at ? at->global_bounds().center() : Vec2{0.0, 0.0});
            const UiKey across = to.x < 0.0 ? UiKey::Left : UiKey::Right;
            const UiKey down = to.y < 0.0 ? UiKey::Up : UiKey::Down;
            const bool wide = std::abs(to.x) >= std::abs(to.y);
            press([&] { hands.move(wide ? across : down); });
            if (tree.focused() == at) press([&] { hands.move(wide ? down : across); });
        }
        return tree.focused() == &target;
    }
    // Tabs round the reachable controls until the focus is on `target`.
    bool tab_to(Keyboard& keys, const ControlTree& tree, const Control& target) {
        const std::size_t reachable = tree.focusables().size();
        for (std::size_t i = 0; i <= reachable && tree.focused() != &target; ++i)
            press([&] { keys.tab(); });
        return tree.focused() == &target;
    }
    // The keyboard walk tabs where a form would; the gamepad has only its pad.
    bool reach(Hands& hands, const ControlTree& tree, const Control& target) {
        if (auto* keys = dynamic_cast<Keyboard*>(&hands)) return tab_to(*keys, tree, target);
        return steer_to(hands, tree, target);
    }

    // Tabs round every control the keys reach; whether the focus stayed inside `layer` at
    // each step (an overlay must not hand the keys to the screen it covers).
    bool tabs_stay_in(Keyboard& keys, const ControlTree& tree, const Control& layer) {
        const std::size_t reachable = tree.focusables().size();
        for (std::size_t i = 0; i <= reachable; ++i) {
            press([&] { keys.tab(); });
            const Control* at = tree.focused();
            while (at && at != &layer) at = at->parent();
            if (!at) return false;
        }
        return true;
    }

    // ---- The steps of the first launch ------------------------------------------------
    void skip_intro(Hands& hands) {
        ASSERT_NE(overlay(Main::INTRO), nullptr) << "a fresh start opens on the intro";
        // The first skip ends the splash only; the next one the opening.
        for (int i = 0; i < 4 && overlay(Main::INTRO); ++i) {
            press([&] { hands.accept(); });
            seconds(0.4);
        }
        ASSERT_TRUE(until([&] { return main().find(Main::INTRO) == nullptr; }))
            << "the intro stays after the skips";
        ASSERT_TRUE(until([&] { return overlay(Main::CONSENT) != nullptr; }))
            << "no consent screen after the intro";
    }

    // The consent's terms box and its Continue, once the screen has come in.
    struct ConsentParts {
        CheckRow* terms = nullptr;
        Button* go_on = nullptr;
    };
    ConsentParts consent_parts() const {
        ConsentParts parts;
        if (Control* consent = overlay(Main::CONSENT)) {
            std::vector<CheckRow*> rows;
            collect(*consent, rows);
            if (!rows.empty()) parts.terms = rows.front();
            parts.go_on = button_in(*consent, "BTN_CONTINUE");
        }
        return parts;
    }

    void continue_without_terms(Hands& hands) {
        seconds(0.5);
        const ConsentParts parts = consent_parts();
        ASSERT_NE(parts.terms, nullptr);
        ASSERT_NE(parts.go_on, nullptr);
        ASSERT_TRUE(reach(hands, main().tree(), *parts.go_on));
        press([&] { hands.accept(); });
        EXPECT_TRUE(parts.terms->error()) << "the terms box shows no error";
        seconds(0.6);
        EXPECT_NE(overlay(Main::CONSENT), nullptr) << "the consent went without the terms";
        EXPECT_TRUE(game().needs_consent());
        EXPECT_FALSE(saved_profile().contains("consent") &&
                     !jget<Json>(saved_profile(), "consent", Json()).empty());
    }

    void accept_terms(Hands& hands) {
        const ConsentParts parts = consent_parts();
        ASSERT_NE(parts.terms, nullptr);
        ASSERT_TRUE(reach(hands, main().tree(), *parts.terms));
        press([&] { hands.accept(); });
        ASSERT_TRUE(parts.terms->checked()) << "the terms box did not tick";
        ASSERT_TRUE(reach(hands, main().tree(), *parts.go_on));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return overlay(Main::CONSENT) == nullptr; }))
            << "the consent stays once accepted";
        const Json consent = jget<Json>(saved_profile(), "consent", Json());
        EXPECT_TRUE(jget(consent, "terms", false)) << consent.dump();
        EXPECT_EQ(jget(consent, "version", ""), Game::LEGAL_VERSION);
    }

    CharacterCreator* creator() const {
        return dynamic_cast<CharacterCreator*>(overlay(Main::CREATOR));
    }

    // `which` 0 is the boy, 1 the girl.
    void choose_gender(Hands& hands, int which) {
        ASSERT_TRUE(until([&] { return creator() != nullptr; })) << "no creator after consent";
        Control* step = creator()->find(CharacterCreator::GENDER_STEP);
        ASSERT_NE(step, nullptr) << "a first creator starts on the gender step";
        seconds(0.5);
        std::vector<Button*> choices;
        collect(*step, choices);
        ASSERT_EQ(choices.size(), 2u);
        if (auto* keys = dynamic_cast<Keyboard*>(&hands)) {
            EXPECT_TRUE(tabs_stay_in(*keys, main().tree(), *step))
                << "Tab leaves the gender step for what lies under it";
        }
        ASSERT_TRUE(steer_to(hands, main().tree(), *choices[static_cast<std::size_t>(which)]));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] {
            return creator()->find(CharacterCreator::GENDER_STEP) == nullptr;
        })) << "the gender step stays once chosen";
        EXPECT_EQ(jget(creator()->draft().cfg(), "base", std::string()), which == 0 ? "m" : "f");
    }

    void type_name(Keyboard& keys, const std::string& name) {
        EXPECT_TRUE(tabs_stay_in(keys, main().tree(), *creator()))
            << "Tab leaves the creator for the menu under it";
        auto* field = dynamic_cast<TextField*>(creator()->find(CharacterCreator::NAME_FIELD));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(tab_to(keys, main().tree(), *field));
        for (std::size_t i = 0; i < 64 && !field->text().empty(); ++i)
            press([&] { keys.backspace(); });
        ASSERT_TRUE(field->text().empty());
        press([&] { keys.type(name); });
        EXPECT_EQ(field->text(), name);
    }

    // Saves the driver and comes to the menu; `name` is the one the profile must then hold.
    void save_driver(Hands& hands, const std::string& name) {
        Control* save = creator()->find(CharacterCreator::SAVE);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(reach(hands, main().tree(), *save));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return main().find(Main::CREATOR) == nullptr; }))
            << "the creator stays once saved";
        decline_account(hands);
        const Json profile = saved_profile();
        EXPECT_TRUE(profile.contains("character"));
        EXPECT_EQ(jget(jget<Json>(profile, "character", Json()), "name", ""), name);
        EXPECT_EQ(jget(profile, "player_name", ""), name);
        EXPECT_TRUE(jget(profile, "onboarded", false));
        EXPECT_EQ(main().current_screen(), Main::MENU);
    }

    // The first run offers an account next; the walk plays on as a guest.
    void decline_account(Hands& hands) {
        ASSERT_TRUE(until([&] { return main().find(Main::ACCOUNT) != nullptr; }))
            << "no account offer after the creator";
        Button* guest = button_in(*main().find(Main::ACCOUNT), "ACC_GUEST");
        ASSERT_NE(guest, nullptr);
        ASSERT_TRUE(reach(hands, main().tree(), *guest));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return main().find(Main::ACCOUNT) == nullptr; }))
            << "the account offer stays once declined";
    }

    // PLAY starts a career race on the last track.
    void play_from_menu(Hands& hands) {
        seconds(1.0);
        Button* play = button_in(main().screen_area(), "MENU_PLAY");
        ASSERT_NE(play, nullptr);
        const std::string track = main().last_track();
        ASSERT_FALSE(track.empty());
        ASSERT_TRUE(steer_to(hands, main().tree(), *play));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return race() != nullptr; })) << "PLAY started no race";
        EXPECT_EQ(jget(saved_profile(), "last_track", ""), track);
        EXPECT_EQ(jget(game().current(), "id", ""), track);
    }

    // Drives the dry tank out and waits for the results; the run is counted.
    void end_race(Hands& hands) {
        const auto runs_before = jget<std::int64_t>(saved_totals(), "runs", -1);
        press([&] { hands.gas(true); });
        ASSERT_TRUE(until([&] { return race() && race()->results_shown(); }))
            << "the race with a dry tank showed no results";
        press([&] { hands.gas(false); });
        EXPECT_EQ(jget<std::int64_t>(saved_totals(), "runs", -1), runs_before + 1);
    }

    // One of the results' ways out (the garage, the menu) lands on that screen of a new front
    // end.
    void leave_results(Hands& hands, std::string_view key, std::string_view screen) {
        seconds(1.0);
        ASSERT_NE(race(), nullptr);
        ControlTree& panel = race()->results()->tree();
        Button* way = button_in(panel.root(), key);
        ASSERT_NE(way, nullptr) << key;
        ASSERT_TRUE(steer_to(hands, panel, *way));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return front_end() != nullptr; })) << "no way back from the race";
        EXPECT_EQ(main().current_screen(), screen);
        EXPECT_EQ(main().find(Main::INTRO), nullptr) << "a return from a race replays the intro";
    }

    // Back (Escape, B) leaves a screen for the menu.
    void back_to_menu(Hands& hands) {
        seconds(0.5);
        press([&] { hands.back(); });
        EXPECT_EQ(main().current_screen(), Main::MENU);
    }

    // ---- The screens' steps ------------------------------------------------------------
    Control& area() const { return main().screen_area(); }
    const Content& content() const { return services_->content(); }
    Json saved_daily() const {
        return parse_json(read_file(data_.path() / SaveFiles::DAILY).value_or(""));
    }

    // Takes the menu's way to a screen; the screen's entrance is over when this returns.
    void open_from_menu(Hands& hands, Control* way, std::string_view screen) {
        ASSERT_EQ(main().current_screen(), Main::MENU);
        ASSERT_NE(way, nullptr) << "the menu has no way to " << screen;
        seconds(0.5);
        ASSERT_TRUE(steer_to(hands, main().tree(), *way));
        press([&] { hands.accept(); });
        ASSERT_EQ(main().current_screen(), screen);
        seconds(0.5);
    }

    // The welcome coins buy the engine's second level; the price leaves the saved balance.
    void buy_engine(Hands& hands) {
        seconds(0.5);
        const std::string car = game().car();
        auto* engine = dynamic_cast<UpgradeRow*>(area().find(Defs::CATS[0]));
        ASSERT_NE(engine, nullptr) << "the garage shows no engine upgrade";
        const std::int64_t coins = jget<std::int64_t>(saved_profile(), "coins", -1);
        const int price = Defs::upgrade_cost(content(), car, 1);
        ASSERT_GE(coins, price) << "the welcome coins do not cover the engine's next level";
        ASSERT_TRUE(steer_to(hands, main().tree(), engine->button()));
        press([&] { hands.accept(); });
        const Json profile = saved_profile();
        EXPECT_EQ(jget<std::int64_t>(profile, "coins", -1), coins - price);
        EXPECT_EQ(jget(jobject(jobject(profile, "upgrades"), car), "engine", 0), 2)
            << profile.dump();
    }

    void open_paint_tab(Hands& hands) {
        Button* tab = button_in(area(), "GTAB_PAINT");
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(steer_to(hands, main().tree(), *tab));
        press([&] { hands.accept(); });
        EXPECT_EQ(main().garage_tab, "paint");
    }

    // What the engine left is short of the first paint for sale: the paint is refused with a
    // word, and neither the balance nor the car's paint changes.
    void paint_beyond_the_balance(Hands& hands) {
        const std::string car = game().car();
        std::vector<Swatch*> swatches;
        collect(area(), swatches);
        ASSERT_GE(swatches.size(), 2u) << "the paint tab offers no paint for sale";
        const std::int64_t coins = jget<std::int64_t>(saved_profile(), "coins", -1);
        ASSERT_LT(coins, Defs::PAINT_PRICE[1]);
        ASSERT_TRUE(steer_to(hands, main().tree(), *swatches[1]));
        press([&] { hands.accept(); });
        const Json profile = saved_profile();
        EXPECT_EQ(jget<std::int64_t>(profile, "coins", -1), coins);
        EXPECT_EQ(jget(jobject(profile, "paint"), car, 0), 0) << profile.dump();
        EXPECT_FALSE(game().owns_paint(car, 1));
        auto* toast = dynamic_cast<Label*>(area().find(Main::TOAST));
        ASSERT_NE(toast, nullptr) << "the refusal says nothing";
        EXPECT_EQ(toast->text(), game().tr("NO_COINS"));
    }

    // The garage's PLAY races the car on show on the last track.
    void play_from_garage(Hands& hands) {
        const std::string car = game().car();
        Control* play = area().find(GarageScreen::ACTION);
        ASSERT_NE(play, nullptr);
        const std::string track = main().last_track();
        ASSERT_TRUE(steer_to(hands, main().tree(), *play));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return race() != nullptr; }))
            << "the garage's PLAY started no race";
        EXPECT_EQ(game().mode(), RaceMode::career);
        EXPECT_EQ(jget(game().current(), "id", ""), track);
        EXPECT_EQ(jget(saved_profile(), "car", ""), car);
    }

    // Every career card shows the stars won on it, and a lock exactly where the stars held
    // fall short of the track's need; a new player meets at least one lock.
    void tracks_show_stars_and_locks(Hands& hands) {
        ASSERT_NO_FATAL_FAILURE(
            open_from_menu(hands, button_in(area(), "MENU_TRACKS"), Main::MAPS));
        const UIContext& ui = main().ui();
        const Picture::TexturePtr star = UI::tex(ui, "star");
        const Picture::TexturePtr no_star = UI::tex(ui, "star_empty");
        ASSERT_NE(star, no_star);
        int locked = 0;
        for (const std::string& id : content().tracks()) {
            Control* card = area().find(id);
            ASSERT_NE(card, nullptr) << "no card for " << id;
            const int won = CareerRules::count(game().stars_of(id));
            std::vector<Picture*> pictures;
            collect(*card, pictures);
            const auto shown = [&](const Picture::TexturePtr& icon) {
                return std::count_if(pictures.begin(), pictures.end(),
                                     [&](const Picture* p) { return p->texture() == icon; });
            };
            EXPECT_EQ(shown(star), won) << id;
            EXPECT_EQ(shown(no_star), 3 - won) << id;
            std::vector<Label*> labels;
            collect(*card, labels);
            const std::string count = UIText::filled(ui.tr("STARS_OF"), {std::to_string(won)});
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                    [&](const Label* l) { return l->text() == count; }))
                << id << " does not read \"" << count << "\"";
            const bool short_of_stars = game().total_stars() < game().unlock_stars(id);
            EXPECT_EQ(card->find(TracksScreen::LOCK) != nullptr, short_of_stars) << id;
            locked += short_of_stars ? 1 : 0;
        }
        EXPECT_GT(locked, 0) << "a new player's career has no locked track";
        ASSERT_NO_FATAL_FAILURE(back_to_menu(hands));
    }

    // PLAY on the daily screen races today's map in the daily mode; its result is the day's
    // best once the player is back.
    void daily_race(Hands& hands) {
        ASSERT_NO_FATAL_FAILURE(
            open_from_menu(hands, button_in(area(), "MENU_DAILY"), Main::DAILY));
        const std::string today = game().today();
        ASSERT_FALSE(saved_daily().contains(today));
        Button* play = button_in(area(), "BTN_PLAY");
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(steer_to(hands, main().tree(), *play));
        press([&] { hands.accept(); });
        ASSERT_TRUE(until([&] { return race() != nullptr; })) << "the daily PLAY started no race";
        EXPECT_EQ(game().mode(), RaceMode::daily);
        EXPECT_EQ(jget(game().current(), "id", ""), jget(MapGen::daily(today), "id", "?"));
        ASSERT_NO_FATAL_FAILURE(end_race(hands));
        ASSERT_NO_FATAL_FAILURE(leave_results(hands, "BTN_MENU", Main::MENU));
        const Json best = jobject(saved_daily(), today);
        EXPECT_GT(jget(best, "dist", 0.0), 0.0) << saved_daily().dump();
    }

    // The profile's figures count every run driven, as the saved totals do.
    void profile_counts_runs(Hands& hands, std::int64_t runs) {
        ASSERT_NO_FATAL_FAILURE(
            open_from_menu(hands, area().find(MenuScreen::PLAYER_PILL), Main::PROFILE));
        const std::int64_t saved = jget<std::int64_t>(saved_totals(), "runs", -1);
        EXPECT_EQ(saved, runs);
        std::vector<Label*> labels;
        collect(area(), labels);
        const auto name = std::find_if(labels.begin(), labels.end(), [&](const Label* l) {
            return l->text() == game().tr("STAT_RUNS");
        });
        ASSERT_NE(name, labels.end()) << "the profile has no runs figure";
        ASSERT_NE(std::next(name), labels.end());
        EXPECT_EQ((*std::next(name))->text(), UI::fmt(main().ui(), saved));
        ASSERT_NO_FATAL_FAILURE(back_to_menu(hands));
    }

    // The texts on show that English words otherwise than French: none once in French.
    std::vector<std::string> english_left() const {
        std::vector<std::string> left;
        std::vector<Label*> labels;
        collect(area(), labels);
        std::vector<Button*> buttons;
        collect(area(), buttons);
        std::vector<std::string> shown;
        for (const Label* l : labels) shown.push_back(l->text());
        for (const Button* b : buttons) shown.push_back(b->text());
        for (const std::string& text : shown)
            if (english_.english(text)) left.push_back(text);
        return left;
    }

    // FR turns the whole settings screen French at once, and the choice is saved.
    void settings_in_french(Hands& hands) {
        ASSERT_NO_FATAL_FAILURE(
            open_from_menu(hands, area().find(MenuScreen::SETTINGS), Main::SETTINGS));
        ASSERT_FALSE(english_left().empty()) << "the settings showed no English to begin with";
        Control* french = area().find(SettingsScreen::language_button("fr"));
        ASSERT_NE(french, nullptr);
        ASSERT_TRUE(steer_to(hands, main().tree(), *french));
        press([&] { hands.accept(); });
        EXPECT_EQ(jget(saved_profile(), "locale", ""), "fr");
        EXPECT_THAT(english_left(), ::testing::IsEmpty());
    }

    // Left on the music slider takes one step of volume off, saved; the effects keep theirs.
    void music_one_step_down(Hands& hands) {
        const Json before = saved_profile();
        const double music = jget(before, "music", -1.0);
        const double sfx = jget(before, "sfx", -1.0);
        Control* slider = area().find(SettingsScreen::MUSIC);
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(steer_to(hands, main().tree(), *slider));
        press([&] { hands.move(UiKey::Left); });
        const Json after = saved_profile();
        EXPECT_DOUBLE_EQ(jget(after, "music", -1.0), music - SettingsScreen::VOLUME_STEP);
        EXPECT_DOUBLE_EQ(jget(after, "sfx", -1.0), sfx);
    }

    void menu_in_french(Hands& hands) {
        ASSERT_NO_FATAL_FAILURE(back_to_menu(hands));
        EXPECT_THAT(english_left(), ::testing::IsEmpty());
    }

    // The screens after the first race, the same by every hand: the garage's first purchase
    // and a second race, the tracks, the daily map, the profile and the French settings.
    void walk_the_screens(Hands& hands) {
        ASSERT_NO_FATAL_FAILURE(buy_engine(hands));
        ASSERT_NO_FATAL_FAILURE(open_paint_tab(hands));
        ASSERT_NO_FATAL_FAILURE(paint_beyond_the_balance(hands));
        ASSERT_NO_FATAL_FAILURE(play_from_garage(hands));
        ASSERT_NO_FATAL_FAILURE(end_race(hands));
        ASSERT_NO_FATAL_FAILURE(leave_results(hands, "BTN_MENU", Main::MENU));
        ASSERT_NO_FATAL_FAILURE(tracks_show_stars_and_locks(hands));
        ASSERT_NO_FATAL_FAILURE(daily_race(hands));
        ASSERT_NO_FATAL_FAILURE(profile_counts_runs(hands, 3));
        ASSERT_NO_FATAL_FAILURE(settings_in_french(hands));
        ASSERT_NO_FATAL_FAILURE(music_one_step_down(hands));
        ASSERT_NO_FATAL_FAILURE(menu_in_french(hands));
    }

    const EnglishWordings english_;
    test::TempDir data_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;  // once the window's GL context is there
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<GameScenes> scenes_;
    std::unique_ptr<AdOverlay> ad_overlay_;
    std::unique_ptr<MainLoop> loop_;
};

TEST_F(FirstLaunchWalk, ByKeyboardAlone) {
    Keyboard keys;
    ASSERT_NO_FATAL_FAILURE(skip_intro(keys));
    ASSERT_NO_FATAL_FAILURE(continue_without_terms(keys));
    ASSERT_NO_FATAL_FAILURE(accept_terms(keys));
    ASSERT_NO_FATAL_FAILURE(choose_gender(keys, 1));
    ASSERT_NO_FATAL_FAILURE(type_name(keys, "Rita"));
    ASSERT_NO_FATAL_FAILURE(save_driver(keys, "Rita"));
    ASSERT_NO_FATAL_FAILURE(play_from_menu(keys));
    ASSERT_NO_FATAL_FAILURE(end_race(keys));
    ASSERT_NO_FATAL_FAILURE(leave_results(keys, "BTN_GARAGE", Main::GARAGE));
    ASSERT_NO_FATAL_FAILURE(walk_the_screens(keys));
}

TEST_F(FirstLaunchWalk, ByGamepadAlone) {
    Gamepad pad;
    const std::string default_name = game().setting("player_name", "");
    ASSERT_FALSE(default_name.empty());
    ASSERT_NO_FATAL_FAILURE(skip_intro(pad));
    ASSERT_NO_FATAL_FAILURE(continue_without_terms(pad));
    ASSERT_NO_FATAL_FAILURE(accept_terms(pad));
    ASSERT_NO_FATAL_FAILURE(choose_gender(pad, 0));
    ASSERT_NO_FATAL_FAILURE(save_driver(pad, default_name));
    ASSERT_NO_FATAL_FAILURE(play_from_menu(pad));
    ASSERT_NO_FATAL_FAILURE(end_race(pad));
    ASSERT_NO_FATAL_FAILURE(leave_results(pad, "BTN_GARAGE", Main::GARAGE));
    ASSERT_NO_FATAL_FAILURE(walk_the_screens(pad));
}

}  // namespace
}  // namespace tarvenza
