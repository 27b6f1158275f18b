/*
 * Starts the real service and talks to it over HTTP, mostly with TLS, comparing the status and the
 * JSON reply with what the game expects. The fixtures give each of their tests a service with its
 * own port and data folder, so no account or score carries over from one test to the next. Tests
 * that need other limits, a shared database or the game's own files build their harness
 * themselves. Tables of bad requests go through one helper, and time comes from the harness's
 * clock, which stands at 2026-12-30 12:00 UTC until a test moves it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/io/atomic_file.h"
#include "postgres_cluster.h"
#include "server/score_tape.h"
#include "service_harness.h"
#include "tape_check_fixture.h"

namespace tarvenza::server::test {
namespace {

namespace fs = std::filesystem;

// One request and what the service must answer: the status and, for errors, the word.
struct Exchange {
    // Printed when the row fails, to tell which of the table's requests went wrong.
    std::string what;
    Json body;
    int status;
    // Left empty, the word is not checked and the status alone decides.
    std::string error;
};

// Sends the rows in order to one service, so whatever a row changes is still there for the rows
// after it. A failed row does not stop the table.
void expect_answers(ServiceHarness& service, const std::string& path,
                    const std::vector<Exchange>& table) {
    for (const Exchange& e : table) {
        const Answer a = service.post(path, e.body);
        EXPECT_EQ(a.status, e.status) << e.what << ": " << a.raw;
        if (!e.error.empty()) {
            EXPECT_EQ(a.body.value("error", ""), e.error) << e.what;
        }
    }
}

// A complete sign-up that the service accepts; tests derive their variants from it by changing one
// field at a time. The braces around stripe:red make a one-entry list, while the pair inside bests
// makes an object.
Json signup_body() {
    return {{"name", "Rita Ramos"}, {"email", "rita@example.com"}, {"password", "correct horse"},
            {"country", "PT"},      {"device", "1a2b3c4d"},        {"accept_terms", true},
            {"locale", "pt"},       {"items", {"stripe:red"}},     {"bests", {{"douro", 812.5}}}};
}

// Works on a copy, so the caller's body stays as it was and calls can be nested to change several
// fields.
Json with(Json body, const std::string& key, Json value) {
    // Null stands for a missing field: the key is erased, so this helper cannot send an explicit
    // null.
    if (value.is_null())
        body.erase(key);
    else
        body[key] = std::move(value);
    return body;
}

// GoogleTest builds a new fixture object for each test, and with it a new service, which the
// harness stops and joins when the fixture is destroyed.
class ServiceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests need not check again
    // that the service has a port.
    void SetUp() override { ASSERT_TRUE(service_.running()); }

    ServiceHarness service_;
};

TEST_F(ServiceTest, SpeaksTlsAndKeepsItsFilesPrivate) {
    EXPECT_EQ(service_.get("/api/v1/shop/config").status, 200);

    // A client that does not trust the authority gets no answer.
    httplib::Client stranger("https://127.0.0.1:" + std::to_string(service_.port()));
    // With no authority to load, the certificate cannot be verified and the call ends without a
    // response, which httplib reports as a false result.
    stranger.set_ca_cert_path("/nonexistent.pem");
    stranger.enable_server_certificate_verification(true);
    EXPECT_FALSE(stranger.Get("/api/v1/shop/config"));

    // The -wal file is there because the service still has its SQLite database open in write-ahead
    // mode.
    for (const char* name : {"tls/ca.pem", "tls/ca-key.pem", "tls/server.pem", "tls/server-key.pem",
                             "tarvenza.sqlite", "tarvenza.sqlite-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat((service_.data_dir() / name).c_str(), &st), 0) << name;
        // st_mode also carries the file type, so the mask keeps the permission bits: 0600 is read
        // and write for the owner and nothing for anyone else.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(ServiceTest, PlayersHoldingIdleConnectionsLeaveRoomForMore) {
    // More players than a thread a core keep their connections open between calls, as the
    // game's HTTP client does; each of them, and one more after them, is still answered.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 4 cores this gives 8 + 8 = 16 players, with 12 cores 12 + 8 = 20. An unknown core
    // count, reported as 0, ends up at 16 too.
    const std::size_t players = std::max(8u, cores) + 8;
    std::vector<std::unique_ptr<httplib::Client>> clients;
    // The bound is inclusive, so one client more than players is made; the last one stays unused
    // until the late call below.
    for (std::size_t i = 0; i <= players; ++i) {
        auto client = std::make_unique<httplib::Client>("https://127.0.0.1:" +
                                                        std::to_string(service_.port()));
        client->set_ca_cert_path(service_.authority().c_str());
        client->enable_server_certificate_verification(true);
        client->set_keep_alive(true);
        // Short timeouts turn a connection that no thread serves into a failed call after 2
        // seconds instead of a test that hangs.
        client->set_connection_timeout(2);
        client->set_read_timeout(2);
        clients.push_back(std::move(client));
    }
    // Each thread writes its own element, so no lock is needed. A call without an answer leaves
    // its 0 behind.
    std::vector<int> statuses(players, 0);
    {
        // The jthreads join when this block closes, so all the statuses are written before they
        // are counted.
        std::vector<std::jthread> calls;
        for (std::size_t i = 0; i < players; ++i) {
            // The index is captured by value because the loop goes on changing it while the
            // threads run.
            calls.emplace_back([&, i] {
                if (const auto r = clients[i]->Get("/api/v1/shop/config")) statuses[i] = r->status;
            });
        }
    }
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), static_cast<long>(players));
    // The other clients are still alive in the vector with their connections kept open, so this
    // one has to be served beside them.
    const auto late = clients.back()->Get("/api/v1/shop/config");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 200);
}

TEST_F(ServiceTest, ABurstOfConnectionsIsTakenAtOnce) {
    // Players connecting in the same moment: the system completes each handshake at once
    // (a refused one would be tried again only a second later), before the service's TLS.
    constexpr int BURST = 200;
    // Plain sockets are used instead of httplib clients because only the TCP handshake matters
    // here; no TLS byte is ever sent.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(service_.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> sockets;
    for (int i = 0; i < BURST; ++i) {
        // Non-blocking, so that connect returns before the handshake is done and the 200 attempts
        // overlap.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // The result of connect is not looked at, since a non-blocking one normally reports that
        // it is in progress. The outcome is read later from the socket itself.
        sockets.push_back({.fd = fd, .events = POLLOUT, .revents = 0});
    }
    int connected = 0;
    // One deadline for the whole burst, kept below the one second after which a dropped handshake
    // is retried, so a retried connection comes too late to count.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    for (pollfd& s : sockets) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        int error = 0;
        socklen_t size = sizeof error;
        // A negative timeout would make poll wait without end, so the time left is held at 0 or
        // more; past the deadline a socket that is already connected still counts. Poll also wakes
        // for a failed connection, and SO_ERROR tells the two apart.
        if (::poll(&s, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) == 1 &&
            ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            ++connected;
        ::close(s.fd);
    }
    EXPECT_EQ(connected, BURST);
}

// Each service made here is destroyed at the end of its own statement, so the next one opens the
// same data folder after the last has let go of it.
TEST(ServiceStart, KeepsItsCertificatesAndRefusesPlainHttpAwayFromLoopback) {
    tarvenza::test::TempDir dir;
    ServiceOptions options;
    options.data_dir = dir / "data";
    options.port = 0;
    options.password_cost = PasswordHasher::Cost::Minimal;
    ASSERT_TRUE(Service::create(options));
    const auto first = read_file(dir / "data/tls/ca.pem");
    ASSERT_TRUE(Service::create(options));
    // A new authority on the second start would differ in its bytes and would lock out clients
    // that hold the first one.
    EXPECT_EQ(read_file(dir / "data/tls/ca.pem"), first);  // the game's trust stays valid

    options.tls = false;
    options.host = "0.0.0.0";
    EXPECT_FALSE(Service::create(options));
    options.host = "127.0.0.1";
    EXPECT_TRUE(Service::create(options));

    ServiceHarness plain(generous_limits(), false);
    ASSERT_TRUE(plain.running());
    // An empty authority path is also what makes the harness choose http for its client and its
    // base address.
    EXPECT_TRUE(plain.authority().empty());
    EXPECT_EQ(plain.get("/api/v1/shop/config").status, 200);
}

TEST_F(ServiceTest, SignupAnswersWithASession) {
    const Answer a = service_.post("/api/v1/account/signup", signup_body());
    ASSERT_EQ(a.status, 200) << a.raw;
    // The token's length matters to other tests: the password reset test cuts exactly 64
    // characters out of a link.
    EXPECT_EQ(a.body["token"].get<std::string>().size(), 64u);
    EXPECT_EQ(a.body["player_id"], "1a2b3c4d");  // the game's own id, free on the service
    EXPECT_EQ(a.body["name"], "Rita Ramos");
    EXPECT_EQ(a.body["country"], "PT");
    EXPECT_EQ(a.body["email"], "rita@example.com");
    EXPECT_EQ(a.body["has_password"], true);
    EXPECT_EQ(a.body["items"], Json({"stripe:red"}));
    EXPECT_EQ(a.body["bests"]["douro"], 812.5);
    // The request carried no livery, yet the reply holds an object, so the game need not handle a
    // missing one.
    EXPECT_TRUE(a.body["livery"].is_object());

    // The same device signing up a second account gets an id of its own.
    Json second = with(with(signup_body(), "email", "other@example.com"), "name", "Other");
    // Name and e-mail must differ from the first account or the answer would be 409; the device is
    // the only thing the two still share.
    const Answer b = service_.post("/api/v1/account/signup", second);
    ASSERT_EQ(b.status, 200);
    EXPECT_NE(b.body["player_id"], "1a2b3c4d");
}

// A value that someone else holds gives 409 and one that is malformed or missing gives 400. In
// both cases the error word is the name of the field, apart from terms and body.
TEST_F(ServiceTest, SignupErrorsCarryTheWordsTheGameShows) {
    ASSERT_EQ(service_.post("/api/v1/account/signup", signup_body()).status, 200);
    // Valid as it stands, so a row's single change is the sole reason for its refusal. As the rows
    // are refused, this name and e-mail stay free for the next one.
    const Json fresh = with(with(signup_body(), "email", "new@example.com"), "name", "Newcomer");
    expect_answers(
        service_, "/api/v1/account/signup",
        {
            {"e-mail taken, whatever its case", with(fresh, "email", "RITA@example.com"), 409,
             "email"},
            {"name taken, whatever its case", with(fresh, "name", "rita ramos"), 409, "name"},
            {"name too short", with(fresh, "name", "ab"), 400, "name"},
            {"name missing", with(fresh, "name", nullptr), 400, "name"},
            {"name not text", with(fresh, "name", 42), 400, "name"},
            {"bad e-mail", with(fresh, "email", "new@example"), 400, "email"},
            {"short password", with(fresh, "password", "1234567"), 400, "password"},
            {"terms not accepted", with(fresh, "accept_terms", false), 400, "terms"},
            {"terms missing", with(fresh, "accept_terms", nullptr), 400, "terms"},
            {"bad country", with(fresh, "country", "Portugal"), 400, "country"},
            {"bad locale", with(fresh, "locale", "PT-pt"), 400, "locale"},
            {"bad device", with(fresh, "device", "../etc"), 400, "device"},
            {"items not a list", with(fresh, "items", "pack:alps"), 400, "items"},
            {"bests not numbers", with(fresh, "bests", {{"douro", "far"}}), 400, "bests"},
            {"not an object", Json::array({1, 2}), 400, "body"},
        });
    // Sent raw because a Json value could not hold broken text. It gets the same word as JSON that
    // is not an object.
    EXPECT_EQ(service_.post_raw("/api/v1/account/signup", "{not json").body["error"], "body");
    // The first bad field is the one named, as the game checks them.
    EXPECT_EQ(
        service_.post("/api/v1/account/signup", with(with(fresh, "name", "x"), "email", "bad"))
            .body["error"],
        "name");
}

TEST_F(ServiceTest, LoginTakesTheEmailOrTheName) {
    ASSERT_EQ(service_.post("/api/v1/account/signup", signup_body()).status, 200);
    const auto login = [&](Json body) { return service_.post("/api/v1/account/login", body); };
    // Case and surrounding spaces do not matter in what the player types: all three forms lead to
    // the account signed up as Rita Ramos.
    for (const char* typed : {"rita@example.com", "RITA RAMOS", "  rita ramos "}) {
        // The typed text goes out under both login and name, whichever of the two it really is.
        const Answer a = login({{"login", typed}, {"name", typed}, {"password", "correct horse"}});
        EXPECT_EQ(a.status, 200) << typed;
        EXPECT_EQ(a.body["player_id"], "1a2b3c4d");
        // The best sent at sign-up comes back with the session, so a new device can start from it.
        EXPECT_EQ(a.body["bests"]["douro"], 812.5);
    }
    // A wrong password and an unknown player get the same status and word, so the reply does not
    // tell which names exist. Empty fields are a malformed request instead and give 400.
    expect_answers(
        service_, "/api/v1/account/login",
        {
            {"wrong password",
             {{"login", "Rita Ramos"}, {"password", "wrong horse"}},
             401,
             "login"},
            {"unknown player", {{"login", "nobody"}, {"password", "correct horse"}}, 401, "login"},
            {"nothing typed", {{"login", ""}, {"password", ""}}, 400, "login"},
        });
}

TEST_F(ServiceTest, UpdateChangesOnlyWhatIsSoundAndOwned) {
    const std::string token = service_.sign_up("Ana")["token"];
    // Gives the name bea in the table an owner; without this account that row would be a valid
    // rename.
    service_.sign_up("Bea");
    expect_answers(service_, "/api/v1/account/update",
                   {
                       {"no token", {{"name", "Anita"}}, 401, "token"},
                       {"unknown token", {{"token", std::string(64, 'f')}}, 401, "token"},
                       {"name of another", {{"token", token}, {"name", "bea"}}, 409, "name"},
                       {"bad name", {{"token", token}, {"name", "a"}}, 400, "name"},
                       {"bad country", {{"token", token}, {"country", "xx"}}, 400, "country"},
                       {"livery not an object", {{"token", token}, {"livery", 3}}, 400, "livery"},
                       // A bad field stops the good ones beside it.
                       {"good name, bad country",
                        {{"token", token}, {"name", "Anita"}, {"country", "x"}},
                        400,
                        "country"},
                   });
    // The service hands this object back as it was sent, which the login further down compares in
    // full.
    const Json livery = {{"rally", {{"number", 7}, {"stripe", "bolt"}, {"stripe_col", "red"}}}};
    const Answer a = service_.post("/api/v1/account/update",
                                   {{"token", token}, {"country", "ES"}, {"livery", livery}});
    ASSERT_EQ(a.status, 200) << a.raw;
    // The whole reply is compared. The name is still Ana, which shows that the refused row with
    // Anita and a bad country stored neither field.
    EXPECT_EQ(a.body, Json({{"name", "Ana"}, {"country", "ES"}, {"has_password", true}}));
    const Answer renamed =
        service_.post("/api/v1/account/update", {{"token", token}, {"name", " Anita "}});
    // The spaces around the name are trimmed before it is checked and stored; the name rule by
    // itself refuses a leading space.
    EXPECT_EQ(renamed.body["name"], "Anita");
    // A fresh login reads the account back from the store, so it proves that the rename, the
    // livery and the country were saved and that the password survived them.
    const Answer login =
        service_.post("/api/v1/account/login", {{"login", "Anita"}, {"password", "secret-Ana"}});
    EXPECT_EQ(login.body["livery"], livery);
    EXPECT_EQ(login.body["country"], "ES");
}

TEST_F(ServiceTest, DeleteEndsTheAccountAndItsSessions) {
    const std::string token = service_.sign_up("Ana")["token"];
    EXPECT_EQ(service_.post("/api/v1/account/delete", {{"token", "nope"}}).status, 401);
    ASSERT_EQ(service_.post("/api/v1/account/delete", {{"token", token}}).status, 200);
    // The session went with the account, so the token that has just worked is now as unknown as
    // the made-up one.
    EXPECT_EQ(service_.post("/api/v1/account/delete", {{"token", token}}).status, 401);
    EXPECT_EQ(service_.post("/api/v1/account/login", {{"login", "Ana"}, {"password", "secret-Ana"}})
                  .status,
              401);
    // The harness derives the e-mail from the name, so this second sign-up needs both of them to
    // be released.
    EXPECT_EQ(service_.sign_up("Ana")["name"], "Ana");  // name and e-mail are free again
}

TEST_F(ServiceTest, ForgotSaysWhenMailIsOffAndOtherwiseQueuesAOneTimeLink) {
    service_.sign_up("Ana");
    const Json ask = {{"email", "ana@example.com"}, {"locale", "pt"}};
    const Answer off = service_.post("/api/v1/account/forgot", ask);
    EXPECT_EQ(off.status, 503);
    EXPECT_EQ(off.body["error"], "mail");

    // The file is written while the service runs, and the next request already follows it, so no
    // restart is needed to turn mail on.
    ASSERT_TRUE(write_file_atomic(service_.data_dir() / "service.json",
                                  R"({"mail": true, "public_url": "https://tarvenza.test"})"));
    EXPECT_EQ(service_.post("/api/v1/account/forgot", {{"email", "bad"}}).body["error"], "email");
    // An unknown address is answered the same, and queues nothing.
    EXPECT_EQ(service_.post("/api/v1/account/forgot", {{"email", "who@example.com"}}).status, 200);
    // The outbox folder does not exist until there is a mail to put in it, so its absence shows
    // that the unknown address queued nothing.
    EXPECT_FALSE(fs::exists(service_.data_dir() / "outbox"));
    ASSERT_EQ(service_.post("/api/v1/account/forgot", ask).status, 200);

    std::vector<fs::path> mails;
    for (const auto& entry : fs::directory_iterator(service_.data_dir() / "outbox"))
        mails.push_back(entry.path());
    // Exactly one mail for the three requests since mail was turned on: the malformed and the
    // unknown address left none.
    ASSERT_EQ(mails.size(), 1u);
    const std::string mail = read_file(mails[0]).value_or("");
    // The mail goes to the address as it was signed up, with its capital A, not as it was typed in
    // the request.
    EXPECT_NE(mail.find("To: Ana@example.com"), std::string::npos) << mail;
    // The start of the link is the public_url from service.json, not the port on which the test
    // reaches the service.
    const std::string mark = "https://tarvenza.test/reset?token=";
    const auto at = mail.find(mark);
    ASSERT_NE(at, std::string::npos);
    // The 64 characters after the mark are the token itself, with whatever text follows it in the
    // mail left out.
    const std::string token = mail.substr(at + mark.size(), 64);

    const Json reset = {{"token", token}, {"password", "brand new pass"}};
    // A refused password does not use up the token: the next line succeeds with the same one.
    EXPECT_EQ(service_.post("/api/v1/account/reset", with(reset, "password", "short")).status, 400);
    EXPECT_EQ(service_.post("/api/v1/account/reset", reset).status, 200);
    EXPECT_EQ(service_.post("/api/v1/account/reset", reset).body["error"], "token");  // used up
    EXPECT_EQ(service_
                  .post("/api/v1/account/login",
                        {{"login", "ana@example.com"}, {"password", "brand new pass"}})
                  .status,
              200);
}

TEST(ServiceLimits, AnAddressThatTriesTooOftenIsToldToWait) {
    RateLimits limits = generous_limits();
    // Three attempts in 600 seconds; the other allowances stay generous so that they cannot cause
    // the 429.
    limits.login = {3, 600};
    ServiceHarness service(limits);
    ASSERT_TRUE(service.running());
    const Json wrong = {{"login", "nobody"}, {"password", "whatever1"}};
    // These are failed logins, and they use up the allowance: three get the normal 401, and the
    // fourth is turned away before its password matters.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(service.post("/api/v1/account/login", wrong).status, 401);
    const Answer blocked = service.post("/api/v1/account/login", wrong);
    EXPECT_EQ(blocked.status, 429);
    EXPECT_EQ(blocked.body["error"], "too_many");
    // The service reads its time from this value, so ten minutes pass at once. A whole window's
    // length leads into the next window wherever the current one began.
    service.now += 600;  // the next window
    EXPECT_EQ(service.post("/api/v1/account/login", wrong).status, 401);
}

TEST_F(ServiceTest, ScoresPlaceOnCountryAndWorldBoards) {
    const Json ana = service_.sign_up("Ana", "PT", "0000000a");
    const Json bea = service_.sign_up("Bea", "ES", "0000000b");
    const Json cid = service_.sign_up("Cid", "PT", "0000000c");
    // Posts a run without a tape, so there is nothing to check it against and its row stays
    // unverified.
    const auto score = [&](const Json& who, const std::string& map, double dist) {
        return service_.post("/api/v1/score", {{"token", who["token"]},
                                               {"map", map},
                                               {"dist", dist},
                                               {"time", 61.2},
                                               {"coins", 40},
                                               {"flips", 2},
                                               {"reason", "crash"},
                                               {"v", 9},
                                               {"car", "rally"}});
    };
    EXPECT_EQ(score(bea, "douro", 900).body, Json({{"country_rank", 1}, {"world_rank", 1}}));
    EXPECT_EQ(score(ana, "douro", 700).body, Json({{"country_rank", 1}, {"world_rank", 2}}));
    // Cid's 800 goes between Bea's 900 and Ana's 700: second in the world, but first in Portugal,
    // since Bea plays for Spain.
    EXPECT_EQ(score(cid, "douro", 800).body, Json({{"country_rank", 1}, {"world_rank", 2}}));
    // The ranks in the reply belong to the player's best. Ana's 100 does not replace her 700,
    // which is now behind Cid's 800, so she is second in Portugal and third in the world.
    EXPECT_EQ(score(ana, "douro", 100).body, Json({{"country_rank", 2}, {"world_rank", 3}}));
    EXPECT_EQ(score(ana, "dunes 2/x", 50).status, 200);

    const Answer board = service_.get("/api/v1/leaderboard/douro?country=PT&player=0000000a");
    ASSERT_EQ(board.status, 200) << board.raw;
    // Four runs were posted on this map, but a player takes one row, so there are three.
    ASSERT_EQ(board.body["world"].size(), 3u);
    EXPECT_EQ(board.body["world"][0], Json({{"rank", 1},
                                            {"player", "0000000b"},
                                            {"name", "Bea"},
                                            {"country", "ES"},
                                            {"dist", 900.0},
                                            {"verified", false}}));
    ASSERT_EQ(board.body["country"].size(), 2u);
    EXPECT_EQ(board.body["country"][1]["name"], "Ana");
    // The player named in the query gets her own place and best distance here, apart from the
    // rows.
    EXPECT_EQ(board.body["me"], Json({{"world_rank", 3}, {"country_rank", 2}, {"dist", 700.0}}));

    // A map id with a space and a slash arrives encoded in the path.
    const Answer odd = service_.get("/api/v1/leaderboard/dunes%202%2Fx?country=PT&player=");
    ASSERT_EQ(odd.status, 200) << odd.raw;
    EXPECT_EQ(odd.body["world"][0]["name"], "Ana");
    // The empty player matches nobody, and rank 0 is how the reply says that there is no place.
    EXPECT_EQ(odd.body["me"]["world_rank"], 0);

    const Answer overall = service_.get("/api/v1/leaderboard-overall?country=ES&player=0000000b");
    ASSERT_EQ(overall.status, 200);
    // Stars follow from distance: 900 on one map is worth one here, and the friends board test
    // shows 1600 giving two.
    EXPECT_EQ(overall.body["world"][0]["stars"], 1);
    EXPECT_EQ(overall.body["me"]["stars"], 1);
    EXPECT_EQ(overall.body["me"]["country_rank"], 1);

    const Json good = {{"token", ana["token"]}, {"map", "douro"}, {"dist", 10}};
    // A tape is a list of pairs, a pedal value and the number of steps it is held: here 120 steps
    // of 1, then 30 steps of 0.
    const Json tape = with(good, "tape", {{1, 120}, {0, 30}});
    Json many_runs = Json::array();
    // The bound is inclusive, which makes RUNS_MAX + 1 runs of a single step each. Only the number
    // of runs is too high, not the steps.
    for (std::size_t i = 0; i <= ScoreTape::RUNS_MAX; ++i) many_runs.push_back({i % 2, 1});
    // A malformed tape gives 400 and one that is too big gives 413. Faults in the upgrade levels
    // also carry the word tape, as the levels serve to drive it again.
    expect_answers(
        service_, "/api/v1/score",
        {
            {"no token", with(good, "token", nullptr), 401, "token"},
            {"no map", with(good, "map", nullptr), 400, "map"},
            {"negative distance", with(good, "dist", -5), 400, "dist"},
            {"distance as text", with(good, "dist", "10"), 400, "dist"},
            {"coins as text", with(good, "coins", "many"), 400, "coins"},
            {"car not text", with(good, "car", 3), 400, "car"},
            {"tape not a list", with(good, "tape", "AAEC"), 400, "tape"},
            {"tape empty", with(good, "tape", Json::array()), 400, "tape"},
            {"tape with a bad run", with(good, "tape", {{1, 5}, {9, 2}}), 400, "tape"},
            {"tape run of no steps", with(good, "tape", {{1, 0}}), 400, "tape"},
            {"levels not an object", with(tape, "levels", 3), 400, "tape"},
            {"level out of range", with(tape, "levels", {{"engine", 11}}), 400, "tape"},
            {"unknown upgrade", with(tape, "levels", {{"wings", 2}}), 400, "tape"},
            {"tape of too many runs", with(good, "tape", many_runs), 413, "tape"},
            {"tape of too many steps", with(good, "tape", {{1, 4000000000u}}), 413, "tape"},
        });
    EXPECT_EQ(service_.get("/api/v1/leaderboard/douro?country=Portugal").body["error"], "query");
}

TEST_F(ServiceTest, ADailyBoardKeepsEachPlayersBest) {
    const auto post = [&](const std::string& date, Json body) {
        return service_.post("/api/v1/daily/" + date, body);
    };
    // A daily result carries no session token; the player id and the name in the body say whose it
    // is.
    const Json run = {{"player", "0000000a"}, {"name", "Ana"}, {"dist", 420.3}, {"time", 0},
                      {"car", "rally"},       {"v", 9}};
    ASSERT_EQ(post("2026-12-30", run).status, 200);
    // A worse result is still answered with 200, so the game cannot tell from the status whether
    // the board changed.
    ASSERT_EQ(post("2026-12-30", with(run, "dist", 380.0)).status, 200);  // worse: kept out
    ASSERT_EQ(post("2026-12-30", with(with(run, "player", "0000000b"), "name", "Bea")).status, 200);
    ASSERT_EQ(post("2026-12-30", with(run, "dist", 500.0)).status, 200);
    ASSERT_EQ(post("2026-12-30", with(run, "dist", 450.0)).status, 200);   // worse again
    ASSERT_EQ(post("2026-12-29", with(run, "dist", 9000.0)).status, 200);  // yesterday's board

    const Answer board = service_.get("/api/v1/daily/2026-12-30");
    ASSERT_EQ(board.status, 200);
    // Ana posted 420.3, 380, 500 and 450 for this day and keeps the 500; Bea keeps her single
    // 420.3. The 9000 counts for the day before and must not show here.
    EXPECT_EQ(board.body["top"],
              Json::parse(R"([{"player":"0000000a","name":"Ana","dist":500.0,"time":0.0},
                              {"player":"0000000b","name":"Bea","dist":420.3,"time":0.0}])"));
    // A day without results is an empty list and not an error, even for a date that has yet to
    // come.
    EXPECT_TRUE(service_.get("/api/v1/daily/2026-12-31").body["top"].empty());

    const std::vector<Exchange> errors = {
        {"a player id that is no id", with(run, "player", "Ana"), 400, "player"},
        {"no name", with(run, "name", ""), 400, "name"},
        {"a name too long", with(run, "name", std::string(17, 'a')), 400, "name"},
        {"no distance", with(run, "dist", nullptr), 400, "dist"},
        {"negative time", with(run, "time", -1), 400, "time"},
        {"car not text", with(run, "car", Json::array()), 400, "car"},
    };
    expect_answers(service_, "/api/v1/daily/2026-12-30", errors);
    // Posting is tied to the clock, which stands at 30 December: the day before was accepted
    // above, while three days back and two days ahead are refused. The last two are no real dates.
    for (const char* date : {"2026-12-27", "2027-01-01", "2026-02-30", "today"})
        EXPECT_EQ(post(date, run).body["error"], "date") << date;
    EXPECT_EQ(service_.get("/api/v1/daily/yesterday").body["error"], "date");
}

TEST(ServiceLimits, OneAddressMayPostOnlySoManyDailyResultsADay) {
    RateLimits limits = generous_limits();
    // Five posts in 86400 seconds, which is one day.
    limits.daily_posts = {5, 86400};
    ServiceHarness service(limits);
    ASSERT_TRUE(service.running());
    for (int i = 0; i < 5; ++i) {
        // Eight hex digits and the closing zero, so the ids run from 00000000 to 00000004 and have
        // the form the service asks of a player id.
        char player[9];
        std::snprintf(player, sizeof player, "%08x", i);
        EXPECT_EQ(service
                      .post("/api/v1/daily/2026-12-30",
                            {{"player", player}, {"name", "Forger"}, {"dist", 100 + i}})
                      .status,
                  200);
    }
    // A new player id does not help: the count belongs to the address that posts, and this is its
    // sixth post.
    EXPECT_EQ(service
                  .post("/api/v1/daily/2026-12-30",
                        {{"player", "00000099"}, {"name", "Forger"}, {"dist", 99999}})
                  .status,
              429);
    // Five rows show that the refused result was not stored, though its distance would have led
    // the board.
    EXPECT_EQ(service.get("/api/v1/daily/2026-12-30").body["top"].size(), 5u);
}

TEST(ServiceDatabase, TwoServicesOnOnePostgresDatabaseShareAccountsAndItems) {
    auto* cluster = PostgresCluster::shared();
    // A machine without the PostgreSQL programs skips the test and prints the reason instead of
    // failing.
    if (!cluster) GTEST_SKIP() << "PostgreSQL service untested: " << PostgresCluster::why();
    const std::string database = cluster->fresh_database();
    // Both harnesses get the same connection string but have their own port and data folder, so
    // the database is the one place where they can meet.
    ServiceHarness first(generous_limits(), true, database);
    ServiceHarness second(generous_limits(), true, database);
    ASSERT_TRUE(first.running() && second.running());
    const std::string token = first.sign_up("Ana")["token"];
    ASSERT_FALSE(token.empty());
    // The session was opened on the first service and is accepted by the second, so sessions must
    // be looked up in the database and not kept in a service's memory.
    ASSERT_EQ(
        second.post("/api/v1/account/items", {{"token", token}, {"items", {"hat:cap"}}}).status,
        200);
    EXPECT_EQ(first.get("/api/v1/account/items?token=" + token).body["items"], Json({"hat:cap"}));
    // With a database address given, no SQLite file is made beside it.
    EXPECT_FALSE(fs::exists(first.data_dir() / "tarvenza.sqlite"));
}

TEST_F(ServiceTest, ShopSwitchesComeFromTheConfigFile) {
    // No service.json exists yet, so these are the defaults: ads on, payments and google off.
    EXPECT_EQ(service_.get("/api/v1/shop/config").body,
              Json({{"payments", false}, {"google", false}, {"ads", true}}));
    ASSERT_TRUE(write_file_atomic(service_.data_dir() / "service.json",
                                  R"({"shop": {"payments": true, "ads": "no"}})"));
    // Only payments changes. The text "no" is not a boolean, so ads keeps its default of true, and
    // google, which the file leaves out, stays false.
    EXPECT_EQ(service_.get("/api/v1/shop/config").body,
              Json({{"payments", true}, {"google", false}, {"ads", true}}));
}

TEST_F(ServiceTest, OwnedItemsOnlyGrow) {
    const std::string token = service_.sign_up("Ana")["token"];
    const auto upload = [&](Json items) {
        return service_.post("/api/v1/account/items", {{"token", token}, {"items", items}});
    };
    ASSERT_EQ(upload({"pack:alps", "hat:cap"}).status, 200);
    ASSERT_EQ(upload({"hat:cap"}).status, 200);  // a device that lacks pack:alps keeps it here
    const Answer a = service_.get("/api/v1/account/items?token=" + token);
    ASSERT_EQ(a.status, 200);
    // The result is the union of both uploads, and it comes back in alphabetical order, not in the
    // order of uploading.
    EXPECT_EQ(a.body["items"], Json({"hat:cap", "pack:alps"}));

    EXPECT_EQ(service_.get("/api/v1/account/items?token=abc").status, 401);
    EXPECT_EQ(service_.get("/api/v1/account/items").status, 401);
    // One entry that is not text refuses the upload, however good its neighbour is.
    EXPECT_EQ(upload({"ok:item", 5}).body["error"], "items");
    EXPECT_EQ(upload("pack:alps").body["error"], "items");
}

class ServiceFilesTest : public ServiceTest {
protected:
    // The files are written after the service has started, so it has to find them on disk when
    // they are asked for.
    void SetUp() override {
        ServiceTest::SetUp();
        // The product alone would repeat every 256 bytes; adding i / 7 stretches that to 896, so a
        // slice taken from a slightly wrong offset does not match.
        for (size_t i = 0; i < pack_.size(); ++i) pack_[i] = static_cast<char>(i * 131 + i / 7);
        write_file_atomic(service_.data_dir() / "content" / "alps-3.pck", pack_);
        write_file_atomic(service_.data_dir() / "content" / "manifest.json", R"({"packs": []})");
        write_file_atomic(service_.data_dir() / "releases" / "version.json",
                          R"({"version_code": 10, "version_name": "1.1"})");
    }

    std::string pack_ = std::string(300000, '\0');
};

TEST_F(ServiceFilesTest, ServesTheManifestAndTheRelease) {
    const Answer manifest = service_.get("/content/manifest.json");
    EXPECT_EQ(manifest.status, 200);
    EXPECT_EQ(manifest.body, Json({{"packs", Json::array()}}));
    EXPECT_EQ(service_.get("/releases/version.json").body["version_code"], 10);
    fs::remove(service_.data_dir() / "releases" / "version.json");
    // The file was served a moment ago, so the 404 also shows that no copy is kept once it is
    // gone.
    EXPECT_EQ(service_.get("/releases/version.json").status, 404);
}

TEST_F(ServiceFilesTest, APackDownloadResumesFromARange) {
    const Answer whole = service_.get("/content/alps-3.pck");
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(whole.raw, pack_);

    // An open range asks for the rest of the file, as a download does that broke off after 123457
    // bytes; 176543 bytes are left.
    const Answer rest = service_.get("/content/alps-3.pck", {{"Range", "bytes=123457-"}});
    ASSERT_EQ(rest.status, 206);
    EXPECT_EQ(rest.raw, pack_.substr(123457));
    // Positions count from 0 and the end is inclusive, so the last byte of 300000 is number
    // 299999.
    EXPECT_EQ(rest.header("Content-Range"), "bytes 123457-299999/300000");

    // The last valid start, which leaves a single byte.
    const Answer last = service_.get("/content/alps-3.pck", {{"Range", "bytes=299999-"}});
    EXPECT_EQ(last.status, 206);
    EXPECT_EQ(last.raw, pack_.substr(299999));

    // The first start lies just past the last byte and the second well beyond it, while the third
    // asks for two ranges at once, which is refused as well.
    for (const char* range : {"bytes=300000-", "bytes=999999-", "bytes=0-1,5-9"}) {
        const Answer bad = service_.get("/content/alps-3.pck", {{"Range", range}});
        EXPECT_EQ(bad.status, 416) << range;
        // The star stands for no range, and the number tells the client the file's true size, from
        // which it can see whether it already has everything.
        EXPECT_EQ(bad.header("Content-Range"), "bytes */300000") << range;
    }
}

