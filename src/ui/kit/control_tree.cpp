/*
 * Routes pointers, wheel, keys and typed text into one tree of controls, and keeps the hover, the
 * focus and the running presses. A pointer event is resolved by a hit test, then offered upward
 * through the ancestors; once a control keeps a press, later moves and the release go to it
 * without another test. Keys go to the focused control first and otherwise move the focus.
 * Handlers may free controls, so remembered ones are stored with a lifetime reference that is
 * checked before use. update() drops freed controls and lays out the rest.
 */
#include "ui/kit/control_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/gfx/mesh_data.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {

constexpr Color RING_COLOR{1.0f, 0.81f, 0.18f, 1.0f};

// Whether a control may be handed a pointer at all (a disabled one only hides what is behind).
bool takes_pointers(const Control& c) {
    return c.mouse_filter() != MouseFilter::Ignore && !c.disabled_in_tree();
}

// Lists controls in tree order, parents before their children. With A, then a modal layer holding
// B, then C, the list ends as B, C: the layer drops what was gathered before it, in other branches
// too, but not what follows.
void collect_focusables(const Control& control, std::vector<Control*>& out) {
    if (!control.visible() || control.queued_for_free()) return;
    for (const auto& c : control.children()) {
        if (!c->visible() || c->queued_for_free()) continue;
        // What comes before a modal layer in tree order lies under it.
        if (c->modal()) out.clear();
        if (c->focusable() && !c->disabled_in_tree()) out.push_back(c.get());
        collect_focusables(*c, out);
    }
}

}  // namespace

// The root ignores pointers, so a point over no other control hits nothing instead of the root.
ControlTree::ControlTree() : root_(std::make_unique<Control>()) {
    root_->set_mouse_filter(MouseFilter::Ignore);
}

ControlTree::~ControlTree() = default;

void ControlTree::update(Vec2 canvas_size) {
    // Sweeping comes before layout so that freed controls take no room. The focus is checked last,
    // against the tree as it now stands.
    root_->sweep();
    root_->set_rect({0, 0, canvas_size.x, canvas_size.y});
    root_->layout();
    if (Control* f = focused(); f && (!f->visible_in_tree() || f->disabled_in_tree()))
        focus(nullptr);
}

void ControlTree::draw(Renderer& renderer, int layer) const {
    const DrawContext base{Affine::identity(), 1.0, layer};
    root_->draw(renderer, base);
    if (!focus_ring_visible()) return;
    // These bounds are an upright box on the canvas, so a rotated control gets an unrotated ring
    // around it.
    const Rect b = focused()->global_bounds();
    const double gap = FOCUS_RING_GAP;
    const Rect ring{b.x - gap, b.y - gap, b.w + 2 * gap, b.h + 2 * gap};
    // The corner radius is half the ring's height up to 22: a ring 30 high gets 15, one 60 high
    // gets 22.
    rounded_rect_outline(ring, std::min(ring.h * 0.5, 22.0), ring_);
    renderer.draw_polyline(ring_, {.width = FOCUS_RING_WIDTH, .color = RING_COLOR, .closed = true},
                           {.layer = layer});
}

// Searches in the reverse of the drawing order, so the control drawn last at a point is found
// first.
Control* ControlTree::hit_in(Control& control, Vec2 canvas_point) {
    if (!control.visible() || control.queued_for_free()) return nullptr;
    const bool inside = control.has_point(control.to_local(canvas_point));
    // Without clipping the search goes on even when the point is outside, because children may
    // reach beyond their parent's rectangle.
    if (control.clips_children() && !inside) return nullptr;
    // Children above, then the control itself; on-top children above the rest.
    for (const bool top : {true, false}) {
        const auto& kids = control.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if ((*it)->on_top() != top) continue;
            if (Control* found = hit_in(**it, canvas_point)) return found;
        }
    }
    // This is tested only after the children, which can be hit even when their parent ignores
    // pointers.
    if (control.mouse_filter() == MouseFilter::Ignore) return nullptr;
    return inside ? &control : nullptr;
}

Control* ControlTree::hit(Vec2 canvas_point) const { return hit_in(*root_, canvas_point); }

// The local point comes from the control's transform at this moment, so a control that moves or
// scales during a press still gets a correct inside flag.
Pointer ControlTree::pointer_for(const Control& control, const UiEvent& e, Vec2 pressed_at) {
    Pointer p;
    p.id = e.pointer;
    p.canvas = e.position;
    p.local = control.to_local(e.position);
    p.pressed_at = pressed_at;
    p.inside = control.has_point(p.local);
    return p;
}

// The result points into presses_ and goes stale once an entry is added or removed, so look it up
// again after calling a handler.
ControlTree::Press* ControlTree::press_of(std::int64_t pointer) {
    const auto it = std::find_if(presses_.begin(), presses_.end(),
                                 [pointer](const Press& p) { return p.pointer == pointer; });
    return it == presses_.end() ? nullptr : &*it;
}

