#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"
#include "platform/io/atomic_file.h"
#include "platform/sys/command_line.h"
#include "devmodes/drive_mode.h"
#include "race/race_world.h"

namespace tarvenza::test {
namespace {

struct Outcome {
    int status = 0;
    std::string last_line;
};

Outcome run(std::vector<std::string> words) {
    words.insert(words.begin(), {"tarvenza", "--app-dir=" + RACE_APP.string()});
    ::testing::internal::CaptureStdout();
    const int status = DriveMode::run(CommandLine(words));
    std::string out = ::testing::internal::GetCapturedStdout();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return {status, out.substr(out.find_last_of('\n') + 1)};
}

TEST(DriveMode, TheSameDriveTwiceGivesTheSameBytes) {
    const Outcome a = run({"--drive=flat", "--autopilot", "--json"});
    const Outcome b = run({"--drive=flat", "--autopilot", "--json"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.last_line, b.last_line);
    const Json line = parse_json(a.last_line);
    EXPECT_EQ(jget(line, "reason", ""), "finish");
    EXPECT_EQ(jget<double>(line, "dist", 0.0), 76.0);
    for (const char* key : {"time", "coins", "flips", "air", "max_air", "top_speed", "tricks", "landings",
                            "checkpoints", "fuel_cans"})
        EXPECT_TRUE(line.contains(key)) << key;
}

TEST(DriveMode, VerifyGhostReproducesARecordedRunAndCatchesAFalseClaim) {
    TempDir data;
    ASSERT_EQ(run({"--drive=flat", "--autopilot", "--json", "--data-dir=" + data.path().string()}).status, 0);
    const std::filesystem::path ghost = data / "ghosts/flat.ghost";
    ASSERT_TRUE(std::filesystem::exists(ghost));

    const Outcome ok = run({"--verify-ghost=" + ghost.string()});
    EXPECT_EQ(ok.status, 0) << ok.last_line;
    EXPECT_TRUE(jget<bool>(parse_json(ok.last_line), "verified", false));

    auto rec = GhostRecord::decode(*read_file(ghost));
    ASSERT_TRUE(rec);
    rec->dist += 0.5;
    rec->finished = true;
    const std::filesystem::path forged = data / "flat.ghost";
    ASSERT_TRUE(write_file_atomic(forged, rec->encode()));
    const Outcome bad = run({"--verify-ghost=" + forged.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_FALSE(jget<bool>(parse_json(bad.last_line), "verified", true));
}

TEST(DriveMode, ItsDataFoldersAreOwnerOnlyWhateverTheUmask) {
    TempDir tmp;
    const std::filesystem::path data = tmp / "new/data";
    const mode_t before = ::umask(0);
    const int status =
        run({"--drive=flat", "--autopilot", "--json", "--data-dir=" + data.string()}).status;
    ::umask(before);
    ASSERT_EQ(status, 0);
    for (const auto& folder : {tmp / "new", data, data / "ghosts", data / "packs"})
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all)
            << folder;
}

TEST(DriveMode, RecordedInputsDriveTheSameRun) {
    TempDir dir;
    const std::string tape = (dir / "tape.json").string();
    const Outcome recorded = run({"--drive=flat", "--autopilot", "--json", "--save-inputs=" + tape});
    const Outcome replayed = run({"--drive=flat", "--json", "--inputs=" + tape});
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(recorded.last_line, replayed.last_line);
}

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
        SCOPED_TRACE(words.front() + (words.size() > 1 ? " " + words.back() : ""));
        EXPECT_EQ(run(words).status, 2);
    }
}

}  // namespace
}  // namespace tarvenza::test