TEST_F(ServiceFilesTest, NamesCannotLeaveTheContentFolder) {
    // The hidden file really exists, so its 404 comes from its name. The same holds for the
    // database and the key above the folder, which a followed path would find.
    write_file_atomic(service_.data_dir() / "content" / ".hidden", "x");
    for (const char* target : {"/content/../tarvenza.sqlite", "/content/%2E%2E/tls/ca-key.pem",
                               "/content/.hidden", "/content/a//b", "/content/missing.pck"}) {
        const Answer a = service_.get(target);
        EXPECT_EQ(a.status, 404) << target;
    }
}

TEST_F(ServiceTest, EveryErrorIsAJsonWord) {
    EXPECT_EQ(service_.get("/api/v1/nothing").body, Json({{"error", "not_found"}}));
    // The body is 100000 spaces, which is not JSON either; the answer 413 shows that its size is
    // judged first.
    const Answer huge = service_.post_raw("/api/v1/account/login", std::string(100000, ' '));
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(huge.body["error"], "too_large");
}

TEST_F(ServiceTest, TheLogShowsMethodPathAndStatusButNoSecret) {
    const Json session = service_.sign_up("Ana");
    const std::string token = session["token"];
    // Puts the token into the query of a GET, the place from which it could slip into a logged
    // address.
    service_.get("/api/v1/account/items?token=" + token);
    service_.post("/api/v1/account/login", {{"login", "Ana"}, {"password", "secret-Ana"}});
    // The %0A decodes to a line break inside the map's id. Written out as it is, it would start a
    // line that looks like one of the service's own.
    service_.get("/api/v1/leaderboard/douro%0ASERVER%20forged?country=PT&player=0000000a");

    const auto log = service_.log();
    std::string all;
    for (const auto& line : log) all += line + "\n";
    // The line ends right after the status, so nothing from the request may follow it.
    EXPECT_NE(all.find("SERVER POST /api/v1/account/signup 200\n"), std::string::npos) << all;
    EXPECT_NE(all.find("SERVER GET /api/v1/account/items 200\n"), std::string::npos) << all;
    // Besides the values, the keys token= and player= are looked for, which shows that the query
    // is left out as a whole.
    for (const std::string& secret :
         {token, std::string("secret-Ana"), std::string("token="), std::string("player=")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_EQ(all.find("\nSERVER forged"), std::string::npos) << all;
}

}  // namespace
}  // namespace tarvenza::server::test

