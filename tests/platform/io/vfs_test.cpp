#include "platform/io/vfs.h"

#include <gtest/gtest.h>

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
        tmp_.write("app/content/core/maps/b.json", "b");
        tmp_.write("app/content/core/maps/a.json", "a");
        tmp_.write("app/assets/paint/coin.webp", "coin");
        tmp_.write("app/audio/click.wav", "click");
        tmp_.write("secret.txt", "outside the tree");
        vfs_ = Vfs::open(app_);
        ASSERT_TRUE(vfs_.has_value());
    }

    std::filesystem::path zip(const std::string& name, const test::ZipEntries& entries) {
        const auto path = tmp_ / name;
        EXPECT_TRUE(write_zip(path, entries));
        return path;
    }

    std::string read(std::string_view path) const { return vfs_->read(path).value_or("<missing>"); }

    TempDir tmp_;
    std::filesystem::path app_;
    std::optional<Vfs> vfs_;
};

TEST_F(VfsTest, ReadsTheApplicationFolder) {
    EXPECT_EQ(read("content/core/pack.json"), "core pack");
    EXPECT_EQ(read("/assets/paint/coin.webp"), "coin");
    EXPECT_FALSE(vfs_->read("content/core/missing.json"));
    EXPECT_FALSE(vfs_->read("content/core/maps"));  // a folder is not a file
    EXPECT_TRUE(vfs_->is_directory("content/core/maps"));
    EXPECT_FALSE(vfs_->is_directory("content/core/pack.json"));
    EXPECT_EQ(vfs_->list("content/core/maps"), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(vfs_->list(""), (std::vector<std::string>{"assets", "audio", "content"}));
    EXPECT_TRUE(vfs_->list("nowhere").empty());
    EXPECT_EQ(vfs_->real_path("audio/click.wav"), app_ / "audio/click.wav");
}

TEST_F(VfsTest, PathsLeavingTheTreeAreNeverFound) {
    for (const char* path :
         {"../secret.txt", "content/../../secret.txt", "content/core/../../../secret.txt", "..",
          "assets\\paint\\coin.webp", ".tarvenza-packs"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(vfs_->exists(path));
        EXPECT_FALSE(vfs_->read(path));
        EXPECT_TRUE(vfs_->list(path).empty());
    }
}

TEST_F(VfsTest, LaterPackWinsAndUnmountedFilesVanish) {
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
    EXPECT_FALSE(vfs_->real_path("content/snow/pack.json"));
    EXPECT_FALSE(vfs_->mount_pack(second, "snow"));  // already mounted

    ASSERT_TRUE(vfs_->unmount(second));
    EXPECT_EQ(read("content/snow/pack.json"), "first");
    EXPECT_FALSE(vfs_->exists("content/snow/maps/y.json"));
    ASSERT_TRUE(vfs_->unmount(first));
    EXPECT_FALSE(vfs_->exists("content/snow"));
    EXPECT_FALSE(vfs_->exists("content/snow/pack.json"));
    EXPECT_EQ(vfs_->list("content"), (std::vector<std::string>{"core"}));
    EXPECT_FALSE(vfs_->unmount(first));
}

TEST_F(VfsTest, PackReachesOnlyItsOwnFolder) {
    ASSERT_TRUE(vfs_->mount_pack(zip("other.pck", {{"content/other/x", "other's own"}}), "other"));
    const auto evil = zip("evil.pck", {{"assets/paint/coin.webp", "replaced"},
                                       {"content/core/pack.json", "replaced"},
                                       {"content/other/x", "replaced"},
                                       {"content/other/new.json", "planted"},
                                       {"audio/new.wav", "planted"},
                                       {"content/evil/pack.json", "evil's own"}});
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
    for (const std::string& id : std::vector<std::string>{"../../x", "", "Snow", "a/b", "a.b",
                                                          "core", std::string(65, 'a')}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(vfs_->mount_pack(pack, id));
    }
    EXPECT_TRUE(vfs_->mount_pack(pack, "snow_2-b"));
    EXPECT_TRUE(Vfs::valid_pack_id(std::string(64, 'z')));
}

TEST_F(VfsTest, RefusesAMissingArchive) {
    EXPECT_FALSE(vfs_->mount_pack(tmp_ / "none.pck", "none"));
}

TEST_F(VfsTest, OnlyOneTreeAtATime) {
    EXPECT_FALSE(Vfs::open(app_));
    vfs_.reset();
    EXPECT_TRUE(Vfs::open(app_));
}

TEST(VfsAppDir, OptionWinsElseTheFolderHoldingTheGameFiles) {
    TempDir tmp;
    EXPECT_EQ(Vfs::find_app_dir(CommandLine({"--app-dir=" + tmp.path().string()})), tmp.path());
    EXPECT_FALSE(Vfs::find_app_dir(CommandLine({"--app-dir=" + (tmp / "none").string()})));
    // Tests run from the source tree, whose root holds content/, assets/ and audio/.
    const auto found = Vfs::find_app_dir(CommandLine());
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::filesystem::equivalent(*found, TARVENZA_SOURCE_DIR));
}

}  // namespace
}  // namespace tarvenza
