#pragma once
// Our own driver, for measuring the game and the physics: it keeps the car on its wheels on
// the ground (easing off when the nose climbs too fast, lifting before crests that would
// throw a fast car and before rope bridges), levels it to the ground ahead in the air, uses
// nitro on climbs with the nose down and saves fuel by coasting when the tank runs low with
// a can in reach. It only reads the race, so a run it drives is as deterministic as any other.
#include "race/input_tape.h"

namespace tarvenza {

class Race;

class Autopilot {
public:
    Pedals decide(const Race& race) const;

private:
    Pedals on_ground(const Race& race) const;
    Pedals in_air(const Race& race) const;
    bool wants_nitro(const Race& race) const;
    bool crest_ahead(const Race& race) const;
    bool bridge_too_fast(const Race& race) const;
    bool coast_for_fuel(const Race& race) const;
};

}  // namespace tarvenza
