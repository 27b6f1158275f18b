/*
 * Turns an avatar record into drawable figures: a head stacked from catalogue pictures, a torso
 * made of one picture, and a square portrait of the head. The catalogue reads the record into a
 * look, the look picks items and colours, and each colour becomes a palette window in a layer's
 * material. Both figures have their neck at the origin, so a caller can hang them by the neck with
 * one transform. No state is kept here between calls.
 */
#include "look/character.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "content/character_catalog.h"
#include "content/content.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"

namespace tarvenza {

namespace {

using TexturePtr = std::shared_ptr<const Texture>;

constexpr Range SHIFT_SPAN{-1e4, 1e4};
constexpr Range SCALE_SPAN{0.0, 100.0};
// Every hue and saturation: only the value term limits the hair's window.
constexpr float ALL_HUES_MIN = -0.1f, ALL_HUES_MAX = 1.1f;
// The hue bounds lie 0.1 outside the 0 to 1 range and this one 0.01 above full saturation, so reds
// at the hue wrap and fully saturated pixels stay clear of the window's edges.
constexpr float ALL_SATURATIONS_MAX = 1.01f;

// A window that leaves the picture as it is when the catalogue has no such colour.
PaletteWindow window(std::optional<Color> target, float hue_min, float hue_max, float sat_min,
                     float sat_max, float reference) {
    // White is a mere filler when there is no target; the amount of 0 is what makes the window do
    // nothing.
    return {.target = target.value_or(Color::white()),
            .hue_min = hue_min,
            .hue_max = hue_max,
            .sat_min = sat_min,
            .sat_max = sat_max,
            .reference = reference,
            .amount = target ? 1.0f : 0.0f};
}

// Shared by the head and the torso, so that one look gives both the same skin.
PaletteWindow skin_window(const CharacterCatalog& catalog, const CharacterConfig& look) {
    return window(catalog.skin_color(look), Character::SKIN_HUE_MIN, Character::SKIN_HUE_MAX,
                  Character::SKIN_SAT_MIN, Character::SKIN_SAT_MAX, Character::SKIN_REFERENCE);
}

// Reads one entry of an item's `t` list, laid out as shift x, shift y, scale. Entries past the end
// fall back one by one: [12] means a shift of (12, 0) at scale 1.
double placement_at(const Json& t, std::size_t i, Range span, double fallback) {
    return t.is_array() && i < t.size() ? jrange(t[i], span, fallback) : fallback;
}

// Builds the head's layers on the square head canvas, shifted so that the neck is the origin.
class HeadCanvas {
public:
    // The content is held by reference and has to outlive the canvas. The clip may be null, and
    // then the recoloured layers carry no mask.
    HeadCanvas(const Content& content, const CharacterCatalog& catalog, TexturePtr clip)
        : content_(content),
          side_(catalog.canvas()),
          neck_(catalog.neck()),
          clip_(std::move(clip)) {}

    // The item's picture at `path` (none for an empty path or a picture that does not load),
    // its width filling the canvas times the item's scale, centred at the canvas centre plus
    // the item's shift. The clip mask goes on every recoloured layer.
    void add(const Json& item, const std::string& path, const Material& material) {
        const TexturePtr texture = content_.tex(path);
        // make_head relies on this: it calls add for every slot without first asking whether the
        // item has a picture there.
        if (!texture) return;
        const Json t = jget<Json>(item, "t", Json());
        const Vec2 shift{placement_at(t, 0, SHIFT_SPAN, 0.0), placement_at(t, 1, SHIFT_SPAN, 0.0)};
        const double width = side_ * placement_at(t, 2, SCALE_SPAN, 1.0);
        const Vec2 picture = texture->size();
        // The height keeps the picture's aspect, and the divisor of at least 1 guards against a
        // picture of zero width. On a canvas of side 800, scale 0.5 draws a 200 by 100 picture 400
        // wide and 200 high.
        const Vec2 size{width, width * picture.y / std::max(picture.x, 1.0)};
        // Taking the neck away turns canvas coordinates into figure coordinates. With side 400,
        // neck (200, 360) and no shift, the centre lands at (0, -160).
        const Vec2 center = Vec2{side_ * 0.5, side_ * 0.5} + shift - neck_;
        // The hat is added with a plain material, so the mask that comes from its own item cuts
        // the other layers and leaves the hat whole.
        const bool recoloured = material.effect != Effect::None;
        figure_.add({.texture = texture,
                     .center = center,
                     .size = size,
                     .material = material,
                     .mask = recoloured ? clip_ : nullptr});
    }

