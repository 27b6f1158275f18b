// The packs the manifest offers, as the screens show them: the download control's four forms
// on the tracks screen's pack cards, a coin price paid only after the question, the progress
// following a download, the garage's pack chips, and the menu's red dots and new-content
// banner going once the packs have been shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front_end_world.h"
#include "packs/manifest_entry.h"
#include "packs/remote_content.h"
#include "platform/base/timers.h"
#include "screen_frames.h"
#include "support/allocation_counter.h"
#include "support/fake_http_client.h"
#include "support/fit_check.h"
#include "support/pack_offers.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/car_picture.h"
#include "ui/screens/corner_dot.h"
#include "ui/screens/download_button.h"
#include "ui/screens/garage_screen.h"
#include "ui/screens/garage_stage.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/pack_card.h"
#include "ui/screens/pack_chip.h"
#include "ui/screens/tracks_screen.h"

namespace tarvenza {
namespace {

using test::entry_for;
using test::FrontEndWorld;
using Form = DownloadButton::Form;

constexpr std::int64_t PACK_PRICE = 1500;

class PackScreens : public FrontEndWorld {
protected:
    PackScreens()
        : packs(content(), game(), http, timers,
                RemoteSetup{std::string(test::MANIFEST_URL), true, test::APP_VERSION}) {
        remote = &packs;
    }
    // The front end goes before the registry it shows.
    ~PackScreens() override { tree.root().clear_children(); }

    // The manifest lists these entries, as a fetch at start-up would bring them.
    void offer(std::vector<Json> entries) {
        packs.apply_manifest(test::manifest_of(std::move(entries)), false);
    }
    // A pack of that type the service also holds the file of.
    Json served(const std::string& id, const std::string& type, const Json& changes = {},
                test::FakeHttpClient::PackFile how = {}) {
        const std::string bytes = test::pack_file(id);
        Json entry = entry_for(id, bytes, changes);
        entry["type"] = type;
        how.bytes = bytes;
        http.files[jget(entry, "url", "")] = std::move(how);
        return entry;
    }
    static Json named(Json entry, std::string_view name) {
        entry["name"] = {{"en", std::string(name)}, {"fr", std::string(name) + " (fr)"}};
        return entry;
    }
    void set_coins(std::int64_t coins) { game().add_coins(coins - game().coins()); }

    DownloadButton* control_of(std::string_view pack_id) {
        Control* card = main().screen_area().find(pack_id);
        std::vector<DownloadButton*> found;
        if (card) collect(*card, found);
        return found.empty() ? nullptr : found.front();
    }
    Button* button_of(std::string_view pack_id) {
        DownloadButton* control = control_of(pack_id);
        return control ? control->find_as<Button>(DownloadButton::BUTTON) : nullptr;
    }
    Label* percent_of(std::string_view pack_id) {
        DownloadButton* control = control_of(pack_id);
        return control ? control->find_as<Label>(DownloadButton::PERCENT) : nullptr;
    }
    bool asking() { return main().screen_area().find(Main::CONFIRM) != nullptr; }
    bool played(std::string_view name, double level_db) const {
        const std::string path = "audio/" + std::string(name) + ".wav";
        for (const auto& p : sound.played)
            if (p.path == path && p.level_db == level_db) return true;
        return false;
    }
    // A frame of the game: the service's replies, then the front end's frame loop.
    void frame() {
        http.poll();
        main().tick(1.0 / 60.0);
        run(1.0 / 60.0);
    }
    Control* dot_on(std::string_view key) {
        Button* b = button(key);
        return b ? b->find(CornerDot::DOT) : nullptr;
    }
    // The dot stands over the button's top-right corner, overhanging it.
    void expect_on_the_corner(std::string_view key) {
        const Control* dot = dot_on(key);
        ASSERT_NE(dot, nullptr) << key;
        const Rect b = button(key)->global_bounds();
        const Rect d = dot->global_bounds();
        EXPECT_GT(d.x + d.w, b.x + b.w) << key;
        EXPECT_LT(d.x, b.x + b.w) << key;
        EXPECT_LT(d.y, b.y) << key;
    }

