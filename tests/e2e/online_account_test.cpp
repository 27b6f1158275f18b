// The account session against the real service: sign-up, sign-out, sign-in, the merge of what
// the service holds into a second device, profile updates, password resets, deletion, and
// the text the account screen shows for each way the service says no.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "live_service.h"
#include "platform/io/atomic_file.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

// Runs the game's account session against a live service and checks, after each step, the status,
// the message for the screen and what the device has stored. Players made by add_player act as
// separate devices of one LiveService, and the helpers wait for each asynchronous answer before
// the next check. Most tests sign up first, since the later calls need an account to act on, and
// sign in with the password "secret-" plus the name used then. The limits test builds its own
// service with tight bounds, and the last one points a player at a closed address.
ServiceMessage ok(const char* key) { return ServiceMessage::success(key); }
// Give the field only where the session itself sets one: ERR_TAKEN is expected with
// FormField::name, while ERR_NICK is expected without a field although the service's reply names
// one.
ServiceMessage err(const char* key, FormField at = FormField::none) {
    return ServiceMessage::error(key, at);
}

// GoogleTest builds a new fixture object for each test, so each one starts with a LiveService of
// its own and the nickname Ana is free again.
class OnlineAccountTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to call a
    // service that did not come up.
    void SetUp() override { ASSERT_TRUE(live.ready()); }

    // The reset mails the service handed its outbox.
    std::vector<std::string> outbox() {
        std::vector<std::string> mails;
        const fs::path folder = live.service().data_dir() / "outbox";
        // With an error code the iterator does not throw on a missing folder but starts at its
        // end. The result is then an empty list, which is what the check made with mail off needs.
        std::error_code ec;
        // Directory order is unspecified, so a caller has to check the number of mails before it
        // relies on an index. A file that can't be read still counts, as an empty string.
        for (const auto& file : fs::directory_iterator(folder, ec))
            mails.push_back(read_file(file.path()).value_or(""));
        return mails;
    }

    LiveService live;
};

TEST_F(OnlineAccountTest, SignUpSignOutAndSignInAgainKeepTheDevicesPlayer) {
    LivePlayer& ana = live.add_player();
    const std::string device_id = ana.setting("player_id");
    const std::int64_t coins = ana.game().coins();
    int changes = 0;
    const Connection changed = ana.game().account_changed.connect([&] { ++changes; });

    const AccountResult created = live.sign_up(ana, "Ana");
    EXPECT_EQ(created.status, 200) << created.reply.dump();
    EXPECT_EQ(created.message, ok("ACC_CREATED"));
    EXPECT_TRUE(ana.game().is_registered());
    EXPECT_EQ(ana.setting("player_id"), device_id) << "the service keeps the game's own id";
    EXPECT_EQ(ana.setting("player_name"), "Ana");
    EXPECT_EQ(ana.setting("email"), "ana@example.com");
    EXPECT_EQ(ana.setting("country"), "PT");
    // Kept now because each later sign-in stores another token over it.
    const std::string first_token = ana.setting("token");

    ana.account().account_logout();
    EXPECT_FALSE(ana.game().is_registered());
    // Signing out takes the address off the device but leaves the player's name and coins, so play
    // goes on as the same local player.
    EXPECT_EQ(ana.setting("email"), "");
    EXPECT_EQ(ana.setting("player_name"), "Ana");
    EXPECT_EQ(ana.game().coins(), coins);

    // The first round signs in after the sign-out; the second does so while that session is still
    // open. Between them they cover both kinds of login, the nickname and the address.
    for (const char* login : {"Ana", "ana@example.com"}) {
        const AccountResult back = live.sign_in(ana, login, "secret-Ana");
        EXPECT_EQ(back.message, ok("ACC_WELCOME_BACK")) << login << " " << back.reply.dump();
        EXPECT_TRUE(ana.game().is_registered()) << login;
        EXPECT_EQ(ana.setting("email"), "ana@example.com") << login;
        EXPECT_NE(ana.setting("token"), first_token) << "each sign-in is a session of its own";
    }
    // One signal for the sign-up, one for the sign-out and one for each of the two sign-ins.
    EXPECT_EQ(changes, 4);
}

