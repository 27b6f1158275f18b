// Throughput of the file helpers the game leans on: random numbers and text hashes for map
// generation, SHA-256 for verifying downloaded packs (beside the system's sha256sum on the
// same file), and Zstandard for ghost files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/prng.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"
#include "platform/io/zstd_codec.h"

namespace tarvenza {
namespace {

// Measures number generation, hashing and compression over made-up data whose generators start
// from fixed seeds, so runs can be compared. Inputs are prepared before the timed loops, and the
// item or byte totals set after them turn times into rates. The two benchmarks over the 64 MiB
// file share pack_file(), and both get the system tool's time from sha256sum_seconds().
constexpr std::size_t PACK_FILE_SIZE = std::size_t{64} << 20;

// Keeps the low 8 bits of each 32-bit draw, so every byte costs one draw.
std::string sample_bytes(std::size_t size) {
    Prng prng(7);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(prng.next_u32());
    return out;
}

// Looks like a ghost file's frames: numbers that change slowly, as text.
std::string ghost_like(std::size_t size) {
    std::string out;
    Prng prng(3);
    double x = 0;
    while (out.size() < size) {
        // Steps of 0 to 4 never go back: with x at 2.7 and then 5.1, the records start with 2 and
        // 5. The second number of each is a fresh draw.
        x += prng.randf_range(0.0, 4.0);
        out += std::to_string(static_cast<int>(x)) + "," +
               std::to_string(prng.randi_range(-40, 40)) + ";";
    }
    // The last record may run past size; the cut, even inside a number, gives exactly the length
    // asked for, which BM_ZstdDecompress1MiB counts on for its rate.
    out.resize(size);
    return out;
}

// A 64 MiB file written once for the whole run.
const std::filesystem::path& pack_file() {
    // The lambda runs on the first call alone, so callers fetch the path before their timed loop.
    // The process id keeps two runs side by side from writing the same file.
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("tarvenza-bench-" + std::to_string(::getpid()) + ".pck");
        write_file_atomic(p, sample_bytes(PACK_FILE_SIZE));
        return p;
    }();
    return path;
}

struct RemovePackFile {
    ~RemovePackFile() {
        std::error_code ec;
        std::filesystem::remove(pack_file(), ec);
    }
} remove_pack_file;

// Seconds the system's sha256sum takes over the file, run as a process.
double sha256sum_seconds(const std::filesystem::path& file) {
    // The time covers starting a shell and the tool as well as the hashing.
    const std::string command = "sha256sum '" + file.string() + "' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(command.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Zero marks a command that failed; when all three runs give it, BM_Sha256File64MiB leaves its
    // counter out instead of dividing by zero.
    return rc == 0 ? took.count() : 0.0;
}

void BM_PrngNextU32(benchmark::State& state) {
    Prng prng(42);
    for (auto _ : state) benchmark::DoNotOptimize(prng.next_u32());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrngNextU32);

void BM_PrngRandiRange(benchmark::State& state) {
    Prng prng(42);
    for (auto _ : state) benchmark::DoNotOptimize(prng.randi_range(0, 9999));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrngRandiRange);

void BM_Hash32(benchmark::State& state) {
    // The fixed start is 23 characters, so the arguments 16 and 4096 hash 39 and 4119 bytes; the
    // rate goes by text.size(), not by the argument.
    const std::string text =
        "2024-05-17:daily:douro:" + std::string(static_cast<std::size_t>(state.range(0)), 'k');
    for (auto _ : state) benchmark::DoNotOptimize(hash32(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Hash32)->Arg(16)->Arg(4096);

void BM_Sha256Memory(benchmark::State& state) {
    const std::string data = sample_bytes(1 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(Sha256::hex(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Sha256Memory);

// Ours over the 64 MiB file; "vs_sha256sum" is our time over sha256sum's on the same file
// (below 1 means faster), measured in this run.
void BM_Sha256File64MiB(benchmark::State& state) {
    const auto& file = pack_file();
    // Summed by hand, as the ratio below needs our total in seconds.
    double ours = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sha256_file_hex(file));
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double theirs = 0;
    constexpr int RUNS = 3;
    for (int i = 0; i < RUNS; ++i) theirs += sha256sum_seconds(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PACK_FILE_SIZE));
    // Compares time per pass: 0.5 s over 10 iterations against 0.3 s over 3 runs gives 0.05 / 0.1
    // = 0.5.
    if (theirs > 0)
        state.counters["vs_sha256sum"] =
            (ours / static_cast<double>(state.iterations())) / (theirs / RUNS);
}
BENCHMARK(BM_Sha256File64MiB)->Unit(benchmark::kMillisecond);

void BM_Sha256sumProcess64MiB(benchmark::State& state) {
    const auto& file = pack_file();
    // The measured time is handed over as the iteration's own, which UseManualTime() below makes
    // the reported figure.
    for (auto _ : state) state.SetIterationTime(sha256sum_seconds(file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PACK_FILE_SIZE));
}
BENCHMARK(BM_Sha256sumProcess64MiB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ZstdRoundTrip1MiB(benchmark::State& state) {
    const std::string data = ghost_like(1 << 20);
    std::size_t packed_size = 0;
    for (auto _ : state) {
        const std::string packed = zstd_compress(data);
        packed_size = packed.size();
        benchmark::DoNotOptimize(zstd_decompress(packed));
    }
    // A round trip counts its bytes once, at their unpacked size. The ratio is unpacked over
    // packed, so 1 MiB packed into 256 KiB gives 4.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(data.size()) / static_cast<double>(packed_size);
}
BENCHMARK(BM_ZstdRoundTrip1MiB)->Unit(benchmark::kMillisecond);

void BM_ZstdDecompress1MiB(benchmark::State& state) {
    const std::string packed = zstd_compress(ghost_like(1 << 20));
    for (auto _ : state) benchmark::DoNotOptimize(zstd_decompress(packed));
    // Shifting by 20 multiplies by the 1 MiB each pass unpacks, so the rate is that of the output,
    // not of the smaller packed input.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}
BENCHMARK(BM_ZstdDecompress1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvenza
