// The account session: what each operation sends, what the account screen is told for each
// reply, how a session merges into the profile (and what it refuses), sign-out and deletion,
// and Google sign-in through the browser.
#include "online/account_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "online/service_fields.h"
#include "online_world.h"

namespace tarvenza::test {
namespace {

// Fixture for the account operations. It counts account_changed signals, so a test can tell both
// whether a session was applied and whether that happened once. It also supplies a complete
// session reply that a test can alter field by field.
class AccountSessionTest : public OnlineWorld {
protected:
    AccountSessionTest() {
        changes_ = game().account_changed.connect([this] { ++account_changes; });
    }
    // The returned callback holds a reference to `got`, so the optional must outlive the request.
    // It stays empty until an answer arrives, and a later answer overwrites the earlier one.
    AccountSession::Done keep(std::optional<AccountResult>& got) {
        return [&got](const AccountResult& r) { got = r; };
    }
    // Keys in `extra` replace the defaults or are added to them. For instance {"token":
    // "tok-other-3"} keeps Ana's name and e-mail but swaps the token. The defaults leave out
    // has_password, which lets a test check what its absence means.
    static Json session(Json extra = Json::object()) {
        Json reply = {{"token", "tok-new-2"},
                      {"player_id", "a1b2c3d4e5"},
                      {"name", "Ana"},
                      {"country", "FR"},
                      {"email", "ana@example.org"}};
        reply.update(extra);
        return reply;
    }
    // Signs in and answers with `reply`.
    std::optional<AccountResult> signin_with(int status, const Json& reply) {
        // The request must be answered before this returns, because the callback writes to this
        // local through a reference. An empty result means that the callback did not run.
        std::optional<AccountResult> got;
        account().account_signin("ana", "secret-pass", keep(got));
        http.answer_json(status, reply);
        return got;
    }

