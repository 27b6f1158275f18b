// The online side of the menus as a busy service fills it: a track's board by country, world
// and friends and the overall board, each a full page with the player among the rows; the
// day's board; the tracks with a pack partly downloaded beside a coin pack and a money pack; the
// garage's car-pack chip; the menu under the update banner. Each fits in every language and
// window, and, with TARVENZA_SHOTS naming a folder, its frame at 1280 x 720 is saved in
// English ("<name>.png") and French ("<name>_fr.png") for a look by eye.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fake_boards.h"
#include "front_end_world.h"
#include "online/fake_service_client.h"
#include "online/online_services.h"
#include "packs/manifest_entry.h"
#include "packs/remote_content.h"
#include "platform/base/timers.h"
#include "screen_frames.h"
#include "support/fake_http_client.h"
#include "support/fit_check.h"
#include "support/pack_offers.h"
#include "ui/kit/scroll_box.h"
#include "ui/overlays/car_picture.h"
#include "ui/screens/garage_screen.h"
#include "ui/screens/garage_stage.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/tracks_screen.h"
#include "ui/screens/update_banner.h"
#include "world/map_gen.h"

namespace tarvenza {
namespace {

using test::FakeBoards;

constexpr std::string_view PLAYER_ID = "a1b2c3d4-0000-4000-8000-00000000beef";
constexpr std::string_view PLAYER_TAG = "a1b2c3d4";
constexpr Vec2 SHOT_CANVAS{1280, 720};

struct Driver {
    const char* name;
    const char* country;
};

// A world of drivers, a few from countries without a flag picture (shown by their code).
constexpr Driver WORLD[] = {
    {"Lukas Becker", "DE"}, {"Camille Martin", "FR"},       {"Rita Alves", "PT"},
    {"Sofía García", "ES"}, {"Jake Miller", "US"},          {"Aoife Byrne", "IE"},
    {"Marco Rossi", "IT"},  {"Yuki Tanaka", "JP"},          {"Emma de Vries", "NL"},
    {"Piotr Nowak", "PL"},  {"Chloé Tremblay", "CA"},       {"Thiago Souza", "BR"},
    {"Noah Weber", "CH"},   {"Maximiliano Fernández", "AR"}};
constexpr Driver NATION[] = {
    {"Rita Alves", "PT"},   {"Tiago Ferreira", "PT"},           {"Inês Carvalho", "PT"},
    {"João Pereira", "PT"}, {"Beatriz Gonçalves", "PT"},        {"Miguel Rodrigues", "PT"},
    {"Ana Sousa", "PT"},    {"Duarte Mendonça Oliveira", "PT"}, {"Leonor Costa", "PT"},
    {"Rui Martins", "PT"},  {"Carolina Lopes", "PT"},           {"Francisco Dias", "PT"}};
constexpr Driver FRIENDS[] = {{"Camille Martin", "FR"},
                              {"Tiago Ferreira", "PT"},
                              {"Aoife Byrne", "IE"},
                              {"Yuki Tanaka", "JP"}};

class OnlineShots : public test::FrontEndWorld {
protected:
    // A Game as the game plays it, so the release check reaches the (scripted) service.
    OnlineShots()
        : FrontEndWorld(false),
          packs(content(), game(), pack_server, timers,
                RemoteSetup{std::string(test::MANIFEST_URL), true, test::APP_VERSION}),
          services(service, game(), content(), OnlineSetup{}) {
        // The game's own fallback for the symbols its typeface lacks (the star).
        font().add_fallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        boards = &fake;
        remote = &packs;
        online = &services;
    }
    // The front end goes before the services it shows.
    ~OnlineShots() override { tree.root().clear_children(); }

