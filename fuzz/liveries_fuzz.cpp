// A pack's liveries file merged over the core pack's.
#include <cstddef>
#include <cstdint>

#include "content/liveries.h"
#include "fuzz_bytes.h"
#include "platform/io/atomic_file.h"

namespace {

const tarvenza::Json& core_liveries() {
    // Parsed once, on the first input that gets this far, and reused after that; if the read gives
    // nothing, an empty object stands in.
    static const tarvenza::Json core = tarvenza::parse_json(
        tarvenza::read_file(TARVENZA_SOURCE_DIR "/content/core/liveries.json").value_or("{}"));
    return core;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tarvenza::Json file = tarvenza::parse_json(tarvenza::fuzz::as_text(data, size));
    if (file.is_discarded()) return 0;
    // Made afresh for each input, so nothing merged from one carries over into the next.
    tarvenza::Liveries liveries;
    liveries.merge(core_liveries(), "content/core");
    liveries.merge(file, "content/fuzz");
    // The ids come from the merged record, not straight from the input.
    for (const auto& stripe : tarvenza::jarray(liveries.record(), "stripes"))
        liveries.stripe(tarvenza::jget(stripe, "id", ""));
    return 0;
}
