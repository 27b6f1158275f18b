/*
 * Gathers the decks of the living bridges within the renderer's world view into one mesh and draws
 * it in a single call. A second pass over the same bridges then strokes the ropes one by one, so
 * the low ropes come after the planks whose layer they share.
 */
#include "look/bridge_drawer.h"

#include <array>

namespace tarvenza {

namespace {

// Past the anchors the posts stand a few pixels wide; the ropes hang within the anchors' x.
constexpr double POST_REACH = 8.0;

// Compares x alone, so height plays no part, and takes a_pt as the left end and b_pt as the right.
bool in_view(const Bridge& b, const Rect& view) {
    return b.b_pt().x + POST_REACH >= view.x && b.a_pt().x - POST_REACH <= view.x + view.w;
}

}  // namespace

void BridgeDrawer::add_deck(const Bridge& bridge) {
    for (int end = 0; end < 2; ++end) {
        const std::array<Vec2, 4> post = bridge.post(end);
        deck_.add_polygon(post, bridge.post_color(), {}, FEATHER);
    }
    for (int i = 0; i < bridge.planks(); ++i) {
        const PlankLook& look = bridge.plank_look(i);
        const Affine place = Affine::place(bridge.plank_position(i), bridge.plank_angle(i), {1, 1});
        // The look gives half the width but the full height.
        const double hw = look.half_width, hh = look.height * 0.5;
        const std::array<Vec2, 4> box = {place.apply({-hw, -hh}), place.apply({hw, -hh}),
                                         place.apply({hw, hh}), place.apply({-hw, hh})};
        deck_.add_polygon(box, look.color, {}, FEATHER);
        const std::array<Vec2, 2> underline = {place.apply({-hw, hh}), place.apply({hw, hh})};
        deck_.add_polyline(underline, {.width = UNDERLINE_WIDTH, .color = look.underline});
    }
}

void BridgeDrawer::draw(Renderer& r, std::span<const Bridge> bridges) {
    r.set_space(Space::World);
    const Rect view = r.world_view();
    // The mesh outlives the frame, so without this the last frame's decks would be drawn again.
    deck_.clear();
    for (const Bridge& b : bridges)
        if (b.alive() && in_view(b, view)) add_deck(b);
    r.draw_triangles(deck_.vertices, deck_.indices, nullptr, {.layer = DECK_LAYER});
    for (const Bridge& b : bridges) {
        if (!b.alive() || !in_view(b, view)) continue;
        // Both ropes share rope_, so the low one is drawn before handrail() fills it anew.
        b.low_rope(rope_);
        r.draw_polyline(rope_, {.width = Bridge::LOW_ROPE.width, .color = Bridge::LOW_ROPE.color},
                        {.layer = DECK_LAYER});
        b.handrail(rope_);
        r.draw_polyline(rope_, {.width = Bridge::HANDRAIL.width, .color = Bridge::HANDRAIL.color},
                        {.layer = HANDRAIL_LAYER});
    }
}

}  // namespace tarvenza