    int account_changes = 0;

private:
    // Declared after the counter that its handler increments. Members are destroyed in reverse
    // order, so the connection goes first.
    Connection changes_;
};

// ---- Requests ---------------------------------------------------------------------------

TEST_F(AccountSessionTest, EachOperationSendsItsPathAndBody) {
    game().settings()["owned_items"] = {"stripe:flame", "hat:cap"};
    // Two career entries of different shape. "douro" has a best distance and sends 812.5; "hill"
    // has only stars and sends 0.0. The runs and stars themselves stay out of the request.
    game().career()["douro"] = {{"best_dist", 812.5}, {"runs", 3}};
    game().career()["hill"] = {{"stars", {true, false, false}}};
    const std::string pid = setting("player_id");

    account().account_signup("Ana", "ana@example.org", "longpassword", "PT", {});
    EXPECT_EQ(http.last().url, std::string(Game::SERVICE_URL) + "/api/v1/account/signup");
    // The whole body is compared, so an extra field fails the test just as a missing one does. The
    // player id travels as "device".
    EXPECT_EQ(http.last_body(), Json({{"name", "Ana"},
                                      {"email", "ana@example.org"},
                                      {"password", "longpassword"},
                                      {"country", "PT"},
                                      {"device", pid},
                                      {"accept_terms", true},
                                      {"locale", "pt"},
                                      {"items", {"stripe:flame", "hat:cap"}},
                                      {"bests", {{"douro", 812.5}, {"hill", 0.0}}}}));

    // The same text goes out as both "login" and "name", whether the player typed a name or an
    // e-mail address.
    account().account_signin("ana@example.org", "pw", {});
    EXPECT_EQ(http.last().url, std::string(Game::SERVICE_URL) + "/api/v1/account/login");
    EXPECT_EQ(
        http.last_body(),
        Json({{"login", "ana@example.org"}, {"name", "ana@example.org"}, {"password", "pw"}}));

    // The call is given just the address, so the locale in the body cannot come from its
    // arguments.
    account().account_forgot("ana@example.org", {});
    EXPECT_EQ(http.last().url, std::string(Game::SERVICE_URL) + "/api/v1/account/forgot");
    EXPECT_EQ(http.last_body(), Json({{"email", "ana@example.org"}, {"locale", "pt"}}));

    // Update and delete need a signed-in profile: the stored token is added to their bodies, while
    // the three requests above carry none.
    sign_in();
    account().account_update({{"name", "Bea"}, {"country", "ES"}});
    EXPECT_EQ(http.last().url, std::string(Game::SERVICE_URL) + "/api/v1/account/update");
    EXPECT_EQ(http.last_body(),
              Json({{"name", "Bea"}, {"country", "ES"}, {"token", "tok-secret-1"}}));

    account().account_delete({});
    EXPECT_EQ(http.last().url, std::string(Game::SERVICE_URL) + "/api/v1/account/delete");
    EXPECT_EQ(http.last_body(), Json({{"token", "tok-secret-1"}}));

    for (const auto& sent : http.sent) EXPECT_EQ(sent.request.method, HttpMethod::post);
}

// ---- What the account screen shows ------------------------------------------------------

struct MessageCase {
    // The HTTP status, or 0 when no answer came at all, which the tables below map to ERR_NETWORK.
    int status;
    Json reply;
    ServiceMessage message;
};

ServiceMessage ok(const char* key) { return ServiceMessage::success(key); }
// `detail` is the extra text kept beside the key. It brings its own leading space, as in " (500)",
// and stays empty when there is nothing fit to show.
ServiceMessage err(const char* key, FormField field = FormField::none, const char* detail = "") {
    ServiceMessage m = ServiceMessage::error(key, field);
    m.detail = detail;
    return m;
}

TEST(AccountMessages, SignUpRepliesMapToTheScreensTexts) {
    const Json with_token = {{"token", "t"}};
    // The same word can mean different things by status: "email" is a taken address at 409 but a
    // malformed one at 400. An unknown word at 400 is shown as the detail, unless it is overlong
    // or holds a line break. For 500 the detail is the status, not the service's word "db". A 200
    // without a usable token is still an error.
    const MessageCase cases[] = {
        {200, with_token, ok("ACC_CREATED")},
        {200, Json::object(), err("ERR_GENERIC", FormField::none, " (200)")},
        {200, {{"token", ""}}, err("ERR_GENERIC", FormField::none, " (200)")},
        {409, {{"error", "email"}}, err("ERR_EMAIL_TAKEN", FormField::email)},
        {409, {{"error", "name"}}, err("ERR_TAKEN", FormField::name)},
        {409, Json::object(), err("ERR_TAKEN", FormField::name)},
        {400, {{"error", "name"}}, err("ERR_NICK")},
        {400, {{"error", "nick"}}, err("ERR_NICK")},
        {400, {{"error", "bad_name"}}, err("ERR_NICK")},
        {400, {{"error", "email"}}, err("ERR_EMAIL")},
        {400, {{"error", "bad_email"}}, err("ERR_EMAIL")},
        {400, {{"error", "email_invalid"}}, err("ERR_EMAIL")},
        {400, {{"error", "password"}}, err("ERR_PASSWORD")},
        {400, {{"error", "weak_password"}}, err("ERR_PASSWORD")},
        {400, {{"error", "password_short"}}, err("ERR_PASSWORD")},
        {400, {{"error", "terms"}}, err("ERR_ACCEPT")},
        {400, {{"error", "accept_terms"}}, err("ERR_ACCEPT")},
        {400, {{"error", "country"}}, err("ERR_GENERIC", FormField::none, " (country)")},
        {400, Json::object(), err("ERR_GENERIC")},
        {400, {{"error", std::string(500, 'x')}}, err("ERR_GENERIC")},
        {400, {{"error", "a\nb"}}, err("ERR_GENERIC")},
        {429, Json::object(), err("ERR_TOO_MANY")},
        {0, Json::object(), err("ERR_NETWORK")},
        {500, {{"error", "db"}}, err("ERR_GENERIC", FormField::none, " (500)")},
        {403, Json::object(), err("ERR_GENERIC", FormField::none, " (403)")},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(AccountSession::signup_message(c.status, c.reply), c.message)
            << c.status << " " << c.reply.dump();
}

TEST(AccountMessages, SignInForgotAndDeleteRepliesMapToTheScreensTexts) {
    // A 200 without a token reads as a failed login, the same as 401. A 404 gives that text too,
    // so the screen does not tell an unknown account from a wrong password.
    const MessageCase signin[] = {
        {200, {{"token", "t"}}, ok("ACC_WELCOME_BACK")},
        {200, Json::object(), err("ERR_LOGIN", FormField::password)},
        {401, {{"error", "login"}}, err("ERR_LOGIN", FormField::password)},
        {404, Json::object(), err("ERR_LOGIN", FormField::password)},
        {429, Json::object(), err("ERR_TOO_MANY")},
        {0, Json::object(), err("ERR_NETWORK")},
    };
    for (const MessageCase& c : signin)
        EXPECT_EQ(AccountSession::signin_message(c.status, c.reply), c.message) << c.status;

    // The message depends on the status alone. 503 has its own text, and a 404 is reported like a
    // lost connection.
    const std::pair<int, ServiceMessage> forgot[] = {
        {200, ok("ACC_LINK_SENT")},
        {503, err("ERR_MAIL_OFF")},
        {404, err("ERR_NETWORK")},
        {0, err("ERR_NETWORK")},
    };
    for (const auto& [status, message] : forgot)
        EXPECT_EQ(AccountSession::forgot_message(status), message) << status;

    // A refused token (401) gets the same text as no connection; in this table 200 alone counts as
    // deleted.
    const std::pair<int, ServiceMessage> deletion[] = {
        {200, ok("ACC_DELETED")},
        {401, err("ERR_NETWORK")},
        {0, err("ERR_NETWORK")},
    };
    for (const auto& [status, message] : deletion)
        EXPECT_EQ(AccountSession::delete_message(status), message) << status;
}

TEST_F(AccountSessionTest, TheCallerGetsStatusReplyAndMessage) {
    std::optional<AccountResult> got;
    account().account_signup("Ana", "ana@example.org", "longpassword", "PT", keep(got));
    http.answer_json(409, {{"error", "email"}});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 409);
    EXPECT_EQ(got->reply, Json({{"error", "email"}}));
    EXPECT_EQ(got->message, err("ERR_EMAIL_TAKEN", FormField::email));

    account().account_forgot("ana@example.org", keep(got));
    // The body is not JSON, so the caller receives an empty object instead of the raw text. The
    // message still follows from the 503.
    http.answer_last(503, "<html>down</html>");
    EXPECT_EQ(got->status, 503);
    EXPECT_EQ(got->reply, Json::object());
    EXPECT_EQ(got->message, err("ERR_MAIL_OFF"));
}

// ---- Applying a session -----------------------------------------------------------------

TEST_F(AccountSessionTest, ASignInAppliesTheSessionBeforeTheCallerHearsOfIt) {
    // The local profile is set to overlap the reply: one item owned on both sides, one livery that
    // differs, one best above the service's and one below it.
    game().settings()["owned_items"] = {"hat:cap"};
    game().settings()["livery"] = {{"rally", {{"number", "7"}}}};
    game().career()["douro"] = {{"best_dist", 900.0}, {"runs", 4}};
    game().career()["campo"] = {{"best_dist", 100.0}, {"runs", 1}};
    const std::int64_t coins = game().coins();

    std::optional<AccountResult> got;
    // The counter is read inside the callback because order matters here: a screen that redraws
    // from the profile in its callback must already find the new session there.
    account().account_signin("ana", "secret-pass", [&](const AccountResult& r) {
        EXPECT_EQ(account_changes, 1) << "the session is applied first";
        got = r;
    });
    // "stripe:flame" comes twice and "hat:cap" is already owned, so the merged list shows that
    // duplicates are dropped from both sources.
    http.answer_json(200,
                     session({{"items", {"hat:cap", "stripe:flame", "stripe:flame"}},
                              {"livery",
                               {{"rally", {{"number", "42"}}},
                                {"buggy", {{"number", "9"}, {"stripe", "flame"}}}}},
                              {"bests", {{"douro", 500.0}, {"campo", 350.5}, {"new", 12.0}}}}));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->message, ok("ACC_WELCOME_BACK"));

