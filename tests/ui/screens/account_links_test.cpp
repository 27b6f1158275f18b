// The invitations to an account on the front end's screens, there only for a guest and only
// with the service, and the account screen opened from them: what it closes to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "front_end_world.h"
#include "online/fake_service_client.h"
#include "online/online_services.h"
#include "ui/kit/text_field.h"
#include "ui/overlays/account_screen.h"

namespace tarvenza::test {
namespace {

// Opens the front end's screens as a guest or as a registered player, with or without the online
// service, and looks for the account buttons by their translation keys. The inherited `online`
// pointer decides between the two: null means offline. Screens read it and the player's settings
// while they are built, so a test sets both first and then opens or rebuilds the screen. Requests
// go to a fake client that answers only when a test tells it to.
class AccountLinksTest : public FrontEndWorld {
protected:
    // As the game plays: the command-line test modes speak to no service.
    AccountLinksTest()
        : FrontEndWorld(false),
          service_(http, game(), content(),
                   OnlineSetup{.open_url = {}, .set_ads_remote = {}, .secure_random = {}}) {}
    // The front end goes before the service it was linked to.
    ~AccountLinksTest() override { tree.root().clear_children(); }

    // Affects screens built from now on. One already in the tree keeps its buttons until it is
    // rebuilt.
    void go_online() { online = &service_; }
    // Writes the settings of a player with an account straight away, without a sign-in or a
    // request.
    void register_player() {
        game().settings()["token"] = "tok-0";
        game().settings()["has_password"] = true;
        game().settings()["player_name"] = "Rita";
    }
    // Null when no account screen is open, which is how the tests see that it has closed.
    AccountScreen* account() { return main().find_as<AccountScreen>(Main::ACCOUNT); }

    // Declared before service_, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the client outlives the service.
    FakeServiceClient http;

private:
    OnlineServices service_;
};

TEST_F(AccountLinksTest, InvitationsShowForAGuestOnlyWithTheService) {
    const struct {
        const char* screen;
        const char* invitation;
    } cases[] = {{"menu", "GUEST_CTA"},
                 {"ranking", "GUEST_CTA"},
                 {"settings", "ACC_CREATE_BTN"},
                 {"settings", "ACC_LOGIN_BTN"},
                 {"profile", "SET_ACCOUNT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.invitation);
        // The case before left the service connected, so each one starts by going offline again.
        online = nullptr;
        tree.root().clear_children();
        open(c.screen);
        EXPECT_EQ(button(c.invitation), nullptr) << "offline";

        go_online();
        tree.root().clear_children();
        open(c.screen);
        EXPECT_NE(button(c.invitation), nullptr) << "a guest online";
    }
    // The service stays connected here, so the invitations can be missing only because the player
    // has an account.
    register_player();
    for (const char* screen : {"menu", "ranking", "settings"}) {
        SCOPED_TRACE(screen);
        tree.root().clear_children();
        open(screen);
        EXPECT_EQ(button("GUEST_CTA"), nullptr);
        EXPECT_EQ(button("ACC_CREATE_BTN"), nullptr);
    }
    // Looks at the screen left open by the loop, so "settings" must stay last in its list.
    EXPECT_NE(button("ACC_MY_ACCOUNT"), nullptr);
}

TEST_F(AccountLinksTest, TheFriendsBoardInvitesAGuestBesideItsText) {
    go_online();
    open(Main::RANKING);
    main().rank_scope = "friends";
    // The new scope takes effect only when the screen is built again.
    main().rebuild();
    run(0.1);
    EXPECT_TRUE(shows(ui().tr("FRIENDS_GUEST")));
    std::vector<Button*> all;
    collect(tree.root(), all);
    const auto invitations = std::count_if(
        all.begin(), all.end(), [&](const Button* b) { return b->text() == ui().tr("GUEST_CTA"); });
    // One is the ranking screen's usual invitation for a guest, the other stands beside the text
    // on the friends board.
    EXPECT_EQ(invitations, 2);
    // A guest has no friends to ask for, so the board must not send a request.
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(AccountLinksTest, SigningInFromTheSettingsRebuildsThemOnClosing) {
    go_online();
    open(Main::SETTINGS);
    press(button("ACC_LOGIN_BTN"));
    ASSERT_NE(account(), nullptr);
    EXPECT_EQ(account()->mode(), AccountScreen::Mode::login);
    // Only one at a time.
    main().open_account("signup");
    // Collects from the root, so a second account screen would be found anywhere in the tree.
    std::vector<AccountScreen*> screens;
    collect(tree.root(), screens);
    EXPECT_EQ(screens.size(), 1u);

    account()->find_as<TextField>(AccountScreen::LOGIN)->set_text("rita");
    account()->find_as<TextField>(AccountScreen::PASSWORD)->set_text("secret12");
    press(account()->find_as<Button>(AccountScreen::GO));
    // The sign-in waits for this reply. Its token turns the guest into a player with an account,
    // and the frames after it let the screen close.
    http.answer_json(200, {{"token", "tok-1"}, {"name", "Rita"}, {"email", "r@x.pt"}});
    run(1.0);
    EXPECT_EQ(account(), nullptr);
    EXPECT_EQ(main().current_screen(), Main::SETTINGS);
    // The settings were built for a guest. The changed buttons show that they were built again and
    // not merely uncovered.
    EXPECT_NE(button("ACC_MY_ACCOUNT"), nullptr);
    EXPECT_EQ(button("ACC_LOGIN_BTN"), nullptr);
}

TEST_F(AccountLinksTest, EscapeClosesTheAccountScreenAndOnboardingGoesOnToTheMenu) {
    go_online();
    open(Main::SETTINGS);
    // The callback stands for the next step of the onboarding. Going back closes only the account
    // screen, and the callback then leads to the menu.
    main().open_account("signup", [this] { main().show_screen(Main::MENU); });
    ASSERT_NE(account(), nullptr);
    main().back();
    run(0.5);
    EXPECT_EQ(account(), nullptr);
    EXPECT_EQ(main().current_screen(), Main::MENU);

    // Offline the offer is passed over at once.
    online = nullptr;
    tree.root().clear_children();
    open(Main::SETTINGS);
    bool after = false;
    main().open_account("signup", [&after] { after = true; });
    // Checked without running a frame: offline, the callback is called before open_account()
    // returns.
    EXPECT_TRUE(after);
    EXPECT_EQ(account(), nullptr);
}

}  // namespace
}  // namespace tarvenza::test