bool ControlTree::handle(const UiEvent& e) {
    switch (e.type) {
        case UiEventType::PointerDown:
            return pointer_down(e);
        case UiEventType::PointerMove:
            return pointer_move(e);
        case UiEventType::PointerUp:
            return pointer_up(e);
        case UiEventType::Wheel:
            return wheel(e);
        case UiEventType::Key:
            return key(e);
        case UiEventType::Text:
            if (Control* f = focused()) {
                f->text(e.text);
                return true;
            }
            return false;
    }
    return false;
}

bool ControlTree::pointer_down(const UiEvent& e) {
    ring_visible_ = false;
    if (press_of(e.pointer)) return true;  // a second press of a pointer already down
    Control* target = hit(e.position);
    if (e.pointer == UiEvent::MOUSE) hover(target);
    bool focus_taken = false;
    bool used = false;
    // The press goes to the target and up through Pass controls until one keeps it; a Stop or
    // a disabled control swallows it.
    for (Control* c = target; c; c = c->parent()) {
        if (c->mouse_filter() == MouseFilter::Ignore) continue;
        if (c->disabled_in_tree()) {
            used = true;
            break;
        }
        // Taken before any handler runs, since a handler may free the control and c could then no
        // longer be asked.
        const LifetimeRef alive = c->lifetime();
        if (c->focusable() && !focus_taken) {
            focus(c);
            focus_taken = true;
        }
        if (c->pointer_down(pointer_for(*c, e, e.position))) {
            // A control that kept the press but was freed by it leaves no entry, though the event
            // still counts as used.
            if (alive.alive()) presses_.push_back({e.pointer, {c, alive, e.position}});
            return true;
        }
        // A freed control cannot be asked for its parent, so the climb ends here as it does at a
        // Stop control.
        if (!alive.alive() || c->mouse_filter() == MouseFilter::Stop) {
            used = true;
            break;
        }
    }
    // Reached only when no control kept the press; one that keeps it without being focusable
    // leaves the focus where it was.
    if (!focus_taken) focus(nullptr);
    return used;
}

bool ControlTree::pointer_move(const UiEvent& e) {
    Press* press = press_of(e.pointer);
    if (!press) {
        if (e.pointer != UiEvent::MOUSE) return false;
        Control* target = hit(e.position);
        hover(target && takes_pointers(*target) ? target : nullptr);
        return false;
    }
    // The held control was freed during the press. Its moves are still used up until the release,
    // so nothing else reacts to them.
    if (!press->held.live()) return true;
    Control* held = press->held.control;
    // A scroll panel above the pressed control takes the drag over once it is long enough.
    const Vec2 moved = e.position - press->held.pressed_at;
    for (Control* a = held->parent(); a; a = a->parent()) {
        if (!takes_pointers(*a) || !a->steals_drag(moved)) continue;
        // Built before the cancel call, which may free controls or change presses_. It keeps the
        // original starting point, so the new holder sees the whole distance since the press
        // began.
        const Held stolen{a, a->lifetime(), press->held.pressed_at};
        held->pointer_cancel();
        press = press_of(e.pointer);
        if (!press) return true;
        press->held = stolen;
        if (!stolen.live()) return true;
        held = a;
        break;
    }
    // The hover stays on the holder for the whole drag, even when the mouse is over something
    // else.
    if (e.pointer == UiEvent::MOUSE) hover(held);
    held->pointer_drag(pointer_for(*held, e, press->held.pressed_at));
    return true;
}

bool ControlTree::pointer_up(const UiEvent& e) {
    Press* press = press_of(e.pointer);
    if (!press) return false;
    const Held held = press->held;
    // The entry is removed before the handler runs, so a callback that rebuilds the screen or
    // sends new events finds this press already over. The copy above keeps what the call needs.
    presses_.erase(presses_.begin() + (press - presses_.data()));
    if (held.live()) held.control->pointer_up(pointer_for(*held.control, e, held.pressed_at));
    if (e.pointer == UiEvent::MOUSE) {
        // Tested again after the release, because the handler may have changed what lies under the
        // mouse.
        Control* target = hit(e.position);
        hover(target && takes_pointers(*target) ? target : nullptr);
    }
    return true;
}

bool ControlTree::wheel(const UiEvent& e) {
    // The wheel goes up to whichever ancestor scrolls, whatever lies between (the buttons of a
    // list); over a control that stops pointers it is used up either way.
    bool stopped = false;
    for (Control* c = hit(e.position); c; c = c->parent()) {
        // Disabled and Ignore controls are passed over, but the climb continues to their
        // ancestors.
        if (takes_pointers(*c) && c->wheel(e.wheel)) return true;
        stopped = stopped || c->mouse_filter() == MouseFilter::Stop;
    }
    return stopped;
}

