/*
 * Builds the whole screen in the constructor: background, top bar, then a scrolling strip whose
 * row takes career tracks, offered packs, events and extra maps in that order. Each map in the
 * content goes through track_card(), which reads its data, works out whether it is locked or not
 * yet started, and lays card_column() and footer() over the picture. Those two flags decide
 * whether a PLAY button appears, and its press hands the map's data and mode to Main. Nothing here
 * refreshes a card once it is built.
 */
#include "ui/screens/tracks_screen.h"

#include <array>

#include "content/content.h"
#include "core/career_rules.h"
#include "core/game.h"
#include "packs/remote_content.h"
#include "ui/kit/label.h"
#include "ui/kit/margin.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/card_frame.h"
#include "ui/screens/cover_picture.h"
#include "ui/screens/main.h"
#include "ui/screens/pack_card.h"
#include "ui/screens/scroll_row.h"

namespace tarvenza {

namespace {

constexpr double PADDING = 12.0;
// The card's width less padding and border on both sides. With a border of 3, for example, it
// would be 300 - 2 * (12 + 3) = 270. Change it together with the padding, or wrapped lines stop
// fitting the card.
constexpr double TEXT_WIDTH = TracksScreen::CARD_WIDTH - 2 * (PADDING + CardFrame::BORDER);
constexpr double NAME_SIZE = 34.0;
constexpr double STAR_SIZE = 44.0;
constexpr double LOCK_SIZE = 96.0;
constexpr Color FOOTER_SHADE{0.0f, 0.0f, 0.0f, 0.6f};
constexpr UI::GoldLook PLAY_LOOK{.size = {220.0, 64.0}, .font_size = 32.0};

std::unique_ptr<Label> card_text(const UIContext& ui, std::string s, double size, Color col,
                                 double outline = 0.0) {
    auto label = std::make_unique<Label>(ui.font, std::move(s), UI::font_bold(size, outline), col);
    label->set_mouse_filter(MouseFilter::Ignore);
    label->set_align(TextAlign::Center);
    label->set_wrap_width(TEXT_WIDTH);
    return label;
}

// An invisible filler that takes the spare height of a card's column and so pushes what follows it
// down.
std::unique_ptr<Control> space() {
    auto gap = std::make_unique<Control>();
    gap->set_mouse_filter(MouseFilter::Ignore);
    gap->set_expands(true);
    return gap;
}

std::string metres(const UIContext& ui, double m) { return UI::fmt(ui, UIText::whole(m)) + " m"; }

}  // namespace

TracksScreen::TracksScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    const UIContext& ui = main_.ui();
    // The picture is looked up first only to learn whether it is there; set_background() is given
    // the path, not the texture.
    main_.set_background(ui.content.tex(BACKGROUND) ? BACKGROUND : FALLBACK_BACKGROUND, 0.3);
    main_.add_top_bar(*this, "MAPS_TITLE");

    auto strip = std::make_unique<ScrollRow>();
    strip->set_name(std::string(CARDS));
    strip->set_expands(true);
    auto row = std::make_unique<BoxContainer>(Axis::Row, CARD_GAP);
    row->set_mouse_filter(MouseFilter::Ignore);
    // Room at both ends, so the first and the last card do not touch the window's edges.
    row->add(std::make_unique<Control>());
    // The mode given with each list travels with the card and later decides its lock, its dates
    // and how the race is started.
    for (const std::string& id : ui.content.tracks()) row->add(track_card(id, RaceMode::career));
    // There may be no remote content at all, so the pointer is tested here and again before the
    // packs are marked as seen.
    RemoteContent* remote = main_.links().remote;
    if (remote)
        for (const Json& entry : remote->available("map"))
            row->add(std::make_unique<PackCard>(main_, *remote, entry, CARD_WIDTH));
    for (const std::string& id : ui.content.events()) row->add(track_card(id, RaceMode::event));
    for (const std::string& id : ui.content.extra_maps()) row->add(track_card(id, RaceMode::extra));
    row->add(std::make_unique<Control>());
    // Only top and bottom get a margin, since the empty controls already make room at the sides.
    auto& padded = strip->add(std::make_unique<Margin>(Margins{0.0, MARGIN, 0.0, MARGIN}));
    padded.set_mouse_filter(MouseFilter::Ignore);
    padded.add(std::move(row));
    add(std::move(strip));
    // The packs on show are no longer news: the menu's dot and banner for them go.
    if (remote) remote->mark_seen("map");
}

