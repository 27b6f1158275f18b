#pragma once
// Owns one physics body: it leaves the world when its owner does. The world itself must
// outlive every ScopedBody made from it (the race scene owns both, world first).
#include <utility>

#include "physics/physics_world.h"

namespace tarvenza {

class ScopedBody {
public:
    ScopedBody() = default;
    ScopedBody(PhysicsWorld& world, BodyId id) : world_(&world), id_(id) {}
    ~ScopedBody() { reset(); }
    ScopedBody(ScopedBody&& other) noexcept
        : world_(other.world_), id_(std::exchange(other.id_, BodyId{})) {}
    ScopedBody& operator=(ScopedBody&& other) noexcept {
        if (this != &other) {
            reset();
            world_ = other.world_;
            id_ = std::exchange(other.id_, BodyId{});
        }
        return *this;
    }
    ScopedBody(const ScopedBody&) = delete;
    ScopedBody& operator=(const ScopedBody&) = delete;

    void reset() {
        if (world_ && id_) world_->destroy_body(id_);
        id_ = BodyId{};
    }
    BodyId id() const { return id_; }
    explicit operator bool() const { return id_.valid(); }

private:
    PhysicsWorld* world_ = nullptr;  // not owned
    BodyId id_;
};

}  // namespace tarvenza
