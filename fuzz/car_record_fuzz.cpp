// A car file of a downloaded pack, as the registry turns it into a car definition.
#include <cstddef>
#include <cstdint>

#include "content/car_record.h"
#include "fuzz_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tarvenza::Json file = tarvenza::parse_json(tarvenza::fuzz::as_text(data, size));
    if (!file.is_discarded()) tarvenza::CarRecord::from_json(file, "fuzz", "content/fuzz");
    return 0;
}
