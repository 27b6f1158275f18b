// A language file of the locale folder.
#include <cstddef>
#include <cstdint>

#include "core/translations.h"
#include "fuzz_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarvenza::Translations::parse(tarvenza::fuzz::as_text(data, size));
    return 0;
}
