#pragma once
// Lets work that outlives a call (tweens, timers, late replies) find out whether the object
// it was started for still exists. The object keeps a Lifetime as a member; the work keeps a
// LifetimeRef and checks alive() before touching the object.
#include <memory>

namespace tarvenza {

class LifetimeRef {
public:
    LifetimeRef() = default;  // refers to nothing: never alive
    bool alive() const { return !token_.expired(); }

private:
    friend class Lifetime;
    explicit LifetimeRef(std::weak_ptr<const void> token) : token_(std::move(token)) {}
    std::weak_ptr<const void> token_;
};

class Lifetime {
public:
    Lifetime() = default;
    // A copied object is a different object: it starts a lifetime of its own, and work
    // bound to the original never touches the copy.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    LifetimeRef ref() const { return LifetimeRef(token_); }

    // Ends the current lifetime early (e.g. a node being recycled): work bound so far stops.
    void renew() { token_ = std::make_shared<const char>(0); }

private:
    std::shared_ptr<const void> token_ = std::make_shared<const char>(0);
};

}  // namespace tarvenza
