#pragma once
// The words of the race modes, as the front end, the records and the command line use them.
#include <optional>
#include <string_view>

#include "core/game.h"

namespace tarvenza {

// "career", "event", "extra" or "daily".
std::string_view mode_name(RaceMode mode);
std::optional<RaceMode> mode_from_name(std::string_view name);

}  // namespace tarvenza