    test::FakeHttpClient http;
    Timers timers;
    RemoteContent packs;
};

TEST_F(PackScreens, TheDownloadControlTakesTheFormOfThePacksState) {
    struct Case {
        const char* id;
        Json changes;
        Form form;
        std::string text;  // on the button; "" for the progress
    };
    const Case cases[] = {
        {"free", Json::object(), Form::download, ui().tr("BTN_DOWNLOAD_PACK")},
        {"bycoins",
         {{"delivery", "locked"}, {"price", {{"coins", PACK_PRICE}, {"label", "1,99 €"}}}},
         Form::coins,
         UI::fmt(ui(), PACK_PRICE)},
        {"bymoney",
         {{"delivery", "locked"}, {"price", {{"coins", 0}, {"label", "1,99 €"}}}},
         Form::shop,
         "1,99 €"},
        // The shop's text is shown as it came, even when it reads like one of the game's keys.
        {"keylike",
         {{"delivery", "locked"}, {"price", {{"label", "MENU_PLAY"}}}},
         Form::shop,
         "MENU_PLAY"},
        {"unpriced", {{"delivery", "locked"}}, Form::shop, "€"},
        {"oddprice", {{"delivery", "locked"}, {"price", "cheap"}}, Form::shop, "€"},
        {"running", Json::object(), Form::progress, ""},
    };
    std::vector<Json> entries;
    for (const Case& c : cases) entries.push_back(served(c.id, "map", c.changes));
    offer(entries);
    packs.download("running");
    open("maps");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DownloadButton* control = control_of(c.id);
        ASSERT_NE(control, nullptr) << "every pack on offer has its card";
        EXPECT_EQ(control->form(), c.form);
        if (c.form == Form::progress) {
            EXPECT_EQ(button_of(c.id), nullptr) << "a running download has no button";
            ASSERT_NE(percent_of(c.id), nullptr);
            EXPECT_EQ(percent_of(c.id)->text(), "0%");
            EXPECT_NE(control->find(DownloadButton::BAR), nullptr);
        } else {
            ASSERT_NE(button_of(c.id), nullptr);
            EXPECT_EQ(button_of(c.id)->text(), c.text);
        }
        // Every form is as tall, so the cards' texts stand level.
        EXPECT_EQ(control->size().y, control_of("free")->size().y);
    }
}

TEST_F(PackScreens, PackCardsComeAfterTheCareerAndShowTheirSizeInMegabytes) {
    offer({named(served("big", "map", {{"size", 15 * 1024 * 1024}}), "Serra Alta"),
           served("cars", "car")});
    open("maps");
    const Control* row = main().find(TracksScreen::CARDS);
    ASSERT_NE(row, nullptr);
    std::vector<PackCard*> cards;
    collect(*row, cards);
    ASSERT_EQ(cards.size(), 1u) << "only map packs have cards";
    EXPECT_EQ(cards.front()->name(), "big");
    EXPECT_TRUE(shows("15.0 MB"));
    EXPECT_TRUE(shows("SERRA ALTA"));
    EXPECT_NE(cards.front()->find(PackCard::BADGE), nullptr);

    // The card stands after the last career track.
    const std::vector<std::string> tracks = content().tracks();
    ASSERT_FALSE(tracks.empty());
    const Control* last_track = row->find(tracks.back());
    ASSERT_NE(last_track, nullptr);
    EXPECT_GT(cards.front()->global_bounds().x, last_track->global_bounds().x);

    struct Size {
        std::int64_t bytes;
        const char* shown;
    };
    for (const Size& s :
         {Size{0, "0.0 MB"}, Size{15 * 1024 * 1024, "15.0 MB"}, Size{1572864, "1.5 MB"},
          Size{1048576 * 40 + 99, "40.0 MB"}, Size{104857, "0.1 MB"}})
        EXPECT_EQ(PackCard::megabytes(s.bytes), s.shown) << s.bytes;
}

// A pack priced at 1500: one coin short is refused before any question; at 1500 the question
// comes, and yes spends every coin, unlocks the pack and starts its download.
TEST_F(PackScreens, ACoinPriceIsRefusedShortAndPaidAfterTheQuestion) {
    offer(
        {named(served("gold", "map", {{"delivery", "locked"}, {"price", {{"coins", PACK_PRICE}}}}),
               "Gold Coast")});
    open("maps");
    set_coins(PACK_PRICE - 1);
    sound.played.clear();
    press(button_of("gold"));
    EXPECT_TRUE(shows(ui().tr("NO_COINS")));
    EXPECT_TRUE(played("beep", DownloadButton::BEEP_DB));
    EXPECT_FALSE(asking()) << "no question for a price out of reach";
    EXPECT_EQ(game().coins(), PACK_PRICE - 1);
    EXPECT_FALSE(packs.is_downloading("gold"));

    set_coins(PACK_PRICE);
    main().rebuild();
    press(button_of("gold"));
    ASSERT_TRUE(asking());
    EXPECT_EQ(game().coins(), PACK_PRICE) << "nothing is spent before the answer";
    EXPECT_TRUE(
        shows(UIText::filled(ui().tr("CONFIRM_BUY"), {"Gold Coast", UI::fmt(ui(), PACK_PRICE)})));
    sound.played.clear();
    press(button("BTN_BUY"));
    EXPECT_EQ(game().coins(), 0);
    EXPECT_TRUE(game().owns_item("pack:gold"));
    EXPECT_TRUE(played("upgrade", DownloadButton::UNLOCKED_DB));
    EXPECT_TRUE(packs.is_downloading("gold"));
    ASSERT_NE(control_of("gold"), nullptr) << "the screen is built again";
    EXPECT_EQ(control_of("gold")->form(), Form::progress);
}

TEST_F(PackScreens, AMoneyPriceOnlySaysTheShopIsComing) {
    offer({served("paid", "map", {{"delivery", "locked"}, {"price", {{"label", "1,99 €"}}}})});
    open("maps");
    set_coins(1'000'000);
    press(button_of("paid"));
    EXPECT_TRUE(shows(ui().tr("SHOP_SOON")));
    EXPECT_FALSE(asking());
    EXPECT_EQ(game().coins(), 1'000'000);
    EXPECT_FALSE(packs.is_downloading("paid"));
}

// Pressing download shows the progress at once; the frame loop then brings the percentage and
// the bar up to date as the file arrives, and the installed pack's card goes.
TEST_F(PackScreens, TheProgressFollowsTheDownload) {
    const Json entry = served("slow", "map");
    const std::int64_t size = ManifestEntry::size(entry);
    const std::int64_t piece = size / 4 + 1;
    http.files[jget(entry, "url", "")].piece = static_cast<std::size_t>(piece);
    offer({entry});
    open("maps");
    press(button_of("slow"));
    ASSERT_TRUE(packs.is_downloading("slow"));
    ASSERT_NE(percent_of("slow"), nullptr);
    EXPECT_EQ(percent_of("slow")->text(), "0%");

    std::vector<std::string> shown;
    std::vector<double> bars;
    while (packs.is_downloading("slow") && shown.size() < 10) {
        frame();
        if (Label* percent = percent_of("slow")) {
            shown.push_back(percent->text());
            bars.push_back(control_of("slow")->find_as<ProgressBar>(DownloadButton::BAR)->ratio());
        }
    }
    ASSERT_GE(shown.size(), 3u) << "the file comes in four pieces";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int percent = std::stoi(shown[i]);
        EXPECT_EQ(shown[i], std::to_string(percent) + "%");
        EXPECT_NEAR(bars[i] * 100.0, percent, 1.0) << "the bar shows what the label says";
        if (i > 0) {
            EXPECT_GT(percent, std::stoi(shown[i - 1])) << "it moves on every piece";
        }
    }
    EXPECT_NEAR(std::stoi(shown.front()), 100.0 * piece / size, 1.0);