// Both devices get overlapping progress with different values, so each expectation at the end
// tells which side won: items are joined, the larger distance is taken, and the device's own
// stars, liveries and coins stay.
TEST_F(OnlineAccountTest, ASecondDeviceTakesWhatItLacksAndKeepsWhatItHas) {
    const Json first_livery = {{"number", "12"}, {"stripe", "flame"}, {"stripe_col", 1}};
    const Json second_livery = {{"number", "7"}, {"stripe", "plain"}, {"stripe_col", 0}};
    const Json buggy_livery = {{"number", "3"}, {"stripe", "flame"}, {"stripe_col", 2}};

    LivePlayer& first = live.add_player();
    first.game().career()["douro"] = {{"best_dist", 1200.0}, {"stars", 2}};
    first.game().save_career();
    // Bought before the account exists. The second device can own this hat later only if the
    // sign-up sends along what the first device already had.
    ASSERT_TRUE(first.game().buy_item("hat:top", 100));
    first.game().set_livery("rally", first_livery);
    ASSERT_EQ(live.sign_up(first, "Ana").status, 200);
    // Registered now: a livery change and a coin purchase go up at once.
    first.game().set_livery("buggy", buggy_livery);
    ASSERT_TRUE(first.game().buy_item("glasses:round", 100));
    // The livery and the purchase go up without a callback to wait for. Without settling here, the
    // second device could sign in before the service has them.
    ASSERT_TRUE(live.settle());

    LivePlayer& second = live.add_player();
    // Worse than the first device in both values, 800 against 1200 and 1 star against 2. The merge
    // therefore shows in the distance, which becomes 1200, and not in the stars, which stay 1.
    second.game().career()["douro"] = {{"best_dist", 800.0}, {"stars", 1}, {"best_time", 0.0}};
    second.game().career()["campo"] = {{"best_dist", 2000.0}, {"stars", 2}};
    second.game().save_career();
    ASSERT_TRUE(second.game().buy_item("hat:cap", 100));
    second.game().set_livery("rally", second_livery);
    // Read after the purchase of hat:cap, so the later comparison is only about what the sign-in
    // does to the balance.
    const std::int64_t coins = second.game().coins();

    const AccountResult in = live.sign_in(second, "Ana", "secret-Ana");
    ASSERT_EQ(in.status, 200) << in.reply.dump();
    Game& game = second.game();
    // The second device gives up the id it was created with and takes the account's.
    EXPECT_EQ(second.setting("player_id"), first.setting("player_id"));
    for (const char* item : {"hat:cap", "hat:top", "glasses:round"})
        EXPECT_TRUE(game.owns_item(item)) << item;
    EXPECT_EQ(game.career()["douro"]["best_dist"], 1200.0) << "the larger best wins";
    EXPECT_EQ(game.career()["douro"]["stars"], 1) << "stars stay the device's own";
    EXPECT_EQ(game.career()["campo"]["best_dist"], 2000.0);
    EXPECT_EQ(game.livery_of("rally"), second_livery) << "a livery on the device wins";
    EXPECT_EQ(game.livery_of("buggy"), buggy_livery);
    EXPECT_EQ(game.coins(), coins) << "coins stay the device's own";
}

TEST_F(OnlineAccountTest, AProfileUpdateStoresWhatTheServiceSettledOn) {
    LivePlayer& ana = live.add_player();
    LivePlayer& bea = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);
    ASSERT_EQ(live.sign_up(bea, "Bea").status, 200);

    // If no answer arrives, the default StatusReply stands in for it, so the status checks fail
    // with a plain mismatch instead of reading an empty optional.
    const auto update = [&](const Json& changes) {
        return live
            .await<StatusReply>([&](auto done) { ana.account().account_update(changes, done); })
            .value_or(StatusReply{});
    };
    EXPECT_EQ(update({{"name", "Ana Maria"}, {"country", "BR"}}).status, 200);
    EXPECT_EQ(ana.setting("player_name"), "Ana Maria");
    EXPECT_EQ(ana.setting("country"), "BR");

    const StatusReply taken = update({{"name", "Bea"}});
    EXPECT_EQ(taken.status, 409);
    // The name is stored from a successful answer only: after the 409 the device still shows the
    // one settled before, not the one it asked for.
    EXPECT_EQ(ana.setting("player_name"), "Ana Maria");
    // Another device signing in sees the account as the service keeps it.
    LivePlayer& other = live.add_player("fr_FR");
    // The password was made from the name at sign-up and renaming does not alter it. The device
    // has a French locale, so BR can only have come from the account.
    ASSERT_EQ(live.sign_in(other, "ana@example.com", "secret-Ana").status, 200);
    EXPECT_EQ(other.setting("player_name"), "Ana Maria");
    EXPECT_EQ(other.setting("country"), "BR");
}

