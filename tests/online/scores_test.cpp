// Scores and boards: who posts a score, with which tape, and what the results panel is handed
// back, the boards' requests and replies, the friends calls with a guest answered locally, and the
// daily challenge's own requests.
#include "online/scores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "online_world.h"

namespace tarvenza::test {
namespace {

// Every test starts from the same played game and reads results on two sides: the request the fake
// client recorded, and what the callback was handed. Nothing replies by itself, so a callback that
// has run before a test answers a request was served locally.
class ScoresTest : public OnlineWorld {
protected:
    // The seven numbers all differ, so two fields swapped on their way into the request body would
    // fail the comparison instead of passing by chance.
    static RunStats run() {
        RunStats r;
        r.dist = 1234.5;
        r.time = 61.25;
        r.coins = 40;
        r.flips = 3;
        r.air = 4.5;
        r.max_air = 1.75;
        r.top_speed = 88.8;
        r.reason = RunEnd::fuel;
        return r;
    }
    // The optional tells a callback that never ran (empty) from one that was handed an empty
    // object, which is a valid outcome in many tests here. It is captured by reference, so it must
    // still be alive when the reply is delivered.
    Scores::Reply keep(std::optional<Json>& got) {
        return [&got](const Json& reply) { got = reply; };
    }
    // Built on the game's own address, so it holds only for tests that leave the service address
    // setting alone.
    std::string api(const std::string& path) const {
        return std::string(Game::SERVICE_URL) + "/api/v1" + path;
    }
    // Pedals held down for that many steps: one run.
    static InputTape held(std::uint64_t steps) {
        InputTape tape;
        for (std::uint64_t i = 0; i < steps; ++i) tape.push({.gas = true});
        return tape;
    }
    // Pedals that change on every step: as many runs as steps.
    static InputTape restless(std::size_t runs) {
        InputTape tape;
        // Gas goes on for even steps and off for odd ones: three steps give on, off, on, which is
        // three runs of one step each.
        for (std::size_t i = 0; i < runs; ++i) tape.push({.gas = i % 2 == 0});
        return tape;
    }
};

// ---- Score posts ------------------------------------------------------------------------

TEST_F(ScoresTest, ARegisteredPlayersEndlessCareerRunIsPosted) {
    sign_in();
    game().settings()["car"] = "buggy";
    // The run comes without a tape and with an empty callback, so this also covers a caller that
    // does not want the ranks.
    scores().submit_score("douro", run(), std::nullopt, {});
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.last().method, HttpMethod::post);
    EXPECT_EQ(http.last().url, api("/score"));
    EXPECT_EQ(http.last().timeout, std::chrono::seconds(10));
    // The whole object is compared, so a surplus field fails as surely as a missing one; with no
    // tape given, neither "tape" nor "levels" may appear. The car is the one set above, and the
    // map is the argument of the call.
    EXPECT_EQ(http.last_body(), Json({{"dist", 1234.5},
                                      {"time", 61.25},
                                      {"coins", 40},
                                      {"flips", 3},
                                      {"air", 4.5},
                                      {"max_air", 1.75},
                                      {"top_speed", 88.8},
                                      {"reason", "fuel"},
                                      {"token", "tok-secret-1"},
                                      {"map", "douro"},
                                      {"v", 9},
                                      {"car", "buggy"}}));
}

// The service drives a posted tape again to check the score; a tape it would refuse would take
// the score down with it, so such a tape stays home and the score goes up alone.
TEST_F(ScoresTest, TheRunsTapeAndLevelsGoWithTheScoreWhenTheServiceTakesThem) {
    sign_in();
    InputTape driven;
    // Three stretches of different pedals, 300 + 20 + 50 = 370 steps, so the tape has several runs
    // while staying a plain, acceptable one.
    for (int i = 0; i < 300; ++i) driven.push({.gas = true});
    for (int i = 0; i < 20; ++i) driven.push({});
    for (int i = 0; i < 50; ++i) driven.push({.gas = true, .nitro = true});
    const UpgradeLevels tuned{.engine = 3, .tyres = 2, .turbo = Defs::MAX_LEVEL};
    struct Case {
        const char* name;
        std::optional<RunTape> tape;
        bool sent;
    };
    // Both limits are inclusive, so each is tried at its maximum and one past it. The two tape
    // helpers keep the limits apart: held() reaches the step limit with a single run, while
    // restless() reaches the run limit with one step per run. The last two rows pair an acceptable
    // tape with one bad level, 0 or MAX_LEVEL + 1, so the levels alone can be what keeps it home.
    const Case cases[] = {
        {"a run's tape", RunTape{driven, tuned}, true},
        {"the most runs taken", RunTape{restless(Scores::TAPE_RUNS_MAX), {}}, true},
        {"the most steps taken", RunTape{held(Scores::TAPE_STEPS_MAX), {}}, true},
        {"a continued run, which has none", std::nullopt, false},
        {"an empty tape", RunTape{}, false},
        {"a run too many", RunTape{restless(Scores::TAPE_RUNS_MAX + 1), {}}, false},
        {"a step too many", RunTape{held(Scores::TAPE_STEPS_MAX + 1), {}}, false},
        {"a level below the first", RunTape{driven, {.engine = 0}}, false},
        {"a level past the last", RunTape{driven, {.suspension = Defs::MAX_LEVEL + 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the count of one below speaks of this case's post and not of
        // those before it.
        http.sent.clear();
        scores().submit_score("douro", run(), c.tape, {});
        ASSERT_EQ(http.sent.size(), 1u) << "the score is posted either way";
        const Json body = http.last_body();
        EXPECT_EQ(jget(body, "dist", 0.0), 1234.5);
        EXPECT_EQ(jget(body, "token", ""), "tok-secret-1");
        if (c.sent) {
            // The expected values come from the tape's own JSON form, so this checks that both
            // parts travel unchanged, not how they are written.
            EXPECT_EQ(body["tape"], c.tape->pedals.to_json());
            EXPECT_EQ(body["levels"], c.tape->levels.to_json());
        } else {
            // Tape and levels go or stay together: a bad level holds back a good tape too.
            EXPECT_FALSE(body.contains("tape"));
            EXPECT_FALSE(body.contains("levels"));
        }
    }
}

TEST_F(ScoresTest, OtherRunsPostNothingAndShowTheOfflineLineAtOnce) {
    struct Case {
        const char* name;
        bool registered;
        RaceMode mode;
        const char* map;
    };
    // Each row breaks one condition of a run that would be posted: the player, the mode or the
    // map. In the pack "hill" is a finite track and "nowhere" is no track at all.
    const Case cases[] = {
        {"guest", false, RaceMode::career, "douro"},
        {"daily run", true, RaceMode::daily, "douro"},
        {"event run", true, RaceMode::event, "douro"},
        {"finite map", true, RaceMode::career, "hill"},
        {"unknown map", true, RaceMode::career, "nowhere"},
    };
    for (const Case& c : cases) {
        // Both settings are written on every turn, because they last from one row to the next and
        // the guest row must not leave its empty token to the others.
        game().settings()["token"] = c.registered ? "tok-secret-1" : "";
        game().settings()["has_password"] = c.registered;
        game().set_mode(c.mode);
        std::optional<Json> got;
        scores().submit_score(c.map, run(), std::nullopt, keep(got));
        EXPECT_TRUE(http.sent.empty()) << c.name;
        // No reply was given, so the callback must have run inside submit_score. It gets an empty
        // object, the same as after a failed post, and the panel needs no separate case for runs
        // that are not posted.
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, Json::object()) << c.name;
    }
    // A bare token (no password, no e-mail) is no registered player either.
    game().settings()["token"] = "tok-secret-1";
    // Career mode and the endless "douro" leave the missing password and e-mail as the only reason
    // for not posting.
    game().settings()["has_password"] = false;
    game().set_mode(RaceMode::career);
    scores().submit_score("douro", run(), std::nullopt, {});
    EXPECT_TRUE(http.sent.empty());
}

// The results panel shows "#0" for any rank it is given: only a reply with both places is one.
TEST_F(ScoresTest, OnlyAReplyWithBothPlacesGivesRanks) {
    sign_in();
    struct Case {
        int status;
        std::string body;
        Json ranks;
    };
    // Just the two ranks: the first case's reply has an "extra" field as well, and equality shows
    // that it is not handed on.
    const Json both = {{"country_rank", 3}, {"world_rank", 120}};
    // Places count only as numbers above zero in a 200 reply. One place alone, zeros, numbers sent
    // as strings, and good places under status 500 each give an empty object.
    const Case cases[] = {
        {200, R"({"country_rank":3,"world_rank":120,"extra":1})", both},
        {200, "{}", Json::object()},
        {200, R"({"country_rank":3})", Json::object()},
        {200, R"({"country_rank":0,"world_rank":0})", Json::object()},
        {200, R"({"country_rank":"3","world_rank":"120"})", Json::object()},
        {200, "garbage", Json::object()},
        {500, R"({"country_rank":3,"world_rank":120})", Json::object()},
        {0, "", Json::object()},
    };
    for (const Case& c : cases) {
        std::optional<Json> got;
        scores().submit_score("douro", run(), std::nullopt, keep(got));
        // The callback waits for this answer, and the status and body reach it as a single object,
        // with the status itself not passed on.
        http.answer_last(c.status, c.body);
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(*got, c.ranks) << c.status << " " << c.body;
    }
}

// ---- Boards -----------------------------------------------------------------------------

TEST_F(ScoresTest, BoardsAskByCountryAndPlayerWithTheMapEncoded) {
    game().settings()["country"] = "PT";
    game().settings()["player_id"] = "12ab34cd";
    // The name has a space and a slash on purpose: they become %20 and %2F, as a bare slash would
    // split the name into two path segments.
    scores().fetch_leaderboard("my map/2", {});
    EXPECT_EQ(http.last().method, HttpMethod::get);
    EXPECT_EQ(http.last().url, api("/leaderboard/my%20map%2F2?country=PT&player=12ab34cd"));
    scores().fetch_overall({});
    EXPECT_EQ(http.last().url, api("/leaderboard-overall?country=PT&player=12ab34cd"));
    EXPECT_EQ(http.last().body, "");
}

TEST_F(ScoresTest, ABoardIsTheReplyOnlyWhenTheServiceAnswered200) {
    const Json board = {
        {"country", Json::array()}, {"world", Json::array()}, {"me", Json::object()}};
    // The 404 row has a readable JSON object and the last row has status 200 with a body that is
    // not JSON, so neither a good body nor a good status is enough alone.
    const std::pair<int, std::string> cases[] = {
        {200, board.dump()}, {404, R"({"error":"map"})"}, {0, ""}, {200, "<html>"}};
    for (const auto& [status, body] : cases) {
        for (const bool overall : {true, false}) {
            std::optional<Json> got;
            if (overall)
                scores().fetch_overall(keep(got));
            else
                scores().fetch_leaderboard("douro", keep(got));
            http.answer_last(status, body);
            ASSERT_TRUE(got);
            // Two rows have a body starting with a brace, but the 404 one fails on its status, so
            // only the first row expects the board.
            EXPECT_EQ(*got, status == 200 && body.starts_with("{") ? board : Json::object())
                << status << " " << body;
        }
    }
}

// ---- Friends ----------------------------------------------------------------------------

TEST_F(ScoresTest, AGuestsFriendsCallIsAnsweredWithoutTheNetwork) {
    // The value -1 is no status the client hands out, so reading 403 afterwards proves that the
    // callback ran.
    int status = -1;
    Json reply;
    scores().friends_api("list", Json::object(), [&](int s, const Json& r) {
        status = s;
        reply = r;
    });
    EXPECT_TRUE(http.sent.empty());
    // The local answer has the form of a service reply, status and error object, so callers treat
    // a guest like any other refusal; friend_request_message turns this very pair into PACK_FAIL.
    EXPECT_EQ(status, 403);
    EXPECT_EQ(reply, Json({{"error", "account"}}));
}

TEST_F(ScoresTest, AFriendsCallAddsTheTokenAndPassesTheStatusThrough) {
    sign_in();
    int status = -1;
    Json reply;
    scores().friends_api("request", {{"code", "ABCD2345"}}, [&](int s, const Json& r) {
        status = s;
        reply = r;
    });
    EXPECT_EQ(http.last().method, HttpMethod::post);
    EXPECT_EQ(http.last().url, api("/friends/request"));
    EXPECT_EQ(http.last_body(), Json({{"code", "ABCD2345"}, {"token", "tok-secret-1"}}));
    // Unlike the boards, which turn every failure into an empty object, a friends call keeps
    // status and body, since the message functions choose their text from both.
    http.answer_json(429, {{"error", "rate"}});
    EXPECT_EQ(status, 429);
    EXPECT_EQ(reply, Json({{"error", "rate"}}));

    // An empty map name is still sent as given, and the token is added beside it.
    scores().friends_api("leaderboard", {{"map", ""}}, {});
    EXPECT_EQ(http.last().url, api("/friends/leaderboard"));
    EXPECT_EQ(http.last_body(), Json({{"map", ""}, {"token", "tok-secret-1"}}));
}

TEST(FriendMessages, ARequestsOutcomeMapsToItsToast) {
    struct Case {
        int status;
        Json reply;
        bool ok;
        const char* key;
    };
    // With status 200 only the state "friend" changes the text; a missing state reads as sent. The
    // "self" and "limit" errors have their own messages, and other failures such as 403 and 500
    // fall to PACK_FAIL.
    const Case cases[] = {
        {200, {{"state", "friend"}}, true, "FRIENDS_IS_FRIEND"},
        {200, {{"state", "sent"}}, true, "FRIENDS_SENT"},
        {200, Json::object(), true, "FRIENDS_SENT"},
        {404, Json::object(), false, "FRIENDS_NOT_FOUND"},
        {429, Json::object(), false, "ERR_TOO_MANY"},
        {0, Json::object(), false, "DAILY_OFFLINE"},
        {400, {{"error", "self"}}, false, "FRIENDS_SELF"},
        {409, {{"error", "limit"}}, false, "FRIENDS_LIMIT"},
        {403, {{"error", "account"}}, false, "PACK_FAIL"},
        {500, Json::object(), false, "PACK_FAIL"},
    };
    for (const Case& c : cases) {
        const ServiceMessage m = Scores::friend_request_message(c.status, c.reply);
        EXPECT_EQ(m.key, c.key) << c.status << " " << c.reply.dump();
        EXPECT_EQ(m.ok, c.ok) << c.status;
    }
}

TEST(FriendMessages, ASearchShowsItsResultsOrWhyThereAreNone) {
    struct Case {
        int status;
        Json reply;
        const char* key;
    };
    // An empty key means there is nothing to say because the results are shown. A reply without
    // "results" reads like an empty list, and status 500 shares the offline message here, whereas
    // a friend request gives PACK_FAIL for it.
    const Case cases[] = {
        {200, {{"results", {{{"pid", "p1"}, {"name", "Bea"}}}}}, ""},
        {200, {{"results", Json::array()}}, "FRIENDS_NONE_FOUND"},
        {200, Json::object(), "FRIENDS_NONE_FOUND"},
        {429, Json::object(), "ERR_TOO_MANY"},
        {0, Json::object(), "DAILY_OFFLINE"},
        {500, Json::object(), "DAILY_OFFLINE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scores::friend_search_message(c.status, c.reply).key, c.key) << c.status;
}

// ---- The daily challenge ----------------------------------------------------------------

TEST_F(ScoresTest, ABeatenDailyBestIsPostedOnceWithoutAToken) {
    // Signing in puts a token in the settings, without which the checks for its absence below
    // would prove nothing.
    sign_in();
    game().settings()["player_id"] = "12ab34cd";
    game().settings()["player_name"] = "Ana";
    // The result is given to the game, not to the scores: the services pick it up from there and
    // post it. Distance is sent to one decimal and time to two, so 512.34 goes out as 512.3 and
    // 70.126 as 70.13.
    game().submit_daily("2026-03-07", 512.34, 70.126, true);
    ASSERT_EQ(http.sent.size(), 1u);
    const HttpRequest& post = http.last();
    EXPECT_EQ(post.method, HttpMethod::post);
    EXPECT_EQ(post.url, api("/daily/2026-03-07"));
    EXPECT_EQ(post.timeout, std::chrono::seconds(8));
    EXPECT_EQ(post.headers, std::vector<std::string>{"Content-Type: application/json"});
    const Json body = http.last_body();
    EXPECT_EQ(body["player"], "12ab34cd");
    EXPECT_EQ(body["name"], "Ana");
    EXPECT_NEAR(body["dist"].get<double>(), 512.3, 1e-9);
    EXPECT_NEAR(body["time"].get<double>(), 70.13, 1e-9);
    EXPECT_EQ(body["car"], "rally");
    EXPECT_EQ(body["v"], 9);
    EXPECT_FALSE(body.contains("token"));
    // The raw text is searched as well, which would also find the token under another key or
    // nested deeper.
    EXPECT_EQ(post.body.find("tok-secret-1"), std::string::npos);

    // A worse run beats nothing and posts nothing; a failed post is not tried again.
    http.answer_last(0);
    // 400.0 is below the 512.34 already kept for that date. The best stands although its post got
    // no answer, so the count stays at one.
    game().submit_daily("2026-03-07", 400.0, 0.0, false);
    EXPECT_EQ(http.sent.size(), 1u);
}

TEST_F(ScoresTest, AGuestsUnfinishedDailyRunIsPostedWithNoTime) {
    // The date has no best yet, so the first result counts even when unfinished. The last
    // argument, false, makes the time 0.0 whatever was passed (45.5 here), and 300.06 rounds up to
    // 300.1.
    game().submit_daily("2026-03-07", 300.06, 45.5, false);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_NEAR(http.last_body()["dist"].get<double>(), 300.1, 1e-9);
    EXPECT_EQ(http.last_body()["time"], 0.0);
}

TEST_F(ScoresTest, TheDailyBoardIsItsOwnRequest) {
    std::optional<Json> got;
    scores().fetch_daily("2026-03-07", keep(got));
    EXPECT_EQ(http.last().method, HttpMethod::get);
    EXPECT_EQ(http.last().url, api("/daily/2026-03-07"));
    EXPECT_EQ(http.last().timeout, std::chrono::seconds(8));
    const Json top = {{"top", {{{"player", "12ab34cd"}, {"name", "Ana"}, {"dist", 512.3}}}}};
    http.answer_json(200, top);
    EXPECT_EQ(*got, top);

    // A good board under 503, a JSON array under 200 and no answer at all each end as an empty
    // object. The pairs spell out std::string because a braced list in a for loop needs one common
    // element type.
    for (const auto& [status, body] :
         {std::pair{503, top.dump()}, std::pair{200, std::string("[]")},
          std::pair{0, std::string()}}) {
        // Cleared first, so the assertion below cannot be satisfied by the previous reply.
        got.reset();
        scores().fetch_daily("2026-03-07", keep(got));
        http.answer_last(status, body);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, Json::object()) << status << " " << body;
    }
}

// ---- Lifetimes --------------------------------------------------------------------------

TEST_F(ScoresTest, RepliesAfterTheScoresAreGoneAreDropped) {
    sign_in();
    int calls = 0;
    // Three calls of different kinds are left waiting, so each reply road is tested against the
    // loss of its owner.
    scores().submit_score("douro", run(), std::nullopt, [&](const Json&) { ++calls; });
    scores().fetch_overall([&](const Json&) { ++calls; });
    scores().friends_api("list", Json::object(), [&](int, const Json&) { ++calls; });
    destroy_online();
    // Status 200 with an object would normally reach all three callbacks, so silence here comes
    // from the owner being gone and not from a bad reply.
    for (std::size_t i = 0; i < http.sent.size(); ++i) http.answer(i, 200, "{}");
    EXPECT_EQ(calls, 0);
    // Nor does a daily result reach a client that is gone.
    game().submit_daily("2026-03-07", 100.0, 0.0, false);
    // The three are the requests made before the services went. The game itself lives on and still
    // takes the daily result, but nothing posts it.
    EXPECT_EQ(http.sent.size(), 3u);
}

}  // namespace
}  // namespace tarvenza::test