    frame();
    EXPECT_FALSE(packs.is_downloading("slow"));
    EXPECT_NE(content().installed_pack("slow"), nullptr);
    EXPECT_EQ(control_of("slow"), nullptr) << "an installed pack is no longer offered";
}

// The download's button rebuilds the screen: the cards stay where the player scrolled them,
// so the progress shows where the button was.
TEST_F(PackScreens, TheCardsStayScrolledWhereTheDownloadStarted) {
    const Json entry = served("far", "map");
    http.files[jget(entry, "url", "")].piece =
        static_cast<std::size_t>(ManifestEntry::size(entry) / 4 + 1);
    offer({entry});
    open("maps");
    tree.update(CANVAS);
    auto* strip = main().find_as<ScrollBox>(TracksScreen::CARDS);
    ASSERT_NE(strip, nullptr);
    strip->set_offset(strip->max_offset());
    const double scrolled = strip->offset();
    ASSERT_GT(scrolled, 0.0) << "the pack's card lies beyond the window";

    press(button_of("far"));
    ASSERT_TRUE(packs.is_downloading("far"));
    tree.update(CANVAS);
    strip = main().find_as<ScrollBox>(TracksScreen::CARDS);
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->offset(), scrolled);
    const Rect view = strip->global_bounds();
    const Rect progress = control_of("far")->global_bounds();
    EXPECT_GE(progress.x, view.x);
    EXPECT_LE(progress.x + progress.w, view.x + view.w);
}

