/*
 * Codes pedals as runs of equal steps, in memory and as JSON, and reads them back one step at a
 * time.
 */
#include "race/input_tape.h"

#include <limits>

namespace tarvenza {

void InputTape::push(Pedals p) {
    const uint8_t bits = p.bits();
    // A run whose count is full is followed by a second one with the same bits, so the count never
    // wraps to zero.
    if (!runs_.empty() && runs_.back().bits == bits &&
        runs_.back().count < std::numeric_limits<uint32_t>::max()) {
        ++runs_.back().count;
    } else {
        runs_.push_back({bits, 1});
    }
    ++steps_;
}

Json InputTape::to_json() const {
    Json out = Json::array();
    for (const Run& r : runs_) out.push_back({r.bits, r.count});
    return out;
}

InputTape InputTape::from_json(const Json& runs) {
    InputTape tape;
    if (!runs.is_array()) return tape;
    for (const Json& r : runs) {
        const bool well_formed = r.is_array() && r.size() == 2 && r[0].is_number_unsigned() &&
                                 r[1].is_number_unsigned() && r[0].get<uint64_t>() < 8 &&
                                 r[1].get<uint64_t>() > 0 &&
                                 r[1].get<uint64_t>() <= std::numeric_limits<uint32_t>::max();
        // One bad pair discards the pairs already read, so a tape is never half of what was
        // stored.
        if (!well_formed) return {};
        const auto count = r[1].get<uint32_t>();
        tape.runs_.push_back({r[0].get<uint8_t>(), count});
        tape.steps_ += count;
    }
    return tape;
}

Pedals InputTape::Reader::next() {
    if (done()) return {};
    const Run& r = tape_->runs_[run_];
    const Pedals p = Pedals::from_bits(r.bits);
    // With [[1,2],[0,1]] the first call leaves used_ at 1 and the second moves on to the next run.
    if (++used_ >= r.count) {
        ++run_;
        used_ = 0;
    }
    return p;
}

}  // namespace tarvenza
