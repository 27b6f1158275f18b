/*
 * Runs the drive command inside the test process and judges it by its exit status, the last line
 * it prints and the files it leaves. The tests expect status 0 for a completed run, 1 for a ghost
 * whose claim doesn't hold and 2 for options or files that are refused. Several tests feed what
 * one run wrote, a ghost or a tape of inputs, to a later run, so their order matters. Comparing
 * two runs works only because the same inputs give the same output to the last byte.
 */
#include "devmodes/drive_mode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/sys/command_line.h"
#include "race/race_world.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

struct Outcome {
    int status = 0;
    std::string last_line;
};

Outcome run(std::vector<std::string> words) {
    // The program name comes first, as in a real command line, and the app folder is given
    // outright so that a run doesn't depend on the working directory.
    words.insert(words.begin(), {"tarvenza", "--app-dir=" + RACE_APP.string()});
    ::testing::internal::CaptureStdout();
    const int status = DriveMode::run(CommandLine(words));
    // Googletest allows one stdout capture at a time, so it is closed here before another run can
    // begin. Trailing line breaks are then dropped, or the last line would come out empty.
    std::string out = ::testing::internal::GetCapturedStdout();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // With a single line of output nothing is found, and npos + 1 wraps to 0, which takes the
    // whole text.
    return {status, out.substr(out.find_last_of('\n') + 1)};
}

TEST(DriveMode, TheSameDriveTwiceGivesTheSameBytes) {
    const Outcome a = run({"--drive=flat", "--autopilot", "--json"});
    const Outcome b = run({"--drive=flat", "--autopilot", "--json"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.last_line, b.last_line);
    const Json line = parse_json(a.last_line);
    EXPECT_EQ(jget(line, "reason", ""), "finish");
    // The distance is compared exactly, with no tolerance, because the simulation repeats itself.
    // The fields below are only checked for presence.
    EXPECT_EQ(jget<double>(line, "dist", 0.0), 76.0);
    for (const char* key : {"time", "coins", "flips", "air", "max_air", "top_speed", "tricks",
                            "landings", "checkpoints", "fuel_cans"})
        EXPECT_TRUE(line.contains(key)) << key;
}

// Runs in a folder of its own, with the player's folders pointing at another, and puts all
// three back afterwards.
class ElsewhereAndHomeless {
public:
    ElsewhereAndHomeless() : old_cwd_(std::filesystem::current_path()) {
        for (const char* name : VARS) {
            const char* v = std::getenv(name);
            // The value is copied before setenv() runs, which may invalidate the pointer from
            // getenv(). nullopt marks a variable that was not set, so that it is unset again later
            // and not left empty.
            old_env_.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            ::setenv(name, home.path().c_str(), 1);
        }
        std::filesystem::current_path(cwd.path());
    }
    ~ElsewhereAndHomeless() {
        // Leaves the temporary folder first: cwd and home are destroyed after this body has run,
        // and by then neither is in use.
        std::filesystem::current_path(old_cwd_);
        for (std::size_t i = 0; i < std::size(VARS); ++i) {
            if (old_env_[i])
                ::setenv(VARS[i], old_env_[i]->c_str(), 1);
            else
                ::unsetenv(VARS[i]);
        }
    }
    TempDir cwd, home;

private:
    static constexpr const char* VARS[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    // Saved values are in the order of VARS, so old_env_[i] belongs to VARS[i].
    std::filesystem::path old_cwd_;
    std::vector<std::optional<std::string>> old_env_;
};

// A drive without --data-dir is a test run: it writes nothing, neither where it runs nor in
// the player's folders, whatever the run earns (a finish, a first best, a ghost).
TEST(DriveMode, WithoutADataDirNothingIsWritten) {
    // Must stand before the runs and outlive the checks, as the working directory and environment
    // it changes belong to the whole process.
    ElsewhereAndHomeless place;
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--drive=flat", "--autopilot", "--json"},
             {"--drive=flat", "--mode=career", "--json"},
             {"--drive=daily", "--date=2026-03-07", "--json", "--max-seconds=10"},
         }) {
        SCOPED_TRACE(words.front() + " " + words[1]);
        EXPECT_EQ(run(words).status, 0);
        // Checked after each command, so that the trace names the one that wrote something.
        EXPECT_TRUE(std::filesystem::is_empty(place.cwd.path()));
        EXPECT_TRUE(std::filesystem::is_empty(place.home.path()));
    }
}