    // Moves the layers out, so call it once, after the last add.
    Figure take() { return std::move(figure_); }

private:
    const Content& content_;
    double side_;
    Vec2 neck_;
    TexturePtr clip_;
    Figure figure_;
};

}  // namespace

Material Character::skin_material(const CharacterCatalog& catalog, const CharacterConfig& look) {
    return Material::palette(skin_window(catalog, look));
}

Material Character::hair_material(const CharacterCatalog& catalog, const CharacterConfig& look) {
    return Material::palette(window(catalog.hair_color(look), ALL_HUES_MIN, ALL_HUES_MAX, 0.0f,
                                    ALL_SATURATIONS_MAX, HAIR_REFERENCE));
}

// The hue windows of skin and shirt overlap from 0.06 to 0.12, so saturation alone tells them
// apart there: the shirt ends at 0.47 and skin starts at 0.48. Keep that gap when changing either
// bound.
Material Character::torso_material(const CharacterCatalog& catalog, const CharacterConfig& look) {
    return Material::palette(skin_window(catalog, look),
                             window(catalog.shirt_color(look), SHIRT_HUE_MIN, SHIRT_HUE_MAX,
                                    SHIRT_SAT_MIN, SHIRT_SAT_MAX, SHIRT_REFERENCE));
}

// The hat is looked up before any layer is added, because it decides which hair picture is used
// and supplies the mask the canvas is built with.
Figure Character::make_head(const Content& content, const Json& config) {
    const CharacterCatalog& catalog = content.characters();
    const CharacterConfig look = catalog.read_config(config);
    const Json& hair = catalog.find("hair", look.hair);
    const Json& hat = catalog.find("hat", look.hat);
    const std::string hat_path = jget(hat, "path", "");
    // Judged by whether the picture loads, not by the record: if it does not, the hair keeps its
    // full picture.
    const bool hat_worn = content.tex(hat_path) != nullptr;

    std::string hair_path = jget(hair, "path", "");
    if (const std::string under_hat = jget(hair, "hat_path", ""); hat_worn && !under_hat.empty())
        hair_path = under_hat;

    const Material skin = skin_material(catalog, look);
    const Material hair_colour = hair_material(catalog, look);
    HeadCanvas canvas(content, catalog, content.tex(jget(hat, "clip_path", "")));
    // Figure draws layers in the order they were added, so the order of these calls is the
    // stacking order.
    canvas.add(hair, jget(hair, "back_path", ""), hair_colour);
    const Json& base = catalog.base(look.base);
    canvas.add(base, jget(base, "path", ""), skin);
    const Json& beard = catalog.find("beard", look.beard);
    canvas.add(beard, jget(beard, "path", ""), hair_colour);
    canvas.add(hair, hair_path, hair_colour);
    canvas.add(hat, hat_path, Material{});
    return canvas.take();
}

Figure Character::make_body(const Content& content, const Json& config) {
    const CharacterCatalog& catalog = content.characters();
    Figure body;
    const TexturePtr texture = content.tex(catalog.body_path());
    // An empty figure draws nothing, so callers need no special case for a missing torso picture.
    if (!texture) return body;
    const Vec2 size = texture->size();
    // Drawn at the picture's own size, with the anchor moved to the origin: a 200 by 300 picture
    // anchored at (100, 20) is centred at (0, 130).
    body.add({.texture = texture,
              .center = size * 0.5 - catalog.body_anchor(),
              .size = size,
              .material = torso_material(catalog, catalog.read_config(config))});
    return body;
}

void Character::portrait(Renderer& renderer, const Content& content, const Json& config,
                         const Rect& rect, const DrawState& state) {
    const double side = rect.w;
    const Figure head = make_head(content, config);
    // A box 165 wide gives a scale of 0.5 and puts the neck at (77.55, 161.7) from the box's
    // corner.
    const double scale = side / PORTRAIT_HEAD;
    const Vec2 neck = rect.position() + Vec2{PORTRAIT_NECK.x * side, PORTRAIT_NECK.y * side};
    // The push and the pop have to stay paired around the draw, or later drawing would still be
    // cut to this box.
    renderer.push_clip({rect.x, rect.y, side, side});
    head.draw(renderer, Affine::place(neck, 0.0, {scale, scale}), state);
    renderer.pop_clip();
}

}  // namespace tarvenza
