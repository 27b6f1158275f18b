#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "race/ghost_playback.h"
#include "platform/io/zstd_codec.h"
#include "race/ghost_record.h"

namespace tarvenza {
namespace {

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
    for (int i = 0; i < 500; ++i) rec.inputs.push({i < 300, i > 450, i % 100 == 0});

    const auto back = GhostRecord::decode(rec.encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->frames, rec.frames);
    EXPECT_EQ(back->car, "buggy");
    EXPECT_EQ(back->levels, rec.levels);
    EXPECT_EQ(back->paint, 3);
    EXPECT_TRUE(back->finished);
    EXPECT_DOUBLE_EQ(back->dist, 1234.5);
    EXPECT_EQ(back->inputs.steps(), 500u);
    EXPECT_EQ(back->inputs.to_json(), rec.inputs.to_json());
}

TEST(GhostRecord, MalformedBytesGiveNothing) {
    const std::string good = recording(20, false, 5).encode();
    const std::string cases[] = {"", "not a ghost", good.substr(0, good.size() / 2),
                                 zstd_compress("TZG1 but nothing else")};
    for (const std::string& bytes : cases) EXPECT_FALSE(GhostRecord::decode(bytes)) << bytes.size();
}

TEST(GhostKey, DailyByDateOtherwiseMapIdAndNeverAPath) {
    EXPECT_EQ(ghost_key("daily", "daily", "2026-12-30"), "daily_2026-12-30");
    EXPECT_EQ(ghost_key("career", "douro", "2026-12-30"), "douro");
    for (const char* bad : {"../../x", "a/b", "", "Douro", "x.ghost"})
        EXPECT_EQ(ghost_key("event", bad, "2026-12-30"), "") << bad;
}

TEST(InputTape, RunLengthRoundTripAndReader) {
    InputTape tape;
    const Pedals pattern[] = {{true, false, false}, {true, false, false}, {false, true, true},
                              {false, false, false}, {false, false, false}, {false, false, false}};
    for (const Pedals& p : pattern) tape.push(p);
    EXPECT_EQ(tape.to_json().size(), 3u);
    const InputTape back = InputTape::from_json(tape.to_json());
    auto reader = back.reader();
    for (const Pedals& p : pattern) EXPECT_EQ(reader.next(), p);
    EXPECT_TRUE(reader.done());
    EXPECT_EQ(reader.next(), Pedals{});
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
    EXPECT_EQ(tape.bytes(), 2 * one_run);
}

TEST(GhostPlayback, BlendsFramesAndEndsWithTheRecording) {
    GhostRecord rec = recording(20, false, 10);
    rec.frames[1][2] = static_cast<float>(2 * std::numbers::pi - 0.1);  // just across the wrap
    const GhostPlayback playback(rec);

    const auto halfway = playback.pose_at(1.5 / 40.0);  // halfway between frames 1 and 2
    ASSERT_TRUE(halfway);
    EXPECT_NEAR(halfway->body.x, 15.0, 1e-4);
    EXPECT_NEAR(halfway->wheels[1].x, 55.0, 1e-4);
    EXPECT_NEAR(std::remainder(halfway->body_angle, 2 * std::numbers::pi), 0.0, 1e-4)
        << "the shorter arc between -0.1 and 0.1 passes through 0";

    EXPECT_TRUE(playback.pose_at(18.9 / 40.0));
    EXPECT_FALSE(playback.pose_at(19.0 / 40.0)) << "the last frame has nothing to blend towards";
}

}  // namespace
}  // namespace tarvenza
