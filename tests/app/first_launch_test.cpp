// The first launch of the game over an empty data directory, the launches after it, and the
// rule that development scenes leave the player's files alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/save_files.h"
#include "game_process.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

namespace fs = std::filesystem;

Json profile_in(const fs::path& dir) {
    return SaveFiles(dir, false).load_profile().value_or(Json());
}

Json json_file(const fs::path& path) { return parse_json(read_file(path).value_or("")); }

TEST(AppFirstLaunch, LaysOutEveryFileWithTheStartingValues) {
    const TempDir dir;
    const GameRun run = run_game({"--headless", "--frames=1", "--data-dir=" + dir.path().string()});
    ASSERT_EQ(run.exit_code, 0) << run.out;

    const Json profile = profile_in(dir.path());
    EXPECT_EQ(jget<std::int64_t>(profile, "coins", -1), 500);
    EXPECT_TRUE(jget(profile, "welcome", false));
    EXPECT_TRUE(std::regex_match(jget(profile, "player_id", ""), std::regex("[0-9a-f]{8}")));
    EXPECT_TRUE(std::regex_match(jget(profile, "player_name", ""), std::regex("Piloto [0-9]{4}")));
    EXPECT_EQ(jget(profile, "country", "").size(), 2u);

    // The profile carries the session token once signed in: owner only.
    const fs::perms mode = fs::status(dir / "tarvenza.cfg").permissions() & fs::perms::all;
    EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(json_file(dir / "career2d.json"), Json::object());
    EXPECT_EQ(json_file(dir / "daily.json"), Json::object());
    const Json totals = json_file(dir / "stats.json");
    ASSERT_TRUE(totals.is_object());
    EXPECT_EQ(jget(totals, "runs", -1), 0);
    EXPECT_EQ(jget(totals, "best_run", -1.0), 0.0);
}

TEST(AppFirstLaunch, LaterLaunchesGrantNothingAndKeepThePlayer) {
    const TempDir dir;
    const std::string data_dir = "--data-dir=" + dir.path().string();
    ASSERT_EQ(run_game({"--headless", "--frames=1", data_dir}).exit_code, 0);
    const Json first = profile_in(dir.path());

    ASSERT_EQ(run_game({"--headless", "--frames=1", data_dir}).exit_code, 0);
    const Json second = profile_in(dir.path());
    EXPECT_EQ(jget<std::int64_t>(second, "coins", -1), 500);
    EXPECT_EQ(jget(second, "player_id", ""), jget(first, "player_id", ""));
    EXPECT_EQ(jget(second, "player_name", ""), jget(first, "player_name", ""));

    // A balance spent down, a record and totals of runs driven all load and stay as they are.
    Json spent = second;
    spent["coins"] = 120;
    ASSERT_TRUE(SaveFiles(dir.path(), true).save_profile(spent));
    const std::string career = R"({"douro":{"best_dist":812.5,"runs":3}})";
    write_file_atomic(dir / "career2d.json", career);
    ASSERT_EQ(run_game({"--headless", "--frames=1", data_dir}).exit_code, 0);
    EXPECT_EQ(jget<std::int64_t>(profile_in(dir.path()), "coins", -1), 120);
    EXPECT_EQ(json_file(dir / "career2d.json"), parse_json(career));
}

// Points the player's default data directory (XDG_DATA_HOME) somewhere of the test's own for
// as long as it lives.
class DataHome {
public:
    explicit DataHome(const fs::path& dir) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;
    ~DataHome() {
        if (old_) {
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

private:
    std::optional<std::string> old_;
};

TEST(AppTestModes, SaveOnlyWhereTheyAreTold) {
    struct Case {
        const char* scene;
        bool own_data_dir;
        bool saves_in_data_home;
        bool saves_in_own_dir;
    };
    const Case cases[] = {
        {"testcard", false, false, false},  // a test mode: nothing anywhere
        {"testcard", true, false, true},    // unless a data directory is named
        {"game", false, true, false},       // the game itself saves in the player's folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.own_data_dir ? " with --data-dir" : ""));
        const TempDir home, own;
        const DataHome data_home(home.path());
        const std::string scene = std::string("--scene=") + c.scene;
        const GameRun run =
            c.own_data_dir
                ? run_game({"--headless", "--frames=1", scene, "--data-dir=" + own.path().string()})
                : run_game({"--headless", "--frames=1", scene});
        ASSERT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(fs::exists(home / "tarvenza/tarvenza.cfg"), c.saves_in_data_home);
        EXPECT_EQ(fs::exists(home / "tarvenza"), c.saves_in_data_home);
        EXPECT_EQ(fs::exists(own / "tarvenza.cfg"), c.saves_in_own_dir);
        EXPECT_EQ(fs::exists(own / "stats.json"), c.saves_in_own_dir);
    }
}

std::size_t count_of(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

// Once the first frame is up the game asks its service for the release and the shop's
// switches (its menus, on a fresh start, ask for the switches once more); the test modes ask
// nothing. With no service address every call answers "no answer" at once, so the lines show
// what was asked without reaching any network.
TEST(AppTestModes, SpeakToNoServiceWhileTheGameDoes) {
    struct Case {
        std::vector<std::string> args;
        std::size_t release_checks;
        std::size_t shop_fetches;
    };
    const TempDir own;
    const std::string data_dir = "--data-dir=" + own.path().string();
    const Case cases[] = {
        {{"--scene=testcard"}, 0, 0},
        {{"--fuel=0.5"}, 0, 0},
        {{"--race=douro", "--autopilot"}, 0, 0},
        {{data_dir}, 1, 2},
        {{data_dir, "--screen=garage"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = {"--headless", "--frames=3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun run = run_game(args);
        ASSERT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(count_of(run.out, "NET GET /releases/version.json 0\n"), c.release_checks)
            << run.out;
        EXPECT_EQ(count_of(run.out, "NET GET /api/v1/shop/config 0\n"), c.shop_fetches);
        if (c.release_checks == 0) {
            EXPECT_EQ(count_of(run.out, "NET "), 0u) << run.out;
        }
    }
}

}  // namespace
}  // namespace tarvenza::test
