#pragma once
// The title screen the game opens on: the menu painting filling the canvas, the logo floating
// in the middle, the player's name at the top left and the coin balance at the top right,
// with the menu music playing. Enter or a click starts the race again. It reads everything from
// Game each frame, so a change of balance shows at once.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "content/content.h"
#include "ui/kit/scene.h"

namespace tarvenza {

class Mesh;

class TitleScene : public Scene {
public:
    // Its pictures, which the game starts decoding before its window opens.
    static constexpr std::array<std::string_view, 3> PICTURES = {
        "assets/paint/menu_bg.jpg", "assets/paint/logo.webp", "assets/paint/coin.webp"};

    explicit TitleScene(SceneContext& context);
    ~TitleScene() override;

    void update(const FrameTime& frame) override;
    void draw(Renderer& renderer, double alpha) override;
    // Enter, a click or a tap starts the race Game has in hand (the last one played).
    void handle_event(const SDL_Event& event) override;
    Color clear_color() const override { return {0.33f, 0.6f, 0.85f, 1.0f}; }

private:
    // A rounded dark plate behind a row of the top bar, rebuilt only when its width changes.
    struct Plate {
        std::unique_ptr<Mesh> mesh;
        double width = 0.0;
    };
    static void fit_plate(Plate& plate, double width);

    void draw_backdrop(Renderer& r);
    void draw_logo(Renderer& r);
    void draw_player(Renderer& r);
    void draw_coins(Renderer& r);

    SceneContext& context_;
    double time_ = 0.0;
    Content::TexturePtr backdrop_;
    Content::TexturePtr logo_;
    Content::TexturePtr coin_;
    Plate name_plate_;
    Plate coin_plate_;
    std::string coins_text_;
};

}  // namespace tarvenza
