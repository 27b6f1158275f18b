// The pedal tape stored inside a ghost, replayed step by step.
#include <cstddef>
#include <cstdint>

#include "fuzz_bytes.h"
#include "race/input_tape.h"

namespace {

// A tape claims its length; replaying more than this proves nothing new.
constexpr int MAX_REPLAYED_STEPS = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tarvenza::Json runs = tarvenza::parse_json(tarvenza::fuzz::as_text(data, size));
    if (runs.is_discarded()) return 0;
    const tarvenza::InputTape tape = tarvenza::InputTape::from_json(runs);
    tape.to_json();
    auto reader = tape.reader();
    for (int i = 0; i < MAX_REPLAYED_STEPS && !reader.done(); ++i) reader.next();
    return 0;
}