bool ControlTree::key(const UiEvent& e) {
    // A modal layer opened over the focused control takes the keys from it.
    if (Control* f = focused()) {
        const std::vector<Control*> reachable = focusables();
        // The list also leaves out hidden and disabled controls, so a focus lost that way since
        // the last update() is dropped here too.
        if (std::find(reachable.begin(), reachable.end(), f) == reachable.end()) focus(nullptr);
    }
    if (Control* f = focused()) {
        // The control may be gone after this call, so f is not used again when the key was taken.
        if (f->key(e)) {
            ring_visible_ = true;
            return true;
        }
    }
    switch (e.key) {
        case UiKey::Tab:
            focus_next(e.shift);
            return true;
        case UiKey::Left:
            focus_toward({-1, 0});
            return true;
        case UiKey::Right:
            focus_toward({1, 0});
            return true;
        case UiKey::Up:
            focus_toward({0, -1});
            return true;
        case UiKey::Down:
            focus_toward({0, 1});
            return true;
        case UiKey::Back:
            back.emit();
            return true;
        default:
            return false;
    }
}

void ControlTree::hover(Control* control) {
    // The address alone is not enough: a new control may sit where a freed one was, and it must
    // still be told that it is hovered.
    if (hovered_.live() && hovered_.control == control) return;
    if (hovered_.live()) hovered_.control->set_hovered(false);
    hovered_ = control ? Held{control, control->lifetime(), {}} : Held{};
    if (control) control->set_hovered(true);
}

Control* ControlTree::focused() const { return focused_.live() ? focused_.control : nullptr; }

void ControlTree::focus(Control* control, bool show_ring) {
    // Set before the early return, so focusing the same control again can still show or hide its
    // ring.
    ring_visible_ = show_ring && control;
    if (focused() == control) return;
    if (Control* old = focused()) {
        // Cleared before the old control is told, so its hook already sees a tree without focus.
        focused_ = {};
        old->set_focused(false);
    }
    if (!control) return;
    focused_ = {control, control->lifetime(), {}};
    control->set_focused(true);
}

std::vector<Control*> ControlTree::focusables() const {
    std::vector<Control*> out;
    collect_focusables(*root_, out);
    return out;
}

void ControlTree::focus_next(bool backwards) {
    const std::vector<Control*> all = focusables();
    if (all.empty()) return;
    const auto it = std::find(all.begin(), all.end(), focused());
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    std::ptrdiff_t i = 0;
    if (it == all.end()) {
        i = backwards ? n - 1 : 0;
    } else {
        // Going back adds n - 1 instead of subtracting 1, which keeps the index from turning
        // negative. With three controls, back from 0 gives 2 % 3 = 2, and forward from 2 gives 3 %
        // 3 = 0.
        i = ((it - all.begin()) + (backwards ? n - 1 : 1)) % n;
    }
    focus(all[static_cast<std::size_t>(i)], true);
}

void ControlTree::focus_toward(Vec2 direction) {
    Control* from = focused();
    if (!from) {
        // With nothing focused there is no place to measure from, so any arrow starts at the first
        // focusable control.
        focus_next(false);
        return;
    }
    const Rect from_box = from->global_bounds();
    const Vec2 origin = from_box.center();
    // Across the way of the move: a control level with the focused one (its band across
    // overlaps) beats any that is not, nearer first; among the others, straight ahead beats
    // nearer but off to the side.
    const bool horizontal = std::abs(direction.x) > std::abs(direction.y);
    const auto band = [horizontal](const Rect& r) {
        return horizontal ? std::pair{r.y, r.y + r.h} : std::pair{r.x, r.x + r.w};
    };
    const auto [from_lo, from_hi] = band(from_box);
    Control* best = nullptr;
    bool best_level = false;
    double best_score = std::numeric_limits<double>::infinity();
    for (Control* c : focusables()) {
        if (c == from) continue;
        const Rect box = c->global_bounds();
        const Vec2 d = box.center() - origin;
        const double along = d.dot(direction);
        // Skips controls behind the focused one and those whose centre is practically level with
        // it along the move.
        if (along <= 0.5) continue;
        const auto [lo, hi] = band(box);
        // Bands that merely touch do not overlap: 0 to 40 and 40 to 80 are not level.
        const bool level = lo < from_hi && hi > from_lo;
        const double across = std::abs(d.cross(direction));
        // The direction has length 1, so both parts are plain distances. Among controls that are
        // not level, 100 along and 10 across scores 120 and beats 60 along and 50 across, which
        // scores 160.
        const double score = level ? along : along + 2.0 * across;
        // The first level control replaces a best that is not level whatever the scores; on equal
        // scores the earlier one in tree order stays.
        if ((level && !best_level) || (level == best_level && score < best_score)) {
            best_score = score;
            best_level = level;
            best = c;
        }
    }
    if (best) focus(best, true);
    // Shows the ring even when nothing lies that way, so the key press still reveals where the
    // focus is.
    ring_visible_ = true;
}

}  // namespace tarvenza
