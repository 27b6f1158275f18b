// A ghost file in the player's ghosts folder, loaded the way a race loads its rival.
#include <cstddef>
#include <cstdint>

#include "fuzz_bytes.h"
#include "race/ghost_store.h"
#include "support/temp_dir.h"

namespace {

constexpr std::string_view KEY = "douro";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const tarvenza::test::TempDir dir;
    static const tarvenza::GhostStore store(dir.path());
    dir.put(store.path_of(KEY).filename(), tarvenza::fuzz::as_text(data, size));
    const tarvenza::GhostRecord ghost = store.load(KEY);
    ghost.playable();
    return 0;
}
