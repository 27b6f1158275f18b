// The competitive side against the real service: the score posts of registered players in
// two countries and the boards they make, friends from a code to the friends board and back,
// and the daily board every player posts to, forged posts included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "live_service.h"

namespace tarvenza::test {
namespace {

// Plays the competitive side of the game from several devices and checks the replies and boards
// that the service builds from it. The fixture's helpers turn the asynchronous score calls into
// plain return values, and the small functions beside it reduce board rows to names or pick one
// row. Country and world boards need signed-up players, so those tests register first and then
// post, while the daily board also takes guests. Two tests outside the fixture start a service
// with tight limits to see what happens once they are used up.
RunStats run_of(double dist) {
    RunStats run;
    run.dist = dist;
    // Time follows from distance at a steady 20 metres a second, so a run of 1600 lasts 80
    // seconds.
    run.time = dist / 20.0;
    run.coins = 12;
    run.flips = 1;
    run.top_speed = 88.5;
    return run;
}

// The rows' names in board order.
std::vector<std::string> names(const Json& rows) {
    std::vector<std::string> out;
    // A row without a name still adds an empty string, so it shows up as a mismatch instead of
    // vanishing from the list.
    for (const Json& row : rows) out.push_back(jget(row, "name", ""));
    return out;
}

// The row of a board list whose name is `name`; {} when there is none.
Json row_named(const Json& rows, const std::string& name) {
    for (const Json& row : rows)
        if (jget(row, "name", "") == name) return row;
    // Looking up a key in this empty object yields null, so an expectation about a missing row
    // fails as a mismatch and does not throw.
    return Json::object();
}

// The player id as boards publish it.
std::string published(LivePlayer& player) { return player.setting("player_id").substr(0, 8); }

class OnlineBoardsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(live.ready()); }

    Json post_score(LivePlayer& player, const char* map, double dist) {
        // An empty object is a real answer here, given to guests and for unranked maps. A call
        // that never answers becomes null instead, so the two can't be confused.
        return live
            .await<Json>([&](auto done) {
                player.scores().submit_score(map, run_of(dist), std::nullopt, done);
            })
            .value_or(Json());
    }
    Json board(LivePlayer& player, const char* map) {
        return live.await<Json>([&](auto done) { player.scores().fetch_leaderboard(map, done); })
            .value_or(Json());
    }
    Json overall(LivePlayer& player) {
        return live.await<Json>([&](auto done) { player.scores().fetch_overall(done); })
            .value_or(Json());
    }
    Json daily(LivePlayer& player) {
        // Asks for the day by the player's own clock, the same today() the tests use when they
        // submit.
        return live
            .await<Json>(
                [&](auto done) { player.scores().fetch_daily(player.game().today(), done); })
            .value_or(Json());
    }

    LiveService live;
};

TEST_F(OnlineBoardsTest, ScoresOfTwoCountriesMakeTheCountryWorldAndOverallBoards) {
    LivePlayer& ana = live.add_player("pt_PT");
    LivePlayer& luc = live.add_player("fr_FR");
    ASSERT_EQ(live.sign_up(ana, "Ana", "PT").status, 200);
    ASSERT_EQ(live.sign_up(luc, "Luc", "FR").status, 200);

    EXPECT_EQ(post_score(ana, "douro", 1600.0), Json({{"country_rank", 1}, {"world_rank", 1}}));
    // 900 is behind Ana's 1600, so Luc is second in the world, yet first in France as its only
    // player.
    EXPECT_EQ(post_score(luc, "douro", 900.0), Json({{"country_rank", 1}, {"world_rank", 2}}));
    EXPECT_FALSE(post_score(luc, "campo", 3100.0).empty());
    EXPECT_EQ(post_score(luc, "hill", 700.0), Json::object()) << "a finite map is not ranked";

    // Not const on purpose: the constant form of operator[] must not be used with a key that is
    // absent, while this one yields null and lets the expectation fail.
    Json anas = board(ana, "douro");
    EXPECT_EQ(names(jarray(anas, "world")), (std::vector<std::string>{"Ana", "Luc"}));
    EXPECT_EQ(names(jarray(anas, "country")), (std::vector<std::string>{"Ana"}));
    EXPECT_EQ(anas["world"][0]["player"], published(ana)) << "the player's own row";
    EXPECT_EQ(anas["world"][1]["country"], "FR");
    EXPECT_EQ(anas["me"]["world_rank"], 1);
    EXPECT_EQ(anas["me"]["country_rank"], 1);
    EXPECT_EQ(anas["me"]["dist"], 1600.0);

    Json lucs = board(luc, "douro");
    EXPECT_EQ(names(jarray(lucs, "country")), (std::vector<std::string>{"Luc"}));
    EXPECT_EQ(lucs["me"]["world_rank"], 2);
    EXPECT_EQ(lucs["me"]["country_rank"], 1);
    // A rank of 0 stands for not being on the board; real ranks start at 1.
    EXPECT_EQ(board(ana, "campo")["me"]["world_rank"], 0) << "Ana has no campo run";

    // Overall: stars at 500, 1500 and 3000 m, summed over the tracks.
    Json all = overall(luc);
    // Ana's 1600 passes 500 and 1500, which makes 2 stars. Luc gets 1 for 900 on douro and 3 for
    // 3100 on campo, 4 in all; his 700 on hill would make it 5 if that map counted.
    EXPECT_EQ(row_named(jarray(all, "world"), "Ana")["stars"], 2);
    EXPECT_EQ(row_named(jarray(all, "world"), "Luc")["stars"], 4);
    EXPECT_EQ(names(jarray(all, "country")), (std::vector<std::string>{"Luc"}));
    EXPECT_EQ(all["me"]["stars"], 4);
}