TEST(DriveMode, VerifyGhostReproducesARecordedRunAndCatchesAFalseClaim) {
    TempDir data;
    ASSERT_EQ(
        run({"--drive=flat", "--autopilot", "--json", "--data-dir=" + data.path().string()}).status,
        0);
    const std::filesystem::path ghost = data / "ghosts/flat.ghost";
    ASSERT_TRUE(std::filesystem::exists(ghost));

    const Outcome ok = run({"--verify-ghost=" + ghost.string()});
    EXPECT_EQ(ok.status, 0) << ok.last_line;
    EXPECT_TRUE(jget<bool>(parse_json(ok.last_line), "verified", false));

    auto rec = GhostRecord::decode(*read_file(ghost));
    ASSERT_TRUE(rec);
    // Only the claims change and the recorded inputs stay, so replaying them reaches the old
    // distance, 0.5 short of what the record now states.
    rec->dist += 0.5;
    rec->finished = true;
    const std::filesystem::path forged = data / "flat.ghost";
    ASSERT_TRUE(write_file_atomic(forged, rec->encode()));
    const Outcome bad = run({"--verify-ghost=" + forged.string()});
    // Status 1 and not 2: the file decodes well, but its claim is false.
    EXPECT_EQ(bad.status, 1);
    // The default is true, so a report without the field fails here, just as the default of false
    // does for the genuine ghost above.
    EXPECT_FALSE(jget<bool>(parse_json(bad.last_line), "verified", true));
}

TEST(DriveMode, ItsDataFoldersAreOwnerOnlyWhateverTheUmask) {
    TempDir tmp;
    const std::filesystem::path data = tmp / "new/data";
    // With no umask the folders get exactly the permissions the code asks for. The old mask is put
    // back before the first ASSERT, which could leave the test early.
    const mode_t before = ::umask(0);
    const int status =
        run({"--drive=flat", "--autopilot", "--json", "--data-dir=" + data.string()}).status;
    ::umask(before);
    ASSERT_EQ(status, 0);
    // "new" is included because it didn't exist either: parents made on the way need the same 0700
    // as the data folder.
    for (const auto& folder : {tmp / "new", data, data / "ghosts", data / "packs"})
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all)
            << folder;
}

TEST(DriveMode, RecordedInputsDriveTheSameRun) {
    TempDir dir;
    const std::string tape = (dir / "tape.json").string();
    const Outcome recorded =
        run({"--drive=flat", "--autopilot", "--json", "--save-inputs=" + tape});
    // There is no autopilot this time, so the steering can only come from the tape.
    const Outcome replayed = run({"--drive=flat", "--json", "--inputs=" + tape});
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(recorded.last_line, replayed.last_line);
}

// Each command has one fault: a path or an unknown name as the level, upgrade level 11, an unknown
// upgrade or mode, month 13, or a junk file given as inputs or as a ghost.
TEST(DriveMode, BadOptionsAndFilesAreRefused) {
    TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir / "junk.ghost", "not a ghost"));
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"--drive=../../etc/passwd"},
             {"--drive=nowhere"},
             {"--drive=flat", "--levels=engine:11"},
             {"--drive=flat", "--levels=wings:3"},
             {"--drive=flat", "--mode=sprint"},
             {"--drive=daily", "--date=2025-13-01"},
             {"--drive=flat", "--inputs=" + (dir / "junk.ghost").string()},
             {"--verify-ghost=" + (dir / "junk.ghost").string()},
         }) {
        // Shows the first and last words, which tell the cases apart; a command of one word is not
        // printed twice.
        SCOPED_TRACE(words.front() + (words.size() > 1 ? " " + words.back() : ""));
        EXPECT_EQ(run(words).status, 2);
    }
}

}  // namespace
}  // namespace tarvenza::test