namespace tarvenza::server::test {
namespace {

// Adds three signed-up players to the running service. Their ids are fixed through the device, so
// tests can name them without asking for them first.
class FriendsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ana_ = service_.sign_up("Ana", "PT", "0000000a")["token"];
        bea_ = service_.sign_up("Bea", "ES", "0000000b")["token"];
        // The name contains both "ana" and an underscore, which the search test relies on.
        cid_ = service_.sign_up("Cid_Ana", "PT", "0000000c")["token"];
    }
    Answer call(const std::string& action, const std::string& token, Json body = Json::object()) {
        // Overwrites a token already in the body, so rows that need a wrong or missing one go
        // through expect_answers instead.
        body["token"] = token;
        return service_.post("/api/v1/friends/" + action, body);
    }

    std::string ana_, bea_, cid_;
};

TEST_F(FriendsTest, ACodeRequestAndAnswerMakeFriends) {
    const Answer listed = call("list", bea_);
    ASSERT_EQ(listed.status, 200) << listed.raw;
    const std::string code = listed.body["code"];
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(call("list", bea_).body["code"], code);  // a player keeps one code
    EXPECT_NE(listed.body["link"].get<std::string>().find(code), std::string::npos);

    // Codes are typed: lower case finds the same player.
    std::string typed = code;
    // The cast to unsigned char comes first because tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(call("request", ana_, {{"code", typed}}).body, Json({{"state", "sent"}}));
    // Asking twice is no error and makes no second request: Bea's list below holds exactly one.
    EXPECT_EQ(call("request", ana_, {{"code", code}}).body, Json({{"state", "sent"}}));

    const Answer bea_list = call("list", bea_);
    ASSERT_EQ(bea_list.body["incoming"].size(), 1u);
    EXPECT_EQ(bea_list.body["incoming"][0]["pid"], "0000000a");
    EXPECT_EQ(call("list", ana_).body["outgoing"][0]["name"], "Bea");

    // Asking back answers the request.
    EXPECT_EQ(call("request", bea_, {{"pid", "0000000a"}}).body, Json({{"state", "friend"}}));
    EXPECT_EQ(call("list", ana_).body["friends"][0]["pid"], "0000000b");
    // The answered request leaves the outgoing list, so a player is not shown as both asked and
    // friend.
    EXPECT_TRUE(call("list", ana_).body["outgoing"].empty());

    // Either side can end the friendship: Bea removes Ana, and Ana's own list is empty afterwards.
    ASSERT_EQ(call("remove", bea_, {{"pid", "0000000a"}}).status, 200);
    EXPECT_TRUE(call("list", ana_).body["friends"].empty());
}

