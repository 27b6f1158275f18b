/*
 * Drives whole races on fixture maps and checks what they record: the ghost files left on disk and
 * the frames kept in memory. The fixture's races share one temporary folder, so a ghost saved by
 * one run is what the next run on the same key loads. The last test needs no folder; it drives far
 * enough for the physics origin to move and compares two runs frame by frame.
 */
#include <gtest/gtest.h>

#include "platform/io/atomic_file.h"
#include "race_world.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

class RaceGhosts : public ::testing::Test {
protected:
    // One whole run on the fixture map; gas released every other second makes it slower.
    void drive(RaceMode mode, const std::string& today, bool dawdle) {
        RaceSetup s;
        s.map = world.map("flat");
        s.mode = mode;
        s.today = today;
        // Each run opens a fresh store on the same folder, so a ghost can pass from one run to the
        // next only through its file.
        s.ghosts = GhostStore(dir.path());
        Race race(world.content(), std::move(s));
        while (!race.ended() && race.steps() < 120 * 120) {
            // The step count divided by 120 is the whole second, and odd seconds coast: steps 0 to
            // 119 have gas, 120 to 239 none, 240 to 359 gas again.
            const bool coast = dawdle && (race.steps() / 120) % 2 == 1;
            race.step(coast ? NONE : GAS);
        }
        ASSERT_TRUE(race.ended());
        last_frames = race.frames().size();
        // This is the ghost loaded at the start of the race, even though the race has by now saved
        // its own. A first run on a key therefore leaves 0 here.
        stored_before = race.stored_ghost().frames.size();
    }
    std::optional<std::string> file(const std::string& key) const {
        return read_file(dir / (key + ".ghost"));
    }

    RaceWorld world;
    TempDir dir;
    std::size_t last_frames = 0;
    std::size_t stored_before = 0;
};

TEST_F(RaceGhosts, FirstRunSavesAWholeGhostAndASlowerFinishDoesNotReplaceIt) {
    drive(RaceMode::event, "", false);
    const auto first = file("flat");
    ASSERT_TRUE(first);
    const auto rec = GhostRecord::decode(*first);
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->finished);
    EXPECT_DOUBLE_EQ(rec->dist, 76.0);
    EXPECT_EQ(rec->frames.size(), last_frames);
    EXPECT_EQ(rec->car, "rally");
    EXPECT_GT(rec->inputs.steps(), 0u);

    drive(RaceMode::event, "", true);
    EXPECT_EQ(stored_before, rec->frames.size()) << "the next race loads the saved ghost";
    // Proves that the second run really was slower; without that, an unchanged file would say
    // nothing about the rule.
    EXPECT_GT(last_frames, rec->frames.size());
    EXPECT_EQ(file("flat"), first) << "a slower finish keeps the faster ghost";
}

// The daily key is built from the date, not the map id, so the same map on two days gives two
// separate ghosts and no file under "flat".
TEST_F(RaceGhosts, DailyGhostsAreKeyedByTheDate) {
    drive(RaceMode::daily, "2025-03-01", false);
    EXPECT_TRUE(file("daily_2025-03-01"));
    EXPECT_FALSE(file("flat"));
    drive(RaceMode::daily, "2025-03-02", false);
    EXPECT_EQ(stored_before, 0u) << "the next day starts without a ghost";
    EXPECT_TRUE(file("daily_2025-03-02"));
}

TEST_F(RaceGhosts, UnsafeMapIdsTouchNoFile) {
    Json map = world.map("flat");
    // Used as a file name, this id would climb two folders above the store. The race must still
    // run to its end and only the saving is refused.
    map["id"] = "../../escape";
    RaceSetup s;
    s.map = map;
    s.ghosts = GhostStore(dir.path());
    Race race(world.content(), std::move(s));
    while (!race.ended() && race.steps() < 120 * 60) race.step(GAS);
    ASSERT_TRUE(race.ended());
    EXPECT_FALSE(race.last_end()->ghost_saved);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Past a few hundred metres the physics origin moves with the car. Nothing the player or the
// records see notices: the distance, the checkpoints and the ghost's poses stay in world px
// and run on smoothly across each shift, and the same pedals still give the same run.
TEST(RaceOriginShift, RecordsStayAbsoluteAndTheRunRepeatsAcrossShifts) {
    RaceWorld world;
    const Json map = {{"id", "plain"},          {"endless", true},       {"seed", 5},
                      {"difficulty", 0.0},      {"max_difficulty", 0.0}, {"bridge_chance", -1.0},
                      {"checkpoint_every", 300}};
    const auto drive = [&](Race& race) {
        while (!race.ended() && race.dist() < 800.0 && race.steps() < 120 * 120) {
            // Filling the tank before each step keeps fuel from ending the drive short of 800 m.
            race.car().fuel = race.car().params().tank;
            race.step(GAS);
        }
    };
    RaceSetup setup;
    setup.map = map;
    // The setup is copied, not moved, because the second race below must start from the same one.
    Race race(world.content(), setup);
    drive(race);
    ASSERT_GE(race.dist(), 800.0) << "the fixture car should cross 800 m of plain ground";
    EXPECT_GT(race.world().origin().x, 2 * Race::ORIGIN_GRID) << "the origin followed the car";
    EXPECT_NEAR(race.dist(), (race.car().position().x - Race::START_X) / Defs::PPM, 1e-9);
    EXPECT_EQ(race.last_checkpoint(), 1) << "checkpoints at 300 m and 600 m passed in world px";

    const GhostFrames& frames = race.frames();
    // Column 0 is the chassis x and column 3 a wheel's x. A shift leaking into the records would
    // show as a leap between neighbouring frames, so a frame may fall back less than 5 px and
    // advance less than 60.
    for (size_t i = 1; i < frames.size(); ++i) {
        ASSERT_GT(frames[i][0], frames[i - 1][0] - 5.0f) << "frame " << i;
        ASSERT_LT(frames[i][0], frames[i - 1][0] + 60.0f) << "no jump at a shift, frame " << i;
        ASSERT_NEAR(frames[i][3], frames[i][0], 120.0f)
            << "the wheels stay with the chassis, frame " << i;
    }
    EXPECT_NEAR(frames[frames.size() - 1][0], race.car().position().x, 60.0);

    Race again(world.content(), setup);
    drive(again);
    EXPECT_EQ(again.steps(), race.steps());
    // The comparison is exact, with no tolerance, so even a rounding difference between the two
    // runs fails it.
    EXPECT_EQ(again.frames(), race.frames()) << "a run is a function of its pedals, shifts and all";
}

}  // namespace
}  // namespace tarvenza::test
