// The front end's root speaking with the web service and the remote packs: the update banner,
// the shop's switches asked again on a fresh start, the creator's paid items bought through the
// web checkout, and the screens rebuilt when the manifest changes or a pack finishes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front_end_world.h"
#include "online/fake_service_client.h"
#include "online/online_services.h"
#include "packs/remote_content.h"
#include "platform/base/timers.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/character_creator.h"
#include "ui/overlays/legal_screen.h"
#include "ui/screens/update_banner.h"

namespace tarvenza {
namespace {

class MainOnline : public test::FrontEndWorld {
protected:
    // A Game as the game plays, so the service is spoken to.
    MainOnline() : FrontEndWorld(false) {
        game().settings()["site_url"] = "https://site.example.org";
        // The banner and the shop's checkout both open their pages in the one browser.
        const auto browser = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        ui().open_url = browser;
        OnlineSetup setup;
        setup.open_url = browser;
        services_ = std::make_unique<OnlineServices>(http, game(), content(), std::move(setup));
        remote_ = std::make_unique<RemoteContent>(content(), game(), http, timers_,
                                                  RemoteSetup{.manifest_url = ""});
        online = services_.get();
        remote = remote_.get();
    }

    // The service names a newer release.
    void release_found(const Json& release) {
        services_->shop().check_update();
        http.answer_json(200, release);
    }
    std::size_t banners() {
        std::vector<UpdateBanner*> found;
        collect(tree.root(), found);
        return found.size();
    }
    std::size_t sent_to(std::string_view path) const {
        std::size_t n = 0;
        for (const auto& s : http.sent) n += s.request.url.ends_with(path) ? 1 : 0;
        return n;
    }
    // Marks the screen shown, so a rebuilt one (which may even sit at the same address) tells.
    void mark_screen() { main().screen_area().children().front()->set_name("Marked"); }
    bool screen_rebuilt() { return main().screen_area().children().front()->name() != "Marked"; }