TEST_F(FriendsTest, AnswersAndRefusals) {
    ASSERT_EQ(call("request", ana_, {{"pid", "0000000c"}}).status, 200);
    // A refusal is a valid answer with 200, and it takes the request off both players' lists,
    // which the next two lines check.
    EXPECT_EQ(call("respond", cid_, {{"pid", "0000000a"}, {"accept", false}}).status, 200);
    EXPECT_TRUE(call("list", cid_).body["incoming"].empty());
    EXPECT_TRUE(call("list", ana_).body["outgoing"].empty());

    const std::string own = call("list", ana_).body["code"];
    // The rows carry their own token, as expect_answers sends them as they are. The code ZZZZZZZZ
    // has the right length but belongs to nobody.
    const std::vector<Exchange> table = {
        {"own code", {{"token", ana_}, {"code", own}}, 400, "self"},
        {"own id", {{"token", ana_}, {"pid", "0000000a"}}, 400, "self"},
        {"unknown code", {{"token", ana_}, {"code", "ZZZZZZZZ"}}, 404, "not_found"},
        {"unknown id", {{"token", ana_}, {"pid", "ffffffff"}}, 404, "not_found"},
        {"nobody named", {{"token", ana_}}, 400, "pid"},
        {"no token", {{"pid", "0000000b"}}, 401, "token"},
    };
    expect_answers(service_, "/api/v1/friends/request", table);
    // Bea has asked for nothing, so accepting gives 404. The second row names the same missing
    // request but gives 400, so the flag is checked before the request is looked up.
    expect_answers(service_, "/api/v1/friends/respond",
                   {
                       {"no request to answer",
                        {{"token", ana_}, {"pid", "0000000b"}, {"accept", true}},
                        404,
                        "not_found"},
                       {"accept not a flag",
                        {{"token", ana_}, {"pid", "0000000b"}, {"accept", "yes"}},
                        400,
                        "accept"},
                   });
}

