// The shop's side of the service: the remote switches, owned items down and up, liveries up,
// the web checkout, the release check with the address its banner opens, and the calls of a
// fresh launch and of a return to the game.
#include "online/shop_sync.h"

#include <gtest/gtest.h>

#include <optional>

#include "online_world.h"

namespace tarvenza::test {
namespace {

// Fixture for the shop tests: on top of the shared world it counts the release banner's signals
// and shortens the steps many tests repeat, namely building a service address, asking for a paid
// item and loading the switches.
class ShopSyncTest : public OnlineWorld {
protected:
    ShopSyncTest() {
        updates_ = game().update_available.connect([this] { ++update_signals; });
    }
    std::string api(const std::string& path) const {
        return std::string(Game::SERVICE_URL) + "/api/v1" + path;
    }
    // Returns the word the shop gave before buy_paid came back. A refusal such as "disabled"
    // arrives that way, while a purchase that went on to the service leaves the placeholder "(none
    // yet)", so the placeholder means that a request is waiting.
    std::string buy(const char* sku) {
        std::string word = "(none yet)";
        shop().buy_paid(sku, [&word](std::string_view w) { word = w; });
        return word;
    }
    // Runs a whole configuration round trip, question and answer, so it adds one request to
    // http.sent. Tests that count requests after it have to include that one.
    void configure(const Json& config) {
        shop().fetch_shop_config();
        http.answer_json(200, config);
    }

