#pragma once
// A chain of loose wooden planks pinned end to end over one gap of an endless track. It sags
// a little, gives under the car, and frees itself once the camera has left it far behind.
#include <array>
#include <vector>

#include "physics/physics_world.h"
#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "world/scoped_body.h"

namespace tarvenza {

class Terrain;

// How plank i is drawn, centred on its body and turned with it.
struct PlankLook {
    double half_width = 0.0;
    double height = 0.0;
    Color color;      // the plank
    Color underline;  // a 3 px line along its bottom edge
};

struct RopeLook {
    double width = 0.0;
    Color color;
};

class Bridge {
public:
    static constexpr double PLANK = 52.0;  // longest step between plank pins, px
    static constexpr double THICK = 12.0;  // plank thickness, px
    static constexpr double SAG = 10.0;    // px the middle hangs below the straight line
    static constexpr double PLANK_MASS = 0.12;
    static constexpr int MIN_PLANKS = 4;
    static constexpr RopeLook HANDRAIL{4.0,
                                       {0.45f, 0.33f, 0.2f, 1.0f}};  // one layer above the planks
    static constexpr RopeLook LOW_ROPE{3.0, {0.35f, 0.25f, 0.15f, 1.0f}};

    // The gap runs from x0 to x1 world px; `art` is the race's art in force.
    static Bridge build(PhysicsWorld& world, const Terrain& terrain, double x0, double x1,
                        const Json& art);
    // Planks for a span between two anchors: max(4, ceil(span / 52)).
    static int plank_count(double span_px);

    // Once the camera is beyond the far end and more than 8000 px past the start, the bridge
    // frees its bodies and update() returns false; it is then inert.
    bool update(Vec2 camera);
    bool alive() const { return anchor_.id().valid(); }

    Vec2 a_pt() const { return a_; }
    Vec2 b_pt() const { return b_; }
    int planks() const { return static_cast<int>(planks_.size()); }
    BodyId plank(int i) const { return planks_[static_cast<std::size_t>(i)].id(); }
    const std::vector<JointId>& pins() const { return pins_; }
    Vec2 plank_position(int i) const;
    double plank_angle(int i) const;
    const PlankLook& plank_look(int i) const { return looks_[static_cast<std::size_t>(i)]; }
    // The ropes, from anchor to anchor through the planks as they lie now, written over `out`
    // (whose capacity a drawer keeps from frame to frame): worked out when the bridge is
    // drawn, never in a physics step.
    void handrail(std::vector<Vec2>& out) const;
    void low_rope(std::vector<Vec2>& out) const;
    // The post at anchor a (end 0) or b (end 1): a quadrilateral 70 px above, 30 px below.
    std::array<Vec2, 4> post(int end) const;
    Color post_color() const { return post_color_; }

private:
    explicit Bridge(PhysicsWorld& world) : world_(&world) {}

    PhysicsWorld* world_;  // not owned; outlives the bridge
    Vec2 a_, b_;
    ScopedBody anchor_;
    std::vector<ScopedBody> planks_;
    std::vector<JointId> pins_;
    std::vector<PlankLook> looks_;
    Color post_color_;
};

}  // namespace tarvenza
