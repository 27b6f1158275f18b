#include "platform/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>

#include "platform/io/file_sync.h"
#include "support/temp_dir.h"

namespace tarvenza {
namespace {

using test::TempDir;

bool only_file_is(const fs::path& folder, const fs::path& file) {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path());
    return names == std::vector<fs::path>{file};
}

TEST(AtomicFile, FailureBeforeTheReplaceKeepsTheOldFile) {
    TempDir tmp;
    const auto path = tmp.write("profile.cfg", "old");
    const std::string fresh(100000, 'n');
    bool temp_was_whole = false;
    const bool ok = write_file_atomic(path, fresh, OWNER_ONLY, [&](const fs::path& temp) {
        temp_was_whole = read_file(temp) == fresh && read_file(path) == "old";
        return false;
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(temp_was_whole);
    EXPECT_EQ(read_file(path), "old");
    EXPECT_TRUE(only_file_is(tmp.path(), path));  // no temp file left behind
}

// A write that stops half-way (the disk fills up): the file size limit makes the kernel
// refuse the rest of the data.
TEST(AtomicFile, WriteFailingHalfWayKeepsTheOldFile) {
    TempDir tmp;
    const auto path = tmp.write("stats.json", "old");
    const std::string fresh(64 * 1024, 'n');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = fresh.size() / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = write_file_atomic(path, fresh);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(read_file(path), "old");
    EXPECT_TRUE(only_file_is(tmp.path(), path));
}

TEST(AtomicFile, ModeIsExactWhateverTheUmask) {
    struct Case {
        mode_t umask;
        fs::perms mode;
    };
    for (const Case c : {Case{0, OWNER_ONLY}, Case{077, OWNER_ONLY}, Case{022, OWNER_ONLY},
                         Case{0, READABLE}, Case{077, READABLE}}) {
        SCOPED_TRACE(testing::Message()
                     << "umask " << c.umask << " mode " << static_cast<int>(c.mode));
        TempDir tmp;
        const auto fresh = tmp / "new.cfg";
        const auto replaced = tmp.write("old.cfg", "old");  // starts out world-readable
        fs::permissions(replaced, fs::perms::all);
        const mode_t before = ::umask(c.umask);
        EXPECT_TRUE(write_file_atomic(fresh, "x", c.mode));
        EXPECT_TRUE(write_file_atomic(replaced, "x", c.mode));
        ::umask(before);
        EXPECT_EQ(fs::status(fresh).permissions(), c.mode);
        EXPECT_EQ(fs::status(replaced).permissions(), c.mode);
    }
}

TEST(AtomicFile, CreatesMissingFoldersOwnerOnlyAndReplacesWhole) {
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        SCOPED_TRACE(testing::Message() << "umask " << mask);
        TempDir tmp;
        fs::create_directory(tmp / "a");
        fs::permissions(tmp / "a",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        const auto path = tmp / "a/b/c/ghost.bin";
        const mode_t before = ::umask(mask);
        const bool written = write_file_atomic(path, std::string(1000, 'x'));
        ::umask(before);
        ASSERT_TRUE(written);
        ASSERT_TRUE(write_file_atomic(path, "short"));
        EXPECT_EQ(read_file(path), "short");
        EXPECT_EQ(fs::status(tmp / "a/b").permissions(), fs::perms::owner_all);
        EXPECT_EQ(fs::status(tmp / "a/b/c").permissions(), fs::perms::owner_all);
        // A folder that was there already is the player's own business.
        EXPECT_EQ(fs::status(tmp / "a").permissions(),
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
}

// The process id of a process that has ended.
pid_t ended_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(AtomicFile, StaleTempFilesOfEndedProcessesAreRemoved) {
    TempDir tmp;
    const std::string dead = std::to_string(ended_pid());
    const std::string alive = std::to_string(::getpid());
    const std::set<std::string> stale = {".tarvenza.cfg.tmp" + dead, ".stats.json.tmp" + dead,
                                         ".a.tmp.tmp" + dead};
    const std::set<std::string> kept = {
        ".tarvenza.cfg.tmp" + alive,  // a save of a running game
        "tarvenza.cfg",
        "stats.json.tmp" + dead,
        ".tmp" + dead,
        ".x.tmp",
        ".x.tmp12ab",
        ".x.tmp-" + dead,
        ".x.tmp" + dead + ".bak",
        "tarvenza.cfg.broken-20260307-235959",
    };
    // Written plainly: a write of tarvenza.cfg by this process would take its temp name.
    for (const auto& name : stale) std::ofstream(tmp / name) << "x";
    for (const auto& name : kept) std::ofstream(tmp / name) << "x";
    fs::create_directory(tmp / (".ghosts.tmp" + dead));  // not a file of ours

    EXPECT_EQ(remove_stale_temp_files(tmp.path()), static_cast<int>(stale.size()));
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path()))
        left.insert(e.path().filename().string());
    std::set<std::string> expected = kept;
    expected.insert(".ghosts.tmp" + dead);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(remove_stale_temp_files(tmp / "missing"), 0);
}

// What a save makes durable, in order: the new folders' entries in their parents, the temp
// file's bytes before it replaces the old file, and the rename in the folder after it.
TEST(AtomicFile, SyncsNewFoldersTheDataAndTheRename) {
    TempDir tmp;
    std::vector<fs::path> synced;
    watch_syncs([&](const fs::path& path) { synced.push_back(path); });
    const std::string temp = ".ghost.bin.tmp" + std::to_string(::getpid());
    ASSERT_TRUE(write_file_atomic(tmp / "a/b/ghost.bin", "first"));
    const std::vector<fs::path> first = synced;
    synced.clear();
    ASSERT_TRUE(write_file_atomic(tmp / "a/b/ghost.bin", "second"));
    watch_syncs({});
    EXPECT_EQ(first,
              (std::vector<fs::path>{tmp.path(), tmp / "a", tmp / "a/b" / temp, tmp / "a/b"}));
    EXPECT_EQ(synced, (std::vector<fs::path>{tmp / "a/b" / temp, tmp / "a/b"}));
}

TEST(AtomicFile, NeverWritesThroughALeftoverLink) {
    TempDir tmp;
    const auto target = tmp.write("elsewhere.txt", "untouched");
    const auto path = tmp / "profile.cfg";
    // The temp name a previous run of this process id would have used.
    fs::create_symlink(target, tmp / (".profile.cfg.tmp" + std::to_string(::getpid())));
    ASSERT_TRUE(write_file_atomic(path, "new"));
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(read_file(target), "untouched");
}

}  // namespace
}  // namespace tarvenza