// Only builds a path and does not check that the picture exists; track_card() does that. With no
// card of its own, a map whose theme is the valid id "desert" gets assets/paint/card_desert.jpg.
std::string TracksScreen::card_path(const Json& map) {
    const std::string card = jget(map, "card", "");
    if (!card.empty()) return Content::resolve_path(jget(map, "_base", ""), card);
    std::string theme = jget(map, "theme", "");
    // The theme names a file: only a plain id may.
    if (!Content::valid_id(theme)) theme = Content::THEME_FALLBACK;
    return "assets/paint/card_" + theme + ".jpg";
}

// The map's own record wins as a whole: if it holds any event data, the listing is not consulted,
// even for a date the record lacks. With neither, the result is an empty object and the readers
// fall back to their defaults.
Json TracksScreen::event_of(std::string_view map_id, const Json& map) const {
    const Json own = jobject(map, "event");
    if (!own.empty()) return own;
    const MapEntry* row = main_.ui().content.maps().find(map_id);
    return row ? row->event : Json::object();
}

std::unique_ptr<Control> TracksScreen::track_card(std::string_view map_id, RaceMode mode) {
    const UIContext& ui = main_.ui();
    const Json map = ui.content.map_data(map_id);
    // Stars lock career tracks only. A track that needs 6 stars is locked at 5 and opens at
    // exactly 6.
    const bool locked =
        mode == RaceMode::career && ui.game.total_stars() < ui.game.unlock_stars(map_id);
    // The dates are compared as text, which follows the calendar only if both are written year
    // first with padded numbers. An event that starts today is already open, and one without a
    // start date counts as started.
    const bool not_started =
        mode == RaceMode::event && jget(event_of(map_id, map), "start", "") > ui.game.today();

    auto frame = std::make_unique<CardFrame>();
    frame->set_name(std::string(map_id));
    // Only the width is fixed; the height is left to the row.
    frame->set_min_size({CARD_WIDTH, 0.0});
    auto texture = ui.content.tex(card_path(map));
    if (!texture) texture = ui.content.tex(FALLBACK_CARD);
    auto& picture = frame->add(std::make_unique<CoverPicture>(std::move(texture)));
    picture.set_name(std::string(PICTURE));
    if (locked) picture.set_modulate(LOCKED_TINT);

    auto column = card_column(map_id, map, locked);
    // The footer must come last in the column: the filler inside card_column() then pushes it to
    // the bottom of the card. A locked or not yet started map still gets its footer, just without
    // the PLAY button.
    column->add(footer(map_id, map, mode, !locked && !not_started));
    frame->add(std::move(column));
    return frame;
}

