#pragma once
// Draws the plank bridges of an endless track as they lie now: the two posts, the planks
// turned with their bodies, each with its dark underline, the low rope along the deck and,
// one layer up, the handrail. Everything moves with physics, so it is streamed each frame
// (and batches into one draw per layer).
#include <span>
#include <vector>

#include "look/draw_layer.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/renderer.h"
#include "world/bridge.h"

namespace tarvenza {

class BridgeDrawer {
public:
    // The deck lies in the ground's own layer, so the bands and the grass cover the plank ends
    // and the posts' feet where they sink into the banks: draw the bridges after the ground
    // (TerrainDrawer::draw), whose fill shares the layer.
    static constexpr int DECK_LAYER = draw_layer::GROUND;
    static constexpr int HANDRAIL_LAYER = DECK_LAYER + 1;
    static constexpr double UNDERLINE_WIDTH = 3.0;
    static constexpr double FEATHER = 1.0;  // px of soft edge on planks and posts

    void draw(Renderer& r, std::span<const Bridge> bridges);

private:
    void add_deck(const Bridge& bridge);

    MeshData deck_;           // this frame's posts and planks; its capacity is kept
    std::vector<Vec2> rope_;  // the rope being drawn; its capacity is kept too
};

}  // namespace tarvenza
