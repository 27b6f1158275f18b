/*
 * Builds the settings screen in one go from the constructor: two columns of rows, each made by a
 * helper that reads the stored value, sets the control to it and then attaches a callback. The
 * callbacks write to the game's settings and save them, while the fullscreen switch goes through
 * the front end's links instead. They hold the game, the UI context or Main rather than this
 * screen. Choosing a language rebuilds the screen, and the button is then found again by its name.
 */
#include "ui/screens/settings_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "platform/gfx/font.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/slider.h"
#include "ui/kit/switch.h"
#include "ui/kit/ui.h"
#include "ui/screens/controls_table.h"
#include "ui/screens/main.h"
#include "ui/screens/two_panels.h"

namespace tarvenza {

namespace {

struct Language {
    std::string_view code;
    std::string_view text;  // a key, or the code as the button shows it
};

// The empty code stands for automatic. It equals the fallback used when no "locale" is stored, so
// that button is the one marked on a fresh settings file.
constexpr std::array<Language, 5> LANGUAGES = {{
    {"", tr_key("SET_AUTO")},
    {"pt", "PT"},
    {"en", "EN"},
    {"fr", "FR"},
    {"es", "ES"},
}};

// The labels that line the sliders and the switches up at one width. The language row keeps
// its label short: its five buttons need the room.
constexpr std::array<std::string_view, 4> ROW_LABELS = {
    tr_key("SET_MUSIC"), tr_key("SET_SFX"), tr_key("SET_VIBRATE"), tr_key("SET_FULLSCREEN")};

// Five buttons and four gaps take 5 * 60 + 4 * 6 = 324 units of the row, so a sixth language or a
// wider button has to fit beside the label too.
constexpr Vec2 LANGUAGE_BUTTON{60.0, 46.0};
constexpr double LANGUAGE_FONT = 20.0;
constexpr double LANGUAGE_GAP = 6.0;
constexpr double LEGAL_FONT = 24.0;
constexpr double LEGAL_HEIGHT = 52.0;
constexpr double LEGAL_GAP = 12.0;
constexpr double ROW_SPACING = 16.0;
constexpr double TOGGLE_DB = -8.0;
constexpr Color VERSION_COLOUR{1.0f, 1.0f, 1.0f, 0.55f};
constexpr Color HELP_COLOUR{1.0f, 1.0f, 1.0f, 0.8f};

// The text with its "%s" replaced by the value, which is never read as a pattern itself.
std::string filled(std::string_view text, std::string_view value) {
    // Only the first "%s" is replaced, and the value is not searched: "Hi %s!" with "A%s" gives
    // "Hi A%s!". Without a "%s" the text comes back unchanged and the value is dropped.
    const auto at = text.find("%s");
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at)) + std::string(value) + std::string(text.substr(at + 2));
}

std::unique_ptr<BoxContainer> row(double spacing = ROW_SPACING) {
    auto r = std::make_unique<BoxContainer>(Axis::Row, spacing);
    r->set_cross_align(Align::Center);
    r->set_mouse_filter(MouseFilter::Ignore);
    return r;
}

}  // namespace

// "pt" gives "Language_pt" and the empty code "Language_auto". languages() sets these names and
// choose_locale() searches for them, so both have to go through here.
std::string SettingsScreen::language_button(std::string_view code) {
    return "Language_" + std::string(code.empty() ? "auto" : code);
}

SettingsScreen::SettingsScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    main_.set_background("assets/paint/menu_bg.jpg", 0.5);
    main_.add_top_bar(*this, "SET_TITLE");
    const UIContext& ui = main_.ui();
    // Must run before build_left(), because labelled() reads the width as it creates each row. The
    // widest translation wins, and the fullscreen label counts even where that row is left out.
    for (const std::string_view key : ROW_LABELS)
        label_width_ =
            std::max(label_width_, ui.font.measure(ui.tr(key), UI::font_bold(ROW_SIZE)).x);
    const TwoPanels panels(main_, *this);
    build_left(panels.left(), panels.column_width());
    build_right(panels.right(), panels.column_width());
}

void SettingsScreen::build_left(BoxContainer& column, double width) {
    const UIContext& ui = main_.ui();
    const Game& game = ui.game;
    auto language = row();
    language->add(UI::label(ui, "SET_LANG", {.size = ROW_SIZE}));
    language->add(languages());
    column.add(std::move(language));
    column.add(labelled("SET_MUSIC", volume(MUSIC, "music")));
    column.add(labelled("SET_SFX", volume(SFX, "sfx")));
    column.add(labelled("SET_VIBRATE", vibration()));
    // fullscreen() returns null where the window can't be switched, and then the whole row, label
    // included, is left out.
    if (auto window = fullscreen()) column.add(labelled("SET_FULLSCREEN", std::move(window)));
    column.add(std::make_unique<ControlsTable>(ui));
    column.add(wrapped(ui.tr("CONTROLS_HELP"), width, SMALL_SIZE)).set_color(HELP_COLOUR);

    // snprintf cuts the text at 95 characters and a terminator. The version name is passed with
    // its length, since a string_view need not end in a null. The site's address is appended
    // outside the buffer, so its length does not count against it.
    char line[96];
    std::snprintf(line, sizeof line, "TARVENZA v%.*s (%d)  \u2022  ",
                  static_cast<int>(Game::VERSION_NAME.size()), Game::VERSION_NAME.data(),
                  Game::VERSION_CODE);
    auto& version = column.add(wrapped(line + game.site_url(), width, SMALL_SIZE));
    version.set_color(VERSION_COLOUR);
    version.set_name(std::string(VERSION));
}

