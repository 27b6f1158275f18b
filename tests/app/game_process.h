#pragma once
// Starts the built game binary headless with a command line and collects what it printed on
// standard output and its exit status. The environment of the tests (offscreen video, silent
// OpenAL) passes on to it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tarvenza::test {

struct GameRun {
    int exit_code = -1;
    std::string out;
};

// The text quoted whole for the shell; the tests' own arguments hold no single quote.
inline std::string shell_quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Runs a shell command line and collects its standard output and exit status.
inline GameRun run_command(const std::string& command) {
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

// Every run is pointed at no service and no manifest unless the test names its own, so no
// test reaches the network: without an address the game sends nothing there.
inline GameRun run_game(const std::vector<std::string>& args) {
    std::string command = shell_quoted(TARVENZA_BINARY);
    for (const std::string& arg : args) command += " " + shell_quoted(arg);
    for (const std::string_view offline : {"--service-url=", "--content-url="}) {
        bool named = false;
        for (const std::string& arg : args) named = named || arg.starts_with(offline);
        if (!named) command += " " + shell_quoted(offline);
    }
    return run_command(command + " 2>/dev/null");
}

}  // namespace tarvenza::test
