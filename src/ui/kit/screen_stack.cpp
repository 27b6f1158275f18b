#include "ui/kit/screen_stack.h"

#include <utility>

#include "ui/kit/scene.h"

namespace tarvenza {

ScreenStack::ScreenStack() = default;

// Screens go from the top down, the way they were stacked on one another.
ScreenStack::~ScreenStack() {
    while (!screens_.empty()) screens_.pop_back();
}

void ScreenStack::push(Maker make) { pending_.push_back({Kind::Push, std::move(make)}); }
void ScreenStack::pop() { pending_.push_back({Kind::Pop, nullptr}); }
void ScreenStack::replace(Maker make) { pending_.push_back({Kind::Replace, std::move(make)}); }

void ScreenStack::apply() {
    std::vector<Request> batch;
    while (!pending_.empty()) {
        // A screen made below may ask for more; those wait for the next pass of this loop.
        batch.swap(pending_);
        for (Request& request : batch) {
            if (request.kind != Kind::Push && !screens_.empty()) screens_.pop_back();
            if (request.kind != Kind::Pop && request.make)
                if (auto screen = request.make()) screens_.push_back(std::move(screen));
        }
        batch.clear();
    }
}

}  // namespace tarvenza
