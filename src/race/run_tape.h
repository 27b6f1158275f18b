#pragma once
// A run's pedals with the upgrade levels they drove: with the map and the car, all it takes to
// drive the run again from its start line and see whether it comes out as it did.
#include "core/defs.h"
#include "race/input_tape.h"

namespace tarvenza {

struct RunTape {
    InputTape pedals;
    UpgradeLevels levels;
};

}  // namespace tarvenza
