// A full rescan of a registry the size of a well-stocked install: the core pack in the
// application folder and two installed pack files, each pack with 50 maps and 20 cars.
// The baseline reads and parses the same files through the same file tree without building
// anything, so the figure shows what the registry itself adds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/content.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "platform/io/sha256.h"
#include "platform/io/vfs.h"
#include "support/zip_writer.h"

namespace tarvenza {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway install on disk and times two passes over it: one that just reads and parses
// its JSON, one that calls rescan() on the registry. World writes out what pack_files() makes for
// each pack, opens the file tree and starts the registry. Both benchmarks share the one World from
// world(), built by whichever runs first, before its timed loop. PACKS drives the writing and the
// baseline's reading alike, which keeps the two figures comparable.
constexpr int MAPS_PER_PACK = 50;
constexpr int CARS_PER_PACK = 20;
const char* const PACKS[] = {"core", "hills", "night"};

// The x values rise by 3 from 0 to 399 * 3 = 1197, the finish map_file() gives, so a new count or
// step needs a new finish too.
Json finite_points() {
    Json points = Json::array();
    for (int i = 0; i < 400; ++i) points.push_back({i * 3.0, (i % 17) * 0.37});
    return points;
}

// Even n gives an endless map with a theme and art, odd n one with 400 points, so a pack's 50 maps
// split into 25 of each kind.
Json map_file(const std::string& id, int n) {
    if (n % 2 == 0) {
        return {{"id", id},
                {"endless", true},
                {"order", n},
                {"theme", "douro"},
                {"seed", n},
                {"name", {{"pt", id}, {"en", id}}},
                {"art",
                 {{"far", "paint/far.webp"},
                  {"mid", "paint/mid.webp"},
                  {"sky", "assets/paint/sky.jpg"},
                  {"grass", {0.4, 0.5, 0.16}},
                  {"deco", {"olive", "pine"}}}}};
    }
    return {{"id", id},
            {"name", id},
            {"points", finite_points()},
            {"finish", 1197},
            {"coins", Json::array({{10, 1, 5}, {20, 2, 25}})},
            {"checkpoints", {300, 600, 900}}};
}

Json car_file(const std::string& id, int n) {
    return {{"id", id},
            {"order", n},
            {"top_kmh", 120},
            {"top_gain", 40},
            {"torque", 9000},
            {"radius", 22},
            {"grip", 1.1},
            {"grip_gain", 0.4},
            {"spring", 30},
            {"damping", 2},
            {"travel", 18},
            {"nitro", 600},
            {"air", 4000},
            {"tank", 100},
            {"burn", 1},
            {"mass", 8},
            {"wheel_mass", 1},
            {"drive", "rear"},
            {"wheel_rear", {-32, 12}},
            {"wheel_front", {34, 12}},
            {"helmet", {0, -30}},
            {"poly", {{-50, -10}, {50, -10}, {50, 10}, {-50, 10}}},
            {"paints", {{0, 1}, {1, 2}, {2, 3}}},
            {"sprite", {{"file", "art/" + id + ".webp"}}},
            {"sound", {{"low", "audio/low.wav"}, {"high", "audio/high.wav"}}}};
}

// name → contents of one pack's files, below content/<pack>/.
test::ZipEntries pack_files(const std::string& pack) {
    test::ZipEntries files;
    Json record = {{"schema", 2},
                   {"maps", Json::array()},
                   {"cars", Json::array()},
                   {"liveries", "liveries.json"}};
    for (int n = 0; n < MAPS_PER_PACK; ++n) {
        // The pack's name in front keeps ids apart between packs: core_map0 and hills_map0 would
        // otherwise both be map0.
        const std::string id = pack + "_map" + std::to_string(n);
        record["maps"].push_back({{"id", id}, {"file", "maps/" + id + ".json"}});
        files.emplace_back("maps/" + id + ".json", map_file(id, n).dump());
    }
    for (int n = 0; n < CARS_PER_PACK; ++n) {
        const std::string id = pack + "_car" + std::to_string(n);
        record["cars"].push_back({{"id", id}, {"file", "cars/" + id + ".json"}});
        files.emplace_back("cars/" + id + ".json", car_file(id, n).dump());
    }
    files.emplace_back("liveries.json",
                       Json{{"stripes", {{{"id", pack + "_s"}, {"file", "s.png"}}}},
                            {"colors", {{1, 0, 0}, {0, 0, 1}}}}
                           .dump());
    // Dumped last, once both loops have filled its lists. That makes 50 + 20 + 2 = 72 files a
    // pack, all JSON: the pictures and sounds they name are not written.
    files.emplace_back("pack.json", record.dump(1));
    return files;
}

// The generated tree for the length of the program.
class World {
public:
    World() {
        std::string pattern = (fs::temp_directory_path() / "tarvenza-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        Json installed = Json::object();
        // The copy into a std::string makes the == below compare text, where two const char* would
        // compare addresses.
        for (const std::string pack : PACKS) {
            test::ZipEntries files = pack_files(pack);
            for (auto& [name, data] : files) name = "content/" + pack + "/" + name;
            if (pack == "core") {
                for (const auto& [name, data] : files)
                    write_file_atomic(root_ / "app" / name, data);
                continue;
            }
            const std::string file = pack + "-1.pck";
            fs::create_directories(root_ / "data/packs");
            test::write_zip(root_ / "data/packs" / file, files);
            // The hash is taken from the finished file, so this has to follow write_zip().
            installed[pack] = {{"version", 1},
                               {"sha256", *sha256_file_hex(root_ / "data/packs" / file)},
                               {"file", "user://packs/" + file},
                               {"type", "map"}};
        }
        write_file_atomic(root_ / "data/packs/installed.json", installed.dump(1));
        // The tree is opened on app, where just core lies; hills and night sit in data/packs and
        // can reach it only through content_, which is given both the tree and the data folder. So
        // start() has to come before the baseline's reads.
        vfs_ = Vfs::open(root_ / "app");
        ContentSetup setup;
        setup.data_dir = root_ / "data";
        content_.emplace(*vfs_, std::move(setup));
        content_->start();
    }
    ~World() {
        // Members outlive a destructor's body, so both are ended by hand, the registry before the
        // tree it was given, and the folder goes last. The error_code form keeps a failed removal
        // from throwing here.
        content_.reset();
        vfs_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Content& content() { return *content_; }
    const Vfs& vfs() const { return *vfs_; }

private:
    fs::path root_;
    std::optional<Vfs> vfs_;
    std::optional<Content> content_;
};

World& world() {
    static World w;
    return w;
}

// One iteration reads 3 * 72 = 216 files: each pack.json first, as its lists name the map and car
// files. A file that can't be read is parsed as empty text.
void BM_ReadAndParseEveryFile(benchmark::State& state) {
    const Vfs& vfs = world().vfs();
    for (auto _ : state) {
        for (const std::string pack : PACKS) {
            const std::string folder = "content/" + pack;
            const Json record = parse_json(vfs.read(folder + "/pack.json").value_or(""));
            for (const char* list : {"maps", "cars"})
                for (const Json& entry : jarray(record, list))
                    benchmark::DoNotOptimize(
                        parse_json(vfs.read(folder + "/" + jget(entry, "file", "")).value_or("")));
            benchmark::DoNotOptimize(parse_json(vfs.read(folder + "/liveries.json").value_or("")));
        }
    }
}
BENCHMARK(BM_ReadAndParseEveryFile)->Unit(benchmark::kMillisecond);

// World has already started the registry, so this times repeated rescans of unchanged files. The
// packs list 150 maps and 60 cars; lower counters mean the registry holds less than the baseline
// read.
void BM_Rescan(benchmark::State& state) {
    Content& content = world().content();
    for (auto _ : state) content.rescan();
    state.counters["maps"] = static_cast<double>(content.maps().size());
    state.counters["cars"] = static_cast<double>(content.cars().size());
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvenza
