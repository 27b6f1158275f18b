#pragma once
// What one run of the load tool does, from its command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvenza::load {

struct LoadOptions {
    // The service processes; clients are dealt out among them in turn.
    std::vector<std::string> urls;
    // The authority the service's certificate is signed by (empty: plain HTTP).
    std::filesystem::path ca;
    int clients = 200;
    double seconds = 60.0;
    // The endless tracks scores are posted on.
    std::vector<std::string> maps = {"douro", "campo_aberto", "serra_alta", "noite_escura"};
    // Where the players and their acknowledged bests are written at the end (empty: nowhere).
    std::filesystem::path ledger_out;
    // A ledger to check against the service instead of loading it.
    std::filesystem::path check;
};

// The options, or nothing (after a line saying what is wrong) when the command line is bad.
std::optional<LoadOptions> parse_load_options(int argc, char** argv);

extern const char* const LOAD_USAGE;

}  // namespace tarvenza::load