    EXPECT_EQ(setting("token"), "tok-new-2");
    EXPECT_EQ(setting("player_id"), "a1b2c3d4e5");
    EXPECT_EQ(setting("player_name"), "Ana");
    EXPECT_EQ(setting("country"), "FR");
    EXPECT_EQ(setting("email"), "ana@example.org");
    EXPECT_TRUE(game().setting<bool>("has_password", false)) << "absent means true";
    EXPECT_TRUE(game().setting<bool>("account", false));
    EXPECT_TRUE(game().is_registered());
    // The reply carries no coins, and merging a session must leave the local balance alone.
    EXPECT_EQ(game().coins(), coins);

    // Owned items are joined, with the local ones first and each key once.
    EXPECT_EQ(game().setting<Json>("owned_items", Json()), Json({"hat:cap", "stripe:flame"}));
    const Json livery = game().setting<Json>("livery", Json());
    EXPECT_EQ(livery["rally"], Json({{"number", "7"}})) << "the device's livery wins";
    // A car without a livery on this device takes the one from the service.
    EXPECT_EQ(livery["buggy"], Json({{"number", "9"}, {"stripe", "flame"}}));
    // The larger best distance wins: 900 over 500 for "douro", 350.5 over 100 for "campo". Just
    // best_dist is touched, so the local run counts survive, and a map unknown here gets an entry
    // holding nothing else.
    EXPECT_EQ(game().career()["douro"], Json({{"best_dist", 900.0}, {"runs", 4}}));
    EXPECT_EQ(game().career()["campo"], Json({{"best_dist", 350.5}, {"runs", 1}}));
    EXPECT_EQ(game().career()["new"], Json({{"best_dist", 12.0}}));

    // Written through: the files hold it too.
    GameSetup files;
    // A second Game over the same data folder sees what reached the disk. Nothing in this test
    // asks for a save, so applying the session must have done it.
    files.data_dir = data.path();
    Game reloaded(content(), std::move(files));
    reloaded.load_all();
    EXPECT_EQ(reloaded.setting("token", ""), "tok-new-2");
    EXPECT_EQ(reloaded.career()["campo"]["best_dist"], 350.5);
}

TEST_F(AccountSessionTest, ASessionKeepsTheLocalValuesOfFieldsItLacks) {
    game().settings()["player_name"] = "Piloto 0042";
    game().settings()["country"] = "PT";
    // The reply has a token but no name, country or e-mail, so the merge has to skip missing
    // fields instead of blanking them.
    signin_with(200, {{"token", "tok-new-2"}, {"has_password", false}});
    EXPECT_EQ(setting("token"), "tok-new-2");
    EXPECT_EQ(setting("player_name"), "Piloto 0042");
    EXPECT_EQ(setting("country"), "PT");
    EXPECT_EQ(setting("email"), "");
    EXPECT_FALSE(game().is_registered()) << "a bare token without password or e-mail";
    // The signal fires even though the profile does not count as registered, since its settings
    // have changed.
    EXPECT_EQ(account_changes, 1);
}

// Every field is checked on its own: a bad one is dropped and the rest still counts.
TEST_F(AccountSessionTest, ASessionsBadFieldsAreRefusedOneByOne) {
    // Known local values are put in place first, so a refused field shows up as the old value
    // still standing.
    game().settings()["player_name"] = "Piloto 0042";
    game().settings()["country"] = "PT";
    const std::string pid = setting("player_id");
    game().career()["douro"] = {{"best_dist", 400.0}};
    // Apart from the token, the top-level text fields each break a rule: a space in the id and the
    // e-mail, a name of control characters, a lower-case country. The lists mix one good entry
    // with bad ones: wrong types, a 65-character key, a three-digit number, a stripe colour that
    // is negative or fractional.
    Json reply = {
        {"token", "tok-new-2"},
        {"player_id", "has space"},
        {"name", "\n\t"},
        {"country", "fr"},
        {"email", "a b@example.org"},
        {"has_password", "yes"},
        {"items", {"hat:cap", std::string(65, 'i'), 7, "bad\nkey", "", nullptr}},
        {"livery",
         {{"rally", {{"number", "123"}}},
          {"buggy", {{"number", "1a"}}},
          {"kart", {{"stripe", "unknown"}}},
          {"car4", {{"stripe_col", -1}}},
          {"car5", {{"stripe_col", 1.5}}},
          {"car6", "not a livery"},
          {"car7", {{"number", 7}}},
          {"car8", {{"stripe", "plain"}, {"stripe_col", 1}, {"extra", true}}}}},
        {"bests",
         {{"douro", -5.0}, {"campo", "far"}, {std::string(65, 'm'), 10.0}, {"hill", nullptr}}}};
    account().account_signin("ana", "pw", {});
    http.answer_json(200, reply);
    EXPECT_EQ(setting("token"), "tok-new-2");
    EXPECT_EQ(setting("player_id"), pid);
    EXPECT_EQ(setting("player_name"), "Piloto 0042");
    EXPECT_EQ(setting("country"), "PT");
    EXPECT_EQ(setting("email"), "");
    // The string "yes" must not end up in the settings, where later reads expect a boolean.
    EXPECT_TRUE(game().setting<Json>("has_password", Json()).is_boolean());
    EXPECT_EQ(game().setting<Json>("owned_items", Json()), Json({"hat:cap"}));
    // A livery with a bad value is refused with its car, leaving no empty entry. An unknown member
    // such as "extra" is dropped while the rest of that livery is kept.
    EXPECT_EQ(game().setting<Json>("livery", Json()),
              Json({{"car8", {{"stripe", "plain"}, {"stripe_col", 1}}}}));
    // The whole career is compared, so a refused best must not leave an empty entry behind for
    // "campo" or "hill".
    EXPECT_EQ(game().career(), Json({{"douro", {{"best_dist", 400.0}}}}));
}

TEST(ServiceFieldChecks, RefuseWhatTheProfileCouldNotHold) {
    // JSON text has no way to write NaN or infinity, so these values are built directly. Zero is a
    // valid best; anything below it is not.
    EXPECT_FALSE(ServiceFields::best(Json(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE(ServiceFields::best(Json(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(ServiceFields::best(Json(-0.5)));
    EXPECT_EQ(ServiceFields::best(Json(0)), 0.0);
    EXPECT_EQ(ServiceFields::best(Json(12.5)), 12.5);

    EXPECT_EQ(ServiceFields::name(Json("Ana")), "Ana");
    // 21 letters go in and the first 16 are kept: a long name is shortened, not refused.
    EXPECT_EQ(ServiceFields::name(Json("Abcdefghijklmnopqrstu")), "Abcdefghijklmnop");
    // Cut by characters, never inside one.
    EXPECT_EQ(ServiceFields::name(Json("ççççççççççççççççç")), "çççççççççççççççç");
    // Only the escape character is removed. The printable "[2J" after it stays, now as harmless
    // text.
    EXPECT_EQ(ServiceFields::name(Json("A\x1b[2Jna")), "A[2Jna");
    // Spaces alone leave no name, so the result is empty, as it is for a value that is not a
    // string.
    EXPECT_FALSE(ServiceFields::name(Json("   ")));
    EXPECT_FALSE(ServiceFields::name(Json(5)));

    // A country is exactly two capital letters from A to Z, so the accented capital is refused as
    // well.
    for (const char* bad : {"pt", "P", "PRT", "P1", "ÇA", ""})
        EXPECT_FALSE(ServiceFields::country(Json(bad))) << bad;
    EXPECT_EQ(ServiceFields::country(Json("BR")), "BR");

    // Both limits are inclusive: 64 characters pass for a key and 1024 for a token, and one more
    // is refused.
    EXPECT_TRUE(ServiceFields::key(Json(std::string(64, 'k'))));
    EXPECT_FALSE(ServiceFields::key(Json(std::string(65, 'k'))));
    EXPECT_TRUE(ServiceFields::token(Json(std::string(1024, 't'))));
    EXPECT_FALSE(ServiceFields::token(Json(std::string(1025, 't'))));
    EXPECT_FALSE(ServiceFields::token(Json("two words")));
}

TEST_F(AccountSessionTest, AReplyWithoutASessionChangesNothing) {
    game().settings()["player_name"] = "Piloto 0042";
    // Full copies of the settings and the career, so that a change to any field shows up, not just
    // to those the replies name.
    const Json before = Json(game().settings());
    const Json career_before = game().career();
    struct Case {
        int status;
        std::string body;
    };
    // A session needs both a 200 and a token that is a non-empty string inside an object. The 401
    // case carries a token on purpose: the status alone rules it out.
    const Case cases[] = {
        {200, R"({"name":"Eve","items":["hat:top"],"bests":{"douro":9999}})"},  // no token
        {200, R"({"token":"","name":"Eve"})"},
        {200, R"({"token":42,"name":"Eve"})"},
        {200, "not json at all"},
        {200, R"(["token","t"])"},
        {401, R"({"token":"t","error":"login"})"},
        {0, ""},
        {500, "<html>"},
    };
    for (const Case& c : cases) {
        std::optional<AccountResult> got;
        account().account_signup("Ana", "ana@example.org", "longpassword", "PT", keep(got));
        http.answer_last(c.status, c.body);
        // Stops the test here if no callback ran, because the next lines dereference the optional.
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(got->status, c.status);
        EXPECT_FALSE(got->message.ok) << c.body << ": no session is no success";
        account().account_signin("ana", "pw", keep(got));
        http.answer_last(c.status, c.body);
        EXPECT_FALSE(got->message.ok) << c.body;
    }
    EXPECT_EQ(Json(game().settings()), before);
    EXPECT_EQ(game().career(), career_before);
    EXPECT_EQ(account_changes, 0);
}

TEST_F(AccountSessionTest, AnUpdateKeepsTheReplysValidFields) {
    sign_in();
    game().settings()["player_name"] = "Ana";
    game().settings()["country"] = "PT";
    // No reply has status -1, so a change from it proves that the callback ran. Update reports the
    // bare status and reply, without a screen message.
    int status = -1;
    account().account_update({{"name", "Bea"}}, [&](int s, const Json&) { status = s; });
    // The country is invalid while its neighbours are fine: the name and has_password must be
    // taken and "PT" must remain.
    http.answer_json(200, {{"name", "Bea"}, {"country", "toolong"}, {"has_password", false}});
    EXPECT_EQ(status, 200);
    EXPECT_EQ(setting("player_name"), "Bea");
    EXPECT_EQ(setting("country"), "PT");
    EXPECT_FALSE(game().setting<bool>("has_password", true));

    account().account_update({{"country", "ES"}});
    // Both fields would pass the checks, but a failed update must not change the profile whatever
    // its body says.
    http.answer_json(500, {{"name", "Eve"}, {"country", "ES"}});
    EXPECT_EQ(setting("player_name"), "Bea");
    EXPECT_EQ(setting("country"), "PT");
}

// ---- Leaving ----------------------------------------------------------------------------

TEST_F(AccountSessionTest, SignOutKeepsEverythingButTheAccount) {
    sign_in();
    game().settings()["player_name"] = "Ana";
    game().settings()["account"] = true;
    // Gives the player something to lose, so the comparison after sign-out is not between two
    // untouched balances.
    game().add_coins(250);
    const std::int64_t coins = game().coins();
    const std::string pid = setting("player_id");

    // No reply is supplied before the checks, so signing out has to take effect locally without
    // waiting for the service.
    account().account_logout();
    EXPECT_FALSE(game().is_registered());
    EXPECT_EQ(setting("token"), "");
    EXPECT_EQ(setting("email"), "");
    EXPECT_FALSE(game().setting<bool>("has_password", true));
    EXPECT_FALSE(game().setting<bool>("account", true));
    EXPECT_EQ(game().coins(), coins);
    EXPECT_EQ(setting("player_id"), pid);
    EXPECT_EQ(setting("player_name"), "Ana");
    // Several settings are cleared, but listeners hear of it once.
    EXPECT_EQ(account_changes, 1);
}

TEST_F(AccountSessionTest, DeletingSignsOutOnlyWhenTheServiceAgrees) {
    sign_in();
    std::optional<AccountResult> got;
    account().account_delete(keep(got));
    // With no answer it is unknown whether the account still exists, so the player stays signed in
    // and can try again.
    http.answer_last(0);
    EXPECT_EQ(got->message, err("ERR_NETWORK"));
    EXPECT_TRUE(game().is_registered());

    account().account_delete(keep(got));
    http.answer_json(200, Json::object());
    EXPECT_EQ(got->message, ok("ACC_DELETED"));
    EXPECT_FALSE(game().is_registered());
    // The failed attempt gave no signal; the single one comes from the deletion that succeeded.
    EXPECT_EQ(account_changes, 1);
}

// ---- Google sign-in ---------------------------------------------------------------------

class GoogleSignInTest : public AccountSessionTest {
protected:
    // Returns the word reported by google_start. The callback has to run during the call, because
    // it writes to a local; the view is copied into a string because it does not own its
    // characters.
    std::string start() {
        std::string word;
        account().google_start([&](std::string_view w) { word = w; });
        return word;
    }
    // Google sign-in is switched on by the shop's configuration reply. The request log is then
    // cleared, so that later checks for an empty log see sign-in traffic alone.
    void enable_google() {
        shop().fetch_shop_config();
        http.answer_json(200, {{"google", true}});
        http.sent.clear();
    }
};

TEST_F(GoogleSignInTest, DisabledUntilTheShopOffersIt) {
    EXPECT_EQ(start(), "disabled");
    shop().fetch_shop_config();
    // A configuration that arrives without the "google" entry leaves the sign-in off, just like
    // having no configuration.
    http.answer_json(200, {{"payments", true}});
    EXPECT_EQ(start(), "disabled");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(account().google_pending());
}

TEST_F(GoogleSignInTest, TheBrowserOpensTheStartPageWithANonce) {
    enable_google();
    // An id with a space and a slash shows the escaping in the address: they become %20 and %2F.
    // Unescaped, they could break the query.
    game().settings()["player_id"] = "ab cd/12";
    game().settings()["country"] = "FR";
    EXPECT_EQ(start(), "opened");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(Game::SERVICE_URL) +
                             "/api/v1/auth/google/start?app=tarvenza&nonce=0badcafe00c0ffee"
                             "&device=ab%20cd%2F12&country=FR");
    EXPECT_TRUE(account().google_pending());
    EXPECT_TRUE(http.sent.empty()) << "the page is the browser's, not a request";
}

TEST_F(GoogleSignInTest, APageThatCannotBeShownLeavesNothingPending) {
    enable_google();
    use_service("http://svc.example.org");
    EXPECT_EQ(start(), "error") << "the sign-in page only over HTTPS";
    EXPECT_TRUE(opened.empty());

    use_service("");
    // The browser now refuses to open. The nonce must not be kept, or each return to the game
    // would poll for a sign-in that never started.
    browser_opens = false;
    EXPECT_EQ(start(), "error");
    EXPECT_FALSE(account().google_pending());
    account().on_focus_regained();
    EXPECT_TRUE(http.sent.empty());
}

TEST_F(GoogleSignInTest, EachReturnPollsUntilASessionComes) {
    account().on_focus_regained();
    EXPECT_TRUE(http.sent.empty()) << "nothing pending, nothing polled";

    enable_google();
    start();
    const std::string poll =
        std::string(Game::SERVICE_URL) + "/api/v1/auth/google/session?nonce=0badcafe00c0ffee";
    // None of these ends the wait: not ready yet, a 200 without a token, a body that is not JSON,
    // and no connection. The nonce is kept, and the next return to the game polls again.
    const std::pair<int, std::string> pending[] = {
        {404, R"({"error":"pending"})"}, {200, "{}"}, {200, "garbage"}, {0, ""}};
    for (const auto& [status, body] : pending) {
        account().on_focus_regained();
        ASSERT_EQ(http.last().url, poll);
        EXPECT_EQ(http.last().method, HttpMethod::get);
        http.answer_last(status, body);
        EXPECT_TRUE(account().google_pending()) << status << " " << body;
    }
    EXPECT_EQ(account_changes, 0);

    // Two returns in a row: the first session clears the nonce, the second is not applied.
    account().on_focus_regained();
    // The second return happens while the first poll is still open, so two requests with the same
    // nonce are under way.
    account().on_focus_regained();
    // Requests are logged in the order sent, so n - 2 is the first of the two polls and n - 1 the
    // second.
    const std::size_t n = http.sent.size();
    http.answer(n - 2, 200, session({{"has_password", false}}).dump());
    EXPECT_FALSE(account().google_pending());
    EXPECT_EQ(setting("token"), "tok-new-2");
    EXPECT_TRUE(game().is_registered()) << "an e-mail without a password counts";
    // This reply is a valid session with a different token. It must be ignored because the sign-in
    // it belongs to has already finished.
    http.answer(n - 1, 200, session({{"token", "tok-other-3"}}).dump());
    EXPECT_EQ(setting("token"), "tok-new-2");
    EXPECT_EQ(account_changes, 1);
}

// ---- Lifetimes and secrets --------------------------------------------------------------

TEST_F(AccountSessionTest, ALateReplyAfterTheSessionIsGoneIsDropped) {
    bool called = false;
    account().account_signin("ana", "pw", [&](const AccountResult&) { called = true; });
    account().account_update({{"name", "Bea"}}, [&](int, const Json&) { called = true; });
    // Both requests are still open when the online objects go away. Their replies must then reach
    // neither the callbacks nor the profile, which outlives them.
    destroy_online();
    http.answer(0, 200, session().dump());
    http.answer(1, 200, R"({"name":"Eve"})");
    EXPECT_FALSE(called);
    EXPECT_EQ(setting("token"), "");
    EXPECT_NE(setting("player_name"), "Eve");
    EXPECT_EQ(account_changes, 0);
}

TEST_F(AccountSessionTest, NoLogLineShowsTheTokenOrThePassword) {
    // Capturing starts before the first request, so the sign-in with the password is covered too.
    testing::internal::CaptureStdout();
    signin_with(200, session());
    account().account_update({{"name", "Bea"}});
    http.answer_json(200, Json::object());
    online().on_focus_regained();  // the owned items, with the token in the address
    http.answer_json(200, {{"items", Json::array()}});
    account().account_delete({});
    // The service echoes the token in its error text, so a log line that quoted the reply would
    // give it away.
    http.answer_last(500, R"({"error":"tok-new-2"})");
    const std::string out = testing::internal::GetCapturedStdout();
    // Proves that request lines were captured at all; without it the two searches below would also
    // pass on empty output. The expected line shows the path without its query, which is where the
    // token travels.
    EXPECT_NE(out.find("NET GET /api/v1/account/items 200"), std::string::npos) << out;
    EXPECT_EQ(out.find("tok-new-2"), std::string::npos) << out;
    EXPECT_EQ(out.find("secret-pass"), std::string::npos) << out;
}

}  // namespace
}  // namespace tarvenza::test
