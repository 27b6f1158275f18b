#pragma once
// The pedals of a run, one entry per physics step, run-length coded. A run is a pure
// function of map, car, levels and this tape, so a stored tape lets a ghost be driven
// again and its claimed result checked.
#include <cstdint>
#include <vector>

#include "platform/io/json_util.h"

namespace tarvenza {

struct Pedals {
    bool gas = false;
    bool brake = false;
    bool nitro = false;

    constexpr bool operator==(const Pedals&) const = default;
    constexpr uint8_t bits() const { return (gas ? 1 : 0) | (brake ? 2 : 0) | (nitro ? 4 : 0); }
    static constexpr Pedals from_bits(uint8_t b) {
        return {(b & 1) != 0, (b & 2) != 0, (b & 4) != 0};
    }
};

class InputTape {
public:
    void push(Pedals p);
    void clear() {
        runs_.clear();
        steps_ = 0;
    }
    uint64_t steps() const { return steps_; }
    // The coded runs: one per change of pedals.
    size_t runs() const { return runs_.size(); }
    // The memory the coded runs take, bytes.
    size_t bytes() const { return runs_.size() * sizeof(Run); }

    // [[bits, count], ...]; from_json gives an empty tape for anything malformed.
    Json to_json() const;
    static InputTape from_json(const Json& runs);

    // Reads the tape back step by step; after its end it gives no pedals.
    class Reader {
    public:
        explicit Reader(const InputTape& tape) : tape_(&tape) {}
        Pedals next();
        bool done() const { return run_ >= tape_->runs_.size(); }

    private:
        const InputTape* tape_;
        size_t run_ = 0;
        uint32_t used_ = 0;
    };
    Reader reader() const& { return Reader(*this); }
    Reader reader() && = delete;  // a reader must not outlive its tape

private:
    struct Run {
        uint8_t bits;
        uint32_t count;
    };
    std::vector<Run> runs_;
    uint64_t steps_ = 0;
};

}  // namespace tarvenza
