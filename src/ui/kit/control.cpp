/*
 * Keeps the tree of controls and runs its recursive passes. Needed sizes are gathered from the
 * leaves upward through minimum_size(), while layout() hands sizes downward and draw() passes each
 * child the transform and opacity built up so far. Flags such as hidden, disabled or queued for
 * freeing are stored on one control, and the _in_tree queries find their effect by walking the
 * parents.
 */
#include "ui/kit/control.h"

#include <algorithm>
#include <cmath>

namespace tarvenza {

Control::Control() = default;
Control::~Control() = default;

void Control::adopt(std::unique_ptr<Control> child) {
    if (!child) return;
    if (child->parent_) child = child->parent_->take(*child);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<Control> Control::take(const Control& child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&child](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Control> out = std::move(*it);
    // The pointer was moved out first, so this erases an empty slot and not the control.
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void Control::queue_free() { free_queued_ = true; }

void Control::clear_children() { children_.clear(); }

// Only a parent erases a control, so the one sweep() is called on stays even if queued. Erasing
// comes first, so the walk skips subtrees that are already gone.
void Control::sweep() {
    std::erase_if(children_, [](const auto& c) { return c->free_queued_; });
    for (const auto& c : children_) c->sweep();
}

Control* Control::find(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Control* found = c->find(name)) return found;
    }
    return nullptr;
}

// Each axis is decided alone: asked for 100 x 20 with content of 60 x 40, the control needs 100 x
// 40.
Vec2 Control::minimum_size() const {
    const Vec2 content = content_minimum();
    return {std::max(min_size_.x, content.x), std::max(min_size_.y, content.y)};
}

Vec2 Control::content_minimum() const { return {}; }

Vec2 Control::children_minimum() const {
    Vec2 out{};
    for (const auto& c : children_) {
        if (!c->visible_) continue;
        const Vec2 m = c->minimum_size();
        out = {std::max(out.x, m.x), std::max(out.y, m.y)};
    }
    return out;
}

void Control::arrange() {
    for (const auto& c : children_) {
        if (c->fills_parent_) {
            c->size_ = size_;
        } else {
            const Vec2 m = c->minimum_size();
            // This only grows: a width of 80 with a minimum of 100 becomes 100, and stays 100 if
            // the minimum later drops to 60.
            c->size_ = {std::max(c->size_.x, m.x), std::max(c->size_.y, m.y)};
        }
    }
}

void Control::layout() {
    // The control's own children are sized before they lay out theirs, since a filling grandchild
    // copies its parent's size.
    arrange();
    for (const auto& c : children_) c->layout();
}

// Read from right to left: the pivot moves to the origin, scale and rotation apply there, then
// everything moves back by pivot plus position. At scale 2, pivot (50, 0) and position (10, 0),
// the pivot lands on (60, 0) and the point (0, 0) on (-40, 0).
Affine Control::transform() const {
    return Affine::translation(position_ + pivot_) * Affine::place({}, rotation_, scale_) *
           Affine::translation(-pivot_);
}

Affine Control::global_transform() const {
    return parent_ ? parent_->global_transform() * transform() : transform();
}

Rect Control::global_bounds() const {
    return DrawContext{global_transform()}.bounds({0, 0, size_.x, size_.y});
}

// The right and bottom edges are outside, so neighbours that touch never both claim the shared
// edge.
bool Control::has_point(Vec2 local) const {
    return local.x >= 0 && local.y >= 0 && local.x < size_.x && local.y < size_.y;
}

void Control::draw(Renderer& renderer, const DrawContext& parent) const {
    if (!visible_ || free_queued_ || opacity_ <= 0.0) return;
    const DrawContext context{parent.transform * transform(), parent.opacity * opacity_,
                              parent.layer};
    draw_self(renderer, context);
    if (!children_.empty()) {
        begin_children(renderer, context);
        // Those on top after the others, each group in order.
        for (const bool top : {false, true}) {
            for (const auto& c : children_)
                if (c->on_top_ == top) c->draw(renderer, context);
        }
        end_children(renderer);
    }
    draw_over_children(renderer, context);
}

bool Control::visible_in_tree() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_ || c->free_queued_) return false;
    return true;
}

bool Control::disabled_in_tree() const {
    for (const Control* c = this; c; c = c->parent_)
        if (c->disabled_) return true;
    return false;
}

// The hook runs only on a real change and only here; descendants become disabled through
// disabled_in_tree() without a call of their own.
void Control::set_disabled(bool d) {
    if (disabled_ == d) return;
    disabled_ = d;
    disabled_changed();
}

void Control::set_hovered(bool h) {
    if (hovered_ == h) return;
    hovered_ = h;
    hover_changed();
}

void Control::set_focused(bool f) {
    if (focused_ == f) return;
    focused_ = f;
    focus_changed();
}

}  // namespace tarvenza
