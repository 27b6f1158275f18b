#pragma once
// The ghost of the best run: a translucent, bluish copy of the recorded car that drives beside
// the player. It is drawn whole into a picture of its own first and then laid over the world
// as one translucent sprite, so that where its parts overlap it is no darker than elsewhere.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "look/car_visual.h"
#include "race/ghost_playback.h"

namespace tarvenza {

class RenderTarget;

class GhostCar {
public:
    static constexpr Color TINT{0.75f, 0.9f, 1.0f, 0.42f};
    static constexpr Color RIM{0.9f, 0.9f, 0.95f};
    static constexpr double MAX_SIDE = 2048.0;  // px of the ghost's own picture

    GhostCar();
    ~GhostCar();
    GhostCar(GhostCar&&) noexcept;
    GhostCar& operator=(GhostCar&&) noexcept;

    // The recorded car in the recorded paint, with the player's livery and avatar. Needs a GL
    // context.
    void setup(const Content& content, TextureCache& textures, Font& font, std::string_view car_id,
               const UpgradeLevels& levels, int paint, const Json& livery,
               std::optional<DriverFigures> driver = std::nullopt);
    void update(double dt) { car_.update(dt); }
    // Outside any frame (from the scene's update, before the frame begins): the ghost at its
    // pose, whole, into its own picture.
    void render(Renderer& renderer, const GhostPose& pose);
    // Within the frame: that picture, once, tinted and translucent, at draw_layer::GHOST.
    // Nothing before the first render.
    void draw(Renderer& renderer) const;

    const CarVisual& car() const { return car_; }

private:
    CarVisual car_;
    std::array<WheelVisual, 2> wheels_;
    std::unique_ptr<RenderTarget> target_;
    double reach_ = 0.0;  // world px from the chassis origin to the picture's edges
    double zoom_ = CarVisual::SHARP_ZOOM;  // picture px per world px
    std::optional<Vec2> drawn_at_;
};

}  // namespace tarvenza