TEST_F(PackScreens, TheGarageOffersCarPacksBesideTheCars) {
    offer({named(served("trucks", "car"), "Big Trucks"), served("hills", "map")});
    open("garage");
    const Control* chips = main().find(GarageScreen::CHIPS);
    ASSERT_NE(chips, nullptr);
    std::vector<PackChip*> offered;
    collect(*chips, offered);
    ASSERT_EQ(offered.size(), 1u) << "only car packs have chips";
    EXPECT_EQ(offered.front()->name(), "trucks");
    EXPECT_TRUE(shows(ui().tr("NEW_BADGE") + " Big Trucks"));
    ASSERT_NE(button_of("trucks"), nullptr);
    press(button_of("trucks"));
    EXPECT_TRUE(packs.is_downloading("trucks"));
    EXPECT_EQ(control_of("trucks")->form(), Form::progress);
}

// With a car pack and two map packs unseen, both buttons carry a dot and the banner names the
// first, counts the others and leads to the garage; each screen, once shown, takes its dot
// away, and the banner goes with the last.
TEST_F(PackScreens, TheMenuAnnouncesUnseenPacksUntilTheirScreensAreShown) {
    offer({named(served("rally2", "car"), "Rally Two"), named(served("serra", "map"), "Serra"),
           served("vale", "map")});
    open("menu");
    run(1.0);  // past the buttons' entrance
    expect_on_the_corner("MENU_TRACKS");
    expect_on_the_corner("MENU_GARAGE");
    EXPECT_EQ(dot_on("MENU_RANKING"), nullptr);
    auto* banner = main().find_as<Button>(MenuScreen::NEW_CONTENT);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), ui().tr("NEW_CONTENT") + ": Rally Two  +2");
    press(banner);
    EXPECT_EQ(main().current_screen(), Main::GARAGE);

    main().show_screen(Main::MENU);
    run(0.1);
    EXPECT_NE(dot_on("MENU_TRACKS"), nullptr);
    EXPECT_EQ(dot_on("MENU_GARAGE"), nullptr) << "the garage has shown its packs";
    banner = main().find_as<Button>(MenuScreen::NEW_CONTENT);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), ui().tr("NEW_CONTENT") + ": Serra  +1");
    press(banner);
    EXPECT_EQ(main().current_screen(), Main::MAPS) << "no car pack is left unseen";

    main().show_screen(Main::MENU);
    run(0.1);
    EXPECT_EQ(dot_on("MENU_TRACKS"), nullptr) << "the tracks screen has shown its packs";
    EXPECT_EQ(main().find(MenuScreen::NEW_CONTENT), nullptr);
}

TEST_F(PackScreens, TheBannerNamesAPackByItsIdWhenItHasNoNameAndPulses) {
    offer({served("nameless", "map")});
    open("menu");
    auto* banner = main().find_as<Button>(MenuScreen::NEW_CONTENT);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), ui().tr("NEW_CONTENT") + ": nameless") << "one pack, no count";
    double largest = 1.0;
    for (int i = 0; i < 90; ++i) {
        run(1.0 / 60.0);
        largest = std::max(largest, banner->scale().x);
    }
    EXPECT_NEAR(largest, MenuScreen::BANNER_PULSE, 0.005);
    run(1.2);
    EXPECT_NEAR(banner->scale().x, 1.0, 0.05) << "and back, over and over";
}