TEST_F(OnlineBoardsTest, AGuestsRunPostsNoScoreButItsBoardsAreOpen) {
    LivePlayer& ana = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);
    ASSERT_FALSE(post_score(ana, "douro", 1000.0).empty());
    LivePlayer& guest = live.add_player();

    // Farther than Ana's 1000, so a stored guest score would top the board read next.
    EXPECT_EQ(post_score(guest, "douro", 5000.0), Json::object());
    Json seen = board(guest, "douro");
    EXPECT_EQ(names(jarray(seen, "world")), (std::vector<std::string>{"Ana"}));
    EXPECT_EQ(seen["me"]["world_rank"], 0);
    // The space, the slash and the accented letter all have to survive the trip in the request. A
    // reply without a "world" list gives null, so only a real, empty board passes.
    EXPECT_EQ(board(guest, "pack map/2 é").value("world", Json()), Json::array())
        << "a map id of any text reaches its own board";
}

TEST_F(OnlineBoardsTest, FriendsFromACodeToTheFriendsBoardAndApart) {
    LivePlayer& ana = live.add_player("pt_PT");
    LivePlayer& bea = live.add_player("es_ES");
    ASSERT_EQ(live.sign_up(ana, "Ana", "PT").status, 200);
    ASSERT_EQ(live.sign_up(bea, "Bea", "ES").status, 200);
    ASSERT_FALSE(post_score(ana, "douro", 1600.0).empty());
    ASSERT_FALSE(post_score(bea, "douro", 2100.0).empty());

    const StatusReply anas_list = live.friends(ana, "list");
    ASSERT_EQ(anas_list.status, 200);
    const std::string code = jget(anas_list.reply, "code", "");
    ASSERT_FALSE(code.empty());
    EXPECT_NE(jget(anas_list.reply, "link", "").find(code), std::string::npos);

    // Refusals first: one's own code, a code nobody has.
    const StatusReply own = live.friends(ana, "request", {{"code", code}});
    // The status and reply go through the same function the game uses for its text, so the
    // service's answer and its wording are tested together.
    EXPECT_EQ(Scores::friend_request_message(own.status, own.reply),
              ServiceMessage::error("FRIENDS_SELF"));
    const StatusReply nobody = live.friends(bea, "request", {{"code", "QQQQQQQQ"}});
    EXPECT_EQ(nobody.status, 404);
    EXPECT_EQ(Scores::friend_request_message(nobody.status, nobody.reply),
              ServiceMessage::error("FRIENDS_NOT_FOUND"));

    const StatusReply asked = live.friends(bea, "request", {{"code", code}});
    EXPECT_EQ(Scores::friend_request_message(asked.status, asked.reply),
              ServiceMessage::success("FRIENDS_SENT"));
    // One request has two sides: it waits under "outgoing" for Bea, who asked, and under
    // "incoming" for Ana, who has to answer it.
    EXPECT_EQ(names(jarray(live.friends(bea, "list").reply, "outgoing")),
              (std::vector<std::string>{"Ana"}));
    Json incoming = jarray(live.friends(ana, "list").reply, "incoming");
    ASSERT_EQ(names(incoming), (std::vector<std::string>{"Bea"}));
    // The answer to a request names the other player by this id, not by the friend code.
    const std::string beas_pid = jget(incoming[0], "pid", "");

    EXPECT_EQ(live.friends(ana, "respond", {{"pid", beas_pid}, {"accept", true}}).status, 200);
    EXPECT_EQ(names(jarray(live.friends(ana, "list").reply, "friends")),
              (std::vector<std::string>{"Bea"}));
    Json beas_friends = jarray(live.friends(bea, "list").reply, "friends");
    EXPECT_EQ(names(beas_friends), (std::vector<std::string>{"Ana"}));
    // Ana's only score, so her best is that one run.
    EXPECT_EQ(jget(beas_friends[0], "best", 0.0), 1600.0);

    StatusReply track = live.friends(ana, "leaderboard", {{"map", "douro"}});
    // Bea's 2100 comes before Ana's 1600, which also makes Ana's own rank 2. The board includes
    // the player who asks for it.
    EXPECT_EQ(names(jarray(track.reply, "friends")), (std::vector<std::string>{"Bea", "Ana"}));
    EXPECT_EQ(track.reply["me"]["friends_rank"], 2);
    StatusReply all = live.friends(bea, "leaderboard", {{"map", ""}});
    // An empty map id asks for the overall board. There 1600 and 2100 both earn 2 stars, so the
    // two are level and only the names are compared; the rank check below is loose for the same
    // reason.
    std::vector<std::string> on_board = names(jarray(all.reply, "friends"));
    std::sort(on_board.begin(), on_board.end());
    EXPECT_EQ(on_board, (std::vector<std::string>{"Ana", "Bea"}));
    EXPECT_GE(all.reply["me"].value("friends_rank", 0), 1);

    const StatusReply found = live.friends(bea, "search", {{"q", "An"}});
    // When there are results the message is a success with no text; only an empty search has
    // something to say.
    EXPECT_EQ(Scores::friend_search_message(found.status, found.reply),
              ServiceMessage::success(""));
    EXPECT_EQ(row_named(jarray(found.reply, "results"), "Ana")["state"], "friend");
    const StatusReply none = live.friends(bea, "search", {{"q", "Zzz"}});
    EXPECT_EQ(Scores::friend_search_message(none.status, none.reply),
              ServiceMessage::success("FRIENDS_NONE_FOUND"));

    // Bea removes Ana, and the lists of both are empty afterwards: a friendship ends for both
    // sides when either one ends it.
    EXPECT_EQ(live.friends(bea, "remove", {{"pid", jget(beas_friends[0], "pid", "")}}).status, 200);
    EXPECT_EQ(jarray(live.friends(ana, "list").reply, "friends"), Json::array());
    EXPECT_EQ(jarray(live.friends(bea, "list").reply, "friends"), Json::array());
    EXPECT_EQ(names(jarray(live.friends(ana, "leaderboard", {{"map", "douro"}}).reply, "friends")),
              (std::vector<std::string>{"Ana"}));
}