    void SetUp() override {
        FrontEndWorld::SetUp();
        auto& s = game().settings();
        s["player_id"] = std::string(PLAYER_ID);
        s["player_name"] = "Rita Alves";
        s["country"] = "PT";
        s["token"] = "t";
        s["has_password"] = true;
        game().add_coins(48'250 - game().coins());
        game().career()["douro"] = {{"best_dist", 3120.0}};
        game().career()["campo"] = {{"best_dist", 1480.0}};
    }

    // On the overall board the stars go with the distance, roughly.
    static int stars_for(double dist) { return static_cast<int>(dist / 3000.0); }
    // Board rows from those drivers, ranked from `first`, farthest first; the player's own
    // row is the one with the player's name.
    static Json rows(std::span<const Driver> drivers, int first, double top, double step,
                     bool stars) {
        Json list = Json::array();
        int rank = first;
        for (const Driver& d : drivers) {
            const bool own = std::string_view(d.name) == "Rita Alves";
            char player[16];
            std::snprintf(player, sizeof player, "p%07d", rank);
            Json row{{"rank", rank},
                     {"player", own ? std::string(PLAYER_TAG) : std::string(player)},
                     {"name", d.name},
                     {"country", d.country},
                     {"dist", top - step * (rank - first)}};
            if (stars) row["stars"] = stars_for(jget(row, "dist", 0.0));
            list.push_back(std::move(row));
            ++rank;
        }
        return list;
    }
    // Answers every open board request as a busy service would.
    void answer_boards() {
        const bool overall = main().rank_kind == "overall";
        const double top = overall ? 184'250.0 : 12'480.0;
        const double step = overall ? 6'420.0 : 415.0;
        // The player: third in the world, first at home and among friends.
        const double own = top - 2 * step;
        const Json me{{"world_rank", 3},
                      {"country_rank", 1},
                      {"friends_rank", 1},
                      {"stars", stars_for(own)},
                      {"dist", own}};
        for (auto& r : fake.requests) {
            if (r.reply)
                r.reply({{"country", rows(NATION, 1, own, step * 0.6, overall)},
                         {"world", rows(WORLD, 1, top, step, overall)},
                         {"me", me}});
            if (r.status_reply) {
                Json friends = rows(FRIENDS, 2, own - step, step, overall);
                friends.insert(friends.begin(),
                               rows(std::span(NATION, 1), 1, own, step, overall)[0]);
                r.status_reply(200, {{"friends", friends}, {"me", me}});
            }
        }
        fake.requests.clear();
    }
    // Answers the day's board request: a few drivers finished the day's map, the others got
    // as far as they could.
    void answer_daily() {
        const double finish = jget(MapGen::daily(game().today()), "finish", 0.0);
        Json top = Json::array();
        const Driver day[] = {{"Camille Martin", "FR"},
                              {"Rita Alves", "PT"},
                              {"Lukas Becker", "DE"},
                              {"Sofía García", "ES"},
                              {"Maximiliano Fernández", "AR"},
                              {"Aoife Byrne", "IE"},
                              {"Jake Miller", "US"},
                              {"Marco Rossi", "IT"},
                              {"Emma de Vries", "NL"},
                              {"Piotr Nowak", "PL"},
                              {"Noah Weber", "CH"}};
        int i = 0;
        for (const Driver& d : day) {
            const bool own = std::string_view(d.name) == "Rita Alves";
            const bool finished = i < 4;
            top.push_back({{"player", own ? std::string(PLAYER_TAG) : "d" + std::to_string(i)},
                           {"name", d.name},
                           {"dist", finished ? finish : finish * (1.0 - 0.07 * i)},
                           {"time", finished ? 71.35 + 4.8 * i : 0.0}});
            ++i;
        }
        for (auto& r : fake.requests)
            if (r.reply) r.reply({{"top", top}});
        fake.requests.clear();
    }

    // In every language and window: the screen built by `build` fits; at 1280 x 720 in
    // English and French its frame is saved as `name`.
    template <class Build>
    void look(std::string_view name, Build build) {
        for (const std::string_view locale : Game::LOCALES) {
            game().set_locale(locale);
            for (const Vec2 canvas : test::window_canvases()) {
                SCOPED_TRACE(std::string(name) + " " + std::string(locale) + " " +
                             std::to_string(int(canvas.x)) + "x" + std::to_string(int(canvas.y)));
                tree.update(canvas);
                build();
                settle(canvas, 1.5);  // past every entrance
                expect_fits(canvas);
                if (canvas == SHOT_CANVAS && (locale == "en" || locale == "fr")) {
                    test::ScreenFrames frames(canvas);
                    frames.draw(tree, main());
                    frames.draw(tree, main());
                    frames.save(std::string(name) + (locale == "en" ? "" : "_fr") + ".png");
                }
            }
        }
    }
    void settle(Vec2 canvas, double seconds) {
        constexpr double STEP = 1.0 / 60.0;
        for (double t = 0.0; t < seconds - 1e-9; t += STEP) {
            tweens.update({STEP, STEP});
            main().tick(STEP);
            tree.update(canvas);
        }
    }
    void expect_fits(Vec2 canvas) {
        test::FitCheck check(font(), canvas);
        check.let_bleed([](const Control& c) {
            return dynamic_cast<const CarPicture*>(&c) || c.name() == GarageStage::HOLDER;
        });
        const auto overflows = check.check(tree.root());
        EXPECT_TRUE(overflows.empty()) << test::FitCheck::report(overflows);
    }

    // The manifest offers these packs, of the sizes their changes give.
    void offer(const std::vector<std::pair<std::string, Json>>& packs_offered) {
        std::vector<Json> entries;
        for (const auto& [id, changes] : packs_offered)
            entries.push_back(test::entry_for(id, test::pack_file(id), changes));
        packs.apply_manifest(test::manifest_of(std::move(entries)), false);
    }
    // The pack's download started, the server held after `share` of its file.
    void hold_download(const std::string& id, double share) {
        const Json* entry = packs.remote().find(id);
        ASSERT_NE(entry, nullptr);
        auto& file = pack_server.files[jget(*entry, "url", "")];
        file.bytes.assign(static_cast<std::size_t>(ManifestEntry::size(*entry)), '\0');
        file.piece = static_cast<std::size_t>(static_cast<double>(file.bytes.size()) * share) + 1;
        packs.download(id);
        pack_server.poll();
    }
    // The strip scrolled so that the control named `name` shows with `before` of room
    // before it.
    void scroll_to(std::string_view strip, std::string_view name, double before) {
        auto* scroll = main().find_as<ScrollBox>(strip);
        ASSERT_NE(scroll, nullptr);
        tree.update(tree.root().size());
        const Control* shown = scroll->find(name);
        ASSERT_NE(shown, nullptr);
        scroll->set_offset(shown->global_bounds().x - scroll->global_bounds().x - before);
    }

    FakeBoards fake;
    test::FakeHttpClient pack_server;
    test::FakeServiceClient service;
    Timers timers;
    RemoteContent packs;
    OnlineServices services;
};

TEST_F(OnlineShots, FullBoardsFitInEveryScope) {
    open("ranking");
    struct Shot {
        const char* name;
        const char* kind;
        const char* scope;
    };
    for (const Shot& s :
         {Shot{"ranking_country", "map", "country"}, Shot{"ranking_world", "map", "world"},
          Shot{"ranking_friends", "map", "friends"},
          Shot{"ranking_overall", "overall", "country"}}) {
        look(s.name, [&] {
            main().rank_kind = s.kind;
            main().rank_scope = s.scope;
            main().rank_map = "douro";
            main().rebuild();
            answer_boards();
        });
    }
}

TEST_F(OnlineShots, TheDaysFullBoardFits) {
    game().daily_best()[game().today()] = {{"dist", 2400.0}, {"time", 76.15}};
    open("daily");
    look("daily_board", [&] {
        main().rebuild();
        answer_daily();
    });
}

TEST_F(OnlineShots, APackPartlyDownloadedFitsBesidePricedPacks) {
    constexpr std::int64_t MB = ManifestEntry::MIB;
    const auto named = [](Json changes, const char* en, const char* fr) {
        changes["name"] = {{"en", en}, {"fr", fr}};
        return changes;
    };
    offer({{"vale",
            named({{"order", 1}, {"size", 12 * MB + MB / 3}}, "Green Valley", "Vallée verte")},
           {"dunas", named({{"order", 2},
                            {"size", 8 * MB + MB * 7 / 10},
                            {"delivery", "locked"},
                            {"price", {{"coins", 2500}}}},
                           "Desert Dunes", "Dunes du désert")},
           {"glaciar", named({{"order", 3},
                              {"size", 21 * MB + MB / 4},
                              {"delivery", "locked"},
                              {"price", {{"label", "1,99 €"}}}},
                             "Glacier Run", "Course du glacier")}});
    hold_download("vale", 0.4);
    ASSERT_NEAR(packs.download_progress("vale"), 0.4, 0.001);

    open("maps");
    look("pack_downloading", [&] {
        main().rebuild();
        // The last career card whole beside the three packs.
        scroll_to(TracksScreen::CARDS, "vale",
                  TracksScreen::CARD_WIDTH + 1.5 * TracksScreen::CARD_GAP);
    });
}

TEST_F(OnlineShots, TheGaragesPackChipFits) {
    Json trucks{{"type", "car"},
                {"name", {{"en", "Big Trucks"}, {"fr", "Gros camions"}}},
                {"delivery", "locked"},
                {"price", {{"coins", 4000}}}};
    offer({{"trucks", trucks}});
    open("garage");
    look("garage_pack", [&] {
        main().rebuild();
        auto* chips = main().find(GarageScreen::CHIPS);
        ASSERT_NE(chips, nullptr);
        std::vector<ScrollBox*> strips;
        collect(*chips, strips);
        ASSERT_EQ(strips.size(), 1u);
        tree.update(tree.root().size());
        strips.front()->set_offset(strips.front()->max_offset());
    });
}

TEST_F(OnlineShots, TheUpdateBannerFitsOverTheMenu) {
    services.shop().check_update();
    service.answer_json(200, {{"version_code", Game::VERSION_CODE + 1},
                              {"version_name", "1.4.0"},
                              {"url", "https://get.example.org/release"}});
    // A front end of its own for each language: the banner is made once a stay.
    look("update_banner", [&] {
        tree.root().clear_children();
        open("menu");
    });
    // The banner at the bottom centre keeps clear of the menu's buttons at the left.
    for (const std::string_view locale : Game::LOCALES) {
        SCOPED_TRACE(locale);
        game().set_locale(locale);
        tree.root().clear_children();
        open("menu");
        settle(SHOT_CANVAS, 1.5);
        const Control* panel = main().find(UpdateBanner::PANEL);
        const Control* buttons = main().find(MenuScreen::BUTTONS);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(buttons, nullptr);
        std::vector<Button*> column;
        collect(*buttons, column);
        const Rect b = panel->global_bounds();
        for (const Button* button : column) {
            const Rect r = button->global_bounds();
            const bool apart =
                r.x + r.w <= b.x || b.x + b.w <= r.x || r.y + r.h <= b.y || b.y + b.h <= r.y;
            EXPECT_TRUE(apart) << button->text();
        }
    }
}

}  // namespace
}  // namespace tarvenza