TEST_F(FriendsTest, SearchFindsNamesWithTheirRelation) {
    call("request", ana_, {{"pid", "0000000c"}});
    const Answer found = call("search", ana_, {{"q", "an"}});
    ASSERT_EQ(found.status, 200) << found.raw;
    // Both Ana and Cid_Ana contain "an"; the searcher herself is left out, so one is left.
    ASSERT_EQ(found.body["results"].size(), 1u);  // not the searcher
    EXPECT_EQ(found.body["results"][0]["pid"], "0000000c");
    EXPECT_EQ(found.body["results"][0]["state"], "sent");
    // The same request seen from the other end: sent for Ana, received for Cid. The search ignores
    // case.
    EXPECT_EQ(call("search", cid_, {{"q", "ANA"}}).body["results"][0]["state"], "received");
    EXPECT_EQ(call("search", bea_, {{"q", "Cid"}}).body["results"][0]["state"], "none");
    // Both characters are wildcards in an SQL LIKE. Taken as such they would match any name that
    // is not empty, but as plain text they match none.
    EXPECT_TRUE(call("search", bea_, {{"q", "%_"}}).body["results"].empty());
    // A search needs two characters after trimming, so " b " is too short although it is three
    // long; the last text has 21 and is too long.
    for (const char* q : {"a", " b ", "twenty-one characters"})
        EXPECT_EQ(call("search", bea_, {{"q", q}}).body["error"], "q") << q;
}

