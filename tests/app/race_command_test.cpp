// The race opened from the command line (--race, its pause frame), and the frame report
// (--frame-stats) that any scene prints at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"
#include "platform/io/json_util.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

// Checks the game's command line from outside: each test starts the binary in a fresh data folder
// through run_game and judges only its exit status and standard output. Bad values must end in
// status 2, while good runs are recognised by their RACE lines or by the JSON report on the last
// line. That report is picked out by last_line, which skips trailing newlines and returns an empty
// string when there is nothing else.
std::string last_line(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    // With no earlier newline, start is npos and end - start wraps to end + 1, which is just the
    // length needed. For "bc\n", end is 1 and the length 2; for "a\nbc\n", end is 3 and start 1,
    // so substr(2, 2) gives "bc".
    return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

TEST(AppRace, RefusesBadValues) {
    // The fuel share runs from 0 to 1, both ends included, as the next test starts with each. The
    // nan case is listed because NaN compares false with both bounds, so a plain "below 0 or above
    // 1" check would let it through.
    const std::vector<std::vector<std::string>> cases = {
        {"--race=no_such_map"},
        {"--race=../content"},
        {"--race=douro", "--mode=rally"},
        {"--race=daily", "--date=2026-13-01"},
        {"--race=daily", "--date=tomorrow"},
        {"--race=douro", "--car=../../etc"},
        {"--race=douro", "--scene=testcard"},
        {"--race=douro", "--fuel=1.5"},
        {"--race=douro", "--fuel=-0.1"},
        {"--race=douro", "--fuel=half"},
        {"--race=douro", "--fuel=nan"},
        {"--race=douro", "--fuel"},
        {"--fuel=1.5"},  // the menus' races are held to the same share
        {"--screen=menu", "--fuel=half"},
        {"--race=douro", "--pause-at=0"},
        {"--race=douro", "--pause-at=soon"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const TempDir dir;
        // One frame is enough, and it makes a run that wrongly accepts its value end soon instead
        // of hanging the test.
        std::vector<std::string> full = {"--headless", "--frames=1",
                                         "--data-dir=" + dir.path().string()};
        full.insert(full.end(), args.begin(), args.end());
        // Status 2 is asked for exactly, since run_command reports -1 for a process that never
        // started or was killed by a signal.
        EXPECT_EQ(run_game(full).exit_code, 2);
    }
}

// Two simulated seconds: a dry start has run out and opened the results by then, a full one
// is still driving.
TEST(AppRace, FuelShareStartsTheRunWithThatMuchOfTheTank) {
    struct Case {
        const char* share;
        bool results;
    };
    for (const Case& c : {Case{"0", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.share);
        const TempDir dir;
        const GameRun run =
            run_game({"--headless", "--race=douro", "--autopilot", "--frames=120", "--size=320x180",
                      std::string("--fuel=") + c.share, "--data-dir=" + dir.path().string()});
        ASSERT_EQ(run.exit_code, 0) << run.out;
        EXPECT_NE(run.out.find("RACE started douro\n"), std::string::npos) << run.out;
        // Both outcomes are checked by one comparison: the line must appear for the empty tank and
        // must be absent for the full one.
        EXPECT_EQ(run.out.find("RACE results fuel, retry at ") != std::string::npos, c.results)
            << run.out;
    }
}

TEST(AppRace, FrameStatsReportTheSteadyFramesOfAnyScene) {
    const std::vector<std::vector<std::string>> cases = {
        {"--race=douro", "--autopilot", "--frames=90"},
        {"--race=daily", "--date=2026-03-14", "--frames=40"},
        {"--race=campo", "--mode=event", "--frames=40"},
        {"--frames=40"},  // the menus
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const TempDir dir;
        std::vector<std::string> full = {"--headless", "--frame-stats",
                                         "--data-dir=" + dir.path().string()};
        full.insert(full.end(), args.begin(), args.end());
        const GameRun run = run_game(full);
        ASSERT_EQ(run.exit_code, 0) << run.out;
        // The report has to be the last thing printed, after any RACE lines of the run.
        const Json line = parse_json(last_line(run.out));
        ASSERT_TRUE(line.contains("frame_stats")) << run.out;
        const Json& stats = line["frame_stats"];
        EXPECT_GT(jget(stats, "frames", 0), 0);
        for (const char* figure :
             {"draw_calls", "vertices", "texture_binds", "allocations", "cpu_ms"}) {
            SCOPED_TRACE(figure);
            const Json f = jget(stats, figure, Json::object());
            ASSERT_TRUE(f.contains("median") && f.contains("worst"));
            // The fallbacks are chosen to fail: if neither value could be read, -1.0 <= -2.0 is
            // false.
            EXPECT_LE(jget(f, "median", -1.0), jget(f, "worst", -2.0));
        }
        // A report full of zeros would pass the ordering check above, so one figure that any drawn
        // frame must raise is required to be positive.
        EXPECT_GT(jget(stats["draw_calls"], "median", 0.0), 0.0);
    }
}

TEST(AppRace, APauseFrameOpensThePausePanel) {
    const TempDir dir;
    // The pause frame, 20, lies below the frame limit of 30, so the run reaches it and has frames
    // left to open the panel.
    const GameRun run = run_game({"--headless", "--frames=30", "--data-dir=" + dir.path().string(),
                                  "--race=douro", "--autopilot", "--pause-at=20"});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("RACE paused"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tarvenza::test