TEST_F(OnlineAccountTest, APasswordResetNeedsMailAndItsLinkNeverCarriesThePassword) {
    LivePlayer& ana = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);

    // Mail has not been switched on yet. The service refuses with 503, and the empty outbox shows
    // that nothing was kept for sending later.
    const AccountResult off = live.forgot(ana, "ana@example.com");
    EXPECT_EQ(off.status, 503);
    EXPECT_EQ(off.message, err("ERR_MAIL_OFF"));
    EXPECT_TRUE(outbox().empty());

    ASSERT_TRUE(live.configure({{"mail", true}}));
    const AccountResult sent = live.forgot(ana, "ana@example.com");
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.message, ok("ACC_LINK_SENT"));
    EXPECT_EQ(live.forgot(ana, "nobody@example.com").message, ok("ACC_LINK_SENT"))
        << "nobody learns which addresses have an account";

    const std::vector<std::string> mails = outbox();
    // Two requests were answered alike but only one mail exists, so the unknown address got none.
    // The assertion also guards the index used below.
    ASSERT_EQ(mails.size(), 1u);
    // Group 1 is everything before /reset, compared with the service's base address. Group 2 is
    // the token, exactly 64 lowercase hex digits, used afterwards to set the new password.
    static const std::regex LINK("(https://[^\\s]+)/reset\\?token=([0-9a-f]{64})");
    std::smatch link;
    ASSERT_TRUE(std::regex_search(mails[0], link, LINK)) << mails[0];
    EXPECT_EQ(link[1].str(), live.service().base_url());
    EXPECT_EQ(mails[0].find("secret-Ana"), std::string::npos);
    const std::string token = link[2].str();
    // The loop mostly checks that texts are absent, which an empty log would pass too. Finding the
    // line about the queued mail proves that the log covers this request.
    bool queued = false;
    for (const std::string& line : live.service().log()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-Ana"), std::string::npos) << line;
        queued = queued || line.find("reset mail queued") != std::string::npos;
    }
    EXPECT_TRUE(queued);

    // The page behind the link sets the new password; the game then signs in with it.
    ASSERT_EQ(live.service()
                  .post("/api/v1/account/reset", {{"token", token}, {"password", "fresh-pass-1"}})
                  .status,
              200);
    ana.account().account_logout();
    // The old password has to fail before the new one is tried; success with the new one alone
    // would not show that the old one was replaced.
    EXPECT_EQ(live.sign_in(ana, "Ana", "secret-Ana").message,
              err("ERR_LOGIN", FormField::password));
    EXPECT_EQ(live.sign_in(ana, "Ana", "fresh-pass-1").message, ok("ACC_WELCOME_BACK"));
}

TEST_F(OnlineAccountTest, DeletingTheAccountSignsOutAndFreesItsNames) {
    LivePlayer& ana = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);
    ASSERT_TRUE(ana.game().buy_item("hat:top", 100));
    const std::int64_t coins = ana.game().coins();

    const auto remove = [&] {
        return live.await<AccountResult>([&](auto done) { ana.account().account_delete(done); })
            .value_or(AccountResult{});
    };
    const AccountResult deleted = remove();
    EXPECT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.message, ok("ACC_DELETED"));
    EXPECT_FALSE(ana.game().is_registered());
    // Deletion ends the account, not the local game: the balance and the hat bought before it
    // remain on the device.
    EXPECT_EQ(ana.game().coins(), coins);
    EXPECT_TRUE(ana.game().owns_item("hat:top"));
    // A deleted account is answered with the same text as a wrong password.
    EXPECT_EQ(live.sign_in(ana, "Ana", "secret-Ana").message,
              err("ERR_LOGIN", FormField::password));
    EXPECT_EQ(live.sign_up(ana, "Ana").status, 200) << "the name and address are free again";
}