    // Runs on through the whole test and is not reset between the rows of a table.
    int update_signals = 0;

private:
    Connection updates_;
};

// ---- Switches ---------------------------------------------------------------------------

TEST_F(ShopSyncTest, TheConfigurationSetsTheSwitchesWithTheirDefaults) {
    struct Case {
        int status;
        std::string body;
        bool ok, payments, google;
        std::vector<bool> ads;
    };
    // The first two replies set the switches outright. Values of the wrong type fall back to the
    // defaults, which are payments off, Google off and ads on. An unreadable body with status 200
    // still counts as success and yields those defaults, while a failed status reports false and
    // leaves the ads listener without a call, hence the empty list.
    const Case cases[] = {
        {200, R"({"payments":true})", true, true, false, {true}},
        {200, R"({"payments":false,"google":true,"ads":false})", true, false, true, {false}},
        {200, R"({"payments":"yes","google":1,"ads":"no"})", true, false, false, {true}},
        {200, "garbage", true, false, false, {true}},
        {503, R"({"payments":true,"google":true,"ads":false})", false, false, false, {}},
        {0, "", false, false, false, {}},
    };
    for (const Case& c : cases) {
        // A new online side for each row, so that the switches checked below come from this row's
        // reply and not from the one before.
        make_online();
        ads_remote.clear();
        std::optional<bool> ok;
        shop().fetch_shop_config([&](bool success) { ok = success; });
        EXPECT_EQ(http.last().method, HttpMethod::get);
        EXPECT_EQ(http.last().url, api("/shop/config"));
        http.answer_last(c.status, c.body);
        EXPECT_EQ(ok, c.ok) << c.body;
        EXPECT_EQ(shop().payments_enabled(), c.payments) << c.body;
        EXPECT_EQ(shop().google_enabled(), c.google) << c.body;
        EXPECT_EQ(ads_remote, c.ads) << c.body;
    }
}

// ---- Owned items ------------------------------------------------------------------------

TEST_F(ShopSyncTest, TheRefreshAsksWithTheTokenInTheAddressAndOnlyAdds) {
    int arrivals = 0;
    const Connection heard = game().items_arrived.connect([&] { ++arrivals; });
    std::optional<bool> ok;
    // The answer comes before the call returns, since without a token there is no request to wait
    // for.
    shop().refresh_entitlements([&](bool success) { ok = success; });
    EXPECT_EQ(ok, false) << "without a token nothing is asked";
    EXPECT_TRUE(http.sent.empty());

    sign_in("tok/+ secret");
    game().settings()["owned_items"] = {"stripe:flame"};
    shop().refresh_entitlements([&](bool success) { ok = success; });
    EXPECT_EQ(http.last().method, HttpMethod::get);
    // The token was chosen for its awkward characters: "/" becomes %2F, "+" becomes %2B and the
    // space becomes %20. Left as they are, they would change the meaning of the query.
    EXPECT_EQ(http.last().url, api("/account/items?token=tok%2F%2B%20secret"));
    // Of these five values two are kept. The repeated hat is added once, and the number and the
    // 80-character string are left out without failing the rest of the reply.
    http.answer_json(200,
                     {{"items", {"hat:top", "hat:top", "pack:snow", 5, std::string(80, 'x')}}});
    EXPECT_EQ(ok, true);
    // The item already owned stays in front and the new ones follow in the order of the reply.
    EXPECT_EQ(game().setting<Json>("owned_items", Json()),
              Json({"stripe:flame", "hat:top", "pack:snow"}));
    // Two items were added by one reply, yet the signal is raised once for the reply as a whole.
    EXPECT_EQ(arrivals, 1);

    // The service forgetting an item takes nothing away, naming only items owned adds none,
    // and a failure changes nothing.
    shop().refresh_entitlements([&](bool success) { ok = success; });
    http.answer_json(200, {{"items", Json::array()}});
    shop().refresh_entitlements([&](bool success) { ok = success; });
    http.answer_json(200, {{"items", {"hat:top", "stripe:flame"}}});
    shop().refresh_entitlements([&](bool success) { ok = success; });
    http.answer_last(0);
    EXPECT_EQ(ok, false);
    EXPECT_EQ(game().setting<Json>("owned_items", Json()).size(), 3u);
    EXPECT_EQ(arrivals, 1) << "told only when something was added";
}

TEST_F(ShopSyncTest, ACoinPurchaseSendsTheWholeOwnedListUp) {
    game().add_coins(1000);
    game().buy_stripe("flame");
    EXPECT_TRUE(http.sent.empty()) << "no token, nothing sent";

    game().settings()["token"] = "tok-secret-1";
    // Replaces the list, so the stripe bought above is no longer in it and the body expected below
    // holds just the cap and the new hat.
    game().settings()["owned_items"] = {"hat:cap"};
    game().buy_item("hat:top", 10);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.last().method, HttpMethod::post);
    EXPECT_EQ(http.last().url, api("/account/items"));
    // The cap was not part of this purchase but goes up as well, because the full list is sent and
    // not the difference.
    EXPECT_EQ(http.last_body(),
              Json({{"token", "tok-secret-1"}, {"items", {"hat:cap", "hat:top"}}}));
}

TEST_F(ShopSyncTest, ARegisteredPlayersLiveriesGoUpAsAnAccountUpdate) {
    // Stays in the settings and turns up again in the upload below, although it was set before the
    // player signed in.
    game().set_livery("rally", {{"number", "7"}});
    EXPECT_TRUE(http.sent.empty()) << "a guest's liveries stay on the device";

    sign_in();
    game().set_livery("buggy", {{"number", "12"}, {"stripe", "flame"}, {"stripe_col", 1}});
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.last().url, api("/account/update"));
    // One livery changed, but the update carries the livery of both cars.
    EXPECT_EQ(http.last_body(),
              Json({{"livery",
                     {{"rally", {{"number", "7"}}},
                      {"buggy", {{"number", "12"}, {"stripe", "flame"}, {"stripe_col", 1}}}}},
                    {"token", "tok-secret-1"}}));
}

// ---- Paid items -------------------------------------------------------------------------

TEST_F(ShopSyncTest, APaidItemNeedsTheSwitchAndARegisteredPlayer) {
    EXPECT_EQ(buy("hat_gold"), "disabled");
    configure({{"payments", true}});
    EXPECT_EQ(buy("hat_gold"), "need_account");
    game().settings()["token"] = "tok-secret-1";
    EXPECT_EQ(buy("hat_gold"), "need_account") << "a bare token is no account";
    EXPECT_EQ(http.sent.size(), 1u) << "only the configuration was asked for";

    // Signed in through Google: an e-mail, no password.
    game().settings()["email"] = "ana@example.org";
    // No refusal this time: the shop has sent the checkout request and the word waits for the
    // reply.
    EXPECT_EQ(buy("hat_gold"), "(none yet)");
    EXPECT_EQ(http.last().url, api("/shop/checkout"));
    EXPECT_EQ(http.last_body(), Json({{"token", "tok-secret-1"}, {"sku", "hat_gold"}}));
}

