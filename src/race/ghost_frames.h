#pragma once
// The poses of a recording, oldest first, kept in fixed blocks: a recording grows for as long
// as a run lasts, and adding a frame never moves the frames already taken.
#include <array>
#include <cstddef>
#include <vector>

namespace tarvenza {

// Chassis x, y, angle; rear wheel x, y, angle; front wheel x, y, angle (world pixels, radians).
using GhostFrame = std::array<float, 9>;

class GhostFrames {
public:
    // 36 KiB per block, 25.6 s of running.
    static constexpr std::size_t BLOCK = 1024;

    void push_back(const GhostFrame& frame);
    void clear() { blocks_.clear(); }
    std::size_t size() const {
        return blocks_.empty() ? 0 : (blocks_.size() - 1) * BLOCK + blocks_.back().size();
    }
    bool empty() const { return blocks_.empty(); }
    // The memory the frames hold, bytes.
    std::size_t bytes() const { return blocks_.size() * BLOCK * sizeof(GhostFrame); }

    const GhostFrame& operator[](std::size_t i) const { return blocks_[i / BLOCK][i % BLOCK]; }
    GhostFrame& operator[](std::size_t i) { return blocks_[i / BLOCK][i % BLOCK]; }

    bool operator==(const GhostFrames&) const = default;

private:
    // Each block is reserved whole when it starts, so it never reallocates; the outer list
    // moves only the blocks' handles when it grows.
    std::vector<std::vector<GhostFrame>> blocks_;
};

}  // namespace tarvenza
