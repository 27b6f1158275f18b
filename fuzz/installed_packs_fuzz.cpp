// The registry of installed packs (packs/installed.json in the data directory).
#include <cstddef>
#include <cstdint>

#include "content/installed_pack.h"
#include "fuzz_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& pack :
         tarvenza::InstalledPack::parse_registry(tarvenza::fuzz::as_text(data, size)))
        pack.file_name();
    return 0;
}
