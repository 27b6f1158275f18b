/*
 * Appends frames to the last block, opening a new one when none has room.
 */
#include "race/ghost_frames.h"

namespace tarvenza {

void GhostFrames::push_back(const GhostFrame& frame) {
    if (blocks_.empty() || blocks_.back().size() == BLOCK) {
        blocks_.emplace_back();
        blocks_.back().reserve(BLOCK);
    }
    blocks_.back().push_back(frame);
}

}  // namespace tarvenza
