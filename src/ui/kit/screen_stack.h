#pragma once
// The screens of the program, the one on top running. Screens ask for a switch at any moment
// (a button in the middle of an update, a race ending in a physics step), but the switch is
// carried out only between frames, so no screen is ever destroyed while one of its own
// functions is still on the call stack. A screen left by pop or replace is destroyed before
// the next one is made, so the two never hold the same resources (the music, the cache's
// textures) at once.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tarvenza {

class Scene;

class ScreenStack {
public:
    // Makes the screen when the switch is carried out, after the one it replaces is gone.
    using Maker = std::function<std::unique_ptr<Scene>()>;

    ScreenStack();
    ~ScreenStack();
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    // Requests, carried out in the order made by the next apply().
    void push(Maker make);
    void pop();  // ignored when the stack is empty by then
    void replace(Maker make);

    // Between frames: carries out every request, and any a new screen makes as it starts.
    void apply();

    // The running screen; null once the last one is popped, which ends the program.
    Scene* top() const { return screens_.empty() ? nullptr : screens_.back().get(); }
    std::size_t size() const { return screens_.size(); }

private:
    enum class Kind { Push, Pop, Replace };
    struct Request {
        Kind kind;
        Maker make;
    };

    std::vector<std::unique_ptr<Scene>> screens_;
    std::vector<Request> pending_;
};

}  // namespace tarvenza
