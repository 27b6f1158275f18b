#pragma once
// The driver avatar as pictures: the head (back hair, base head, beard, hair, hat) and the torso,
// assembled from the catalogue's items for one avatar record, and a portrait of the head for the
// menus. Skin, hair and shirt colours are put on at draw time by the palette recolour, so one
// picture serves every colour: the pictures paint skin in saturated warm tones and the shirt in
// muted ones, and hair and beards are recoloured whole.
#include "look/figure.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/material.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class CharacterCatalog;
struct CharacterConfig;
class Content;
class Renderer;

class Character {
public:
    // Hue and saturation windows of the recolour.
    static constexpr float SKIN_HUE_MIN = 0.025f, SKIN_HUE_MAX = 0.12f;
    static constexpr float SKIN_SAT_MIN = 0.48f, SKIN_SAT_MAX = 1.0f;
    static constexpr float SKIN_REFERENCE = 0.62f;
    static constexpr float HAIR_REFERENCE = 0.12f;
    static constexpr float SHIRT_HUE_MIN = 0.06f, SHIRT_HUE_MAX = 0.16f;
    static constexpr float SHIRT_SAT_MIN = 0.12f, SHIRT_SAT_MAX = 0.47f;
    static constexpr float SHIRT_REFERENCE = 0.62f;
    // A portrait shows the head at size/330 with its neck at this share of the box.
    static constexpr double PORTRAIT_HEAD = 330.0;
    static constexpr Vec2 PORTRAIT_NECK{0.47, 0.98};

    // The head with its neck point at the origin, in head canvas pixels.
    static Figure make_head(const Content& content, const Json& config);
    // The torso with its neck point at the origin, in picture pixels.
    static Figure make_body(const Content& content, const Json& config);
    // The head framed in the square box `rect` (its width is the side), clipped to it.
    static void portrait(Renderer& renderer, const Content& content, const Json& config,
                         const Rect& rect, const DrawState& state = {});

    static Material skin_material(const CharacterCatalog& catalog, const CharacterConfig& look);
    // Hair, back hair and beard share it.
    static Material hair_material(const CharacterCatalog& catalog, const CharacterConfig& look);
    static Material torso_material(const CharacterCatalog& catalog, const CharacterConfig& look);
};

}  // namespace tarvenza
