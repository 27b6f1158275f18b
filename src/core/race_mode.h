#pragma once
// The four kinds of race, and their words as the front end, the records and the command line
// use them.
#include <optional>
#include <string_view>

namespace tarvenza {

enum class RaceMode { career, event, extra, daily };

// "career", "event", "extra" or "daily".
std::string_view mode_name(RaceMode mode);
std::optional<RaceMode> mode_from_name(std::string_view name);

}  // namespace tarvenza
