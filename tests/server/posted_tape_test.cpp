// A real career run, driven headless, posted to the real service in the score body the game's
// own client builds: the service drives the posted tape again and the board shows the score
// verified; the same body with one run's pedals changed, or a longer distance claimed, never is.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/content.h"
#include "core/game.h"
#include "online/fake_service_client.h"
#include "online/online_services.h"
#include "platform/io/vfs.h"
#include "server/score_tape.h"
#include "service_harness.h"
#include "support/temp_dir.h"
#include "tape_check_fixture.h"

namespace tarvenza::server::test {
namespace {

// The client leaves out a tape the service would refuse by the service's own measure.
static_assert(Scores::TAPE_RUNS_MAX == ScoreTape::RUNS_MAX);
static_assert(Scores::TAPE_STEPS_MAX == ScoreTape::STEPS_MAX);

// The body the game's client posts for that run, for a registered player driving its car on
// the core pack's tracks. Its files are closed again on return, for the service to open them.
Json client_body(const RecordedRun& run) {
    std::optional<Vfs> vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    if (!vfs) return {};
    Content content(*vfs, {});
    content.start();
    tarvenza::test::TempDir data;
    GameSetup setup;
    setup.data_dir = data.path();
    Game game(content, std::move(setup));
    game.start();
    game.settings()["token"] = "session";
    game.settings()["has_password"] = true;
    game.settings()["car"] = run.car;
    game.set_mode(RaceMode::career);
    tarvenza::test::FakeServiceClient http;
    OnlineServices online(http, game, content, {});
    online.scores().submit_score(TAPE_MAP, run.stats, run.tape, {});
    return http.sent.empty() ? Json() : http.last_body();
}

TEST(PostedTapes, ARealRunsPostIsVerifiedAndATamperedOneIsNot) {
    const RecordedRun& run = recorded_run();  // before the service opens the game's files
    ASSERT_GT(run.tape.pedals.runs(), 3u);
    const Json honest = client_body(run);
    ASSERT_TRUE(honest.contains("tape")) << honest.dump();

    ServiceHarness service(generous_limits(), true, "", TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(service.running());
    const struct {
        const char* name;
        const char* device;
        std::function<void(Json&)> change;
    } posters[] = {
        {"Ana", "0000000a", [](Json&) {}},
        // The lift off the gas, held down instead.
        {"Bea", "0000000b",
         [](Json& body) {
             for (Json& coded : body["tape"])
                 if (coded[0] == 0) {
                     coded[0] = 1;
                     return;
                 }
             ADD_FAILURE() << "the tape has no lift";
         }},
        {"Cid", "0000000c", [](Json& body) { body["dist"] = body["dist"].get<double>() + 25.0; }},
    };
    for (const auto& poster : posters) {
        Json body = honest;
        body["token"] = service.sign_up(poster.name, "PT", poster.device)["token"];
        poster.change(body);
        const Answer posted = service.post("/api/v1/score", body);
        EXPECT_EQ(posted.status, 200) << poster.name << " " << posted.raw;
    }

    const auto verified = [&] {
        const Answer board = service.get("/api/v1/leaderboard/" + std::string(TAPE_MAP));
        std::vector<std::string> names;
        for (const Json& row : board.body["world"])
            if (row.value("verified", false)) names.push_back(row.value("name", ""));
        return names;
    };
    const auto refused = [&] {
        const auto log = service.log();
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("does not reproduce") != std::string::npos;
        });
    };
    // The checks run on the service's own workers, after the replies.
    for (int i = 0; i < 2000 && (verified().empty() || refused() < 2); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(verified(), std::vector<std::string>{"Ana"});
    EXPECT_EQ(refused(), 2);
}

}  // namespace
}  // namespace tarvenza::server::test