void SettingsScreen::build_right(BoxContainer& column, double width) {
    const UIContext& ui = main_.ui();
    const Game& game = ui.game;
    // The button callbacks copy this pointer instead of capturing the screen, so they don't depend
    // on the screen outliving the page they open.
    Main* main = &main_;
    column.add(UI::label(ui, "SET_ACCOUNT", {.size = HEADING_SIZE, .col = UI::GOLD}));
    // The player's name is the player's own text, put into the sentence as it is.
    const std::string status = game.is_registered()
                                   ? filled(ui.tr("ACC_SIGNED_AS"), game.setting("player_name", ""))
                                   : ui.tr("ACC_GUEST_STATUS");
    column.add(wrapped(status, width, STATUS_SIZE));
    // Without the online link no account buttons are added; the status line above and the avatar
    // button below stay.
    if (main_.links().online) {
        auto account = row();
        if (game.is_registered()) {
            account->add(UI::wood_button(ui, "ACC_MY_ACCOUNT",
                                         [main] { main->open_account("profile"); },
                                         {.icon = "ic_person"}));
        } else {
            account->add(UI::gold_button(ui, "ACC_CREATE_BTN",
                                         [main] { main->open_account("signup"); },
                                         {.size = {280.0, 56.0}, .font_size = 26.0}));
            account->add(UI::wood_button(ui, "ACC_LOGIN_BTN",
                                         [main] { main->open_account("login"); },
                                         {.size = {220.0, 56.0}}));
        }
        column.add(std::move(account));
    }
    auto creator = row();
    creator->add(UI::wood_button(ui, "MENU_CHARACTER", [main] { main->open_creator(); },
                                 {.icon = "ic_person"}));
    column.add(std::move(creator));

    column.add(UI::label(ui, "SET_PRIVACY", {.size = HEADING_SIZE, .col = UI::GOLD}));
    column.add(legal_buttons(width));
    column.add(consent("CONSENT_ANALYTICS_SHORT", ANALYTICS, width));
    column.add(consent("CONSENT_ADS_SHORT", ADS, width));
}

std::unique_ptr<BoxContainer> SettingsScreen::labelled(std::string_view key,
                                                       std::unique_ptr<Control> control) {
    auto r = row();
    auto& label = r->add(UI::label(main_.ui(), key, {.size = ROW_SIZE}));
    // A minimum, not a fixed width: shorter labels are padded to the widest so the controls start
    // at one x. The zero height leaves the row's height to its contents.
    label.set_min_size({label_width_, 0.0});
    r->add(std::move(control));
    return r;
}

