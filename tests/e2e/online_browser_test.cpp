// The flows that pass through the system browser: Google sign-in and the web checkout of a
// paid item. The game opens the service's page, a person presses its button in Chromium, and
// the game learns the outcome when it comes back to the front.
#include <gtest/gtest.h>

#include "live_service.h"
#include "server/browser_press.h"

namespace tarvenza::test {
namespace {

using server::test::have_chromium;
using server::test::press_in_browser;
using server::test::Pressed;

class OnlineBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(live.ready());
        ASSERT_TRUE(live.configure({{"shop", {{"google", true}, {"payments", true}}}}));
    }

    // The shop's switches, as the account screen and the creator fetch them first.
    void fetch_switches(LivePlayer& player) {
        const auto fetched =
            live.await<bool>([&](auto done) { player.shop().fetch_shop_config(done); });
        ASSERT_TRUE(fetched.value_or(false));
    }

    LiveService live;
};

// The flows a person finishes in Chromium.
class ChromiumFlowTest : public OnlineBrowserTest {
protected:
    void SetUp() override {
        if (!have_chromium()) GTEST_SKIP() << "chromium is not installed: browser flows untested";
        OnlineBrowserTest::SetUp();
    }
};

TEST_F(ChromiumFlowTest, GoogleSignInArrivesWhenTheGameRegainsFocus) {
    LivePlayer& gil = live.add_player("pt_BR");
    fetch_switches(gil);
    const std::string device_id = gil.setting("player_id");
    int changes = 0;
    const Connection changed = gil.game().account_changed.connect([&] { ++changes; });

    const auto word = live.await<std::string>([&](auto done) { gil.account().google_start(done); });
    ASSERT_EQ(word.value_or(""), AccountSession::GOOGLE_OPENED);
    ASSERT_EQ(gil.opened().size(), 1u);
    const std::string url = gil.opened().back();
    EXPECT_TRUE(url.starts_with(live.service().base_url() + "/api/v1/auth/google/start?")) << url;

    // Back in the game before the button was pressed: still waiting.
    gil.online().on_focus_regained();
    ASSERT_TRUE(live.settle());
    EXPECT_TRUE(gil.account().google_pending());
    EXPECT_FALSE(gil.game().is_registered());

    const Pressed pressed = press_in_browser(url, "#confirm", {"#email=gil@example.com"});
    ASSERT_EQ(pressed.exit_code, 0) << pressed.page;
    gil.online().on_focus_regained();
    ASSERT_TRUE(live.pump_until([&] { return gil.game().is_registered(); }));
    EXPECT_FALSE(gil.account().google_pending());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(gil.setting("email"), "gil@example.com");
    EXPECT_EQ(gil.setting("player_id"), device_id);
    EXPECT_EQ(gil.setting("country"), "BR");
    EXPECT_FALSE(gil.game().setting<bool>("has_password", true));

    // A later return asks nothing more.
    gil.online().on_focus_regained();
    ASSERT_TRUE(live.settle());
    EXPECT_EQ(changes, 1);
}

TEST_F(OnlineBrowserTest, GoogleSignInIsRefusedWhileTheShopHasItOff) {
    ASSERT_TRUE(live.configure({{"shop", {{"google", false}}}}));
    LivePlayer& gil = live.add_player();
    fetch_switches(gil);
    const auto word = live.await<std::string>([&](auto done) { gil.account().google_start(done); });
    EXPECT_EQ(word.value_or(""), AccountSession::GOOGLE_DISABLED);
    EXPECT_TRUE(gil.opened().empty());
}

TEST_F(ChromiumFlowTest, APaidItemBoughtOnTheWebIsOwnedOnTheReturn) {
    LivePlayer& ana = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);
    fetch_switches(ana);

    const auto word =
        live.await<std::string>([&](auto done) { ana.shop().buy_paid("pack:alps", done); });
    ASSERT_EQ(word.value_or(""), ShopSync::PAY_OPENED);
    ASSERT_EQ(ana.opened().size(), 1u);
    const std::string url = ana.opened().back();
    EXPECT_TRUE(url.starts_with(live.service().base_url() + "/")) << url;
    EXPECT_FALSE(ana.game().owns_item("pack:alps"));

    const Pressed pressed = press_in_browser(url, "#confirm");
    ASSERT_EQ(pressed.exit_code, 0) << pressed.page;
    ana.online().on_focus_regained();
    ASSERT_TRUE(live.pump_until([&] { return ana.game().owns_item("pack:alps"); }));

    // A second device of the same player finds it at sign-in.
    LivePlayer& phone = live.add_player();
    ASSERT_EQ(live.sign_in(phone, "Ana", "secret-Ana").status, 200);
    EXPECT_TRUE(phone.game().owns_item("pack:alps"));
}

TEST_F(OnlineBrowserTest, AGuestIsAskedForAnAccountBeforeAnyCheckout) {
    LivePlayer& guest = live.add_player();
    fetch_switches(guest);
    const auto word =
        live.await<std::string>([&](auto done) { guest.shop().buy_paid("pack:alps", done); });
    EXPECT_EQ(word.value_or(""), ShopSync::PAY_NEED_ACCOUNT);
    EXPECT_TRUE(guest.opened().empty());
}

}  // namespace
}  // namespace tarvenza::test
