// The request road: what every call sends, how a reply becomes (status, object), which
// addresses the client speaks to at all, and what its log lines show.
#include "online/service_api.h"

#include <gtest/gtest.h>

#include <optional>

#include "online_world.h"

namespace tarvenza::test {
namespace {

// The tests call the request layer directly, below scores, account and shop, so what holds here
// holds for the calls those make through it.
class ServiceApiTest : public OnlineWorld {
protected:
    struct Got {
        int status = -1;
        Json reply;
    };
    // Stores status and body together, and an empty optional means no answer yet. The reference
    // must outlive the reply, so a test that answers later keeps its optional in scope until then.
    ServiceApi::Done keep(std::optional<Got>& got) {
        return [&got](int status, const Json& reply) { got = Got{status, reply}; };
    }
};

TEST_F(ServiceApiTest, ACallIsOneJsonRequestBelowTheApiRoot) {
    // The trailing slash is deliberate: the URLs expected below have a single slash before "api",
    // so it must be dropped when the address is joined.
    use_service("https://svc.example.org/");
    std::optional<Got> got;
    online().api().post("/account/login", {{"login", "ana"}}, keep(got));
    online().api().get("/shop/config", keep(got));
    ASSERT_EQ(http.sent.size(), 2u);

    const HttpRequest& post = http.sent[0].request;
    EXPECT_EQ(post.method, HttpMethod::post);
    EXPECT_EQ(post.url, "https://svc.example.org/api/v1/account/login");
    EXPECT_EQ(post.headers, std::vector<std::string>{"Content-Type: application/json"});
    // Parsed before comparing, so key order and spacing in the sent text do not matter.
    EXPECT_EQ(parse_json(post.body), Json({{"login", "ana"}}));
    EXPECT_EQ(post.timeout, std::chrono::seconds(10));
    EXPECT_TRUE(post.accept_gzip);

    const HttpRequest& get = http.sent[1].request;
    EXPECT_EQ(get.method, HttpMethod::get);
    EXPECT_EQ(get.url, "https://svc.example.org/api/v1/shop/config");
    EXPECT_EQ(get.headers, std::vector<std::string>{"Content-Type: application/json"});
    EXPECT_EQ(get.body, "");
    // Both calls share this optional, so one check covers the two of them.
    EXPECT_FALSE(got) << "nothing is answered before the reply comes";
}

TEST_F(ServiceApiTest, TheBaseAddressIsTheBuildsUnlessTheProfileNamesOne) {
    EXPECT_EQ(online().api().base_url(), Game::SERVICE_URL);
    // An empty setting counts as not set, instead of giving an address without a host.
    use_service("");
    EXPECT_EQ(online().api().base_url(), Game::SERVICE_URL);
    use_service("http://127.0.0.1:8080");
    EXPECT_EQ(online().api().api_root(), "http://127.0.0.1:8080/api/v1");
}

TEST_F(ServiceApiTest, TheRunsAddressWinsAndAnEmptyOneSendsNothing) {
    make_game(false, "https://run.example.org/");
    use_service("https://profile.example.org");
    EXPECT_EQ(online().api().base_url(), "https://run.example.org");

    make_game(false, "");
    use_service("https://profile.example.org");
    int status = -1;
    online().api().get("/shop/config", [&](int s, const Json&) { status = s; });
    EXPECT_EQ(status, 0) << "answered at once: no answer";
    EXPECT_TRUE(http.sent.empty());
}

// The body counts whenever it is a JSON object, whatever the status; nothing else is a reply.
TEST_F(ServiceApiTest, TheReplyIsTheBodyWhenItIsAnObjectElseEmpty) {
    struct Case {
        int status;
        std::string body;
        Json reply;
    };
    // The status always comes through unchanged; only the body is judged. Arrays, bare strings,
    // cut-off text and a byte that is not valid UTF-8 all become an empty object, so callers can
    // look up keys without checking the type first.
    const Case cases[] = {
        {200, R"({"ok":true})", {{"ok", true}}},
        {409, R"({"error":"email"})", {{"error", "email"}}},
        {500, "<html>Internal Server Error</html>", Json::object()},
        {200, "[1,2,3]", Json::object()},
        {200, "\"text\"", Json::object()},
        {200, "", Json::object()},
        {200, std::string("{\"a\":\xff}"), Json::object()},
        {200, R"({"cut":)", Json::object()},
        {0, R"({"from":"nowhere"})", Json::object()},  // no answer: a body is no reply
    };
    for (const Case& c : cases) {
        std::optional<Got> got;
        online().api().get("/x", keep(got));
        http.answer_last(c.status, c.body);
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(got->status, c.status) << c.body;
        EXPECT_EQ(got->reply, c.reply) << c.body;
    }
}

TEST_F(ServiceApiTest, OnlyHttpsOrTheLoopbackHostIsSpokenTo) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://svc.example.org", true},
        {"HTTPS://svc.example.org/base", true},
        {"http://localhost:8080", true},
        {"http://127.0.0.1", true},
        {"http://127.10.0.3:9000/base", true},
        {"http://[::1]:8080", true},
        {"http://svc.example.org", false},
        {"http://localhost.example.org", false},
        {"http://localhost@svc.example.org", false},
        {"http://127.0.0.1.example.org", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.256", false},
        {"http://localhost:80x", false},
        {"ftp://svc.example.org", false},
        {"file:///etc/passwd", false},
        {"svc.example.org", false},
        {"https://", false},
        {"https://svc.example.org/a b", false},
    };
    for (const Case& c : cases) {
        // The same address is tried on the static check and then on a real call, so the rule and
        // its enforcement cannot drift apart.
        EXPECT_EQ(ServiceApi::allowed_url(c.url), c.allowed) << c.url;

        use_service(c.url);
        // Requests pile up over the cases, so each is measured against the count just before its
        // own call.
        const std::size_t before = http.sent.size();
        std::optional<Got> got;
        online().api().get("/shop/config", keep(got));
        if (c.allowed) {
            EXPECT_EQ(http.sent.size(), before + 1) << c.url;
            EXPECT_FALSE(got) << c.url;
        } else {
            EXPECT_EQ(http.sent.size(), before) << c.url << ": nothing may be sent";
            // A caller waiting for its callback would hang if a refusal were silent, so it gets
            // status 0 and an empty object, just as when the network gives no answer.
            ASSERT_TRUE(got) << c.url << ": a refused call is answered at once";
            EXPECT_EQ(got->status, 0);
            EXPECT_EQ(got->reply, Json::object());
        }
    }
}

TEST_F(ServiceApiTest, OnlyHttpsCountsAsAPaymentAddress) {
    EXPECT_TRUE(ServiceApi::is_https("https://pay.example.org/c/1"));
    // Stricter than allowed_url, which lets plain http through for the loopback host.
    EXPECT_FALSE(ServiceApi::is_https("http://localhost/c/1"));
    EXPECT_FALSE(ServiceApi::is_https("http://pay.example.org/c/1"));
    EXPECT_FALSE(ServiceApi::is_https("javascript:alert(1)"));
}

TEST_F(ServiceApiTest, EncodingLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(ServiceApi::url_encode("douro"), "douro");
    EXPECT_EQ(ServiceApi::url_encode("a b/c?d=e&f#g"), "a%20b%2Fc%3Fd%3De%26f%23g");
    EXPECT_EQ(ServiceApi::url_encode("Ab-9_.~"), "Ab-9_.~");
    // Encoding works on bytes: this letter is two bytes in UTF-8, C3 and A7, and each gets its own
    // escape.
    EXPECT_EQ(ServiceApi::url_encode("ç"), "%C3%A7");
    // Dots are unreserved and stay, but the slash becomes %2F, so the text remains one path
    // segment; the percent sign becomes %25 and cannot be read as an escape.
    EXPECT_EQ(ServiceApi::url_encode("../x%"), "..%2Fx%25");
}

TEST_F(ServiceApiTest, TheLogShowsMethodPathAndStatusButNoQuery) {
    // Capture starts before the first call and ends after the last, because the exact text is
    // compared and any other line on stdout would fail the test.
    testing::internal::CaptureStdout();
    online().api().get("/account/items?token=tok-secret-1", {});
    http.answer_last(200, "{}");
    online().api().post("/score", {{"token", "tok-secret-1"}}, {});
    http.answer_last(0);
    // Plain http to a host that is not loopback is refused, so the next call needs no answer from
    // the fake client. It is logged all the same, with status 0 and without the nonce in its
    // query.
    use_service("http://svc.example.org");
    online().api().get("/auth/google/session?nonce=0badcafe00c0ffee", {});
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out,
              "NET GET /api/v1/account/items 200\n"
              "NET POST /api/v1/score 0\n"
              "NET GET /api/v1/auth/google/session 0\n");
}

TEST_F(ServiceApiTest, ABoundReplyIsDroppedOnceItsOwnerIsGone) {
    int calls = 0;
    auto owner = std::make_unique<Lifetime>();
    // The bound callback holds a reference to the owner's lifetime and looks at it when the reply
    // arrives, not when the call is made: both calls start with a living owner, and only the first
    // is answered before it goes.
    online().api().get("/x", ServiceApi::bound(owner->ref(), [&](int, const Json&) { ++calls; }));
    online().api().get("/y", ServiceApi::bound(owner->ref(), [&](int, const Json&) { ++calls; }));
    http.answer(0, 200, "{}");
    owner.reset();
    http.answer(1, 200, "{}");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tarvenza::test
