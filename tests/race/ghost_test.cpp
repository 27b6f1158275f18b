/*
 * Checks a ghost's life from recording to playback: when a run replaces the stored ghost, how it
 * survives encoding, and how its poses are blended over time. Generated drives supply the frames,
 * a plain one with easily computed positions and a long one with awkward fractions. Files are also
 * put together byte by byte, apart from the encoder, so that the older format and damaged data can
 * be fed to the same decoder. The last tests cover the parts beneath: the file key, the run-length
 * pedal tape and the block-wise frame store.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

#include "platform/io/zstd_codec.h"
#include "race/ghost_playback.h"
#include "race/ghost_pose_codec.h"
#include "race/ghost_record.h"

namespace tarvenza {
namespace {

// Rounding to the nearest step is off by at most half a step, in pixels here and in radians below.
constexpr double HALF_PX_QUANTUM = 0.5 / GhostPoseCodec::POSITION_STEPS;
constexpr double HALF_ANGLE_QUANTUM = 0.5 / GhostPoseCodec::ANGLE_STEPS;

// Poses are three triples of x, y and angle: the body, then the wheels 40 px behind and ahead of
// it. Frame i has its body at x = 10i, so frame 2 has it at 20 and the wheels at -20 and 60.
GhostRecord recording(size_t frames, bool finished, double dist) {
    GhostRecord rec;
    for (size_t i = 0; i < frames; ++i) {
        const auto x = static_cast<float>(i * 10);
        rec.frames.push_back({x, -5.0f, 0.1f, x - 40, 20, 1.0f, x + 40, 20, 2.0f});
    }
    rec.finished = finished;
    rec.dist = dist;
    return rec;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// A ghost file around the given parts, each of which a case may get wrong on purpose.
std::string ghost_file(char version, const std::string& head, uint32_t head_size, uint32_t count,
                       const std::string& poses) {
    // The head's size and the frame count are passed in rather than measured, so a case can make
    // them disagree with the data. Compression comes last, so such a file still unpacks and its
    // fault is met by the parser.
    std::string raw = std::string("TZG") + version;
    put_u32(raw, head_size);
    raw += head;
    put_u32(raw, count);
    raw += poses;
    return zstd_compress(raw);
}

// Both file versions in these tests use this head, so its keys must match the ones that the
// decoder reads.
std::string head_of(const GhostRecord& rec) {
    return Json{{"car", rec.car},     {"levels", rec.levels},
                {"paint", rec.paint}, {"finished", rec.finished},
                {"dist", rec.dist},   {"inputs", rec.inputs.to_json()}}
        .dump();
}

// The first release wrote the poses as raw little-endian 32-bit floats.
std::string raw_floats(const GhostFrames& frames) {
    // Nine floats of four bytes make 36 bytes a frame, and copying the bits keeps each value
    // exact.
    std::string out;
    for (size_t i = 0; i < frames.size(); ++i)
        for (float v : frames[i]) put_u32(out, std::bit_cast<uint32_t>(v));
    return out;
}

std::string first_release_file(const GhostRecord& rec) {
    const std::string head = head_of(rec);
    return ghost_file('1', head, static_cast<uint32_t>(head.size()),
                      static_cast<uint32_t>(rec.frames.size()), raw_floats(rec.frames));
}

// A long drive: far from the start, wheels that have turned thousands of times, a chassis
// that pitches and bounces, and fractions that fall anywhere within a quantum.
GhostFrames long_drive(size_t frames) {
    GhostFrames out;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i);
        // Near 200000 neighbouring floats are 1/64 apart, so the positions test the codec at the
        // precision that a distant car really has.
        const double x = 2.0e5 + 31.37 * t + 3.0 * std::sin(0.7 * t);
        const double y = -400.0 + 250.0 * std::sin(0.004 * t) + 2.0 * std::sin(1.3 * t);
        // The floor term jumps by 6 rad at every 900th frame, so a delta between neighbouring
        // frames can be large as well as tiny.
        const double a =
            0.6 * std::sin(0.02 * t) + 6.0 * std::floor(t / 900.0);  // a flip now and then
        // The angle is never wrapped: by frame 1000 it has reached 1630 rad, some 259 turns.
        const double spin = 1.63 * t;
        out.push_back(
            {static_cast<float>(x), static_cast<float>(y), static_cast<float>(a),
             static_cast<float>(x - 41.0 + std::sin(0.5 * t)), static_cast<float>(y + 22.0),
             static_cast<float>(spin), static_cast<float>(x + 43.0),
             static_cast<float>(y + 21.0 + std::cos(0.9 * t)), static_cast<float>(spin * 1.01)});
    }
    return out;
}

// A finish beats any unfinished ghost, and never the other way round. Between two finishes fewer
// frames win, between two unfinished runs the longer distance does, and an equal finish keeps the
// stored ghost.
TEST(GhostRecord, ReplacementRules) {
    struct Case {
        const char* what;
        bool stored_finished;
        size_t stored_frames;
        double stored_dist;
        bool run_finished;
        size_t run_frames;
        double run_dist;
        bool better;
    };
    // A stored record with no frames stands for having no ghost yet; even then a run that covered
    // no distance is not kept.
    const Case cases[] = {
        {"first finished run", false, 0, 0, true, 50, 900, true},
        {"first unfinished run that moved", false, 0, 0, false, 50, 12, true},
        {"first run that never moved", false, 0, 0, false, 50, 0, false},
        {"faster finish", true, 400, 1000, true, 399, 1000, true},
        {"slower finish", true, 400, 1000, true, 401, 1000, false},
        {"equal finish", true, 400, 1000, true, 400, 1000, false},
        {"long unfinished run against a finish", true, 400, 1000, false, 900, 5000, false},
        {"any finish beats an unfinished ghost", false, 100, 3000, true, 900, 1000, true},
        {"longer unfinished run", false, 100, 300, false, 90, 301, true},
        {"shorter unfinished run", false, 100, 300, false, 200, 299, false},
    };
    for (const Case& c : cases) {
        const GhostRecord stored = recording(c.stored_frames, c.stored_finished, c.stored_dist);
        EXPECT_EQ(stored.beaten_by(c.run_finished, c.run_frames, c.run_dist), c.better) << c.what;
    }
}

TEST(GhostRecord, EncodeDecodeKeepsEverything) {
    GhostRecord rec = recording(30, true, 1234.5);
    rec.car = "buggy";
    rec.levels = {{"engine", 4}, {"tyres", 10}};
    rec.paint = 3;
    // The pedals change at different steps, the third for a single step in every hundred, so the
    // tape holds long runs and very short ones.
    for (int i = 0; i < 500; ++i) rec.inputs.push({i<300, i> 450, i % 100 == 0});

    const auto back = GhostRecord::decode(rec.encode());
    ASSERT_TRUE(back.has_value());
    // Asserted rather than expected, because the loop below indexes both recordings by this size.
    ASSERT_EQ(back->frames.size(), rec.frames.size());
    for (size_t i = 0; i < rec.frames.size(); ++i)
        for (size_t c = 0; c < 9; ++c)
            EXPECT_NEAR(back->frames[i][c], rec.frames[i][c], 1e-3) << i << "/" << c;
    EXPECT_EQ(back->car, "buggy");
    EXPECT_EQ(back->levels, rec.levels);
    EXPECT_EQ(back->paint, 3);
    EXPECT_TRUE(back->finished);
    EXPECT_DOUBLE_EQ(back->dist, 1234.5);
    EXPECT_EQ(back->inputs.steps(), 500u);
    EXPECT_EQ(back->inputs.to_json(), rec.inputs.to_json());
}

// Every pose comes back within half a quantum of what was recorded, however long the
// recording: the deltas are sums of whole quanta, so nothing drifts.
TEST(GhostRecord, PosesComeBackWithinHalfAQuantumWithoutDrift) {
    GhostRecord rec;
    // Three full blocks and 77 frames more, so the poses cross block edges and end in a block that
    // is partly filled.
    rec.frames = long_drive(3 * GhostFrames::BLOCK + 77);
    const auto back = GhostRecord::decode(rec.encode());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->frames.size(), rec.frames.size());
    double worst_px = 0.0, worst_rad = 0.0;
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        for (size_t c = 0; c < 9; ++c) {
            // Indices 2, 5 and 8 are angles and the rest positions; their errors are tracked
            // apart, since each kind has its own quantum.
            const double err = std::abs(static_cast<double>(back->frames[i][c]) - rec.frames[i][c]);
            (c % 3 == 2 ? worst_rad : worst_px) = std::max(c % 3 == 2 ? worst_rad : worst_px, err);
        }
    }
    EXPECT_LE(worst_px, HALF_PX_QUANTUM + 1e-9);
    EXPECT_LE(worst_rad, HALF_ANGLE_QUANTUM + 1e-9);
    // Decoded values already lie on whole quanta, so a second encoding has nothing left to round.
    EXPECT_EQ(GhostRecord::decode(back->encode())->frames, back->frames)
        << "saving a loaded ghost again is lossless";
}

TEST(GhostRecord, FirstReleaseFilesStillLoad) {
    GhostRecord rec = recording(40, true, 987.5);
    rec.car = "buggy";
    rec.levels = {{"engine", 3}};
    rec.paint = 2;
    for (int i = 0; i < 90; ++i) rec.inputs.push({i % 3 != 0, false, i > 80});

    const auto back = GhostRecord::decode(first_release_file(rec));
    ASSERT_TRUE(back);
    // Compared for equality, not within a tolerance, because this version stores the floats' own
    // bits.
    EXPECT_EQ(back->frames, rec.frames) << "raw floats come back exactly";
    EXPECT_EQ(back->car, "buggy");
    EXPECT_EQ(back->levels, rec.levels);
    EXPECT_EQ(back->paint, 2);
    EXPECT_TRUE(back->finished);
    EXPECT_DOUBLE_EQ(back->dist, 987.5);
    EXPECT_EQ(back->inputs.to_json(), rec.inputs.to_json());
}

TEST(GhostRecord, MalformedBytesGiveNothing) {
    const GhostRecord rec = recording(20, false, 5);
    const std::string good = rec.encode();
    const std::string head = head_of(rec);
    const auto head_size = static_cast<uint32_t>(head.size());
    const std::string poses = GhostPoseCodec::pack(rec.frames);
    const std::string floats = raw_floats(rec.frames);
    // Must equal the number of frames recorded above, or the sound files below would be refused
    // too.
    const uint32_t n = 20;
    // Past the head: the count field and the poses.
    const auto rest = [](const std::string& p) { return static_cast<uint32_t>(4 + p.size()); };
    ASSERT_TRUE(GhostRecord::decode(ghost_file('2', head, head_size, n, poses)))
        << "the fixture itself is sound";
    // The older format's file has to load as well, or its broken variants below would prove
    // nothing.
    ASSERT_TRUE(GhostRecord::decode(ghost_file('1', head, head_size, n, floats)));

    // Rows made with `ghost_file()` spoil one part of a sound file and leave the rest intact, so a
    // failure points to that part. The row with poses cut inside a number swaps the last byte for
    // 0x80 and keeps the length, so a check of the size alone would not notice it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"not zstd", "not a ghost"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"magic only", zstd_compress("TZG")},
        {"unknown version", ghost_file('9', head, head_size, n, poses)},
        {"head size one byte past the data",
         ghost_file('2', head, head_size + rest(poses) + 1, n, poses)},
        {"first release: head size one byte past the data",
         ghost_file('1', head, head_size + rest(floats) + 1, n, floats)},
        {"head not an object", ghost_file('2', "[1]", 3, n, poses)},
        {"more frames than the poses hold", ghost_file('2', head, head_size, n + 1, poses)},
        {"fewer frames than the poses hold", ghost_file('2', head, head_size, n - 1, poses)},
        {"a count no data could hold", ghost_file('2', head, head_size, 0xFFFFFFFFu, poses)},
        {"poses cut inside a number",
         ghost_file('2', head, head_size, n, poses.substr(0, poses.size() - 1) + "\x80")},
        {"first release: poses a byte short",
         ghost_file('1', head, head_size, n, floats.substr(1))},
    };
    for (const auto& c : cases) EXPECT_FALSE(GhostRecord::decode(c.bytes)) << c.what;
}

TEST(GhostKey, DailyByDateOtherwiseMapIdAndNeverAPath) {
    // Only the daily mode puts the date in the key; the career run below is given the same date
    // and ignores it.
    EXPECT_EQ(ghost_key("daily", "daily", "2026-12-30"), "daily_2026-12-30");
    EXPECT_EQ(ghost_key("career", "douro", "2026-12-30"), "douro");
    // Path parts, an empty id, a capital letter and a dot are all refused, and the refusal is an
    // empty key.
    for (const char* bad : {"../../x", "a/b", "", "Douro", "x.ghost"})
        EXPECT_EQ(ghost_key("event", bad, "2026-12-30"), "") << bad;
}

TEST(InputTape, RunLengthRoundTripAndReader) {
    InputTape tape;
    const Pedals pattern[] = {{true, false, false},  {true, false, false},  {false, true, true},
                              {false, false, false}, {false, false, false}, {false, false, false}};
    for (const Pedals& p : pattern) tape.push(p);
    // Two equal steps, one different and three released ones make three runs out of six steps.
    EXPECT_EQ(tape.to_json().size(), 3u);
    const InputTape back = InputTape::from_json(tape.to_json());
    auto reader = back.reader();
    for (const Pedals& p : pattern) EXPECT_EQ(reader.next(), p);
    EXPECT_TRUE(reader.done());
    // Reading past the end gives released pedals, so a replay may outlast its tape.
    EXPECT_EQ(reader.next(), Pedals{});
    // Input that is refused gives an empty tape, and no part of the two pairs is kept.
    EXPECT_EQ(InputTape::from_json(Json::parse(R"([[1, 2], [9, 1]])")).steps(), 0u);
    EXPECT_EQ(InputTape::from_json(Json::parse(R"([[1, 0]])")).steps(), 0u);
}

TEST(InputTape, HeldPedalsCostNoMemory) {
    InputTape tape;
    tape.push({true, false, false});
    const size_t one_run = tape.bytes();
    for (int i = 0; i < 120 * 60; ++i) tape.push({true, false, false});
    EXPECT_EQ(tape.bytes(), one_run) << "a minute of held gas stays one run";
    tape.push({false, true, false});
    // The size follows the number of runs exactly, so a second run doubles it.
    EXPECT_EQ(tape.bytes(), 2 * one_run);
}

TEST(GhostPlayback, BlendsFramesAndEndsWithTheRecording) {
    GhostRecord rec = recording(20, false, 10);
    // This is -0.1 plus a full turn, while frame 2 holds 0.1. Averaging the plain numbers would
    // give pi and show the car upside down.
    rec.frames[1][2] = static_cast<float>(2 * std::numbers::pi - 0.1);  // just across the wrap
    const GhostPlayback playback(rec);

    // Frames are 1/40 s apart, so this time falls at index 1.5: the body lies between 10 and 20,
    // at 15, and the front wheel between 50 and 60, at 55.
    const auto halfway = playback.pose_at(1.5 / 40.0);  // halfway between frames 1 and 2
    ASSERT_TRUE(halfway);
    EXPECT_NEAR(halfway->body.x, 15.0, 1e-4);
    EXPECT_NEAR(halfway->wheels[1].x, 55.0, 1e-4);
    // The remainder folds whole turns away, so an angle of 2 pi passes as 0 too.
    EXPECT_NEAR(std::remainder(halfway->body_angle, 2 * std::numbers::pi), 0.0, 1e-4)
        << "the shorter arc between -0.1 and 0.1 passes through 0";

    // The 20 frames are numbered 0 to 19, so index 18.9 still has frame 19 to blend with.
    EXPECT_TRUE(playback.pose_at(18.9 / 40.0));
    EXPECT_FALSE(playback.pose_at(19.0 / 40.0)) << "the last frame has nothing to blend towards";
}

TEST(GhostPlayback, BlendsAcrossABlockEdge) {
    GhostRecord rec = recording(GhostFrames::BLOCK + 20, false, 10);
    const GhostPlayback playback(rec);
    // Halfway between the last frame of the first block and the first of the second. As frame i
    // lies at 10i, the expected position is simply ten times this index.
    const double edge =
        static_cast<double>(GhostFrames::BLOCK) - 0.5;  // between the blocks' frames
    const auto pose = playback.pose_at(edge / 40.0);
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->body.x, 10.0 * edge, 1e-3);
    EXPECT_NEAR(pose->wheels[0].x, 10.0 * edge - 40.0, 1e-3);
}

TEST(GhostFrames, HoldWhatAVectorHoldsAcrossBlockEdges) {
    constexpr size_t B = GhostFrames::BLOCK;
    // The sizes cover no frames, a single one, both sides of the first block edge, and several
    // blocks with a partly filled last one.
    for (size_t count : {size_t{0}, size_t{1}, B - 1, B, B + 1, 3 * B + 7}) {
        GhostFrames frames;
        std::vector<GhostFrame> reference;
        for (size_t i = 0; i < count; ++i) {
            const GhostFrame f = long_drive(1)[0];
            GhostFrame g = f;
            // Each frame gets its own x, so one stored in the wrong place cannot pass for another.
            g[0] += static_cast<float>(i);
            frames.push_back(g);
            reference.push_back(g);
        }
        ASSERT_EQ(frames.size(), reference.size());
        EXPECT_EQ(frames.empty(), reference.empty());
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(frames[i], reference[i]) << count << " frames, at " << i;
    }
}

TEST(GhostFrames, GrowingNeverMovesTheFramesAlreadyTaken) {
    GhostFrames frames = long_drive(GhostFrames::BLOCK);
    // Addresses inside the first block, taken when it is exactly full, so that the next push has
    // to find new room.
    const GhostFrame* first = &frames[0];
    const GhostFrame* last_of_block = &frames[GhostFrames::BLOCK - 1];
    const GhostFrame kept = frames[0];
    // Five more blocks are added; a single growing array would have moved its contents on the way
    // and left both pointers dangling.
    for (size_t i = 0; i < 5 * GhostFrames::BLOCK; ++i) frames.push_back(kept);
    EXPECT_EQ(&frames[0], first);
    EXPECT_EQ(&frames[GhostFrames::BLOCK - 1], last_of_block);
    // Six full blocks and nothing else: the store grows by whole blocks and keeps no spare one.
    EXPECT_EQ(frames.bytes(), 6 * GhostFrames::BLOCK * sizeof(GhostFrame));
}

}  // namespace
}  // namespace tarvenza