TEST_F(OnlineBoardsTest, AGuestsDailyResultMakesTheBoardAndForgeriesDoNotBeatIt) {
    LivePlayer& guest = live.add_player();
    const std::string today = guest.game().today();
    guest.game().submit_daily(today, 812.34, 0.0, false);
    // The post has no callback, so the board is read only after the request has finished.
    ASSERT_TRUE(live.settle());

    Json first = daily(guest);
    ASSERT_EQ(jarray(first, "top").size(), 1u) << first.dump();
    EXPECT_EQ(first["top"][0]["player"], published(guest));
    EXPECT_EQ(first["top"][0]["name"], guest.setting("player_name"));
    // The board keeps one decimal of the distance: 812.34 comes back as 812.3.
    EXPECT_DOUBLE_EQ(jget(first["top"][0], "dist", 0.0), 812.3);

    guest.game().submit_daily(today, 500.0, 0.0, false);
    // Checked straight after the call, with no settling between. A request would still be open at
    // this point, so zero means that none was started.
    EXPECT_EQ(guest.http().active(), 0u) << "a worse run posts nothing";

    const std::string path = "/api/v1/daily/" + today;
    // Well formed and for the guest's own id, but with 400 it stays below the 812.3 already on the
    // board. The variant beyond any track starts from this one.
    const Json sound = {
        {"player", guest.setting("player_id")}, {"name", "Forger"}, {"dist", 400.0}};
    Json far = sound;
    far["dist"] = 1e12;
    const struct {
        const char* what;
        // Raw text, because NaN and Infinity are not valid JSON and the library would write null
        // in their place.
        std::string body;
        int status;
    } forged[] = {
        {"a worse result for the same player", sound.dump(), 200},
        {"a distance beyond any track", far.dump(), 400},
        {"a distance that is no number",
         R"({"player": ")" + guest.setting("player_id") + R"(", "name": "Forger", "dist": NaN})",
         400},
        {"a time that is no number",
         R"({"player": "0badf00d", "name": "Forger", "dist": 900,)"
         R"( "time": Infinity})",
         400},
    };
    for (const auto& f : forged)
        EXPECT_EQ(live.service().post_raw(path, f.body).status, f.status) << f.what;
    // The whole reply is compared. Even the forged post answered with 200 has changed neither the
    // distance nor the name in the guest's row.
    EXPECT_EQ(daily(guest), first);

    // Another player's better finish is the new best.
    LivePlayer& other = live.add_player("fr_FR");
    // A finished run goes ahead of the unfinished one. Its time is kept to two decimals, so 80.456
    // becomes 80.46.
    other.game().submit_daily(today, 1500.0, 80.456, true);
    ASSERT_TRUE(live.settle());
    Json now = daily(guest);
    ASSERT_EQ(jarray(now, "top").size(), 2u);
    EXPECT_EQ(now["top"][0]["player"], published(other));
    EXPECT_DOUBLE_EQ(jget(now["top"][0], "time", 0.0), 80.46);
    EXPECT_EQ(now["top"][1], first["top"][0]);
}

