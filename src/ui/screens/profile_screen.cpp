/*
 * Lays out the player's profile in two panels, reading the game's state once while it is
 * constructed. The left panel takes the identity row and the grid of lifetime figures, the right
 * one a row per track and then the buttons. Each helper returns a finished control that the
 * constructor hands to a panel, and nothing is kept for updating, so later changes show only on a
 * newly built screen.
 */
#include "ui/screens/profile_screen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "content/content.h"
#include "core/game.h"
#include "platform/gfx/font.h"
#include "ui/kit/grid.h"
#include "ui/kit/ui.h"
#include "ui/overlays/portrait_view.h"
#include "ui/screens/main.h"
#include "ui/screens/two_panels.h"

namespace tarvenza {

namespace {

constexpr Color STAT_NAME{1.0f, 1.0f, 1.0f, 0.8f};

// The format must match the type of the value, since a format passed as a parameter is hard for
// the compiler to check. snprintf cuts a result at 47 characters and still ends it with a null.
std::string printed(const char* format, auto value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A whole metre count as the player reads it.
std::string metres(const UIContext& ui, std::int64_t m) { return UI::fmt(ui, m) + " m"; }

// Minutes and seconds of driving, the minutes running past an hour; "--:--" before any.
std::string play_time(double seconds) {
    const std::string race_time = Game::fmt_time(seconds);
    // Drops the last three characters, so a race time written "12:34.56" would become "12:34". A
    // text shorter than three would come back whole: the unsigned count wraps round and substr
    // clamps it.
    return race_time.substr(0, race_time.size() - 3);
}

// A value text in the style of the figures, never read as a key.
std::unique_ptr<Label> value_label(const UIContext& ui, std::string text, double size,
                                   Color col = UI::WHITE) {
    auto label = std::make_unique<Label>(ui.font, std::move(text), UI::font_bold(size), col);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

}  // namespace

ProfileScreen::ProfileScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    main_.set_background("assets/paint/menu_bg.jpg", 0.5);
    main_.add_top_bar(*this, "PROFILE_TITLE");
    const TwoPanels panels(main_, *this);

    // The identity row needs the column's width up front, because it chooses the name's font size
    // before any layout has run.
    panels.left().add(identity(panels.column_width()));
    panels.left().add(statistics());

    const UIContext& ui = main_.ui();
    panels.right().add(UI::label(ui, "BEST_PER_TRACK", {.size = 32.0, .col = UI::GOLD}));
    for (const std::string& id : ui.content.tracks()) panels.right().add(track_row(id));
    panels.right().add(buttons());
}

std::unique_ptr<Control> ProfileScreen::identity(double width) const {
    const UIContext& ui = main_.ui();
    const Game& game = ui.game;
    auto row = std::make_unique<BoxContainer>(Axis::Row, IDENTITY_GAP);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    // A corner radius of half the side, 60 of 120, makes the square frame round.
    auto frame = std::make_unique<Panel>(UI::box(UI::NAVY_L, PORTRAIT * 0.5, 4.0, UI::GOLD_B),
                                         Margins::uniform(5.0));
    frame->set_mouse_filter(MouseFilter::Ignore);
    frame->set_min_size({PORTRAIT, PORTRAIT});
    frame->add(std::make_unique<PortraitView>(main_.portraits(), game.avatar()));
    row->add(std::move(frame));
    // Made before the name, though added after it, because its width decides how much room the
    // name has.
    auto flag = main_.flag_icon(game.setting("country", ""), FLAG_HEIGHT);
    // A long name is set smaller rather than push the panel wider.
    const std::string name = game.setting("player_name", "");
    const double room = width - PORTRAIT - flag->minimum_size().x - 2.0 * IDENTITY_GAP;
    const double text = ui.font.measure(name, UI::font_bold(NAME_SIZE)).x;
    // With 290 of room and a name 400 wide at size 40, the size becomes floor(40 * 290 / 400) =
    // 29. Rounding down keeps the scaled name from coming out wider than the room. A name that
    // fits skips the division, so an empty one of zero width does not divide by zero.
    const double size = text > room ? std::floor(NAME_SIZE * room / text) : NAME_SIZE;
    row->add(value_label(ui, name, size, UI::GOLD));
    row->add(std::move(flag));
    return row;
}

std::unique_ptr<Control> ProfileScreen::statistics() const {
    const UIContext& ui = main_.ui();
    const Json& totals = ui.game.totals();
    // Whole-number figures are cut, never rounded up to a distance or a run not yet made.
    const auto count = [&](std::string_view key) { return jget<std::int64_t>(totals, key, 0); };
    const auto real = [&](std::string_view key) { return jget<double>(totals, key, 0.0); };
    // A figure missing from the totals counts as 0. The top speed is cast because %lld wants
    // exactly long long, while int64_t may be plain long. The air times are rounded by their
    // formats: 1.26 seconds at most reads "1.3 s".
    const std::pair<std::string_view, std::string> rows[] = {
        {"STAT_RUNS", UI::fmt(ui, count("runs"))},
        {"STAT_TOTAL_DIST", metres(ui, count("dist"))},
        {"STAT_BEST_RUN", metres(ui, count("best_run"))},
        {"STAT_TOP_SPEED", printed("%lld km/h", static_cast<long long>(count("top_speed")))},
        {"STAT_FLIPS", UI::fmt(ui, count("flips"))},
        {"STAT_AIR_TIME", printed("%.0f s", real("air"))},
        {"STAT_MAX_AIR", printed("%.1f s", real("max_air"))},
        {"STAT_COINS_TOTAL", UI::fmt(ui, count("coins"))},
        {"STAT_CRASHES", UI::fmt(ui, count("crashes"))},
        {"STAT_FUEL_OUTS", UI::fmt(ui, count("fuel_outs"))},
        {"STAT_PLAY_TIME", play_time(real("time"))},
    };
    auto grid = std::make_unique<Grid>(2, 28.0, 6.0);
    // The grid has two columns, so each pass must add exactly a name and then a value; one control
    // more or less would shift all the rows after it.
    for (const auto& [key, value] : rows) {
        grid->add(UI::label(ui, key, {.size = STAT_SIZE, .col = STAT_NAME, .bold = false}));
        grid->add(value_label(ui, value, STAT_SIZE));
    }
    return grid;
}

std::unique_ptr<Control> ProfileScreen::track_row(const std::string& map_id) const {
    const UIContext& ui = main_.ui();
    const Game& game = ui.game;
    auto row = std::make_unique<BoxContainer>(Axis::Row, 4.0);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    // A pack's track name is shown as it came.
    auto& name = row->add(value_label(ui, ui.content.map_name(map_id), TRACK_SIZE));
    // Takes up the row's spare width, which pushes the stars and the distance to the right edge.
    name.set_expands(true);
    for (const bool won : game.stars_of(map_id))
        row->add(UI::icon(ui, won ? "star" : "star_empty", STAR_SIZE));
    // A track without a stored best shows 0 m.
    const auto best = jget<std::int64_t>(game.best_of(map_id), "best_dist", 0);
    row->add(value_label(ui, "   " + metres(ui, best), TRACK_SIZE, UI::GOLD));
    return row;
}

std::unique_ptr<Control> ProfileScreen::buttons() const {
    auto row = std::make_unique<BoxContainer>(Axis::Row, 16.0);
    row->set_mouse_filter(MouseFilter::Ignore);
    // The handlers capture this pointer by value, so they depend on Main and not on the screen.
    Main* main = &main_;
    // Two side by side share the panel's width.
    const bool account = main_.links().online != nullptr;
    const UI::WoodLook look{.size = {account ? 240.0 : 300.0, 56.0}, .icon = "ic_person"};
    row->add(UI::wood_button(
        main_.ui(), "MENU_CHARACTER", [main] { main->open_creator(); }, look));
    // The account screen shows the profile of a registered player itself.
    if (account)
        row->add(UI::wood_button(
            main_.ui(), "SET_ACCOUNT", [main] { main->open_account("signup"); }, look));
    return row;
}

}  // namespace tarvenza
