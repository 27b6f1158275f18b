#include "race/ghost_pose_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvenza {

namespace {

constexpr std::size_t CHANNELS = std::tuple_size_v<GhostFrame>;
// Far beyond any pose, and small enough that sums of quanta never overflow.
constexpr double QUANTA_LIMIT = 1.0e15;

bool is_angle(std::size_t channel) { return channel % 3 == 2; }
double steps_of(std::size_t channel) {
    return is_angle(channel) ? GhostPoseCodec::ANGLE_STEPS : GhostPoseCodec::POSITION_STEPS;
}
// Wheel positions are kept relative to the chassis: channels 3, 4, 6, 7 against 0, 1.
std::optional<std::size_t> base_of(std::size_t channel) {
    if (channel < 3 || is_angle(channel)) return std::nullopt;
    return channel % 3;
}

int64_t quanta(float v, double steps) {
    const double q = std::isfinite(v) ? std::round(static_cast<double>(v) * steps) : 0.0;
    return static_cast<int64_t>(std::clamp(q, -QUANTA_LIMIT, QUANTA_LIMIT));
}

int64_t quantised(const GhostFrame& f, std::size_t channel) {
    const int64_t q = quanta(f[channel], steps_of(channel));
    const auto base = base_of(channel);
    return base ? q - quanta(f[*base], steps_of(*base)) : q;
}

void put_varint(std::string& out, int64_t v) {
    auto u = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);  // zigzag
    while (u >= 0x80) {
        out.push_back(static_cast<char>((u & 0x7F) | 0x80));
        u >>= 7;
    }
    out.push_back(static_cast<char>(u));
}

bool get_varint(std::string_view& in, int64_t& v) {
    uint64_t u = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (in.empty()) return false;
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        u |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
            return true;
        }
    }
    return false;
}

}  // namespace

// Channel by channel, each frame as its change of change: q[i] - 2·q[i-1] + q[i-2].
std::string GhostPoseCodec::pack(const GhostFrames& frames) {
    std::string out;
    for (std::size_t c = 0; c < CHANNELS; ++c) {
        int64_t prev = 0, rate = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const int64_t q = quantised(frames[i], c);
            const int64_t step = q - prev;
            put_varint(out, step - rate);
            rate = step;
            prev = q;
        }
    }
    return out;
}

std::optional<GhostFrames> GhostPoseCodec::unpack(std::string_view bytes, std::size_t count) {
    // Every frame takes at least one byte per channel: a count the bytes cannot hold is
    // refused before any memory is taken for it.
    if (count > bytes.size() / CHANNELS) return std::nullopt;
    GhostFrames frames;
    for (std::size_t i = 0; i < count; ++i) frames.push_back({});
    // The chassis position in whole quanta, which the wheels are relative to.
    std::array<std::vector<uint64_t>, 2> chassis{std::vector<uint64_t>(count),
                                                 std::vector<uint64_t>(count)};
    for (std::size_t c = 0; c < CHANNELS; ++c) {
        const auto base = base_of(c);
        uint64_t value = 0, rate = 0;  // unsigned: hostile input wraps rather than overflows
        for (std::size_t i = 0; i < count; ++i) {
            int64_t change = 0;
            if (!get_varint(bytes, change)) return std::nullopt;
            rate += static_cast<uint64_t>(change);
            value += rate;
            if (c < chassis.size()) chassis[c][i] = value;
            const auto q = static_cast<int64_t>(base ? value + chassis[*base][i] : value);
            frames[i][c] = static_cast<float>(static_cast<double>(q) / steps_of(c));
        }
    }
    if (!bytes.empty()) return std::nullopt;
    return frames;
}

}  // namespace tarvenza
