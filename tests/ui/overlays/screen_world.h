#pragma once
// What the overlays' tests build on: the kit's headless world with the game's symbol fallback
// (the hint's boxes and ticks), lookups of the controls an overlay built, and a 1280 x 720
// frame of the tree over a menu-like backdrop, written as a PNG for a look by eye.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../kit/kit_world.h"
#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "ui/kit/button.h"

namespace tarvenza::test {

inline const std::string SYMBOL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ScreenWorld : public KitWorld {
protected:
    explicit ScreenWorld(bool test_mode = true) : KitWorld(test_mode) {
        font().add_fallback(SYMBOL_FONT);
    }

    // Every control of that type below c, in tree order.
    template <class T>
    static std::vector<T*> all(const Control& c) {
        std::vector<T*> out;
        for (const auto& child : c.children()) {
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
            for (T* t : all<T>(*child)) out.push_back(t);
        }
        return out;
    }
    static Button* button(const Control& c, const std::string& text) {
        for (Button* b : all<Button>(c))
            if (b->text() == text) return b;
        return nullptr;
    }
    void press(const Control& c) { click(c.global_bounds().center()); }

    // One frame over a wood-brown backdrop standing in for the menu.
    Image frame(const std::string& png) {
        if (!renderer_) {
            renderer_ = std::make_unique<Renderer>();
            target_ = std::make_unique<RenderTarget>(static_cast<int>(CANVAS.x),
                                                     static_cast<int>(CANVAS.y));
        }
        tree.update(CANVAS);
        renderer_->begin_frame(*target_, Color{0.36f, 0.55f, 0.78f, 1.0f});
        renderer_->set_space(Space::Screen);
        tree.draw(*renderer_, 20);
        renderer_->end_frame();
        Image image = renderer_->capture();
        image.save_png((std::filesystem::path(::testing::TempDir()) / png).string());
        return image;
    }

private:
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace tarvenza::test
