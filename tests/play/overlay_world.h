#pragma once
// What the race panels' tests build on: the kit's headless world (GL context, the game's
// typeface, pictures and translations, a Game in test mode), real runs on a small flat map
// played as a track of the game's own registry, and a frame of a panel drawn over a sky into
// an offscreen canvas.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../ui/kit/kit_world.h"
#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "race/race.h"
#include "race/results_model.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"

namespace tarvenza::test {

inline constexpr Pedals GAS{true, false, false};

class OverlayWorld : public KitWorld {
protected:
    // The races need the registry's cars and maps.
    OverlayWorld() { content().start(); }

    // 80 m of flat ground with three coins (5, 5, 25) and the finish: a run of five seconds.
    static Json flat_map(const char* id) {
        return {{"schema", 2},
                {"id", id},
                {"theme", "douro"},
                {"finish", 80},
                {"length", 80},
                {"points", {{0, 0}, {200, 0}}},
                {"coins", {{20, 1.1, 5}, {22, 1.1}, {40, 1.1, 25}}},
                {"objectives", {{"coins", 20}, {"trick", "flip"}}}};
    }

    std::unique_ptr<Race> race(Json map, RaceMode mode) {
        RaceSetup s;
        s.map = std::move(map);
        s.mode = mode;
        s.today = "2026-03-07";
        s.game = &game();
        return std::make_unique<Race>(content(), std::move(s));
    }
    static void drive_to_end(Race& race) {
        for (int i = 0; i < 120 * 60 && !race.ended(); ++i) race.step(GAS);
        ASSERT_TRUE(race.ended());
    }
    static void crash_after(Race& race, double metres) {
        while (race.dist() < metres) race.step(GAS);
        race.car().crash();
        drive_to_end(race);
    }
    ResultsModel model(const Race& race, bool ads) {
        return ResultsModel(race, game(), content(), ads);
    }

    // The texts of every button in the tree, in tree order.
    static std::vector<std::string> buttons(const Control& c) {
        std::vector<std::string> texts;
        if (auto* b = dynamic_cast<const Button*>(&c)) texts.push_back(b->text());
        for (const auto& child : c.children())
            for (std::string& t : buttons(*child)) texts.push_back(std::move(t));
        return texts;
    }
    static Button* button(const Control& c, const std::string& text) {
        if (auto* b = dynamic_cast<const Button*>(&c); b && b->text() == text)
            return const_cast<Button*>(b);
        for (const auto& child : c.children())
            if (Button* b = button(*child, text)) return b;
        return nullptr;
    }

    // One 1280 x 720 frame: a sky, then the panel; written to `png` for a look by eye.
    template <class Overlay>
    Image frame(Overlay& overlay, const std::string& png) {
        if (!renderer_) {
            renderer_ = std::make_unique<Renderer>();
            target_ = std::make_unique<RenderTarget>(static_cast<int>(CANVAS.x),
                                                     static_cast<int>(CANVAS.y));
        }
        renderer_->begin_frame(*target_, SKY);
        renderer_->set_space(Space::Screen);
        overlay.draw(*renderer_);
        renderer_->end_frame();
        Image image = renderer_->capture();
        image.save_png((std::filesystem::path(::testing::TempDir()) / png).string());
        return image;
    }
    static bool near(Color a, Color b, float within = 0.1f) {
        return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within &&
               std::abs(a.b - b.b) < within;
    }
    template <class Pred>
    static bool any_pixel(const Image& image, const Rect& box, Pred pred) {
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                    pred(image.pixel(x, y)))
                    return true;
        return false;
    }
    static constexpr Color SKY{0.45f, 0.68f, 0.9f, 1.0f};

private:
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace tarvenza::test
