/*
 * Runs the service in a harness and walks its web pages as a browser would: fetch a page, take the
 * one-time token out of its form, post it back, then ask the API what changed. Sign-in ties a
 * nonce to an account that the game collects by polling; checkout and password reset follow the
 * same path with an order and a mailed link. The switches live in service.json, which tests
 * rewrite while the service runs. The last tests press the same buttons in Chromium and skip
 * themselves where it is not installed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "browser_press.h"
#include "platform/io/atomic_file.h"
#include "server/web_page.h"
#include "service_harness.h"

namespace tarvenza::server::test {
namespace {

// Sixteen hex digits, a form the start page accepts; the four digits tried further down get a 400.
// The page and the poll have to name the same nonce to meet.
constexpr const char* NONCE = "0123456789abcdef";

// The one-time token of the page's form; "" when the page has none.
std::string form_token(const Answer& page) {
    // Compiled once and shared by all calls. The group takes lower-case hex digits only, so an
    // empty value or other text in the field counts as no token.
    static const std::regex FORM_FIELD(R"re(name="form" value="([0-9a-f]+)")re");
    std::smatch match;
    return std::regex_search(page.raw, match, FORM_FIELD) ? match[1].str() : "";
}

// The shop's switches, and the pages' links at the harness's own address.
bool set_switches(ServiceHarness& service, const std::string& shop) {
    // The file is replaced as a whole, so a switch the caller leaves out is gone, not kept from
    // before. The shop text is pasted in as it stands and must be valid JSON. The write is atomic,
    // so the running service cannot read half a file.
    return write_file_atomic(
        service.data_dir() / "service.json",
        R"({"public_url": ")" + service.base_url() + R"(", "shop": )" + shop + "}");
}

// Each test gets its own service, started with sign-in and payments switched on. The helpers below
// make one request each or a short chain of them, and hand back the answer for the test to judge.
class WebPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_.running());
        switches(R"({"google": true, "payments": true})");
    }

    void switches(const std::string& shop) { ASSERT_TRUE(set_switches(service_, shop)); }

    Answer start_page(const std::string& nonce = NONCE, const std::string& device = "") {
        // The values go into the query unescaped, so callers pass only characters that need no
        // encoding. An empty device leaves the choice of player id to the service.
        return service_.get("/api/v1/auth/google/start?app=tarvenza&nonce=" + nonce +
                            "&device=" + device + "&country=BR");
    }
    Answer confirm(const std::string& form, const std::string& email) {
        return service_.post_form("/api/v1/auth/google/confirm",
                                  {{"form", form}, {"email", email}});
    }
    Answer poll(const std::string& nonce = NONCE) {
        return service_.get(std::string("/api/v1/auth/google/session?nonce=") + nonce);
    }

    // Asks for a checkout of sku and gives the page's address within the service.
    std::string checkout_path(const std::string& token, const std::string& sku) {
        const Answer a = service_.post("/api/v1/shop/checkout", {{"token", token}, {"sku", sku}});
        EXPECT_EQ(a.status, 200) << a.raw;
        const std::string url = a.body.value("url", "");
        // The link has to begin with the public_url written to service.json. Cutting that off
        // leaves a path with its leading slash, ready for the harness's get or for joining to the
        // base address again.
        EXPECT_TRUE(url.starts_with(service_.base_url() + "/")) << url;
        return url.substr(service_.base_url().size());
    }
    Answer pay(const std::string& form) {
        return service_.post_form("/api/v1/shop/pay", {{"form", form}});
    }
    Json items(const std::string& token) {
        return service_.get("/api/v1/account/items?token=" + token).body["items"];
    }

    // Asks for a reset of name's password (signed up by the harness) and gives the mailed
    // link's path within the service.
    std::string reset_path(const std::string& name) {
        // This drops the shop switches and turns mail on. It has to come before the request, as
        // the mail is looked for in the outbox right after it.
        EXPECT_TRUE(
            write_file_atomic(service_.data_dir() / "service.json",
                              R"({"mail": true, "public_url": ")" + service_.base_url() + R"("})"));
        EXPECT_EQ(
            service_.post("/api/v1/account/forgot", {{"email", name + "@example.com"}}).status,
            200);
        // The outbox may hold other mails too, so each one is searched for the reset link and the
        // first that has it wins.
        for (const auto& entry :
             std::filesystem::directory_iterator(service_.data_dir() / "outbox")) {
            const std::string mail = read_file(entry.path()).value_or("");
            const auto at = mail.find(service_.base_url() + "/reset?token=");
            // The path is 13 characters of "/reset?token=" and 64 of token, 77 in all; whatever
            // follows the link in the mail is left out.
            if (at != std::string::npos)
                return mail.substr(at + service_.base_url().size(),
                                   std::string("/reset?token=").size() + 64);
        }
        ADD_FAILURE() << "no reset mail";
        return "";
    }
    // The address is built from the name just as in reset_path, so both speak of the account that
    // sign_up made. The tests expect that account to start with the password "secret-" and the
    // name.
    int login_status(const std::string& name, const std::string& password) {
        return service_
            .post("/api/v1/account/login",
                  {{"login", name + "@example.com"}, {"password", password}})
            .status;
    }

    ServiceHarness service_;
};

// An ampersand is escaped even where it already begins an entity, so "&amp;" turns into
// "&amp;amp;". Text must therefore be escaped exactly once. Letters outside ASCII pass through
// unchanged.
TEST(HtmlEscaped, LeavesNoMarkupOrQuoteStanding) {
    EXPECT_EQ(html_escaped(R"(<a href="x" onclick='y'>&amp;</a>)"),
              "&lt;a href=&quot;x&quot; onclick=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    EXPECT_EQ(html_escaped("Ração ü"), "Ração ü");
}

TEST_F(WebPagesTest, GoogleSignInMakesAnAccountAndThePollOpensItsSessionOnce) {
    EXPECT_EQ(poll().body.value("error", ""), "pending");
    const Answer page = start_page(NONCE, "1a2b3c4d");
    ASSERT_EQ(page.status, 200) << page.raw;
    // Position 0 means that the policy opens with this directive, so whatever the page does not
    // name is refused. The page has to work without scripts.
    EXPECT_EQ(page.header("Content-Security-Policy").find("default-src 'none'"), 0u);
    EXPECT_EQ(page.raw.find("<script"), std::string::npos);
    const std::string form = form_token(page);
    ASSERT_FALSE(form.empty()) << page.raw;
    EXPECT_EQ(poll().status, 404);  // not bound before the button

    // The spaces around the address are trimmed and its capitals kept, as the session's email
    // shows below.
    const Answer done = confirm(form, " Gil@Example.com ");
    ASSERT_EQ(done.status, 200) << done.raw;
    const Answer session = poll();
    ASSERT_EQ(session.status, 200) << session.raw;
    EXPECT_FALSE(session.body.value("token", "").empty());
    EXPECT_EQ(session.body["player_id"], "1a2b3c4d");  // the game's own id, as at sign-up
    EXPECT_EQ(session.body["email"], "Gil@Example.com");
    EXPECT_EQ(session.body["country"], "BR");
    EXPECT_EQ(session.body["has_password"], false);
    EXPECT_EQ(poll().status, 404);  // a spent nonce opens no second session
}

TEST_F(WebPagesTest, GoogleSignInWithAKnownAddressOpensThatAccount) {
    const Json ana = service_.sign_up("Ana");
    ASSERT_EQ(confirm(form_token(start_page()), "ana@example.com").status, 200);
    const Answer session = poll();
    ASSERT_EQ(session.status, 200) << session.raw;
    EXPECT_EQ(session.body["player_id"], ana["player_id"]);
    EXPECT_EQ(session.body["name"], "Ana");
    EXPECT_EQ(session.body["has_password"], true);
}

// A form token is good for one successful confirm. Unknown and spent tokens get 403, while a bad
// address is turned down with 400 before the token is spent, so the same form works on the next
// try.
TEST_F(WebPagesTest, GoogleSignInRefusesForgedOrSpentForms) {
    const std::string form = form_token(start_page());
    EXPECT_EQ(confirm("", "gil@example.com").status, 403);
    EXPECT_EQ(confirm(std::string(64, 'a'), "gil@example.com").status, 403);
    EXPECT_EQ(confirm(form, "not an address").status, 400);
    ASSERT_EQ(confirm(form, "gil@example.com").status, 200);  // a bad address spends nothing
    EXPECT_EQ(confirm(form, "gil@example.com").status, 403);

    // A second page for the same nonce cannot bind it again.
    EXPECT_EQ(confirm(form_token(start_page()), "eve@example.com").status, 409);
    EXPECT_EQ(poll().body.value("email", ""), "gil@example.com");
}

TEST_F(WebPagesTest, GoogleStartTakesOnlyWhatTheGameSends) {
    // Each query has one bad value and is otherwise well formed, so the 400 can only come from
    // that value. The encoded ones decode to tags, which the error page must not echo.
    const struct {
        std::string what, query;
    } cases[] = {
        {"another app", "app=other&nonce=0123456789abcdef&country=PT"},
        {"short nonce", "app=tarvenza&nonce=0123&country=PT"},
        {"markup in the nonce", "app=tarvenza&nonce=%3Cscript%3Ealert(1)%3C/script%3E&country=PT"},
        {"bad device", "app=tarvenza&nonce=0123456789abcdef&device=%22%3E%3Cb%3E&country=PT"},
        {"bad country", "app=tarvenza&nonce=0123456789abcdef&country=%3Cb%3E"},
    };
    for (const auto& c : cases) {
        const Answer a = service_.get("/api/v1/auth/google/start?" + c.query);
        EXPECT_EQ(a.status, 400) << c.what;
        EXPECT_EQ(a.raw.find("<script"), std::string::npos) << c.what;
        EXPECT_EQ(a.raw.find("<b>"), std::string::npos) << c.what;
        EXPECT_TRUE(form_token(a).empty()) << c.what;
    }
    // The same good request that other tests see answered with 200 now gets 403, so the switch
    // alone decides.
    switches(R"({"google": false})");
    EXPECT_EQ(start_page().status, 403);
}

// The limits are given when the harness is made, so this test builds its own. Every round has a
// new nonce and a new address, which leaves the allowance of two as the reason for the third
// answer, 429.
TEST(WebPagesLimits, GoogleSignInsShareTheSignUpAllowance) {
    RateLimits limits = generous_limits();
    limits.signup = {2, 3600};
    ServiceHarness service(limits);
    ASSERT_TRUE(service.running());
    ASSERT_TRUE(set_switches(service, R"({"google": true})"));
    std::vector<int> statuses;
    for (const char* nonce : {"00000000000000a1", "00000000000000a2", "00000000000000a3"}) {
        const Answer page = service.get(
            std::string("/api/v1/auth/google/start?app=tarvenza&country=PT&nonce=") + nonce);
        statuses.push_back(service
                               .post_form("/api/v1/auth/google/confirm",
                                          {{"form", form_token(page)},
                                           {"email", std::string("p") + nonce + "@example.com"}})
                               .status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429}));
}

TEST_F(WebPagesTest, CheckoutPageGrantsTheItemOnce) {
    const std::string token = service_.sign_up("Ana")["token"];
    const std::string path = checkout_path(token, "pack:alps");
    const Answer page = service_.get(path);
    ASSERT_EQ(page.status, 200) << page.raw;
    EXPECT_NE(page.raw.find("pack:alps"), std::string::npos);
    EXPECT_EQ(items(token), Json::array());  // showing the page buys nothing

    // Both forms are fetched before anything is paid, so each token is good by itself. After the
    // first payment its own token is spent, 403, while the other meets an order already closed,
    // 410.
    const std::string form = form_token(page);
    const std::string second_form = form_token(service_.get(path));  // a reload, say
    EXPECT_EQ(pay("").status, 403);
    ASSERT_EQ(pay(form).status, 200);
    EXPECT_EQ(items(token), Json({"pack:alps"}));
    EXPECT_EQ(pay(form).status, 403);
    EXPECT_EQ(pay(second_form).status, 410);  // the order is paid
    EXPECT_EQ(service_.get(path).status, 404);
}

// The game sells its items under product codes; what a code grants is the operator's table.
TEST_F(WebPagesTest, CheckoutGrantsTheItemsOfItsProduct) {
    // This replaces the file from SetUp, so payments have to be switched on again beside the
    // product table.
    ASSERT_TRUE(write_file_atomic(
        service_.data_dir() / "service.json",
        R"({"public_url": ")" + service_.base_url() + R"(", "shop": {"payments": true},
            "products": {"tarvenza.item.crown": ["hat:crown"],
                         "tarvenza.item.set": ["hat:crown", "shirt:7"],
                         "tarvenza.item.bad": ["hat:crown", 5]}})"));
    const struct {
        const char* sku;
        Json items;
    } cases[] = {
        {"tarvenza.item.crown", {"hat:crown"}},
        {"tarvenza.item.set", {"hat:crown", "shirt:7"}},
        {"tarvenza.item.bad", {"tarvenza.item.bad"}},  // a broken entry lists no product
        {"pack:alps", {"pack:alps"}},
    };
    for (const auto& c : cases) {
        // The index in the name, Buyer0 to Buyer3, gives each case a new account, so items bought
        // in one case cannot show up in the next.
        const std::string token = service_.sign_up("Buyer" + std::to_string(&c - cases))["token"];
        const Answer page = service_.get(checkout_path(token, c.sku));
        ASSERT_EQ(pay(form_token(page)).status, 200) << c.sku;
        EXPECT_EQ(items(token), c.items) << c.sku;
    }
}

TEST_F(WebPagesTest, CheckoutAsksForASessionAnItemAndPaymentsOn) {
    const std::string token = service_.sign_up("Ana")["token"];
    const Answer no_session =
        service_.post("/api/v1/shop/checkout", {{"token", "abc"}, {"sku", "pack:alps"}});
    EXPECT_EQ(no_session.status, 401);
    EXPECT_EQ(service_.post("/api/v1/shop/checkout", {{"token", token}, {"sku", 5}}).status, 400);
    EXPECT_EQ(service_.post("/api/v1/shop/checkout", {{"token", token}}).status, 400);
    EXPECT_EQ(service_.get("/api/v1/shop/pay?order=" + std::string(64, '0')).status, 404);
    // Switched off last, with a good token and item, so that only the switch can refuse the
    // request. The body names the reason, which the status alone does not.
    switches(R"({"payments": false})");
    const Answer off =
        service_.post("/api/v1/shop/checkout", {{"token", token}, {"sku", "pack:alps"}});
    EXPECT_EQ(off.status, 403);
    EXPECT_EQ(off.body.value("error", ""), "disabled");
}

TEST_F(WebPagesTest, CheckoutPageShowsTheItemAsText) {
    const std::string token = service_.sign_up("Ana")["token"];
    // Checkout accepts any text as the item and passes it on, so the page has to escape it when it
    // is shown.
    const Answer page = service_.get(checkout_path(token, "<img src=x onerror=alert(1)>"));
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.raw.find("<img"), std::string::npos);
    EXPECT_NE(page.raw.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
}

TEST_F(WebPagesTest, ResetLinkPageSetsTheNewPasswordOnce) {
    service_.sign_up("Ana");
    const std::string path = reset_path("Ana");
    const Answer page = service_.get(path);
    ASSERT_EQ(page.status, 200) << page.raw;
    const std::string form = form_token(page);
    // The first equals sign in the path ends "token=", so the rest is the link's token. The form
    // carries that very token, not a new one.
    ASSERT_EQ(form, path.substr(path.find('=') + 1));

    // A password the game would refuse keeps the link for another try.
    const Answer short_one = service_.post_form("/reset", {{"form", form}, {"password", "short"}});
    EXPECT_EQ(short_one.status, 400);
    EXPECT_EQ(form_token(short_one), form);
    EXPECT_EQ(login_status("Ana", "secret-Ana"), 200);

    const Answer done =
        service_.post_form("/reset", {{"form", form}, {"password", "brand new pass"}});
    EXPECT_EQ(done.status, 200) << done.raw;
    EXPECT_NE(done.raw.find("id=\"done\""), std::string::npos);
    EXPECT_EQ(login_status("Ana", "brand new pass"), 200);
    EXPECT_EQ(login_status("Ana", "secret-Ana"), 401);

    const Answer again =
        service_.post_form("/reset", {{"form", form}, {"password", "another pass"}});
    // A used link and a token that was never issued get the same answer, 410, and neither changes
    // the password, as the last login shows.
    EXPECT_EQ(again.status, 410);
    EXPECT_EQ(
        service_.post_form("/reset", {{"form", std::string(64, 'a')}, {"password", "another pass"}})
            .status,
        410);
    EXPECT_EQ(service_.get("/reset").status, 404);
    EXPECT_EQ(login_status("Ana", "brand new pass"), 200);
}

class BrowserPagesTest : public WebPagesTest {
protected:
    void SetUp() override {
        // Skipping returns from SetUp and keeps the test body from running, so the service's
        // checks and switches are not needed.
        if (!have_chromium()) GTEST_SKIP() << "chromium is not installed: browser pages untested";
        WebPagesTest::SetUp();
    }
};

TEST_F(BrowserPagesTest, GoogleSignInPressedInChromiumOpensTheGamesSession) {
    const std::string url = service_.base_url() +
                            "/api/v1/auth/google/start?app=tarvenza&nonce=" + NONCE +
                            "&device=1a2b3c4d&country=PT";
    // The list fills fields before the press, each entry a selector, an equals sign and the text.
    // The browser and the poll below share nothing but the nonce.
    const Pressed pressed = press_in_browser(url, "#confirm", {"#email=gil@example.com"});
    ASSERT_EQ(pressed.exit_code, 0) << pressed.page;
    EXPECT_NE(pressed.page.find("id=\"done\""), std::string::npos) << pressed.page;
    const Answer session = poll();
    ASSERT_EQ(session.status, 200) << session.raw;
    EXPECT_EQ(session.body["player_id"], "1a2b3c4d");
    EXPECT_EQ(session.body["email"], "gil@example.com");
}

TEST_F(BrowserPagesTest, CheckoutPressedInChromiumOwnsTheItem) {
    const std::string token = service_.sign_up("Ana")["token"];
    const std::string path = checkout_path(token, "pack:alps");
    const Pressed pressed = press_in_browser(service_.base_url() + path, "#confirm");
    ASSERT_EQ(pressed.exit_code, 0) << pressed.page;
    EXPECT_NE(pressed.page.find("id=\"done\""), std::string::npos) << pressed.page;
    EXPECT_EQ(items(token), Json({"pack:alps"}));
}

TEST_F(BrowserPagesTest, ResetLinkTypedInChromiumChangesThePassword) {
    service_.sign_up("Ana");
    // The new password has spaces in it, so the login below also shows that the browser's form
    // encoding is undone correctly.
    const Pressed pressed = press_in_browser(service_.base_url() + reset_path("Ana"), "#confirm",
                                             {"#password=brand new pass"});
    ASSERT_EQ(pressed.exit_code, 0) << pressed.page;
    EXPECT_NE(pressed.page.find("id=\"done\""), std::string::npos) << pressed.page;
    EXPECT_EQ(login_status("Ana", "brand new pass"), 200);
}

}  // namespace
}  // namespace tarvenza::server::test