TEST_F(ShopSyncTest, OnlyAnHttpsCheckoutPageIsOpened) {
    configure({{"payments", true}});
    sign_in();
    struct Case {
        int status;
        Json reply;
        bool browser;
        const char* word;
    };
    // The second row has a good address that the browser fails to open, which ends in "error" like
    // a bad reply. The 500 row carries a valid address too, so the status alone must be enough to
    // refuse it.
    const Case cases[] = {
        {200, {{"url", "https://pay.example.org/c/1"}}, true, "opened"},
        {200, {{"url", "https://pay.example.org/c/1"}}, false, "error"},
        {200, {{"url", "http://pay.example.org/c/1"}}, true, "error"},
        {200, {{"url", "file:///etc/passwd"}}, true, "error"},
        {200, Json::object(), true, "error"},
        {500, {{"url", "https://pay.example.org/c/1"}}, true, "error"},
        {0, Json::object(), true, "error"},
    };
    for (const Case& c : cases) {
        opened.clear();
        browser_opens = c.browser;
        std::string word;
        shop().buy_paid("hat_gold", [&](std::string_view w) { word = w; });
        http.answer_json(c.status, c.reply);
        EXPECT_EQ(word, c.word) << c.status << " " << c.reply.dump();
        // Worked out apart from the word, since the two can differ: in the row where the browser
        // fails, the page was still asked for once and the word is "error".
        const bool asked = c.status == 200 && c.reply.contains("url") &&
                           c.reply["url"].get<std::string>().starts_with("https://");
        EXPECT_EQ(opened.size(), asked ? 1u : 0u) << c.reply.dump();
    }
}

// Success is reported for "opened" alone. A word without a text of its own, here the empty one,
// gets the network error message.
TEST(PurchaseMessages, EachAnswerHasItsText) {
    const std::pair<const char*, const char*> cases[] = {{"disabled", "PAY_SOON"},
                                                         {"need_account", "PAY_NEED_ACCOUNT"},
                                                         {"opened", "PAY_OPENED"},
                                                         {"error", "ERR_NETWORK"},
                                                         {"", "ERR_NETWORK"}};
    for (const auto& [word, key] : cases) {
        EXPECT_EQ(ShopSync::purchase_message(word).key, key) << word;
        EXPECT_EQ(ShopSync::purchase_message(word).ok, std::string_view(word) == "opened");
    }
}

// ---- Releases ---------------------------------------------------------------------------

TEST_F(ShopSyncTest, OnlyANewerReleaseRaisesTheBanner) {
    struct Case {
        int status;
        std::string body;
        bool newer;
    };
    // Version code 9 is not newer than this application and 10 is. A missing code, a code written
    // as text, a failed status and a body that is not JSON all leave the banner down. The row that
    // raises it has to stay last, because the signal count and the stored release carry over from
    // row to row.
    const Case cases[] = {
        {200, R"({"version_code":9,"version_name":"0.3.3"})", false},
        {200, R"({"version_name":"9.9"})", false},
        {200, R"({"version_code":"10"})", false},
        {404, R"({"version_code":10})", false},
        {0, "", false},
        {200, "<html>", false},
        {200, R"({"version_code":10,"version_name":"0.4.0","url":"https://x.example.org/r"})",
         true},
    };
    for (const Case& c : cases) {
        shop().check_update();
        EXPECT_EQ(http.last().method, HttpMethod::get);
        // The release file lies directly under the service's address, outside the /api/v1 prefix
        // that api() adds.
        EXPECT_EQ(http.last().url, std::string(Game::SERVICE_URL) + "/releases/version.json");
        EXPECT_EQ(http.last().timeout, std::chrono::seconds(6));
        http.answer_last(c.status, c.body);
        EXPECT_EQ(update_signals, c.newer ? 1 : 0) << c.body;
        EXPECT_EQ(shop().update_info().empty(), !c.newer) << c.body;
    }
    EXPECT_EQ(jget(shop().update_info(), "version_name", ""), "0.4.0");
}

