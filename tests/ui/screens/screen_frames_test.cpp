// Frames of the menus' screens: a steady one allocates nothing, and, for a look by eye, frames
// at the canvases real windows give, in every language, with boards full of long names
// (written only when TARVENZA_SHOTS names a folder).
#include "screen_frames.h"

#include <gtest/gtest.h>

#include "fake_boards.h"
#include "front_end_world.h"
#include "support/allocation_counter.h"

namespace tarvenza {
namespace {

using test::FakeBoards;
using test::FrontEndWorld;

class ScreenFrames : public FrontEndWorld {
protected:
    // The game's own fallback for the symbols its typeface lacks (the star).
    ScreenFrames() { font().add_fallback("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }

    // One frame of the front end as the game runs it: animations, layout, pictures due,
    // drawing.
    void frame(test::ScreenFrames& frames, Vec2 canvas) {
        tweens.update({1.0 / 60.0, 1.0 / 60.0});
        main().tick(1.0 / 60.0);
        tree.update(canvas);
        frames.draw(tree, main());
    }
    void shoot(const std::string& name, Vec2 canvas) {
        run(0.6);
        test::ScreenFrames frames(canvas);
        frame(frames, canvas);
        frame(frames, canvas);
        frames.save(name + ".png");
    }
    // Answers every request still open with a full board.
    void answer_all() {
        Json rows = FakeBoards::rows(12);
        rows[1]["name"] = "Maximiliano Fernández-Oliveira";
        rows[2]["player"] = "p0000099";
        Json me{{"world_rank", 1234},
                {"country_rank", 56},
                {"friends_rank", 3},
                {"stars", 27},
                {"dist", 123456.0}};
        for (auto& r : fake.requests) {
            if (r.reply) r.reply({{"country", rows}, {"world", rows}, {"me", me}, {"top", rows}});
            if (r.status_reply) r.status_reply(200, {{"friends", rows}, {"me", me}});
        }
        fake.requests.clear();
    }
    FakeBoards fake;
};

TEST_F(ScreenFrames, ASteadyFrameAllocatesNothing) {
    boards = &fake;
    open("maps");
    test::ScreenFrames frames(CANVAS);
    for (const char* screen : {"maps", "daily", "ranking", "friends", "profile", "settings"}) {
        SCOPED_TRACE(screen);
        main().show_screen(screen);
        answer_all();
        for (int i = 0; i < 60; ++i) frame(frames, CANVAS);
        const test::AllocationCounter counter;
        frame(frames, CANVAS);
        EXPECT_EQ(counter.count(), 0);
    }
}

TEST_F(ScreenFrames, ForALookByEye) {
    if (!test::ScreenFrames::saving()) GTEST_SKIP() << "TARVENZA_SHOTS names no folder";
    boards = &fake;
    game().settings()["player_id"] = "p0000099-abc";
    game().career()["douro"] = {{"best_dist", 1620.0}};
    game().daily_best()[game().today()] = {{"dist", 812.0}, {"time", 0.0}};
    open("maps");
    for (const std::string_view locale : Game::LOCALES) {
        game().set_locale(locale);
        for (const Vec2 canvas : {Vec2{1280, 720}, Vec2{1280, 750}}) {
            const std::string size = std::to_string(static_cast<int>(canvas.y));
            for (const char* screen : {"maps", "daily", "ranking", "profile", "settings"}) {
                main().rank_kind = "overall";
                main().show_screen(screen);
                answer_all();
                shoot(std::string(screen) + "_" + std::string(locale) + "_" + size, canvas);
            }
            main().rank_kind = "map";
            main().show_screen("ranking");
            answer_all();
            shoot("ranking_map_" + std::string(locale) + "_" + size, canvas);
        }
    }
}

}  // namespace
}  // namespace tarvenza
