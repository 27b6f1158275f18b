#pragma once
// What the creator's tests build on: the kit's headless world over the game's own registry
// (the core pack's avatar items and cars), a purse of coins, the creator over the tree, and a
// frame of it drawn into an offscreen canvas for a look by eye.
#include <filesystem>
#include <memory>
#include <string>

#include "../kit/kit_world.h"
#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "ui/kit/button.h"
#include "ui/kit/label.h"
#include "ui/overlays/character_creator.h"

namespace tarvenza::test {

class CreatorWorld : public KitWorld {
protected:
    CreatorWorld() { content().start(); }

    void set_coins(std::int64_t n) { game().add_coins(n - game().coins()); }
    // A saved avatar, so that the creator opens without the gender step.
    void save_avatar(Json look) {
        game().settings()["character"] = look;
        game().settings()["player_name"] = "Rita";
    }
    CharacterCreator& open(bool first_time = false, CreatorOptions::Checkout buy_paid = {}) {
        auto& creator = tree.root().add(std::make_unique<CharacterCreator>(
            ui(), CreatorOptions{.first_time = first_time, .buy_paid = std::move(buy_paid)}));
        back_link_ = tree.back.connect([&creator] { creator.back(); });
        run(0.5);
        return creator;
    }

    // The first button below `c` whose text is `text`, or null.
    static Button* button(const Control& c, const std::string& text) {
        if (auto* b = dynamic_cast<const Button*>(&c); b && b->text() == text)
            return const_cast<Button*>(b);
        for (const auto& child : c.children())
            if (Button* b = button(*child, text)) return b;
        return nullptr;
    }
    static bool has_label(const Control& c, const std::string& text) {
        if (auto* l = dynamic_cast<const Label*>(&c); l && l->text() == text) return true;
        for (const auto& child : c.children())
            if (has_label(*child, text)) return true;
        return false;
    }
    void press(Control* c) {
        ASSERT_NE(c, nullptr);
        tree.update(CANVAS);  // a control built since the last frame has no place yet
        click(c->global_bounds().center());
        run(0.3);
    }
    std::string tr(const char* key) { return game().tr(key); }

    // One 1280 x 720 frame of the tree, with the pictures due made first, written to `png`.
    Image frame(CharacterCreator& creator, const std::string& png) {
        if (!renderer_) {
            renderer_ = std::make_unique<Renderer>();
            target_ = std::make_unique<RenderTarget>(static_cast<int>(CANVAS.x),
                                                     static_cast<int>(CANVAS.y));
        }
        Image image;
        for (int pass = 0; pass < 2; ++pass) {
            creator.render_pending(*renderer_);
            tree.update(CANVAS);
            renderer_->begin_frame(*target_, Color{0, 0, 0, 1});
            renderer_->set_space(Space::Screen);
            tree.draw(*renderer_, 20);
            renderer_->end_frame();
            image = renderer_->capture();
        }
        image.save_png((std::filesystem::path(::testing::TempDir()) / png).string());
        return image;
    }

private:
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
    Connection back_link_;
};

}  // namespace tarvenza::test