TEST_F(ShopSyncTest, TheBannerOpensOnlyHttpsAndNeverThePackageOnADesktop) {
    struct Case {
        const char* apk_url;
        const char* url;
        std::string desktop;
        std::string phone;
    };
    // The download page is the maker's site, which need not be the service's address.
    game().settings()["site_url"] = "https://site.example.org";
    const std::string download = "https://site.example.org/download";
    // A desktop takes "url" if it is https and otherwise the download page. A phone tries
    // "apk_url" first, then "url", then the download page. In the third row the package address is
    // plain http, so the phone falls through to the same page as the desktop.
    const Case cases[] = {
        {"https://x.example.org/t.apk", "https://x.example.org/r", "https://x.example.org/r",
         "https://x.example.org/t.apk"},
        {"https://x.example.org/t.apk", "", download, "https://x.example.org/t.apk"},
        {"http://x.example.org/t.apk", "https://x.example.org/r", "https://x.example.org/r",
         "https://x.example.org/r"},
        {"", "http://x.example.org/r", download, download},
        {"javascript:alert(1)", "file:///etc/passwd", download, download},
    };
    for (const Case& c : cases) {
        // Starts without a stored release, so the addresses below can come only from this row's
        // reply. The site address set above is kept in the game's settings and outlives this.
        make_online();
        shop().check_update();
        http.answer_json(200, {{"version_code", 10}, {"apk_url", c.apk_url}, {"url", c.url}});
        EXPECT_EQ(shop().update_address(false), c.desktop) << c.apk_url << " " << c.url;
        EXPECT_EQ(shop().update_address(true), c.phone) << c.apk_url << " " << c.url;
    }
}

// ---- When the calls run -----------------------------------------------------------------

TEST_F(ShopSyncTest, ALaunchChecksTheReleaseTheManifestTheSwitchesAndTheItems) {
    std::size_t sent_before_manifest = 0;
    // The callback stands for the manifest check and notes how many requests had gone out when it
    // ran. One means after the release check and before the switches.
    online().start([&] { sent_before_manifest = http.sent.size(); });
    EXPECT_EQ(sent_before_manifest, 1u) << "the manifest comes after the release check";
    ASSERT_EQ(http.sent.size(), 2u) << "no token: the items are not asked for";
    EXPECT_EQ(http.sent[0].request.url, std::string(Game::SERVICE_URL) + "/releases/version.json");
    EXPECT_EQ(http.sent[1].request.url, api("/shop/config"));

    // Cleared so that the second launch counts from zero; with a token it sends a third request,
    // for the items.
    http.sent.clear();
    sign_in();
    online().start();
    ASSERT_EQ(http.sent.size(), 3u);
    EXPECT_TRUE(http.sent[2].request.url.starts_with(api("/account/items?token=")));

    http.sent.clear();
    // A return to the game refreshes the items but repeats neither the release check nor the fetch
    // of the switches.
    online().on_focus_regained();
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_TRUE(http.last().url.starts_with(api("/account/items?token=")));
}

TEST_F(ShopSyncTest, TheCommandLineTestModesSpeakToNoService) {
    make_game(true);
    sign_in();
    bool manifest_asked = false;
    online().start([&] { manifest_asked = true; });
    EXPECT_FALSE(manifest_asked);
    online().scores().submit_score("douro", RunStats{}, std::nullopt, {});
    game().submit_daily("2026-03-07", 100.0, 0.0, false);
    // Nor does a screen's own ask, such as the menus' fetch of the switches.
    int answered_status = -1;
    // The caller is still answered, with status 0 as for a failed connection, so a screen waiting
    // for a reply does not wait forever.
    online().api().get("/shop/config", [&](int status, const Json&) { answered_status = status; });
    online().shop().fetch_shop_config();
    EXPECT_TRUE(http.sent.empty());
    EXPECT_EQ(answered_status, 0);
}

TEST_F(ShopSyncTest, RepliesAfterTheShopIsGoneAreDropped) {
    sign_in();
    shop().fetch_shop_config();
    shop().refresh_entitlements();
    shop().check_update();
    destroy_online();
    // The indexes follow the order of the three calls above: switches, items, release. Each body
    // would have a visible effect on a living shop, namely ads turned off, a hat owned and the
    // banner raised.
    http.answer(0, 200, R"({"ads":false})");
    http.answer(1, 200, R"({"items":["hat:top"]})");
    http.answer(2, 200, R"({"version_code":99})");
    EXPECT_TRUE(ads_remote.empty());
    EXPECT_FALSE(game().owns_item("hat:top"));
    EXPECT_EQ(update_signals, 0);
    // Nor do Game's requests reach a shop that is gone.
    game().add_coins(100);
    // With a token set, a purchase normally sends the owned list up. The count staying at the
    // three earlier requests shows that nothing was listening any more.
    game().buy_item("hat:cap", 10);
    EXPECT_EQ(http.sent.size(), 3u);
}

}  // namespace
}  // namespace tarvenza::test
