// The profile's configuration file (TOML), read and written back as the game saves it.
#include <cstddef>
#include <cstdint>

#include "fuzz_bytes.h"
#include "platform/io/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = tarvenza::config_from_text(tarvenza::fuzz::as_text(data, size));
    if (!record) return 0;
    if (const auto text = tarvenza::config_to_text(*record)) tarvenza::config_from_text(*text);
    return 0;
}