// Each way the player meets a refusal, what the service answers and what the screen shows.
TEST_F(OnlineAccountTest, EachRefusalOfTheServiceShowsItsText) {
    // Ana's account holds the nickname and the address that the first two cases run into. Eve
    // makes the calls and never gets an account herself.
    LivePlayer& ana = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);
    ana.account().account_logout();
    LivePlayer& eve = live.add_player();

    const auto signup = [&](const char* name, const char* email, const char* password) {
        // The texts are copied because this closure outlives the call that builds it. The player
        // is captured by reference, so the call acts on Eve's real session and not on a copy.
        return [=, &eve](auto done) {
            eve.account().account_signup(name, email, password, "PT", done);
        };
    };
    const auto signin = [&](const char* login, const char* password) {
        return [=, &eve](auto done) { eve.account().account_signin(login, password, done); };
    };
    const struct {
        const char* what;
        // Each closure has a type of its own; std::function lets sign-ups and sign-ins share one
        // table.
        std::function<void(AccountSession::Done)> act;
        int status;
        const char* error;
        ServiceMessage shown;
    } cases[] = {
        {"a taken nickname", signup("Ana", "other@example.com", "secret-long"), 409, "name",
         err("ERR_TAKEN", FormField::name)},
        {"a taken e-mail", signup("Eve", "ana@example.com", "secret-long"), 409, "email",
         err("ERR_EMAIL_TAKEN", FormField::email)},
        {"a nickname of two letters", signup("Ev", "eve@example.com", "secret-long"), 400, "name",
         err("ERR_NICK")},
        {"a bad e-mail", signup("Eve", "eve@example", "secret-long"), 400, "email",
         err("ERR_EMAIL")},
        {"a short password", signup("Eve", "eve@example.com", "short"), 400, "password",
         err("ERR_PASSWORD")},
        {"a wrong password", signin("Ana", "not-her-password"), 401, "login",
         err("ERR_LOGIN", FormField::password)},
        {"an unknown e-mail", signin("nobody@example.com", "secret-long"), 401, "login",
         err("ERR_LOGIN", FormField::password)},
    };
    for (const auto& c : cases) {
        const auto got = live.await<AccountResult>(c.act);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(got->status, c.status) << c.what << " " << got->reply.dump();
        EXPECT_EQ(jget(got->reply, "error", ""), c.error) << c.what;
        EXPECT_EQ(got->message, c.shown) << c.what;
        EXPECT_FALSE(eve.game().is_registered()) << c.what;
    }
}

// A plain TEST, because the limits must be passed when the service is constructed and the fixture
// builds its own with the defaults.
TEST(OnlineAccountLimits, TooManyTriesFromOneAddressShowTheirText) {
    RateLimits limits = server::test::generous_limits();
    limits.signup = {1, 3600};
    limits.login = {1, 600};
    limits.forgot = {1, 3600};
    LiveService live(limits);
    ASSERT_TRUE(live.ready());
    LivePlayer& eve = live.add_player();

    ASSERT_EQ(live.sign_up(eve, "Eve").status, 200);
    ASSERT_EQ(live.sign_in(eve, "Eve", "secret-Eve").status, 200);
    // The refusal still uses up the single reset allowed, which is why the next request gets 429
    // and not 503 again.
    ASSERT_EQ(live.forgot(eve, "eve@example.com").status, 503);  // mail is off
    eve.account().account_logout();

    // A new name, so the refusal can't come from a nickname already taken.
    const AccountResult second_signup = live.sign_up(eve, "Zoe");
    EXPECT_EQ(second_signup.status, 429);
    EXPECT_EQ(second_signup.message, err("ERR_TOO_MANY"));
    const AccountResult second_signin = live.sign_in(eve, "Eve", "secret-Eve");
    EXPECT_EQ(second_signin.status, 429);
    EXPECT_EQ(second_signin.message, err("ERR_TOO_MANY"));
    const AccountResult second_forgot = live.forgot(eve, "eve@example.com");
    EXPECT_EQ(second_forgot.status, 429);
    EXPECT_EQ(second_forgot.message, err("ERR_NETWORK"));
    EXPECT_FALSE(eve.game().is_registered());
}

TEST_F(OnlineAccountTest, WithTheServiceDownEveryOperationSaysSoAndChangesNothing) {
    LivePlayer& ana = live.add_player("pt_PT", LiveService::closed_address());
    // The whole settings object as text, so a change to any key in it shows up in the comparison
    // at the end.
    const std::string profile = ana.game().settings().dump();
    const auto expect_no_answer = [&](const AccountResult& r, const char* what) {
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_EQ(r.reply, Json::object()) << what;
        EXPECT_EQ(r.message, err("ERR_NETWORK")) << what;
    };
    expect_no_answer(live.sign_up(ana, "Ana"), "sign-up");
    expect_no_answer(live.sign_in(ana, "Ana", "secret-Ana"), "sign-in");
    expect_no_answer(live.forgot(ana, "ana@example.com"), "reset");
    EXPECT_EQ(ana.game().settings().dump(), profile);
    // The fallback is a null Json, which differs from an empty object. The check passes only if
    // the callback really came and delivered {}.
    EXPECT_EQ(
        live.await<Json>([&](auto done) { ana.scores().fetch_overall(done); }).value_or(Json()),
        Json::object());
}

}  // namespace
}  // namespace tarvenza::test
