#pragma once
// Our own driver, for measuring the game and the physics: it keeps the car on its wheels on
// the ground (easing off when the nose climbs too fast, lifting before crests that would
// throw a fast car and before rope bridges), levels it to the ground ahead in the air, uses
// nitro on climbs with the nose down and saves fuel by coasting when the tank runs low with
// a can in reach, and backs off for a run-up when something has stopped it. It only reads the
// race and counts physics steps, so a run it drives is as deterministic as any other.
#include "race/input_tape.h"

namespace tarvenza {

class Race;

class Autopilot {
public:
    // Once per physics step, in order: the pilot remembers how long it has been stuck.
    Pedals decide(const Race& race);

private:
    Pedals on_ground(const Race& race);
    bool stalled(const Race& race, const Pedals& wanted) const;
    Pedals in_air(const Race& race) const;
    bool wants_nitro(const Race& race) const;
    bool crest_ahead(const Race& race) const;
    bool bridge_too_fast(const Race& race) const;
    bool coast_for_fuel(const Race& race) const;

    int stalled_steps_ = 0;  // gas held, going nowhere
    int backing_steps_ = 0;  // left of the run-up being taken backwards
};

}  // namespace tarvenza