TEST_F(FriendsTest, TheFriendsBoardHoldsThePlayerAndFriendsOnly) {
    call("request", ana_, {{"pid", "0000000b"}});
    call("respond", bea_, {{"pid", "0000000a"}, {"accept", true}});
    // Cid's 9000 is the longest run on the map, so a board that forgot to filter by friendship
    // would show him first.
    for (const auto& [token, dist] : {std::pair{ana_, 600.0}, {bea_, 1600.0}, {cid_, 9000.0}})
        service_.post("/api/v1/score", {{"token", token}, {"map", "douro"}, {"dist", dist}});
    const Answer board = call("leaderboard", ana_, {{"map", "douro"}});
    ASSERT_EQ(board.status, 200) << board.raw;
    ASSERT_EQ(board.body["friends"].size(), 2u);
    EXPECT_EQ(board.body["friends"][0]["name"], "Bea");
    // Ana's 600 comes second after Bea's 1600. Stars stay 0 on the board of a single map, as they
    // belong to the overall one.
    EXPECT_EQ(board.body["me"], Json({{"friends_rank", 2}, {"stars", 0}, {"dist", 600.0}}));

    // An empty map asks for the overall board, where the same runs give Bea two stars and Ana one.
    const Answer overall = call("leaderboard", ana_, {{"map", ""}});
    EXPECT_EQ(overall.body["friends"][0]["stars"], 2);
    EXPECT_EQ(overall.body["me"]["stars"], 1);
    EXPECT_EQ(call("leaderboard", ana_, {{"map", 3}}).body["error"], "map");
}

// A score posted with its pedals is checked after the post has been answered, and the boards
// then show it verified; the same post with a longer claimed distance is never verified.
TEST(ServiceTapes, APostedRunIsVerifiedOnceItsTapeReproducesIt) {
    const ScoreClaim claim = recorded_claim();  // before the service opens the game's files
    ServiceHarness service(generous_limits(), true, "", TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(service.running());
    const Json ana = service.sign_up("Ana", "PT", "0000000a");
    const Json bea = service.sign_up("Bea", "PT", "0000000b");
    // Both players send the same car, levels and pedals; the claimed distance is the only thing
    // that differs between their runs.
    const auto post = [&](const Json& who, double dist) {
        return service.post("/api/v1/score", {{"token", who["token"]},
                                              {"map", claim.map},
                                              {"dist", dist},
                                              {"time", claim.time},
                                              {"car", claim.car},
                                              {"levels", claim.levels.to_json()},
                                              {"tape", claim.tape.to_json()}});
    };
    ASSERT_EQ(post(ana, claim.dist).status, 200);
    // The claim is 40 longer than what the pedals give, yet the reply is 200, because the tape is
    // driven only after the answer.
    ASSERT_EQ(post(bea, claim.dist + 40.0).status, 200);

    // Asks for the board anew on each call, so the wait below sees a run as soon as it turns
    // verified.
    const auto verified_rows = [&] {
        const Answer board = service.get("/api/v1/leaderboard/" + claim.map);
        std::vector<std::string> names;
        for (const Json& row : board.body["world"])
            if (row.value("verified", false)) names.push_back(row.value("name", ""));
        return names;
    };
    // A failed check changes nothing on the board that could be waited for, so the service's log
    // is the sign that it has ended.
    const auto checked = [&] {
        const auto log = service.log();
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("does not reproduce") != std::string::npos;
        });
    };
    // Both checks run on the service's own workers: wait for them, not for the replies.
    for (int i = 0; i < 1000 && (verified_rows().empty() || checked() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends when one run is verified and one is refused, or after 1000 pauses of 10 ms,
    // about ten seconds; a check that never finishes then fails here instead of hanging.
    EXPECT_EQ(verified_rows(), std::vector<std::string>{"Ana"});
    EXPECT_EQ(checked(), 1);
}

}  // namespace
}  // namespace tarvenza::server::test
