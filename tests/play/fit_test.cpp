// Every text of the race's panels fits its box, and every control the window, in each of the
// game's languages on a desktop window and on a small tablet: the HUD with large numbers, the
// pause panel, and the results panel after a finish, after a crash with both offers and after
// an endless run with its rank line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/game.h"
#include "overlay_world.h"
#include "play/hud.h"
#include "play/pause_overlay.h"
#include "play/results_overlay.h"
#include "support/fit_check.h"

namespace tarvenza::test {
namespace {

const auto CANVASES = window_canvases();

class RacePanelsFit : public OverlayWorld {
protected:
    // Runs `check` once per language and window size.
    template <class Check>
    void in_every_setting(Check check) {
        for (const std::string_view locale : Game::LOCALES) {
            for (const Vec2 canvas : CANVASES) {
                SCOPED_TRACE(std::string(locale) + " at " + std::to_string(int(canvas.x)) + "x" +
                             std::to_string(int(canvas.y)));
                game().set_locale(locale);
                check(canvas);
            }
        }
    }

    void expect_fits(const Control& root, Vec2 canvas, std::string_view what) {
        const auto overflows = FitCheck(font(), canvas).check(root);
        EXPECT_TRUE(overflows.empty()) << what << " overflows:\n" << FitCheck::report(overflows);
    }

    // A frame of the panel over a sky when TARVENZA_SHOTS names a folder, for a look by eye.
    template <class Panel>
    void shoot(Panel& panel, Vec2 canvas, std::string_view what) {
        const char* folder = std::getenv("TARVENZA_SHOTS");
        if (!folder) return;
        Renderer renderer;
        RenderTarget target(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
        renderer.begin_frame(target, SKY);
        renderer.set_space(Space::Screen);
        panel.draw(renderer);
        renderer.end_frame();
        std::string name = game().locale() + "_" + std::to_string(int(canvas.y)) + "_" +
                           std::string(what) + ".png";
        std::replace(name.begin(), name.end(), ' ', '_');
        renderer.capture().save_png((std::filesystem::path(folder) / name).string());
    }
};

TEST_F(RacePanelsFit, TheHudFitsWithLargeNumbers) {
    struct Case {
        const char* name;
        bool endless;
        double dist;  // beyond the best on the endless track: the record line shows
    };
    const Case cases[] = {{"a finite map", false, 98'765.0}, {"an endless track", true, 99'999.0}};
    in_every_setting([&](Vec2 canvas) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Hud hud(ui());
            hud.build(123'456.0, c.endless, {5'000.0, 50'000.0, 123'456.0}, 98'765.0);
            hud.update_values(12'345'678, c.dist, 388.0, 0.2, 0.5, 0.8, 0.4, 1.0 / 60.0);
            hud.layout(canvas);
            expect_fits(hud.tree().root(), canvas, "the HUD with its hint");
            shoot(hud, canvas, std::string("the HUD on ") + c.name);
            hud.set_hint_visible(false);
            hud.layout(canvas);
            expect_fits(hud.tree().root(), canvas, "the HUD");
        }
    });
}

TEST_F(RacePanelsFit, ThePausePanelFits) {
    in_every_setting([&](Vec2 canvas) {
        PauseOverlay overlay(ui(), {});
        overlay.tree().update(canvas);
        expect_fits(overlay.tree().root(), canvas, "the pause panel");
        shoot(overlay, canvas, "the pause panel");
    });
}

TEST_F(RacePanelsFit, TheResultsPanelFitsAfterEveryKindOfRun) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Race>()> run;
    };
    const Case cases[] = {
        {"a finish with a record, stars and the next track",
         [&] {
             game().career()["douro"] = {{"best_dist", 3500.0}};
             auto r = race(flat_map("douro"), RaceMode::career);
             drive_to_end(*r);
             return r;
         }},
        {"a crash with both offers",
         [&] {
             auto r = race(flat_map("offers"), RaceMode::event);
             crash_after(*r, 45.0);
             return r;
         }},
        {"an endless run with its rank",
         [&] {
             auto r = race(content().map_data("douro"), RaceMode::career);
             crash_after(*r, 30.0);
             return r;
         }},
    };
    in_every_setting([&](Vec2 canvas) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto r = c.run();
            ResultsOverlay overlay(ui(), model(*r, true), {});
            overlay.show_rank({{"country_rank", 12'345}, {"world_rank", 1'234'567}});
            // Past the entrance, the stars and the count-up.
            constexpr double STEP = 1.0 / 60.0;
            for (double t = 0.0; t < 4.0; t += STEP) {
                tweens.update({STEP, STEP});
                overlay.update({STEP, STEP});
                overlay.tree().update(canvas);
            }
            expect_fits(overlay.tree().root(), canvas, c.name);
            shoot(overlay, canvas, c.name);
            // The offers in the corner never cover the title.
            const Control* title = overlay.tree().root().find(ResultsOverlay::TITLE);
            ASSERT_NE(title, nullptr);
            const Rect band = title->parent()->global_bounds();
            for (const char* key : {"BTN_AD_DOUBLE", "BTN_AD_CONTINUE"}) {
                const Button* offer = button(overlay.tree().root(), game().tr(key));
                if (!offer) continue;
                const Rect r = offer->global_bounds();
                const bool apart = r.x >= band.x + band.w || r.x + r.w <= band.x ||
                                   r.y >= band.y + band.h || r.y + r.h <= band.y;
                EXPECT_TRUE(apart) << key << " covers the title band";
            }
        }
    });
}

}  // namespace
}  // namespace tarvenza::test
