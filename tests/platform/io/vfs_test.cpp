/*
 * Checks a read-only view of the game files in which pack archives are laid over the application
 * folder. The fixture builds a small application folder, opens the tree on it and writes zip
 * archives for the tests to mount. A pack shows just the folder under content/ that carries its
 * id, and among packs for one id the latest mounted wins. Only one tree can be open at a time, so
 * the fixture's has to be closed before another opens. The last tests need no tree: they look for
 * the application folder from an option or from the program's place.
 */
#include "platform/io/vfs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sys/command_line.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace tarvenza {
namespace {

using test::TempDir;
using test::write_zip;

class VfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = tmp_ / "app";
        tmp_.write("app/content/core/pack.json", "core pack");
        // Written before a.json, so a sorted listing cannot simply be the order of creation.
        tmp_.write("app/content/core/maps/b.json", "b");
        tmp_.write("app/content/core/maps/a.json", "a");
        tmp_.write("app/assets/paint/coin.webp", "coin");
        tmp_.write("app/audio/click.wav", "click");
        // Lies beside the application folder, not in it: the target for paths that try to climb
        // out.
        tmp_.write("secret.txt", "outside the tree");
        vfs_ = Vfs::open(app_);
        // A fatal failure in SetUp keeps the test body from running, so the tests use vfs_ without
        // checking it again.
        ASSERT_TRUE(vfs_.has_value());
    }

    // The declared sizes let an entry's headers claim a length other than that of its bytes.
    std::filesystem::path zip(const std::string& name, const test::ZipEntries& entries,
                              const test::DeclaredSizes& declared = {}) {
        const auto path = tmp_ / name;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a path.
        EXPECT_TRUE(write_zip(path, entries, declared));
        return path;
    }

    // A failed read turns into a marker text, so a comparison reports a readable mismatch instead
    // of dereferencing an empty optional.
    std::string read(std::string_view path) const { return vfs_->read(path).value_or("<missing>"); }

    // Declared before vfs_ and therefore destroyed after it: the tree closes while its files'
    // folder object is still alive.
    TempDir tmp_;
    std::filesystem::path app_;
    std::optional<Vfs> vfs_;
};

TEST_F(VfsTest, ReadsTheApplicationFolder) {
    EXPECT_EQ(read("content/core/pack.json"), "core pack");
    // A leading slash means the root of the tree, not of the disk.
    EXPECT_EQ(read("/assets/paint/coin.webp"), "coin");
    EXPECT_FALSE(vfs_->read("content/core/missing.json"));
    EXPECT_FALSE(vfs_->read("content/core/maps"));  // a folder is not a file
    EXPECT_TRUE(vfs_->is_directory("content/core/maps"));
    EXPECT_FALSE(vfs_->is_directory("content/core/pack.json"));
    EXPECT_EQ(vfs_->list("content/core/maps"), (std::vector<std::string>{"a.json", "b.json"}));
    // The empty path is the root. secret.txt is absent because it lies one level above.
    EXPECT_EQ(vfs_->list(""), (std::vector<std::string>{"assets", "audio", "content"}));
    EXPECT_TRUE(vfs_->list("nowhere").empty());
    EXPECT_EQ(vfs_->real_path("audio/click.wav"), app_ / "audio/click.wav");
}

TEST_F(VfsTest, PathsLeavingTheTreeAreNeverFound) {
    // With a pack mounted, so that the folder packs are mounted under really exists.
    ASSERT_TRUE(vfs_->mount_pack(zip("snow.pck", {{"content/snow/pack.json", "snow"}}), "snow"));
    // The folder that packs are mounted under stays out of the root listing although it exists
    // now.
    EXPECT_EQ(vfs_->list(""), (std::vector<std::string>{"assets", "audio", "content"}));
    // Besides climbing out with "..", the paths try backslashes as separators on a file that does
    // exist, and the internal mount folder, which would reach a pack's entries around its content/
    // folder.
    for (const char* path :
         {"../secret.txt", "content/../../secret.txt", "content/core/../../../secret.txt", "..",
          "assets\\paint\\coin.webp", ".tarvenza-packs", ".tarvenza-packs/0",
          ".tarvenza-packs/0/content/snow/pack.json", "/.tarvenza-packs/0/content/snow"}) {
        SCOPED_TRACE(path);
        // Checked through all three calls, since a path refused by one could still get through
        // another.
        EXPECT_FALSE(vfs_->exists(path));
        EXPECT_FALSE(vfs_->read(path));
        EXPECT_TRUE(vfs_->list(path).empty());
    }
}

