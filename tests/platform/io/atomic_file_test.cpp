#include "platform/io/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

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

TEST(AtomicFile, CreatesMissingFoldersAndReplacesWhole) {
    TempDir tmp;
    const auto path = tmp / "a/b/ghost.bin";
    ASSERT_TRUE(write_file_atomic(path, std::string(1000, 'x')));
    ASSERT_TRUE(write_file_atomic(path, "short"));
    EXPECT_EQ(read_file(path), "short");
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