std::unique_ptr<Control> TracksScreen::card_column(std::string_view map_id, const Json& map,
                                                   bool locked) {
    const UIContext& ui = main_.ui();
    auto column = std::make_unique<BoxContainer>(Axis::Column, 8.0);
    column->set_mouse_filter(MouseFilter::Ignore);

    std::string name = ui.content.loc(jget<Json>(map, "name", Json::object()));
    // A map with no usable name shows its id, so the title is not left blank.
    if (name.empty()) name = std::string(map_id);
    auto& title = column->add(std::make_unique<Margin>(Margins{PADDING, 18.0, PADDING, 0.0}));
    title.set_mouse_filter(MouseFilter::Ignore);
    title.add(card_text(ui, UIText::upper(name), NAME_SIZE, UI::WHITE, 4.0));

    const Stars stars = ui.game.stars_of(map_id);
    auto& icons = column->add(std::make_unique<BoxContainer>(Axis::Row, 4.0));
    icons.set_align(Align::Center);
    icons.set_mouse_filter(MouseFilter::Ignore);
    for (const bool held : stars) icons.add(UI::icon(ui, held ? "star" : "star_empty", STAR_SIZE));
    // The icons and this number come from the same stars value, so they cannot disagree.
    const std::string held = std::to_string(CareerRules::count(stars));
    column->add(card_text(ui, UIText::filled(ui.tr("STARS_OF"), {held}), 24.0, UI::WHITE, 3.0));

    column->add(space());
    // The filler above and the one added at the end of this block share the spare height, which
    // holds the padlock and its text midway between the stars and the footer. An open card has
    // just the first filler.
    if (locked) {
        auto lock = UI::icon(ui, "lock", LOCK_SIZE);
        lock->set_name(std::string(LOCK));
        auto& holder = column->add(std::make_unique<BoxContainer>(Axis::Row));
        holder.set_align(Align::Center);
        holder.set_mouse_filter(MouseFilter::Ignore);
        holder.add(std::move(lock));
        const std::string needed = std::to_string(ui.game.unlock_stars(map_id));
        column->add(
            card_text(ui, UIText::filled(ui.tr("NEEDS_STARS"), {needed}), 26.0, UI::WHITE, 3.0));
        column->add(space());
    }
    return column;
}

// Endless maps show their three star distances and the best distance so far, which reads as 0 when
// there is no record. Other maps show the distance to the finish, with the dates added for events.
std::unique_ptr<Control> TracksScreen::footer(std::string_view map_id, const Json& map,
                                              RaceMode mode, bool playable) {
    const UIContext& ui = main_.ui();
    auto strip =
        std::make_unique<Panel>(UI::box(FOOTER_SHADE, 0.0), Margins{PADDING, 10.0, PADDING, 14.0});
    strip->set_mouse_filter(MouseFilter::Ignore);
    auto& column = strip->add(std::make_unique<BoxContainer>(Axis::Column, 6.0));
    column.set_mouse_filter(MouseFilter::Ignore);

    if (jget(map, "endless", false)) {
        const std::array<double, 3> dist = CareerRules::star_distances(map);
        column.add(card_text(
            ui, metres(ui, dist[0]) + " / " + metres(ui, dist[1]) + " / " + metres(ui, dist[2]),
            20.0, UI::WHITE));
        const double best = jget(ui.game.best_of(map_id), "best_dist", 0.0);
        column.add(card_text(ui, ui.tr("BEST") + ": " + metres(ui, best), 24.0, UI::GOLD));
    } else {
        const std::string_view kind = mode == RaceMode::event ? "MAPS_EVENTS" : "MAPS_EXTRA";
        column.add(card_text(ui, metres(ui, jget(map, "finish", 0.0)) + "  •  " + ui.tr(kind), 22.0,
                             UI::WHITE));
        if (mode == RaceMode::event) {
            const Json event = event_of(map_id, map);
            const std::string dates = UIText::filled(
                ui.tr("EVENT_DATES"), {jget(event, "start", ""), jget(event, "end", "")});
            column.add(card_text(ui, dates, 20.0, UI::GOLD));
        }
    }

    if (playable) {
        // The press captures Main's pointer and its own copy of the map data. It must not capture
        // map by reference or rely on this screen, since it runs long after the footer has been
        // built.
        Main* main = &main_;
        auto play = UI::gold_button(
            ui, "BTN_PLAY", [main, map, mode] { main->play(map, mode); }, PLAY_LOOK);
        auto& holder = column.add(std::make_unique<BoxContainer>(Axis::Row));
        holder.set_align(Align::Center);
        holder.set_mouse_filter(MouseFilter::Ignore);
        holder.add(std::move(play));
    }
    return strip;
}

}  // namespace tarvenza
