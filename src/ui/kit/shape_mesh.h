#pragma once
// Flat geometry a control builds in its own coordinates (frames, tracks, knobs) and draws
// through its transform. It is rebuilt only when its owner says so, and a steady frame
// reuses the buffers.
#include <cstdint>
#include <vector>

#include "platform/gfx/mesh_data.h"
#include "platform/gfx/vertex.h"

namespace tarvenza {

class Renderer;
struct DrawContext;

class ShapeMesh {
public:
    MeshData& start() {
        local_.clear();
        return local_;
    }
    // `offset` moves the whole shape within the control (a switch's knob).
    void draw(Renderer& renderer, const DrawContext& context, Vec2 offset = {},
              Blend blend = Blend::Alpha) const;

private:
    MeshData local_;
    mutable std::vector<Vertex> placed_;
};

}  // namespace tarvenza
