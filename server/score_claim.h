#pragma once
// A posted career score together with the pedals the player says drove it: what the service
// needs to drive the run again and see whether it comes out as claimed.
#include <string>

#include "core/defs.h"
#include "race/input_tape.h"

namespace tarvenza::server {

struct ScoreClaim {
    std::string player_id;
    std::string map;
    std::string car;
    UpgradeLevels levels;
    double dist = 0.0;  // metres, as the run's figures round them
    double time = 0.0;  // seconds, likewise
    InputTape tape;
};

}  // namespace tarvenza::server
