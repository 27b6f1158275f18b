// Start-up: only pack files whose digest still matches are mounted and scanned, and a pack
// file reaches no file outside its own folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "content/car_record.h"
#include "content/content.h"
#include "content/installed_pack.h"
#include "content/pack_limits.h"
#include "pack_world.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"

namespace tarvenza {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The smallest pack record that registers a map. Most tests never supply m.json, which is enough
// because a map without a readable file is still registered. The id is pasted in unescaped, so it
// must not contain quotes or backslashes.
std::string pack_json(const char* map_id) {
    return std::string(R"({"schema": 2, "maps": [{"id": ")") + map_id + R"(", "file": "m.json"}]})";
}

// Lists the packs that survived start-up in the order the registry keeps them, so ElementsAre
// checks the order as well as the selection.
std::vector<std::string> installed_ids(const Content& content) {
    std::vector<std::string> ids;
    for (const InstalledPack& pack : content.installed()) ids.push_back(pack.id);
    return ids;
}

// The application folder holds a core pack with the single map core_map. The world is not started
// here, because each test first has to install its packs. app is declared before world, so the
// folder is removed only after the world that reads it is gone.
class Start : public ::testing::Test {
protected:
    void SetUp() override { app.write("content/core/pack.json", pack_json("core_map")); }
    test::TempDir app;
    test::PackWorld world;
};

TEST_F(Start, PacksWithAWrongDigestOrNoFileAreDropped) {
    world.install("good", {{"content/good/pack.json", pack_json("good_map")}});
    // The last argument replaces the digest written to the registry, so the file is there and well
    // formed but does not match its record.
    world.install("tampered", {{"content/tampered/pack.json", pack_json("bad_map")}},
                  std::string(64, '0'));
    // Here the registry has a record while no pack file was ever written.
    world.list_installed(
        "gone",
        {{"version", 1}, {"sha256", std::string(64, '0')}, {"file", "user://packs/gone-1.pck"}});
    Content& content = world.start(app.path());
    EXPECT_THAT(installed_ids(content), ElementsAre("good"));
    EXPECT_TRUE(content.maps().contains("good_map"));
    EXPECT_FALSE(content.maps().contains("bad_map"));
    // The registry could leave out a pack that is still mounted, so the file system is asked
    // separately whether its files can be reached.
    EXPECT_TRUE(world.vfs().exists("content/good/pack.json"));
    EXPECT_FALSE(world.vfs().exists("content/tampered/pack.json"));
    EXPECT_TRUE(
        std::filesystem::exists(world.packs_dir() / "tampered-1.pck"));  // the disk is left alone
}

TEST_F(Start, PackFileNamesOutsideThePacksFolderAreNeverOpened) {
    const auto real = world.install("good", {{"content/good/pack.json", pack_json("good_map")}});
    // The digest of the real file goes into every record below, so the file name is the only thing
    // left to refuse.
    const std::string digest = sha256_file_hex(real).value_or("");
    // The copy makes sure that a file really exists at the outside path. Otherwise the pack would
    // be dropped as missing and the check on the name would go untested.
    std::filesystem::copy_file(real, world.data_dir() / "elsewhere.pck");
    // The same bytes under a name that is no pack file's, in the packs folder itself.
    std::filesystem::copy_file(real, world.packs_dir() / "good-1.zip");
    // In turn: a path that climbs out of the packs folder, one that never enters it, an absolute
    // path, and a file in the right folder with the wrong extension.
    const std::string files[] = {"user://packs/../elsewhere.pck", "user://elsewhere.pck",
                                 (world.data_dir() / "elsewhere.pck").string(),
                                 "user://packs/good-1.zip"};
    for (const std::string& file : files) {
        world.list_installed("good", {{"version", 1}, {"sha256", digest}, {"file", file}});
        EXPECT_THAT(installed_ids(world.start(app.path())), IsEmpty()) << file;
    }
}

TEST_F(Start, PacksThatWouldUnpackTooMuchAreRefusedWithOneLineAtEveryStart) {
    using Limits = PackLimits;
    // Gives the smallest size that breaks a limit. Declared sizes are 32-bit, so the limit must
    // stay below 0xFFFFFFFF: at that value the sum would be cut to 0 and the pack would look
    // small.
    const auto over = [](std::uintmax_t max) { return static_cast<std::uint32_t>(max + 1); };
    // Each row oversizes a single file, so a refusal points to the limit for that kind of file.
    // The first claims 4294967295 bytes for its pack.json, one byte short of 4 GiB.
    const struct {
        const char* id;
        test::DeclaredSizes declared;  // by the file's name inside the pack folder
    } refused[] = {
        {"claims4gib", {{"pack.json", 0xFFFFFFFFu}}},
        {"bigmap", {{"m.json", over(Limits::RECORD_MAX)}}},
        {"bigpicture", {{"sky.png", over(Limits::PICTURE_MAX)}}},
        {"bigsound", {{"song.ogg", over(Limits::SOUND_MAX)}}},
    };
    for (const auto& pack : refused) {
        const std::string folder = std::string("content/") + pack.id + "/";
        test::DeclaredSizes declared;
        // The table uses bare names while the archive knows its entries by full path, so the pack
        // folder is put in front.
        for (const auto& [name, size] : pack.declared) declared[folder + name] = size;
        // The real contents are a few bytes long and only the declared sizes are large, so the
        // refusal has to come from what the archive claims, before anything is unpacked.
        world.install(pack.id,
                      {{folder + "pack.json", pack_json(pack.id)},
                       {folder + "m.json", "{}"},
                       {folder + "sky.png", "png"},
                       {folder + "song.ogg", "ogg"}},
                      std::nullopt, 1, declared);
    }
    // Many files, each within its own limit, that add up to more than a pack may hold.
    test::ZipEntries many{{"content/many/pack.json", pack_json("many_map")}};
    test::DeclaredSizes many_sizes;
    // Runs until the files before this one already exceed the pack limit. With limits of 4 and 10,
    // i takes 0, 1 and 2, and three files declare 12 in total. An exact multiple such as 4 and 8
    // also gives three files, so the sum is over the limit and never just equal to it.
    for (std::uintmax_t i = 0; i * Limits::RECORD_MAX <= Limits::PACK_MAX; ++i) {
        const std::string name = "content/many/part" + std::to_string(i) + ".json";
        many.emplace_back(name, "{}");
        many_sizes[name] = static_cast<std::uint32_t>(Limits::RECORD_MAX);
    }
    world.install("many", many, std::nullopt, 1, many_sizes);
    // A picture larger than a record may be, a sound larger than a picture: each within its kind.
    world.install("fits",
                  {{"content/fits/pack.json", pack_json("fits_map")},
                   {"content/fits/sky.png", "png"},
                   {"content/fits/song.wav", "wav"}},
                  std::nullopt, 1,
                  {{"content/fits/sky.png", over(Limits::RECORD_MAX)},
                   {"content/fits/song.wav", over(Limits::PICTURE_MAX)}});

    // The second start repeats the check because the refused files stay installed: they must be
    // refused again, and again with one line. The capture is renewed each time, so the lines of
    // the first start are not counted twice.
    for (int start = 0; start < 2; ++start) {
        testing::internal::CaptureStdout();
        Content& content = world.start(app.path());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_THAT(installed_ids(content), ElementsAre("fits"));
        EXPECT_TRUE(content.maps().contains("fits_map"));
        EXPECT_FALSE(content.maps().contains("many_map"));
        for (const std::string id : {"claims4gib", "bigmap", "bigpicture", "bigsound", "many"}) {
            const std::string line = "CONTENT refused pack " + id + ":";
            EXPECT_NE(log.find(line), std::string::npos) << log;
            // The first and the last match are the same only if the line occurs once. Both would
            // also agree when there is no match, which is why the check above comes first.
            EXPECT_EQ(log.find(line), log.rfind(line)) << "more than one line for " << id;
            EXPECT_FALSE(world.vfs().exists("content/" + id + "/pack.json"));
        }
    }
}

// zeta is installed before alpha, so an alphabetical scan would give the opposite result. Both
// define "shared", and the pack scanned last, alpha, owns it.
TEST_F(Start, ScanOrderIsCoreThenTheRegistryOrder) {
    world.install("zeta", {{"content/zeta/pack.json", pack_json("shared")}});
    world.install("alpha", {{"content/alpha/pack.json", pack_json("shared")}});
    Content& content = world.start(app.path());
    EXPECT_THAT(installed_ids(content), ElementsAre("zeta", "alpha"));
    EXPECT_EQ(content.maps().find("shared")->pack, "alpha");
}

// The id core belongs to the application folder. One pack in packs() together with core_map shows
// that the application's own core was scanned, and the missing impostor shows that the archive was
// not read in its place.
TEST_F(Start, AnInstalledCoreIsNeitherMountedNorScannedTwice) {
    world.install("core", {{"content/core/pack.json", pack_json("impostor")}});
    Content& content = world.start(app.path());
    EXPECT_THAT(installed_ids(content), IsEmpty());
    EXPECT_THAT(content.packs().size(), 1u);
    EXPECT_TRUE(content.maps().contains("core_map"));
    EXPECT_FALSE(content.maps().contains("impostor"));
}

TEST_F(Start, PackArchiveCannotReplaceFilesOutsideItsFolder) {
    app.write("assets/paint/sky.jpg", "the game's sky");
    // Read from disk before the start, to compare it byte for byte with what the mounted file
    // system returns afterwards.
    const std::string core_pack = read_file(app / "content/core/pack.json").value_or("");
    // Only the first entry lies in the pack's own folder. The pack is still accepted for that
    // entry, while the other three must have no effect.
    world.install("evil", {{"content/evil/pack.json", pack_json("evil_map")},
                           {"content/core/pack.json", pack_json("hijacked")},
                           {"content/other/pack.json", pack_json("other_map")},
                           {"assets/paint/sky.jpg", "a pack's sky"}});
    Content& content = world.start(app.path());
    EXPECT_TRUE(content.maps().contains("evil_map"));
    EXPECT_TRUE(content.maps().contains("core_map"));
    EXPECT_FALSE(content.maps().contains("hijacked"));
    EXPECT_FALSE(content.maps().contains("other_map"));
    EXPECT_EQ(world.vfs().read("content/core/pack.json"), core_pack);
    EXPECT_EQ(world.vfs().read("assets/paint/sky.jpg"), "the game's sky");
    // No other source provides this path, so the check covers adding a file under a foreign
    // folder, beyond replacing one that exists.
    EXPECT_FALSE(world.vfs().exists("content/other/pack.json"));
}

TEST_F(Start, CreatesThePacksFolderAndStartsEmptyWithoutARegistry) {
    // The umask is cleared so that owner-only access can come only from the code that creates the
    // folder. Under a umask of 077 a folder made with mode 0777 would end up as 0700 too and hide
    // the difference. The umask belongs to the whole process, so it is restored right after the
    // start.
    const mode_t before = ::umask(0);
    Content& content = world.start(app.path());
    ::umask(before);
    EXPECT_TRUE(std::filesystem::is_directory(world.packs_dir()));
    EXPECT_EQ(std::filesystem::status(world.packs_dir()).permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_THAT(installed_ids(content), IsEmpty());
    EXPECT_TRUE(content.maps().contains("core_map"));
}

// A pack whose numbers are absurd costs at most its own maps and cars: the core pack and
// the other packs load as ever, and what of the pack loads carries held numbers.
TEST(HostilePack, CostsAtMostItsOwnContent) {
    test::PackWorld world;
    world.install_folder("extra1", test::FIXTURES / "packs/extra1");
    // 1e308 is still a finite double, so the record parses and the numbers have to be limited
    // afterwards. 1e39 is an ordinary double but lies beyond the largest float, about 3.4e38.
    const std::string huge_car =
        R"({"id": "wild", "order": 1e308, "price": 7.7e18, "top_kmh": 1e308,
        "top_gain": 1e308, "torque": 1e308, "radius": -1e308, "grip": 1e308, "grip_gain": 1e308,
        "spring": 1e308, "damping": 1e308, "travel": 1e308, "nitro": 1e308, "air": 1e308, "tank": 1e308,
        "burn": 1e308, "mass": 1e308, "wheel_mass": -1e308, "drive": "rear",
        "wheel_rear": [1e39, 1e39], "wheel_front": [-1e308, 20], "poly": [[1e308, 1e308]]})";
    world.install("wild",
                  {{"content/wild/pack.json", R"({"schema": 2, "version": 1e308,
                              "maps": [{"id": "wild_map", "file": "m.json", "order": 1e308},
                                       {"id": "wild_track", "file": "t.json"}],
                              "cars": [{"id": "wild", "file": "car.json"}, {"id": "spill", "file": "spill.json"}]})"},
                   {"content/wild/m.json", R"({"finish": 1e308, "points": [[0, 1e308], [1e308, 0]],
                              "coins": [[10, 1, 7.7e18]], "art": {"friction": 1e111}})"},
                   {"content/wild/t.json", R"({"endless": true, "order": -1e308, "seed": 1e308,
                              "stars": [1e308, -1e308, 5]})"},
                   {"content/wild/car.json", huge_car},
                   {"content/wild/spill.json", R"({"id": "spill", "torque": 1e400})"}});
    // The output is captured only to keep it out of the test log, and the text is discarded.
    testing::internal::CaptureStdout();
    const Content& content = world.start(test::FIXTURES / "app");
    testing::internal::GetCapturedStdout();

    for (const char* id : {"douro", "campo", "c_finite", "hill", "x1", "wild_map", "wild_track"})
        EXPECT_TRUE(content.maps().contains(id)) << id;
    EXPECT_TRUE(content.map_data("wild_map").is_object());
    for (const char* id : {"rally", "buggy", "wild"})
        EXPECT_TRUE(content.cars().contains(id)) << id;
    // 1e400 does not fit a double, so the parser rejects the whole file. The pack's other car and
    // both its maps are registered all the same.
    EXPECT_FALSE(content.cars().contains("spill")) << "a file no parser reads is one car lost";

    const Json& wild = content.car_def("wild");
    // Values are held at the nearer end of the field's range: a mass of 1e308 becomes the upper
    // limit and a radius of -1e308 the lower one. Reading them as double makes the comparison
    // independent of how the number is stored.
    EXPECT_EQ(wild["mass"].get<double>(), CarRecord::range("mass").hi);
    EXPECT_EQ(wild["radius"].get<double>(), CarRecord::range("radius").lo);
    EXPECT_EQ(wild["wheel_rear"],
              Json::array({CarRecord::POINT_RANGE.hi, CarRecord::POINT_RANGE.hi}));
    EXPECT_EQ(wild["price"].get<double>(), CarRecord::range("price").hi);
}

