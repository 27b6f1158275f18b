/*
 * Both lookups scan one table, so a listed mode's word converts back to the same mode; names match
 * exactly, including case.
 */
#include "core/race_mode.h"

#include <array>
#include <utility>

namespace tarvenza {

namespace {
constexpr std::array<std::pair<RaceMode, std::string_view>, 4> NAMES = {
    {{RaceMode::career, "career"},
     {RaceMode::event, "event"},
     {RaceMode::extra, "extra"},
     {RaceMode::daily, "daily"}}};
}

std::string_view mode_name(RaceMode mode) {
    for (const auto& [m, name] : NAMES)
        if (m == mode) return name;
    // Reached only for a value outside the table, such as a cast integer.
    return "career";
}

std::optional<RaceMode> mode_from_name(std::string_view name) {
    for (const auto& [m, n] : NAMES)
        if (n == name) return m;
    return std::nullopt;
}

}  // namespace tarvenza
