/*
 * Sorts the process's arguments into named options and positional words and answers typed look-ups
 * on them. Both constructors pass each argument to add, which fills the option map, the name order
 * and the positional list; the getters all read the map through value.
 */
#include "platform/sys/command_line.h"

#include <charconv>
#include <cstdlib>

namespace tarvenza {

CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) add(argv[i]);
}

CommandLine::CommandLine(const std::vector<std::string>& args) {
    for (const auto& a : args) add(a);
}

void CommandLine::add(std::string_view arg) {
    // A lone "--" carries no name, so it stays positional, as does "-x".
    if (!arg.starts_with("--") || arg.size() == 2) {
        positional_.emplace_back(arg);
        return;
    }
    arg.remove_prefix(2);
    const auto eq = arg.find('=');
    // Only the first '=' splits: "--a=b=c" is "a" with "b=c".
    std::string name(arg.substr(0, eq));
    std::optional<std::string> value;
    if (eq != std::string_view::npos) value = std::string(arg.substr(eq + 1));
    // A repeated option keeps its first place in the order but takes its last value.
    if (!options_.contains(name)) order_.push_back(name);
    options_[name] = std::move(value);
}

bool CommandLine::has(std::string_view name) const { return options_.contains(std::string(name)); }

std::optional<std::string> CommandLine::value(std::string_view name) const {
    const auto it = options_.find(std::string(name));
    return it == options_.end() ? std::nullopt : it->second;
}

std::string CommandLine::get(std::string_view name, std::string_view fallback) const {
    return value(name).value_or(std::string(fallback));
}

long long CommandLine::get_int(std::string_view name, long long fallback) const {
    const auto v = value(name);
    if (!v) return fallback;
    long long out = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole text must parse: "12px" or an overflow gives the fallback.
    return ec == std::errc() && end == v->data() + v->size() ? out : fallback;
}

double CommandLine::get_real(std::string_view name, double fallback) const {
    const auto v = value(name);
    // On "" strtod would stop at the end at once and pass for 0.
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    const double out = std::strtod(v->c_str(), &end);
    return end == v->c_str() + v->size() ? out : fallback;
}

}  // namespace tarvenza
