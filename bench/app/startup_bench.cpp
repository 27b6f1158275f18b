// Start-up as a player feels it: from starting the program to its first frame on screen, both
// as whole processes. The game opening on its main menu with the intro passed over
// (`tarvenza --headless --screen=menu --frames=1`) is timed against a bare SDL
// window with a GL context, started alternately in the same run, so the ratio holds on a
// loaded machine. Beside it, the memory a long headless render holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    double seconds = -1.0;  // from spawning to exit; negative when it failed
    double peak_mb = 0.0;   // the most memory it held at once (resident)
};

ProcessRun run_process(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid) return {};
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// A data directory of its own, so the runs never touch the player's saves; the first launch
// happens in the warm-up, and every timed run starts as a returning player's would.
class ScratchDataDir {
public:
    ScratchDataDir()
        : path_(std::filesystem::temp_directory_path() /
                ("tarvenza_startup_" + std::to_string(getpid()))) {}
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    std::string arg() const { return "--data-dir=" + path_.string(); }

private:
    std::filesystem::path path_;
};

std::vector<std::string> game_command(const ScratchDataDir& data, int frames) {
    // No service and no manifest: a benchmark reaches no network.
    return {TARVENZA_BINARY,  "--headless",
            "--screen=menu",  "--frames=" + std::to_string(frames),
            data.arg(),       "--app-dir=" TARVENZA_SOURCE_DIR,
            "--service-url=", "--content-url="};
}

void BM_FirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ScratchDataDir data;
    const std::vector<std::string> bare = {BARE_WINDOW_BINARY};
    const std::vector<std::string> game = game_command(data, 1);
    if (run_process(game).seconds < 0 || run_process(bare).seconds < 0) {
        state.SkipWithError("the game or the bare window did not start");
        return;
    }
    double bare_total = 0.0, game_total = 0.0;
    for (auto _ : state) {
        const double b = run_process(bare).seconds;
        const double g = run_process(game).seconds;
        if (b < 0 || g < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        bare_total += b;
        game_total += g;
        state.SetIterationTime(g);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game_total / n * 1e3;
    state.counters["bare_ms"] = bare_total / n * 1e3;
    state.counters["ratio"] = game_total / bare_total;
}
// A long headless render holds as much memory as a short one: the peak after 400 menu frames
// beside the peak after 10, and the bare window's for scale.
void BM_HeadlessMemory(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ScratchDataDir data;
    ProcessRun bare, short_run, long_run;
    for (auto _ : state) {
        bare = run_process({BARE_WINDOW_BINARY});
        short_run = run_process(game_command(data, 10));
        long_run = run_process(game_command(data, 400));
        if (bare.seconds < 0 || short_run.seconds < 0 || long_run.seconds < 0) {
            state.SkipWithError("a run failed");
            return;
        }
    }
    state.counters["bare_mb"] = bare.peak_mb;
    state.counters["frames10_mb"] = short_run.peak_mb;
    state.counters["frames400_mb"] = long_run.peak_mb;
    state.counters["growth"] = long_run.peak_mb / short_run.peak_mb;
}
BENCHMARK(BM_HeadlessMemory)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
