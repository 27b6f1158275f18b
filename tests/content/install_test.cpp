// Installing a downloaded pack file into the registry and dropping packs from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/installed_pack.h"
#include "pack_world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"

namespace tarvenza {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The id is pasted into the JSON without escaping, so it must not contain quotes or backslashes.
// The packs below hold no m.json, yet their maps are found: a map is listed by its record alone.
std::string pack_json(const std::string& map_id) {
    return R"({"schema": 2, "maps": [{"id": ")" + map_id + R"(", "file": "m.json"}]})";
}

// A pack file as a finished download leaves it in the packs folder, and its record.
InstalledPack put_pack(const fs::path& packs_dir, const std::string& id, int version,
                       const test::ZipEntries& entries) {
    // The version is part of the file name, so a new version can be written beside the old one
    // while that is still mounted: extra at version 2 becomes extra-2.pck.
    const std::string name = id + "-" + std::to_string(version) + ".pck";
    fs::create_directories(packs_dir);
    EXPECT_TRUE(test::write_zip(packs_dir / name, entries));
    // The digest is taken from the finished file, so the record matches what is on disk.
    return {id, version, sha256_file_hex(packs_dir / name).value_or(""), "user://packs/" + name,
            "map"};
}

// Packs are installed through Content here and not through PackWorld, so what stands in
// installed.json is what Content wrote.
class Install : public ::testing::Test {
protected:
    void SetUp() override { app.write("content/core/pack.json", pack_json("core_map")); }
    // The counter is connected after the world has started, so the scan at startup is not counted
    // and scans begins at 0.
    Content& start() {
        Content& content = world.start(app.path());
        changed = content.content_changed.connect([this] { ++scans; });
        return content;
    }
    // Reads the registry from disk, so the tests see what a later start would find and not what
    // Content holds in memory.
    std::vector<InstalledPack> saved() const {
        return InstalledPack::parse_registry(
            read_file(world.packs_dir() / "installed.json").value_or(""));
    }
    test::TempDir app;
    test::PackWorld world;
    // Declared after world, so it is destroyed before the Content it is connected to.
    Connection changed;
    int scans = 0;
};

TEST_F(Install, NewVersionReplacesTheOldOneWhoseFileGoesOnlyAfterItsUnmount) {
    Content& content = start();
    const InstalledPack v1 = put_pack(world.packs_dir(), "extra", 1,
                                      {{"content/extra/pack.json", pack_json("old_map")},
                                       {"content/extra/only_in_v1.txt", "gone in v2"}});
    // The first version carries a file that the second lacks. If the old archive stayed mounted
    // under the new one, that file would still be found after the update.
    ASSERT_TRUE(content.install(v1));
    EXPECT_TRUE(content.maps().contains("old_map"));
    EXPECT_EQ(scans, 1);

    const InstalledPack v2 = put_pack(world.packs_dir(), "extra", 2,
                                      {{"content/extra/pack.json", pack_json("new_map")}});
    ASSERT_TRUE(content.install(v2));
    EXPECT_EQ(scans, 2);
    EXPECT_TRUE(content.maps().contains("new_map"));
    EXPECT_FALSE(content.maps().contains("old_map"));
    // Nothing of the old file shows through the new one, and the old file is gone.
    EXPECT_FALSE(world.vfs().exists("content/extra/only_in_v1.txt"));
    EXPECT_FALSE(fs::exists(world.packs_dir() / "extra-1.pck"));
    // The record is replaced by id; a second one for extra would leave two versions claiming the
    // same folder.
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].version, 2);
    EXPECT_EQ(saved()[0].sha256, v2.sha256);
    EXPECT_EQ(saved()[0].file, "user://packs/extra-2.pck");

    // The next start finds the same registry.
    Content& again = world.start(app.path());
    // Starting again destroyed the first Content, so the reference content must not be used from
    // here on. The map can now come just from the registry and the pack file on disk.
    EXPECT_TRUE(again.maps().contains("new_map"));
}

TEST_F(Install, FailedInstallLeavesRegistryAndMountsAsTheyWere) {
    Content& content = start();
    ASSERT_TRUE(content.install(put_pack(world.packs_dir(), "extra", 1,
                                         {{"content/extra/pack.json", pack_json("old_map")}})));
    // The raw text is kept, so even a rewrite with the same records in another layout would be
    // noticed.
    const auto before = read_file(world.packs_dir() / "installed.json");

    InstalledPack not_a_pack = {"extra", 2, std::string(64, 'a'), "user://packs/extra-2.pck",
                                "map"};
    write_file_atomic(world.packs_dir() / "extra-2.pck", "not an archive");
    // This is a real archive with its true digest, and just the path in its record is changed to
    // climb out of the packs folder.
    InstalledPack outside = put_pack(world.packs_dir(), "extra", 3,
                                     {{"content/extra/pack.json", pack_json("new_map")}});
    outside.file = "user://packs/../extra-3.pck";
    for (const InstalledPack& pack : {not_a_pack, outside}) {
        SCOPED_TRACE(pack.file);
        EXPECT_FALSE(content.install(pack));
        EXPECT_EQ(read_file(world.packs_dir() / "installed.json"), before);
        EXPECT_TRUE(content.maps().contains("old_map"));
        // A failed update must not cost the player the version that works, so its file has to
        // survive as well as its mount.
        EXPECT_TRUE(fs::exists(world.packs_dir() / "extra-1.pck"));
    }
    // The one scan is from the first install; a refused pack announces no change.
    EXPECT_EQ(scans, 1);
}

TEST_F(Install, DroppedPacksLeaveTheRegistryButKeepTheirFiles) {
    Content& content = start();
    for (const char* id : {"keep", "drop"})
        ASSERT_TRUE(content.install(put_pack(
            world.packs_dir(), id, 1,
            {{"content/" + std::string(id) + "/pack.json", pack_json(std::string(id) + "_map")}})));
    // The two installs have each raised the counter, so it is reset to count the drop alone.
    scans = 0;
    // The function says which packs to keep: true keeps a pack, false drops it.
    content.drop_installed([](const InstalledPack& p) { return p.id == "keep"; });
    EXPECT_EQ(scans, 1);
    EXPECT_FALSE(content.maps().contains("drop_map"));
    EXPECT_TRUE(content.maps().contains("keep_map"));
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0].id, "keep");
    EXPECT_TRUE(fs::exists(world.packs_dir() / "drop-1.pck"));

    content.drop_installed([](const InstalledPack&) { return true; });
    EXPECT_EQ(scans, 1);  // nothing dropped, nothing rescanned
}

}  // namespace
}  // namespace tarvenza
