// Start-up as a player feels it: from starting the program to its first frame on screen, both
// as whole processes. The game (`tarvenza --headless --frames=1`) is timed against a bare SDL
// window with a GL context, started alternately in the same run, so the ratio holds on a
// loaded machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawning the program to its exit, or a negative value when it failed.
double run_process(const std::vector<std::string>& words) {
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
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1.0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

// A data directory of its own, so the runs never touch the player's saves; the first launch
// happens in the warm-up, and every timed run starts as a returning player's would.
class ScratchDataDir {
public:
    ScratchDataDir()
        : path_(std::filesystem::temp_directory_path() / ("tarvenza_startup_" + std::to_string(getpid()))) {}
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

void BM_FirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ScratchDataDir data;
    const std::vector<std::string> bare = {BARE_WINDOW_BINARY};
    const std::vector<std::string> game = {TARVENZA_BINARY, "--headless", "--frames=1", data.arg(),
                                           "--app-dir=" TARVENZA_SOURCE_DIR};
    if (run_process(game) < 0 || run_process(bare) < 0) {
        state.SkipWithError("the game or the bare window did not start");
        return;
    }
    double bare_total = 0.0, game_total = 0.0;
    for (auto _ : state) {
        const double b = run_process(bare);
        const double g = run_process(game);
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
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