TEST(OnlineFriendLimits, TooManyRequestsOrSearchesFromOneAddressShowTheirText) {
    RateLimits limits = server::test::generous_limits();
    limits.friend_requests = {1, 3600};
    limits.searches = {1, 600};
    LiveService live(limits);
    ASSERT_TRUE(live.ready());
    LivePlayer& ana = live.add_player();
    LivePlayer& bea = live.add_player();
    ASSERT_EQ(live.sign_up(ana, "Ana").status, 200);
    ASSERT_EQ(live.sign_up(bea, "Bea").status, 200);
    const std::string code = jget(live.friends(ana, "list").reply, "code", "");

    // A code nobody has still uses up the one request allowed.
    ASSERT_EQ(live.friends(bea, "request", {{"code", "QQQQQQQQ"}}).status, 404);
    // This code is valid, so the refusal can only come from the limit. Ana's empty incoming list
    // then shows that no request was stored.
    const StatusReply request = live.friends(bea, "request", {{"code", code}});
    EXPECT_EQ(request.status, 429);
    EXPECT_EQ(Scores::friend_request_message(request.status, request.reply),
              ServiceMessage::error("ERR_TOO_MANY"));
    EXPECT_EQ(jarray(live.friends(ana, "list").reply, "incoming"), Json::array());

    ASSERT_EQ(live.friends(bea, "search", {{"q", "An"}}).status, 200);
    const StatusReply search = live.friends(bea, "search", {{"q", "An"}});
    EXPECT_EQ(search.status, 429);
    EXPECT_EQ(Scores::friend_search_message(search.status, search.reply),
              ServiceMessage::error("ERR_TOO_MANY"));
}

TEST(OnlineDailyLimits, PostsBeyondTheDaysBoundFromOneAddressAreRefused) {
    RateLimits limits = server::test::generous_limits();
    limits.daily_posts = {1, 86400};
    LiveService live(limits);
    ASSERT_TRUE(live.ready());
    LivePlayer& guest = live.add_player();
    const std::string today = guest.game().today();
    guest.game().submit_daily(today, 300.0, 0.0, false);
    ASSERT_TRUE(live.settle());

    // The same address posting as somebody else, far ahead.
    const Json forged = {{"player", "0badf00d"}, {"name", "Forger"}, {"dist", 9000.0}};
    // Another player id with a distance of 9000 that would lead the board. It is refused because
    // the bound counts posts by address, whatever player they name.
    EXPECT_EQ(live.service().post("/api/v1/daily/" + today, forged).status, 429);
    const auto board =
        live.await<Json>([&](auto done) { guest.scores().fetch_daily(today, done); });
    ASSERT_TRUE(board);
    EXPECT_EQ(names(jarray(*board, "top")),
              (std::vector<std::string>{guest.setting("player_name")}));
}

}  // namespace
}  // namespace tarvenza::test