// Of four records two remain: "../evil" has an unusable id and beta is not an object. zeta stays
// ahead of alpha because the order of the file counts, which later decides the scan order.
TEST(InstalledPack, RegistryKeepsFileOrderCastsVersionsAndSkipsBadIds) {
    const auto packs = InstalledPack::parse_registry(R"({
        "zeta": {"version": 3.0, "sha256": "ab", "file": "user://packs/zeta-3.pck", "type": "map"},
        "../evil": {"version": 1},
        "alpha": {"version": 1e300},
        "beta": "not a record"})");
    // Stops the test on a wrong count, since the lines below index both elements.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].id, "zeta");
    EXPECT_EQ(packs[0].version, 3);
    EXPECT_EQ(packs[0].file_name(), "zeta-3.pck");
    EXPECT_EQ(packs[1].id, "alpha");
    // 1e300 fits no integer type. The exact result is left open, but it must stay positive and not
    // turn into a negative version.
    EXPECT_GT(packs[1].version, 0);
    EXPECT_EQ(packs[1].file_name(), "");
    // A registry that is no object, or no JSON at all, gives an empty list instead of an
    // exception, so the game can start without packs.
    EXPECT_THAT(InstalledPack::parse_registry("[1, 2]"), IsEmpty());
    EXPECT_THAT(InstalledPack::parse_registry("not json"), IsEmpty());
}

}  // namespace
}  // namespace tarvenza
