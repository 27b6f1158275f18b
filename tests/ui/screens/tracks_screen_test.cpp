// The tracks screen: which cards it lists, which are locked or not yet open, and what PLAY
// starts.
#include "ui/screens/tracks_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "front_end_world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"
#include "support/zip_writer.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/cover_picture.h"

namespace tarvenza {
namespace {

using test::FrontEndWorld;

// A UTC date some days from today, "YYYY-MM-DD".
std::string day(int from_today) {
    // The shift is made on a count of whole days, so month and year ends come out right: one day
    // before 1 March is the last day of February.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) +
                      std::chrono::days(from_today);
    const std::chrono::year_month_day date{days};
    // The date takes ten characters and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

class TracksScreenTest : public FrontEndWorld {
protected:
    // An installed pack with three events (opening tomorrow, ended yesterday, ending today)
    // and an extra map, dated from today.
    void install_event_pack() {
        // The dates are relative to today, so each event stays in its state whatever day the test
        // runs.
        const Json entries = Json::array({
            {{"id", "ev_soon"},
             {"file", "maps/ev_soon.json"},
             {"kind", "event"},
             {"event", {{"start", day(1)}, {"end", day(8)}}}},
            {{"id", "ev_over"},
             {"file", "maps/ev_over.json"},
             {"kind", "event"},
             {"event", {{"start", day(-8)}, {"end", day(-1)}}}},
            {{"id", "ev_last"},
             {"file", "maps/ev_last.json"},
             {"kind", "event"},
             {"event", {{"start", day(-3)}, {"end", day(0)}}}},
            {{"id", "bonus"}, {"file", "maps/bonus.json"}},
        });
        test::ZipEntries files{{"content/evpack/pack.json",
                                Json{{"schema", 2}, {"kind", "extra"}, {"maps", entries}}.dump()}};
        for (const char* id : {"ev_soon", "ev_over", "ev_last", "bonus"}) {
            // The extra map's theme has no card picture.
            const std::string theme = std::string(id) == "bonus" ? "nosuch" : "campo";
            // The finish of 1200 is the length the extra map's card later shows as "1,200 m".
            const Json map{{"schema", 2}, {"id", id}, {"theme", theme}, {"finish", 1200}};
            files.emplace_back(std::string("content/evpack/maps/") + id + ".json", map.dump());
        }
        const auto packs = data_dir() / "packs";
        std::filesystem::create_directories(packs);
        // The pack is written before installed.json, because the record there holds the hash of
        // the finished file. The ASSERT macros return without a value, which is why this helper is
        // void.
        ASSERT_TRUE(test::write_zip(packs / "evpack-1.pck", files));
        const Json installed{{"evpack",
                              {{"version", 1},
                               {"sha256", sha256_file_hex(packs / "evpack-1.pck").value_or("")},
                               {"file", "user://packs/evpack-1.pck"},
                               {"type", "map"}}}};
        ASSERT_TRUE(write_file_atomic(packs / "installed.json", installed.dump()));
        // Started again only once the pack and its record are both in place, so that the content
        // picks them up.
        content().start();
        // Proves the map comes from the pack before any test relies on its cards.
        ASSERT_EQ(content().map_data("ev_last")["_base"], "content/evpack");
    }

    // Null when the row or the card is absent; the tests read that as a map not listed.
    Control* card(std::string_view map_id) {
        Control* cards = main().find(TracksScreen::CARDS);
        return cards ? cards->find(map_id) : nullptr;
    }
    // Finds the button by its translated text. Null means either no card or a card without PLAY,
    // so a test that expects null first checks that the card is there.
    Button* play_on(std::string_view map_id) {
        std::vector<Button*> buttons;
        if (Control* c = card(map_id)) collect(*c, buttons);
        for (Button* b : buttons)
            if (b->text() == ui().tr("BTN_PLAY")) return b;
        return nullptr;
    }
    // Compares whole label texts, so a part of a longer text does not count, nor does the text of
    // a button.
    bool card_shows(std::string_view map_id, std::string_view text) {
        std::vector<Label*> labels;
        if (Control* c = card(map_id)) collect(*c, labels);
        for (const Label* l : labels)
            if (l->text() == text) return true;
        return false;
    }
};

TEST_F(TracksScreenTest, ATrackIsLockedUntilTheTotalStarsReachItsNeed) {
    open("maps");
    // The numbers below rest on this need of three stars, so a change in the career's content
    // stops the test here.
    ASSERT_EQ(game().unlock_stars("campo_aberto"), 3) << "the core career's second track";
    const std::string needs = UIText::filled(ui().tr("NEEDS_STARS"), {"3"});

    game().career()["douro"] = {{"best_dist", 1600.0}};  // two of its stars
    // The career was changed directly, so the screen has to be rebuilt to show it.
    main().rebuild();
    run(0.1);
    ASSERT_EQ(game().total_stars(), 2);
    ASSERT_NE(card("campo_aberto"), nullptr);
    EXPECT_NE(card("campo_aberto")->find(TracksScreen::LOCK), nullptr);
    EXPECT_TRUE(card_shows("campo_aberto", needs));
    EXPECT_EQ(play_on("campo_aberto"), nullptr);
    const auto* picture = card("campo_aberto")->find_as<CoverPicture>(TracksScreen::PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->modulate(), TracksScreen::LOCKED_TINT);
    EXPECT_TRUE(card_shows("douro", UIText::filled(ui().tr("STARS_OF"), {"2"})));

    // A track that needs no star is open whatever the player holds.
    EXPECT_EQ(card("douro")->find(TracksScreen::LOCK), nullptr);
    EXPECT_NE(play_on("douro"), nullptr);
    EXPECT_EQ(card("douro")->find_as<CoverPicture>(TracksScreen::PICTURE)->modulate(),
              Color::white());

    // The third star may come from any map, a finite one included.
    game().career()["some_extra"] = {{"stars", {true, false, false}}};
    main().rebuild();
    run(0.1);
    // The card is looked up again, since the screen has been rebuilt since the last look.
    EXPECT_EQ(card("campo_aberto")->find(TracksScreen::LOCK), nullptr);
    EXPECT_FALSE(card_shows("campo_aberto", needs));
    EXPECT_NE(play_on("campo_aberto"), nullptr);
}

TEST_F(TracksScreenTest, EventsAreListedUntilTheirLastDayAndPlayableFromTheirFirst) {
    install_event_pack();
    open("maps");
    ASSERT_NE(card("ev_soon"), nullptr) << "an event opening tomorrow is listed";
    EXPECT_EQ(play_on("ev_soon"), nullptr) << "but not playable yet";
    EXPECT_TRUE(card_shows("ev_soon", UIText::filled(ui().tr("EVENT_DATES"), {day(1), day(8)})));
    // The last day counts as part of the event: an end of yesterday removes the card, while an end
    // of today, on ev_last, keeps it playable.
    EXPECT_EQ(card("ev_over"), nullptr) << "an event that ended yesterday is gone";
    ASSERT_NE(card("ev_last"), nullptr);
    EXPECT_NE(play_on("ev_last"), nullptr) << "its last day is still an event day";
    EXPECT_EQ(card("ev_last")->find(TracksScreen::LOCK), nullptr);
    EXPECT_TRUE(card_shows("bonus", "1,200 m  •  " + ui().tr("MAPS_EXTRA")));
}

TEST_F(TracksScreenTest, PlayStartsTheCardsMapInTheCardsMode) {
    install_event_pack();
    open("maps");
    struct Case {
        const char* map;
        RaceMode mode;
    };
    // The career race comes first on purpose: the event and the extra race that follow would
    // overwrite last_track if they were recorded too.
    for (const Case& c : {Case{"douro", RaceMode::career}, Case{"ev_last", RaceMode::event},
                          Case{"bonus", RaceMode::extra}}) {
        SCOPED_TRACE(c.map);
        // Counted afresh for each map, so each press must start exactly one race.
        const int before = races;
        press(play_on(c.map));
        EXPECT_EQ(races, before + 1);
        EXPECT_EQ(jget(game().current(), "id", ""), c.map);
        EXPECT_EQ(game().mode(), c.mode);
    }
    EXPECT_EQ(game().setting("last_track", ""), "douro") << "only a career race is the last track";
}

TEST_F(TracksScreenTest, ACardsPictureComesFromItsMapItsThemeOrTheDouroCard) {
    struct Case {
        const char* name;
        Json map;
        std::string path;
    };
    // The map's own card comes before its theme. A plain path is taken from the pack's folder, one
    // under assets/ is kept as it is, and one that climbs out of the pack gives no path at all,
    // not the theme's card.
    const Case cases[] = {
        {"its own card, in its pack",
         {{"card", "cards/a.jpg"}, {"_base", "content/evpack"}, {"theme", "noite"}},
         "content/evpack/cards/a.jpg"},
        {"its own card, from the game's tree",
         {{"card", "assets/paint/card_noite.jpg"}, {"_base", "content/evpack"}},
         "assets/paint/card_noite.jpg"},
        {"a card leaving its pack", {{"card", "../x.jpg"}, {"_base", "content/evpack"}}, ""},
        {"its theme's card", {{"theme", "montanha"}}, "assets/paint/card_montanha.jpg"},
        {"no theme", Json::object(), "assets/paint/card_douro.jpg"},
        {"a theme that is no id", {{"theme", "../../secret"}}, "assets/paint/card_douro.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TracksScreen::card_path(c.map), c.path);
    }

    // A picture that cannot be loaded shows the douro card.
    install_event_pack();
    open("maps");
    // The theme of this map is "nosuch", which has no picture, so the card must fall back.
    const auto* picture = card("bonus")->find_as<CoverPicture>(TracksScreen::PICTURE);
    ASSERT_NE(picture, nullptr);
    // Two null textures would compare equal, so the picture must first be shown to exist.
    EXPECT_NE(picture->texture(), nullptr);
    EXPECT_EQ(picture->texture(), content().tex(TracksScreen::FALLBACK_CARD));
    EXPECT_EQ(card("ev_last")->find_as<CoverPicture>(TracksScreen::PICTURE)->texture(),
              content().tex("assets/paint/card_campo.jpg"));
}

// The cards run past the window's edge: an ordinary mouse wheel scrolls them sideways, and the
// keys or a gamepad bring the focused PLAY button into view.
TEST_F(TracksScreenTest, TheRowScrollsByWheelAndFollowsTheFocus) {
    // The pack adds three cards to the row, which makes it longer than the window.
    install_event_pack();
    open("maps");
    auto* strip = main().find_as<ScrollBox>(TracksScreen::CARDS);
    ASSERT_NE(strip, nullptr);
    // More than a card's width must lie out of view, or the scrolling would have little room to
    // show.
    ASSERT_GT(strip->max_offset(), TracksScreen::CARD_WIDTH);

    UiEvent wheel = pointer(UiEventType::Wheel, strip->global_bounds().center());
    // An ordinary wheel moves on y only; the row has to turn that into sideways movement.
    wheel.wheel = {0, -1};
    tree.handle(wheel);
    EXPECT_DOUBLE_EQ(strip->offset(), ScrollBox::WHEEL_STEP) << "down scrolls toward the end";
    // Three steps back from an offset of one step would end two steps before the start, so the
    // offset must stop at zero.
    wheel.wheel = {0, 3};
    tree.handle(wheel);
    EXPECT_DOUBLE_EQ(strip->offset(), 0.0);

    Button* last = play_on("bonus");
    ASSERT_NE(last, nullptr);
    tree.focus(last, true);
    run(1.0 / 60.0);
    run(1.0 / 60.0);
    // Scrolling moves the cards and not the strip, so these bounds still serve for the check on
    // the first card.
    const Rect view = strip->global_bounds();
    const Rect shown = last->global_bounds();
    // Both edges are checked, so the button must be wholly in view and not just touching it.
    EXPECT_GE(shown.x, view.x);
    EXPECT_LE(shown.x + shown.w, view.x + view.w);

    // Back at the first card, the row follows again.
    tree.focus(play_on("douro"), true);
    run(1.0 / 60.0);
    run(1.0 / 60.0);
    EXPECT_GE(play_on("douro")->global_bounds().x, view.x);
}

}  // namespace
}  // namespace tarvenza
