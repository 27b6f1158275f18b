/*
 * Turns the command line into LoadOptions by starting from the defaults and overwriting a field
 * for each --name=value argument. Parsing stops at the first argument that is unknown or has a bad
 * value, and a line without any URL is refused at the end. When an option is repeated, the last
 * one wins.
 */
#include "load_options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace tarvenza::load {

const char* const LOAD_USAGE =
    "usage: service_load --url=URL[,URL...] [--ca=FILE] [--clients=N] [--seconds=T]\n"
    "                    [--maps=ID,...] [--ledger=FILE]\n"
    "       service_load --url=URL[,URL...] [--ca=FILE] --check=FILE\n"
    "  --url=URL      the service (https://127.0.0.1:8443); several split the clients\n"
    "  --ca=FILE      the authority its certificate is signed by\n"
    "  --clients=N    simulated players, each signed up at the start (default 200)\n"
    "  --seconds=T    how long they post scores and read boards (default 60)\n"
    "  --maps=ID,...  the endless tracks scores are posted on\n"
    "  --ledger=FILE  write the players and their acknowledged bests there at the end\n"
    "  --check=FILE   only check that the service still holds a ledger's bests\n"
    "SIGINT or SIGTERM ends the load early; the ledger is written, the boards not checked.\n";

namespace {

// The '=' must follow the name directly, so --urls=x is not taken for --url. The value may be
// empty, and it is a view into arg, not a copy.
bool value_of(std::string_view arg, std::string_view name, std::string_view& value) {
    if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=')
        return false;
    value = arg.substr(name.size() + 1);
    return true;
}

std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Empty items are dropped: "a,,b," gives a and b, and "," gives an empty list.
        if (comma != 0) out.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

template <typename Number>
bool positive(std::string_view text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number above zero, so "12x", "0" and "-5" fail. out may already be
    // overwritten by then, so the caller has to drop the options on failure.
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

}  // namespace

std::optional<LoadOptions> parse_load_options(int argc, char** argv) {
    LoadOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        bool ok = true;
        if (value_of(arg, "--url", value)) {
            // An empty list is let through here and caught after the loop.
            options.urls = split(value);
        } else if (value_of(arg, "--ca", value)) {
            options.ca = std::string(value);
        } else if (value_of(arg, "--clients", value)) {
            ok = positive(value, options.clients);
        } else if (value_of(arg, "--seconds", value)) {
            ok = positive(value, options.seconds);
        } else if (value_of(arg, "--maps", value)) {
            options.maps = split(value);
            // LoadClient picks a map by index for each round, so it needs at least one.
            ok = !options.maps.empty();
        } else if (value_of(arg, "--ledger", value)) {
            options.ledger_out = std::string(value);
        } else if (value_of(arg, "--check", value)) {
            options.check = std::string(value);
        } else {
            ok = false;
        }
        if (!ok) {
            std::printf("LOAD bad option %s\n%s", argv[i], LOAD_USAGE);
            return std::nullopt;
        }
    }
    // Clients and audit workers choose their URL modulo the size of this list, so it must hold at
    // least one.
    if (options.urls.empty()) {
        std::printf("%s", LOAD_USAGE);
        return std::nullopt;
    }
    return options;
}

}  // namespace tarvenza::load