    test::FakeServiceClient http;
    std::vector<std::string> opened;

private:
    Timers timers_;
    std::unique_ptr<OnlineServices> services_;
    std::unique_ptr<RemoteContent> remote_;
};

const Json RELEASE = {{"version_code", 10},
                      {"version_name", "0.4.0"},
                      {"apk_url", "https://get.example.org/tarvenza.apk"},
                      {"url", "https://get.example.org/release"}};

TEST_F(MainOnline, TheUpdateBannerShowsOnceAndOpensTheReleasePageNeverThePackage) {
    open("garage");
    EXPECT_EQ(banners(), 0u);
    release_found(RELEASE);
    ASSERT_EQ(banners(), 1u);
    EXPECT_TRUE(shows(UIText::filled(ui().tr("UPDATE_AVAIL"), {"0.4.0"})));

    // The service may name the release again; one banner a stay is enough.
    release_found(RELEASE);
    game().update_available.emit();
    EXPECT_EQ(banners(), 1u);

    // It stays over every screen of the stay.
    main().show_screen("maps");
    run(0.1);
    EXPECT_EQ(banners(), 1u);
    press(button("BTN_DOWNLOAD"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://get.example.org/release"});
}

TEST_F(MainOnline, TheUpdateBannerSpeaksTheLanguageChosenInTheSettings) {
    open("settings");
    release_found(RELEASE);
    const std::string english = UIText::filled(game().tr("UPDATE_AVAIL"), {"0.4.0"});
    main().change_language("fr");
    run(0.1);
    EXPECT_EQ(game().locale(), "fr");
    EXPECT_EQ(banners(), 1u);
    EXPECT_TRUE(shows(UIText::filled(game().tr("UPDATE_AVAIL"), {"0.4.0"})));
    EXPECT_FALSE(shows(english));
}

TEST_F(MainOnline, TheBannerFallsBackToTheSitesDownloadPageForAPlainHttpRelease) {
    open("menu");
    release_found({{"version_code", 10},
                   {"version_name", "0.4.0"},
                   {"url", "http://get.example.org/release"}});
    press(button("BTN_DOWNLOAD"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://site.example.org/download"});
}

TEST_F(MainOnline, AReleaseFoundBeforeTheMenusOpenedShowsTheBannerAtOnce) {
    release_found(RELEASE);
    open("menu");
    EXPECT_EQ(banners(), 1u);
}

// A release found while the first run's full-window overlays are up lies under them: where
// its button is, the overlay takes the click.
TEST_F(MainOnline, TheBannerLiesUnderTheIntro) {
    start();
    ASSERT_NE(main().find(Main::INTRO), nullptr);
    release_found(RELEASE);
    ASSERT_EQ(banners(), 1u);
    click_on(button("BTN_DOWNLOAD"));
    EXPECT_TRUE(opened.empty()) << "the banner's button was pressed through the intro";
}

TEST_F(MainOnline, TheBannerLiesUnderTheCreator) {
    open();
    game().settings()["consent"] = {{"terms", true}, {"version", Game::LEGAL_VERSION}};
    game().settings().erase("character");
    game().settings()["onboarded"] = false;
    main().onboarding();
    run(0.1);
    ASSERT_NE(main().find(Main::CREATOR), nullptr);
    release_found(RELEASE);
    ASSERT_EQ(banners(), 1u);
    click_on(button("BTN_DOWNLOAD"));
    EXPECT_TRUE(opened.empty()) << "the banner's button was pressed through the creator";
}

TEST_F(MainOnline, OnlyAFreshStartAsksForTheShopsSwitchesAgain) {
    open("menu");
    EXPECT_EQ(sent_to("/shop/config"), 0u) << "back from a race";
    main().queue_free();
    run(0.05);
    start();
    EXPECT_EQ(sent_to("/shop/config"), 1u);
}

TEST_F(MainOnline, TheCreatorsPaidItemGoesThroughTheWebCheckoutAndArrivesOwned) {
    game().settings()["character"] = {{"base", "m"}, {"hat", "straw"}, {"name", "Rita"}};
    game().settings()["owned_items"] = OrderedJson::array();
    open("menu");
    main().open_creator();
    run(0.5);
    auto* creator = main().find_as<CharacterCreator>(Main::CREATOR);
    ASSERT_NE(creator, nullptr);
    creator->select_tab("hat");
    press(dynamic_cast<Button*>(creator->find("hat:crown")));
    Button* buy = button(ui().tr("BTN_BUY") + "  2.99 \u20ac");
    const auto toast = [&] {
        const auto* label = creator->find_as<Label>(CharacterCreator::TOAST);
        return label ? label->text() : "";
    };

    // No switches yet, then no account: the shop answers at once, asking nothing.
    press(buy);
    EXPECT_EQ(toast(), ui().tr("PAY_SOON"));
    online->shop().fetch_shop_config();
    http.answer_json(200, {{"payments", true}});
    run(2.5);
    press(buy);
    EXPECT_EQ(toast(), ui().tr("PAY_NEED_ACCOUNT"));
    EXPECT_EQ(sent_to("/shop/checkout"), 0u);

    game().settings()["token"] = "tok-1";
    game().settings()["email"] = "rita@example.org";
    run(2.5);
    press(buy);
    ASSERT_EQ(sent_to("/shop/checkout"), 1u);
    EXPECT_EQ(http.last_body()["sku"], "tarvenza.item.crown");
    http.answer_json(200, {{"url", "https://pay.example.org/c/7"}});
    run(0.05);
    EXPECT_EQ(opened, std::vector<std::string>{"https://pay.example.org/c/7"});
    EXPECT_EQ(toast(), ui().tr("PAY_OPENED"));

    // Back from the browser, the refresh brings the crown, and the avatar may be saved.
    online->on_focus_regained();
    ASSERT_NE(http.last().url.find("/account/items?token="), std::string::npos);
    http.answer_json(200, {{"items", {"hat:crown"}}});
    run(0.05);
    EXPECT_EQ(creator->find(CharacterCreator::BUY_BAR)->children().size(), 0u);
    creator->save();
    EXPECT_EQ(game().settings()["character"]["hat"], "crown");
}

TEST_F(MainOnline, ANewManifestRebuildsThePackScreensAndTheMenuUnlessAnOverlayIsOpen) {
    struct Case {
        const char* screen;
        bool rebuilt;
    };
    const Case cases[] = {{"menu", true}, {"maps", true}, {"garage", true}, {"ranking", false}};
    open("menu");
    release_found(RELEASE);  // the banner is no overlay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        main().show_screen(c.screen);
        run(0.05);
        mark_screen();
        remote->remote_changed.emit();
        run(0.05);
        EXPECT_EQ(screen_rebuilt(), c.rebuilt);
    }

    // Under an overlay the screen waits, and is built again once the overlay has gone.
    main().show_screen("maps");
    main().open_legal(false);
    run(0.05);
    mark_screen();
    remote->remote_changed.emit();
    main().tick(1.0 / 60.0);
    run(0.05);
    EXPECT_FALSE(screen_rebuilt()) << "the terms are open over the tracks";
    auto* legal = dynamic_cast<LegalScreen*>(main().find(Main::LEGAL));
    ASSERT_NE(legal, nullptr);
    legal->close();
    run(0.05);
    main().tick(1.0 / 60.0);
    EXPECT_TRUE(screen_rebuilt());
}

TEST_F(MainOnline, AFinishedPackIsToldOnEveryScreenAndRebuildsOnlyThePackScreens) {
    struct Case {
        const char* screen;
        bool ok;
        bool rebuilt;
    };
    const Case cases[] = {{"maps", true, true}, {"garage", false, true}, {"ranking", true, false}};
    open("menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        main().show_screen(c.screen);
        run(0.05);
        mark_screen();
        remote->pack_done.emit("douro_extra", c.ok);
        run(0.05);
        EXPECT_EQ(screen_rebuilt(), c.rebuilt);
        EXPECT_TRUE(shows(ui().tr(c.ok ? "PACK_OK" : "PACK_FAIL")))
            << "the toast survives the rebuild";
    }
}

}  // namespace
}  // namespace tarvenza