// Takes finished text, not a translation key, so callers translate first. The label gets its own
// copy, which lets them pass a temporary string.
std::unique_ptr<Label> SettingsScreen::wrapped(std::string_view text, double width,
                                               double size) const {
    auto label = std::make_unique<Label>(main_.ui().font, std::string(text), UI::font(size));
    label->set_wrap_width(width);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

std::unique_ptr<Control> SettingsScreen::languages() {
    const UIContext& ui = main_.ui();
    // A stored code that is not in the table matches no button, and then none is red.
    const std::string chosen = ui.game.setting("locale", "");
    auto buttons = row(LANGUAGE_GAP);
    Main* main = &main_;
    for (const Language& language : LANGUAGES) {
        // The code is captured as a view, which stays valid because it points at the literals of
        // LANGUAGES and not at anything the screen owns.
        auto button = UI::button(ui, language.text,
                                 [main, code = language.code] { choose_locale(*main, code); },
                                 {.col = language.code == chosen ? UI::RED : UI::NAVY_L,
                                  .size = LANGUAGE_BUTTON,
                                  .font_size = LANGUAGE_FONT});
        button->set_name(language_button(language.code));
        buttons->add(std::move(button));
    }
    return buttons;
}

void SettingsScreen::choose_locale(Main& main, std::string_view code) {
    // A player on the keys or a pad keeps the focus on the language just chosen.
    ControlTree& tree = main.tree();
    // Read before the change, while the ring still shows how the player got here. After
    // change_language() the old button may be gone, so the new one is looked up by name; a player
    // on the mouse gets no focus from here.
    const bool keyed = tree.focus_ring_visible();
    main.change_language(code);
    if (Control* button = main.screen_area().find(language_button(code)); button && keyed)
        tree.focus(button, true);
}

std::unique_ptr<Control> SettingsScreen::volume(std::string_view name, std::string_view setting) {
    Game& game = main_.ui().game;
    auto slider = std::make_unique<Slider>(0.0, 1.0, VOLUME_STEP);
    slider->set_name(std::string(name));
    slider->set_expands(true);
    // The value is set before the callback is attached, so showing the stored volume can't write
    // the settings. A volume that is not stored shows as 0.
    slider->set_value(game.setting<double>(setting, 0.0));
    // The callback outlives this call, so it keeps its own string of the key and a reference to
    // the game. With 20 steps, 0.15000000000000002 * 20 rounds to 3, and 3 / 20 is stored as 0.15.
    slider->set_on_change([&game, key = std::string(setting)](double v) {
        // Kept in whole steps, so the file reads 0.15 rather than 0.15000000000000002.
        game.settings()[key] = std::round(v * VOLUME_STEPS) / VOLUME_STEPS;
        game.apply_volumes();
        game.save_settings();
    });
    return slider;
}

std::unique_ptr<Control> SettingsScreen::vibration() {
    const UIContext& ui = main_.ui();
    // Vibration counts as on until the player has stored a choice.
    auto toggle = std::make_unique<Switch>(ui, ui.game.setting<bool>("vibrate", true));
    toggle->set_name(std::string(VIBRATE));
    toggle->set_on_toggle([&ui](bool on) {
        ui.sfx("click", TOGGLE_DB);
        ui.game.settings()["vibrate"] = on;
        ui.game.save_settings();
    });
    return toggle;
}

std::unique_ptr<Control> SettingsScreen::fullscreen() {
    const FrontEndLinks& links = main_.links();
    // Both links are needed, one to read the window's state and one to change it; with either
    // unset there is no switch.
    if (!links.fullscreen || !links.set_fullscreen) return nullptr;
    const UIContext& ui = main_.ui();
    auto toggle = std::make_unique<Switch>(ui, links.fullscreen());
    toggle->set_name(std::string(FULLSCREEN));
    // The link is copied into the callback. Nothing is stored in the settings here: the switch
    // starts from what the window reports.
    toggle->set_on_toggle([&ui, set = links.set_fullscreen](bool on) {
        ui.sfx("click", TOGGLE_DB);
        set(on);
    });
    return toggle;
}

std::unique_ptr<Control> SettingsScreen::legal_buttons(double width) {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    // Two equal halves of the column; a long translation is set smaller rather than spill.
    const double half = (width - LEGAL_GAP) * 0.5;
    const double room = half - 2.0 * Button::PADDING_X;
    double font_size = LEGAL_FONT;
    // Both texts are measured at full size and the smaller result serves both buttons, so they
    // match. In a room of 240, a text 300 wide gives 24 * 240 / 300 = 19.2, which is floored to 19
    // below; rounding up could spill.
    for (const std::string_view key : {"LEGAL_TERMS", "LEGAL_PRIVACY"}) {
        const double text = ui.font.measure(ui.tr(key), UI::font_bold(LEGAL_FONT)).x;
        if (text > room) font_size = std::min(font_size, LEGAL_FONT * room / text);
    }
    const UI::WoodLook look{.size = {half, LEGAL_HEIGHT}, .font_size = std::floor(font_size)};
    auto buttons = row(LEGAL_GAP);
    buttons->add(UI::wood_button(
        ui, "LEGAL_TERMS", [main] { main->open_legal(false); }, look));
    buttons->add(UI::wood_button(
        ui, "LEGAL_PRIVACY", [main] { main->open_legal(true); }, look));
    return buttons;
}

std::unique_ptr<Control> SettingsScreen::consent(std::string_view key, std::string_view field,
                                                 double width) {
    const UIContext& ui = main_.ui();
    // A missing record or field reads as false, so a consent is off until it has been given.
    const bool on = jget<bool>(ui.game.setting<Json>("consent", Json()), field, false);
    auto r = row();
    // The text wraps in what the switch and the gap between them leave of the column's width.
    auto& text = r->add(wrapped(ui.tr(key), width - Switch::SIZE.x - ROW_SPACING, STATUS_SIZE));
    text.set_expands(true);
    auto toggle = std::make_unique<Switch>(ui, on);
    toggle->set_name(std::string(field));
    // The field's name is copied, as the view passed in need not last as long as the switch.
    toggle->set_on_toggle([&ui, field = std::string(field)](bool on) {
        ui.sfx("click", TOGGLE_DB);
        Game& game = ui.game;
        // Only this choice changes: the acceptance of the terms, its version and its time stay.
        const auto stored = game.settings().find("consent");
        // Works on a copy of the record as it stands at the time of the click, so a change made by
        // the other consent switch is kept. If the record is missing or is not an object, a new
        // one is started that holds just this field.
        OrderedJson record = stored != game.settings().end() && stored->is_object()
                                 ? *stored
                                 : OrderedJson::object();
        record[field] = on;
        game.settings()["consent"] = std::move(record);
        game.save_settings();
    });
    r->add(std::move(toggle));
    return r;
}

}  // namespace tarvenza
