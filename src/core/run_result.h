#pragma once
// What recording a career run earned: the stars won for the first time and whether the run
// set a new best for its map.
#include <vector>

namespace tarvenza {

struct RunResult {
    std::vector<int> new_stars;  // star indices 0..2, ascending
    bool record = false;
};

}  // namespace tarvenza
