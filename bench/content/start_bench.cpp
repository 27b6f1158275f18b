// What a start costs with crafted pack files installed: a pack of a few hundred bytes whose
// entries claim 4 GiB, and one whose map claims 300 MiB. The baseline is a start with an
// honest small pack in the same run; each figure comes with the peak memory the start took.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/content.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"
#include "platform/io/vfs.h"
#include "support/zip_writer.h"

namespace tarvenza {
namespace {

namespace fs = std::filesystem;

constexpr const char* PACK_JSON = R"({"schema": 2, "maps": [{"id": "m", "file": "maps/m.json"}]})";

// An application folder with a core pack, and one data folder with a pack installed.
class StartWorld {
public:
    explicit StartWorld(const test::DeclaredSizes& declared) {
        std::string pattern = (fs::temp_directory_path() / "tarvenza-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        write_file_atomic(root_ / "app/content/core/pack.json", R"({"schema": 2})");
        const fs::path pack = root_ / "data/packs/hills-1.pck";
        write_file_atomic(pack, "");
        test::write_zip(pack,
                        {{"content/hills/pack.json", PACK_JSON},
                         {"content/hills/maps/m.json", R"({"endless": true})"}},
                        declared);
        const Json installed = {{"hills",
                                 {{"version", 1},
                                  {"sha256", *sha256_file_hex(pack)},
                                  {"file", "user://packs/hills-1.pck"},
                                  {"type", "map"}}}};
        write_file_atomic(root_ / "data/packs/installed.json", installed.dump(1));
    }
    StartWorld(const StartWorld&) = delete;
    StartWorld& operator=(const StartWorld&) = delete;
    ~StartWorld() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::size_t start() const {
        auto vfs = Vfs::open(root_ / "app");
        ContentSetup setup;
        setup.data_dir = root_ / "data";
        Content content(*vfs, std::move(setup));
        content.start();
        return content.maps().size();
    }

private:
    fs::path root_;
};

// Linux keeps a high-water mark of resident memory that can be reset.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peak_memory_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void run_starts(benchmark::State& state, const test::DeclaredSizes& declared) {
    const StartWorld world(declared);
    std::size_t maps = 0;
    reset_peak_memory();
    for (auto _ : state) maps = world.start();
    state.counters["peak_MiB"] = peak_memory_mib();
    state.counters["maps"] = static_cast<double>(maps);
}

void BM_StartWithAnHonestPack(benchmark::State& state) { run_starts(state, {}); }
BENCHMARK(BM_StartWithAnHonestPack)->Unit(benchmark::kMillisecond);

void BM_StartWithAPackClaiming4GiB(benchmark::State& state) {
    run_starts(state, {{"content/hills/pack.json", 0xFFFFFFFFu},
                       {"content/hills/maps/m.json", 0xFFFFFFFFu}});
}
BENCHMARK(BM_StartWithAPackClaiming4GiB)->Unit(benchmark::kMillisecond);

void BM_StartWithAMapClaiming300MiB(benchmark::State& state) {
    run_starts(state, {{"content/hills/maps/m.json", 300u << 20}});
}
BENCHMARK(BM_StartWithAMapClaiming300MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvenza
