#include "app/ui_log.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/input/input.h"
#include "ui/kit/button.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/draw_context.h"
#include "ui/kit/label.h"
#include "ui/kit/scene.h"

namespace tarvenza {

namespace {

// Where a control lies at rest: its own beat or press (a scale or turn about its pivot) left
// out, so a banner that pulses forever still settles; what its parents do is kept.
Rect resting_bounds(const Control& c) {
    const Control* parent = c.parent();
    return parent ? DrawContext{parent->global_transform()}.bounds(c.rect()) : c.rect();
}

}  // namespace

void UiLog::after_frame(const Scene& scene, const Input& input) {
    read(scene.input_tree(), input);
    steady_ = now_ == last_frame_ ? steady_ + 1 : 0;
    std::swap(now_, last_frame_);
    if (steady_ < STEADY_FRAMES || (printed_once_ && last_frame_ == printed_)) return;
    printed_ = last_frame_;
    printed_once_ = true;
    print();
}

void UiLog::read(const ControlTree* tree, const Input& input) {
    now_.clear();
    if (!tree) return;
    for (const Control* c : tree->focusables()) {
        if (!c->visible_in_tree()) continue;
        const Rect r = resting_bounds(*c);
        const Vec2 from = input.to_window({r.x, r.y});
        const Vec2 to = input.to_window({r.x + r.w, r.y + r.h});
        now_.push_back({.x = static_cast<int>(std::lround(from.x)),
                        .y = static_cast<int>(std::lround(from.y)),
                        .w = static_cast<int>(std::lround(to.x - from.x)),
                        .h = static_cast<int>(std::lround(to.y - from.y)),
                        .name = c->name().empty() ? "-" : c->name(),
                        .text = text_of(*c)});
    }
}

// A button's own text, else the first text inside the control (a check box's line, a picture
// button's caption).
std::string UiLog::text_of(const Control& control) {
    if (const auto* button = dynamic_cast<const Button*>(&control);
        button && !button->text().empty())
        return button->text();
    if (const auto* label = dynamic_cast<const Label*>(&control)) return label->text();
    for (const auto& child : control.children())
        if (std::string text = text_of(*child); !text.empty()) return text;
    return "";
}

void UiLog::print() const {
    std::printf("UI buttons %zu\n", printed_.size());
    for (const Entry& e : printed_)
        std::printf("UI button %d %d %d %d %s %s\n", e.x, e.y, e.w, e.h, e.name.c_str(),
                    e.text.c_str());
    // A script reads these through a pipe while the game runs.
    std::fflush(stdout);
}

}  // namespace tarvenza
