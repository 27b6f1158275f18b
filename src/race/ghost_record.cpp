/*
 * Packs a recorded run into one compressed string and reads it back, compares a new run with a
 * stored one, and builds the key for a ghost. The packed bytes are the magic, a version character,
 * the head's size, the head as JSON, the frame count and the poses. decode takes them in that same
 * order, cutting each part off the front of a view, and gives nothing as soon as a part does not
 * fit.
 */
#include "race/ghost_record.h"

#include <algorithm>
#include <bit>

#include "platform/io/zstd_codec.h"
#include "race/ghost_pose_codec.h"

namespace tarvenza {

namespace {

// "TZG" and a version: 1 held the poses as raw 32-bit floats; 2 holds them quantised and
// delta coded (GhostPoseCodec). Both load; only the newest is written.
constexpr std::string_view MAGIC = "TZG";
constexpr char RAW_FLOATS = '1';
constexpr char QUANTISED = '2';

// Low byte first on any machine: 0x01020304 goes out as 04 03 02 01.
void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

bool get_u32(std::string_view& in, uint32_t& v) {
    if (in.size() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    in.remove_prefix(4);
    return true;
}

std::optional<GhostFrames> raw_floats(std::string_view in, uint32_t count) {
    // The size must match exactly, 72 bytes for two frames, so the reads below cannot run short.
    if (in.size() != static_cast<size_t>(count) * sizeof(GhostFrame)) return std::nullopt;
    GhostFrames frames;
    for (uint32_t i = 0; i < count; ++i) {
        GhostFrame f{};
        for (float& v : f) {
            uint32_t bits = 0;
            get_u32(in, bits);
            v = std::bit_cast<float>(bits);
        }
        frames.push_back(f);
    }
    return frames;
}

bool safe_key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// A finished run beats any unfinished one; between two finished runs fewer frames wins, and
// between two unfinished ones the longer distance. A tie leaves the stored run standing.
bool GhostRecord::beaten_by(bool run_finished, size_t run_frames, double run_dist) const {
    if (run_finished) return !finished || run_frames < frames.size();
    return !finished && run_dist > dist;
}

std::string GhostRecord::encode() const {
    const Json head = {{"car", car},           {"levels", levels}, {"paint", paint},
                       {"finished", finished}, {"dist", dist},     {"inputs", inputs.to_json()}};
    const std::string head_text = head.dump();
    std::string raw(MAGIC);
    raw.push_back(QUANTISED);
    put_u32(raw, static_cast<uint32_t>(head_text.size()));
    raw += head_text;
    put_u32(raw, static_cast<uint32_t>(frames.size()));
    raw += GhostPoseCodec::pack(frames);
    return zstd_compress(raw);
}

std::optional<GhostRecord> GhostRecord::decode(std::string_view bytes) {
    const auto raw = zstd_decompress(bytes);
    if (!raw) return std::nullopt;
    std::string_view in(*raw);
    // The size test makes sure there is a version character to read after the magic.
    if (!in.starts_with(MAGIC) || in.size() <= MAGIC.size()) return std::nullopt;
    const char version = in[MAGIC.size()];
    if (version != RAW_FLOATS && version != QUANTISED) return std::nullopt;
    in.remove_prefix(MAGIC.size() + 1);
    uint32_t head_size = 0;
    // The head's size is checked against what is left after its own four bytes, so the cuts below
    // stay inside the data.
    if (!get_u32(in, head_size) || head_size > in.size()) return std::nullopt;
    const Json head = parse_json(in.substr(0, head_size));
    in.remove_prefix(head_size);
    if (!head.is_object()) return std::nullopt;
    uint32_t count = 0;
    if (!get_u32(in, count)) return std::nullopt;
    auto frames = version == RAW_FLOATS ? raw_floats(in, count) : GhostPoseCodec::unpack(in, count);
    if (!frames) return std::nullopt;

    GhostRecord rec;
    rec.frames = std::move(*frames);
    rec.car = jget(head, "car", "");
    rec.levels = jobject(head, "levels");
    rec.paint = jget<int>(head, "paint", 0);
    rec.finished = jget<bool>(head, "finished", false);
    rec.dist = jget<double>(head, "dist", 0.0);
    rec.inputs = InputTape::from_json(jarray(head, "inputs"));
    return rec;
}

std::string ghost_key(std::string_view mode, std::string_view map_id, std::string_view today) {
    std::string key = mode == "daily" ? "daily_" + std::string(today) : std::string(map_id);
    // Only lower-case letters, digits, underscore and hyphen pass, up to 64 characters; any other
    // key comes back empty.
    const bool safe =
        !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), safe_key_char);
    return safe ? key : std::string();
}

}  // namespace tarvenza