TEST_F(PackScreens, WithoutTheManifestNothingIsAnnounced) {
    remote = nullptr;
    open("menu");
    EXPECT_EQ(dot_on("MENU_TRACKS"), nullptr);
    EXPECT_EQ(dot_on("MENU_GARAGE"), nullptr);
    EXPECT_EQ(main().find(MenuScreen::NEW_CONTENT), nullptr);
    main().show_screen(Main::MAPS);
    std::vector<PackCard*> cards;
    collect(main(), cards);
    EXPECT_TRUE(cards.empty());
}

// A frame with a download running and the banner pulsing allocates nothing.
TEST_F(PackScreens, ASteadyFrameAllocatesNothing) {
    offer({served("running", "map"), served("cars", "car"),
           served("coins", "map", {{"delivery", "locked"}, {"price", {{"coins", 10}}}})});
    packs.download("running");
    packs.download("cars");
    open("menu");
    test::ScreenFrames frames(CANVAS);
    for (const std::string_view screen : {Main::MENU, Main::MAPS, Main::GARAGE}) {
        SCOPED_TRACE(screen);
        main().show_screen(screen);
        for (int i = 0; i < 60; ++i) {
            main().tick(1.0 / 60.0);
            run(1.0 / 60.0);
            frames.draw(tree, main());
        }
        const test::AllocationCounter counter;
        main().tick(1.0 / 60.0);
        run(1.0 / 60.0);
        frames.draw(tree, main());
        EXPECT_EQ(counter.count(), 0);
    }
}

// The pack cards, the chips and the banner fit in every language, on every window, with long
// names and a large price; a frame of each is saved for a look by eye with TARVENZA_SHOTS.
TEST_F(PackScreens, PacksFitInEveryLanguageAndWindow) {
    const std::string long_name = "Montanhas do Norte e Vales";
    offer(
        {named(served("running", "car"), long_name), named(served("free", "map"), long_name),
         named(served("coins", "map", {{"delivery", "locked"}, {"price", {{"coins", 12'345'678}}}}),
               long_name),
         named(served("money", "car", {{"delivery", "locked"}, {"price", {{"label", "1,99 €"}}}}),
               long_name),
         named(served("running_map", "map"), "Vale")});
    packs.download("running");
    packs.download("running_map");
    game().settings()["player_name"] = "WWWWWWWWWWWWWWWW";
    open("menu");
    for (const std::string_view locale : Game::LOCALES) {
        game().set_locale(locale);
        for (const Vec2 canvas : test::window_canvases()) {
            for (const std::string_view screen : {Main::MENU, Main::MAPS, Main::GARAGE}) {
                const std::string what = std::string(screen) + " " + std::string(locale) + " " +
                                         std::to_string(static_cast<int>(canvas.x)) + "x" +
                                         std::to_string(static_cast<int>(canvas.y));
                SCOPED_TRACE(what);
                game().settings()["packs_seen"] = OrderedJson::array();
                tree.update(canvas);
                main().show_screen(screen);
                for (int i = 0; i < 90; ++i) {
                    tweens.update({1.0 / 60.0, 1.0 / 60.0});
                    tree.update(canvas);
                }
                test::FitCheck check(font(), canvas);
                check.let_bleed([](const Control& c) {
                    return dynamic_cast<const CarPicture*>(&c) || c.name() == GarageStage::HOLDER;
                });
                const auto overflows = check.check(tree.root());
                EXPECT_TRUE(overflows.empty()) << test::FitCheck::report(overflows);
                if (test::ScreenFrames::saving()) {
                    // The packs come after the career tracks, at the far end of the row.
                    if (auto* cards = main().find_as<ScrollBox>(TracksScreen::CARDS)) {
                        cards->set_offset(cards->max_offset());
                        tree.update(canvas);
                    }
                    test::ScreenFrames shot(canvas);
                    shot.draw(tree, main());
                    shot.draw(tree, main());
                    std::string name = "packs_" + what + ".png";
                    std::replace(name.begin(), name.end(), ' ', '_');
                    shot.save(name);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvenza
