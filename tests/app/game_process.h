#pragma once
// Starts the built game binary headless with a command line and collects what it printed on
// standard output and its exit status. The environment of the tests (offscreen video, silent
// OpenAL) passes on to it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace tarvenza::test {

struct GameRun {
    int exit_code = -1;
    std::string out;
};

inline GameRun run_game(const std::vector<std::string>& args) {
    // Every argument is the test's own, quoted whole for the shell.
    std::string command = std::string("'") + TARVENZA_BINARY + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>/dev/null";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    return run;
}

}  // namespace tarvenza::test