TEST_F(VfsTest, LaterPackWinsAndUnmountedFilesVanish) {
    // The archives share pack.json, and each has one map of its own: the shared name shows which
    // pack wins, the maps show that the contents are merged.
    const auto first =
        zip("first.pck", {{"content/snow/pack.json", "first"}, {"content/snow/maps/x.json", "x"}});
    const auto second = zip(
        "second.pck", {{"content/snow/pack.json", "second"}, {"content/snow/maps/y.json", "y"}});
    ASSERT_TRUE(vfs_->mount_pack(first, "snow"));
    EXPECT_EQ(read("content/snow/pack.json"), "first");
    ASSERT_TRUE(vfs_->mount_pack(second, "snow"));
    EXPECT_EQ(read("content/snow/pack.json"), "second");
    EXPECT_EQ(read("content/snow/maps/x.json"), "x");  // the earlier pack still fills the gaps
    EXPECT_EQ(vfs_->list("content/snow/maps"), (std::vector<std::string>{"x.json", "y.json"}));
    EXPECT_EQ(vfs_->list("content"), (std::vector<std::string>{"core", "snow"}));
    // An entry inside an archive has no path of its own on disk.
    EXPECT_FALSE(vfs_->real_path("content/snow/pack.json"));
    EXPECT_FALSE(vfs_->mount_pack(second, "snow"));  // already mounted

    // Removing the later pack uncovers the earlier one's pack.json, while y.json, which only the
    // removed pack had, disappears.
    ASSERT_TRUE(vfs_->unmount(second));
    EXPECT_EQ(read("content/snow/pack.json"), "first");
    EXPECT_FALSE(vfs_->exists("content/snow/maps/y.json"));
    ASSERT_TRUE(vfs_->unmount(first));
    // With no pack left to supply it, the folder itself goes, not just its files.
    EXPECT_FALSE(vfs_->exists("content/snow"));
    EXPECT_FALSE(vfs_->exists("content/snow/pack.json"));
    EXPECT_EQ(vfs_->list("content"), (std::vector<std::string>{"core"}));
    EXPECT_FALSE(vfs_->unmount(first));
}

TEST_F(VfsTest, PackReachesOnlyItsOwnFolder) {
    // Mounted first, so that the next pack, which would win as the later one, has something of
    // another pack's to replace.
    ASSERT_TRUE(vfs_->mount_pack(zip("other.pck", {{"content/other/x", "other's own"}}), "other"));
    // Entries aim at application files and at another pack's folder, both over existing names and
    // as new ones. Only the last lies in the pack's own folder.
    const auto evil = zip("evil.pck", {{"assets/paint/coin.webp", "replaced"},
                                       {"content/core/pack.json", "replaced"},
                                       {"content/other/x", "replaced"},
                                       {"content/other/new.json", "planted"},
                                       {"audio/new.wav", "planted"},
                                       {"content/evil/pack.json", "evil's own"}});
    // The foreign entries do not make the mount fail; they just stay out of sight.
    ASSERT_TRUE(vfs_->mount_pack(evil, "evil"));
    EXPECT_EQ(read("assets/paint/coin.webp"), "coin");
    EXPECT_EQ(read("content/core/pack.json"), "core pack");
    EXPECT_EQ(read("content/other/x"), "other's own");
    EXPECT_FALSE(vfs_->exists("content/other/new.json"));
    EXPECT_FALSE(vfs_->exists("audio/new.wav"));
    EXPECT_EQ(vfs_->list("audio"), (std::vector<std::string>{"click.wav"}));
    EXPECT_EQ(read("content/evil/pack.json"), "evil's own");
}

TEST_F(VfsTest, RefusesUnsafeOrForeignPackIds) {
    const auto pack = zip("p.pck", {{"content/p/pack.json", "p"}});
    // An id becomes a folder name under content/, so separators, dots, capitals and the empty text
    // are refused, as are 65 characters. "core" is well formed but names a folder the application
    // already has here.
    for (const std::string& id : std::vector<std::string>{"../../x", "", "Snow", "a/b", "a.b",
                                                          "core", std::string(65, 'a')}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(vfs_->mount_pack(pack, id));
    }
    // The same archive mounts under a good id, so the refusals above were due to the ids. Its
    // entries need not match the id for the mount to succeed.
    EXPECT_TRUE(vfs_->mount_pack(pack, "snow_2-b"));
    EXPECT_TRUE(Vfs::valid_pack_id(std::string(64, 'z')));
}

TEST_F(VfsTest, ReadsStopAtTheCallersBound) {
    const std::string map(1000, 'm');
    ASSERT_TRUE(vfs_->mount_pack(zip("snow.pck", {{"content/snow/map.json", map}}), "snow"));
    // A file exactly as long as the bound is read; one byte more gives nothing, not a shortened
    // text. "core pack" has 9 bytes, so 9 passes and 8 fails. A bound of 0 means zero bytes, not
    // unlimited. The same holds for folder files and pack entries.
    const struct {
        const char* path;
        std::uintmax_t max;
        bool read;
    } cases[] = {
        {"content/core/pack.json", 9, true},   {"content/core/pack.json", 8, false},
        {"content/snow/map.json", 1000, true}, {"content/snow/map.json", 999, false},
        {"content/snow/map.json", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " within " << c.max);
        EXPECT_EQ(vfs_->read(c.path, c.max).has_value(), c.read);
    }
    EXPECT_EQ(vfs_->read("content/snow/map.json", 1000), map);
}

// An entry whose headers claim 4 GiB in a pack of a few hundred bytes: the read must neither
// believe the claim nor allocate it.
TEST_F(VfsTest, AnEntryDeclaringHugeSizesCostsNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own mappings do not live under a data limit";
#endif
    // The entry holds two bytes while its headers claim 0xFFFFFFFF, that is 4294967295.
    const auto pack = zip("huge.pck", {{"content/huge/pack.json", "{}"}},
                          {{"content/huge/pack.json", 0xFFFFFFFFu}});
    ASSERT_TRUE(vfs_->mount_pack(pack, "huge"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &saved), 0);
    rlimit small = saved;
    // Just the soft limit is lowered, to 1 GiB, so the old one can be put back without privileges.
    // A buffer of the claimed size would not fit under it, and the failed allocation would surface
    // as an exception.
    small.rlim_cur = std::uintmax_t{1} << 30;
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &small), 0);
    std::optional<std::string> text;
    // The bound of 8 GiB is above the claimed size, so the bound cannot be what stops the read.
    EXPECT_NO_THROW(text = vfs_->read("content/huge/pack.json", std::uintmax_t{8} << 30));
    // Restored before the next checks so that they, and later tests in this process, run without
    // the small limit.
    setrlimit(RLIMIT_DATA, &saved);
    EXPECT_FALSE(text);  // the archive ends long before the size it claims
    EXPECT_FALSE(vfs_->read("content/huge/pack.json"));
}

TEST_F(VfsTest, PackEntriesAreTheDeclaredSizesOfItsOwnFolder) {
    // Entries are written in the order pack, maps, art, but expected sorted by path. Sizes come
    // from the headers: maps/a.json holds one byte and is still reported as 4294967295. The two
    // entries outside content/snow are left out.
    const auto pack = zip("snow.pck",
                          {{"content/snow/pack.json", "snow!"},
                           {"content/snow/maps/a.json", "a"},
                           {"content/snow/art/sky.png", "png"},
                           {"content/other/x.json", "not snow's"},
                           {"assets/y.png", "not snow's"}},
                          {{"content/snow/maps/a.json", 0xFFFFFFFFu}});
    EXPECT_TRUE(vfs_->pack_entries(pack).empty());  // not mounted yet
    ASSERT_TRUE(vfs_->mount_pack(pack, "snow"));
    // Copied into pairs, which GoogleTest can compare and print.
    std::vector<std::pair<std::string, std::uintmax_t>> entries;
    for (const Vfs::Entry& e : vfs_->pack_entries(pack)) entries.emplace_back(e.path, e.size);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::uintmax_t>>{
                           {"content/snow/art/sky.png", 3},
                           {"content/snow/maps/a.json", 0xFFFFFFFFu},
                           {"content/snow/pack.json", 5}}));
    ASSERT_TRUE(vfs_->unmount(pack));
    EXPECT_TRUE(vfs_->pack_entries(pack).empty());
}

TEST_F(VfsTest, RefusesAMissingArchive) {
    // The archive has to exist when it is mounted; its absence is not left for the first read to
    // find.
    EXPECT_FALSE(vfs_->mount_pack(tmp_ / "none.pck", "none"));
}

TEST_F(VfsTest, OnlyOneTreeAtATime) {
    EXPECT_FALSE(Vfs::open(app_));
    // Closing the first tree frees the single place. The tree opened on the next line is a
    // temporary that closes again at the end of its statement.
    vfs_.reset();
    EXPECT_TRUE(Vfs::open(app_));
}

TEST(VfsAppDir, OptionWinsElseTheFolderHoldingTheGameFiles) {
    TempDir tmp;
    // The folder named by the option is taken although it is empty here; it is not searched for
    // game files.
    EXPECT_EQ(Vfs::find_app_dir(CommandLine({"--app-dir=" + tmp.path().string()})), tmp.path());
    // An option naming a missing folder gives nothing. It does not fall back to the search, which
    // would have found the source tree.
    EXPECT_FALSE(Vfs::find_app_dir(CommandLine({"--app-dir=" + (tmp / "none").string()})));
    // Tests run from the source tree, whose root holds content/, assets/ and audio/.
    const auto found = Vfs::find_app_dir(CommandLine());
    ASSERT_TRUE(found);
    // Asks whether both paths lead to the same folder on disk, so a different spelling of the path
    // does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(*found, TARVENZA_SOURCE_DIR));
}

struct ProgramLayout {
    const char* name;
    std::vector<std::string> game_folders;  // folders below the root holding the game files
    const char* program;                    // below the root
    std::optional<std::string> app_dir;     // below the root, nullopt when none is found
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the layout.
void PrintTo(const ProgramLayout& layout, std::ostream* out) { *out << layout.name; }

class VfsProgramAppDir : public ::testing::TestWithParam<ProgramLayout> {};

TEST_P(VfsProgramAppDir, FindsTheGameFilesOfTheLayout) {
    const TempDir root;
    // Only the folders are created, never the program file, so the search has to work from the
    // program's path alone.
    for (const std::string& dir : GetParam().game_folders)
        for (const char* folder : {"content", "assets", "audio"})
            std::filesystem::create_directories(root / dir / folder);
    const auto found = Vfs::app_dir_of_program(root / GetParam().program);
    if (!GetParam().app_dir) {
        // The message is evaluated only when the check fails, that is when found holds a value, so
        // the dereference is valid.
        EXPECT_FALSE(found) << *found;
        return;
    }
    ASSERT_TRUE(found);
    // Compared as paths, not as folders on disk, so the result must come without leftover ".."
    // steps.
    EXPECT_EQ(*found, (root / *GetParam().app_dir).lexically_normal());
}

// In the nested layout two folders qualify for src/stage/bin/tarvenza: src/stage/share/tarvenza,
// and src further up; the installed copy must win. In the last layout a complete set of game
// folders lies in share/other, but only share/tarvenza counts. The names also end up in the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, VfsProgramAppDir,
    ::testing::Values(
        ProgramLayout{"BuildInTheSourceTree", {"src"}, "src/build/tarvenza", "src"},
        ProgramLayout{"BuildBesideTheFiles", {"src"}, "src/tarvenza", "src"},
        ProgramLayout{
            "Installed", {"prefix/share/tarvenza"}, "prefix/bin/tarvenza", "prefix/share/tarvenza"},
        // A prefix inside a checkout runs its own installed copy, not the checkout's files.
        ProgramLayout{"InstalledInsideASourceTree",
                      {"src", "src/stage/share/tarvenza"},
                      "src/stage/bin/tarvenza",
                      "src/stage/share/tarvenza"},
        ProgramLayout{"InstalledWithoutItsData",
                      {"prefix/share/other"},
                      "prefix/bin/tarvenza",
                      std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvenza
