#pragma once
// A node of the interface: a rectangle in its parent's coordinates with children drawn above
// it, its own look (opacity, scale and rotation about a pivot) and its share of the input. The
// whole front end, the HUD and the race's panels are trees of these, owned by a ControlTree.
//
// Children are owned by their parent. A control that removes itself (a coin that has landed,
// an overlay that was tapped away) asks for it with queue_free(): it is gone before the next
// frame is laid out, and never while one of its own functions still runs. Work that outlives a
// call (tweens, timers, late replies) binds to lifetime() and stops when the control is freed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/vec2.h"
#include "platform/gfx/affine.h"
#include "platform/gfx/draw_types.h"
#include "platform/input/ui_event.h"
#include "ui/kit/draw_context.h"

namespace tarvenza {

class Renderer;

// Who gets a pointer over a control: Stop takes it (and keeps it from whatever lies behind),
// Pass takes it but lets its parent have it when it does not use it, Ignore lets it through
// to its children and what lies behind (labels, pictures, the logo).
enum class MouseFilter { Stop, Pass, Ignore };

// A pointer as one control sees it.
struct Pointer {
    std::int64_t id = UiEvent::MOUSE;
    Vec2 local{};         // in the control's own coordinates
    Vec2 canvas{};        // in canvas coordinates
    Vec2 pressed_at{};    // canvas point where the press began
    bool inside = false;  // whether it is over the control now
};

class Control {
public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // ---- The tree ----------------------------------------------------------------------
    // Takes the child, last in drawing order, and returns it for further setting up.
    template <class T>
    T& add(std::unique_ptr<T> child) {
        T& ref = *child;
        adopt(std::move(child));
        return ref;
    }
    // Hands the child back, detached; null when it is not a child of this control.
    std::unique_ptr<Control> take(const Control& child);
    // Removes this control from its parent before the next frame.
    void queue_free();
    bool queued_for_free() const { return free_queued_; }
    // Frees every child now (a screen rebuilding itself). Safe from a button's callback, which
    // touches its button no more once called; a control freeing itself uses queue_free().
    void clear_children();
    // Drops children that asked to be freed, in the whole subtree.
    void sweep();

    Control* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    // The first control of that name below this one, depth first; null when there is none.
    Control* find(std::string_view name) const;
    template <class T>
    T* find_as(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }

    LifetimeRef lifetime() const { return lifetime_.ref(); }

    // ---- Geometry, in the parent's coordinates -----------------------------------------
    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    Vec2 size() const { return size_; }
    void set_size(Vec2 s) { size_ = s; }
    Rect rect() const { return {position_.x, position_.y, size_.x, size_.y}; }
    void set_rect(const Rect& r) {
        position_ = r.position();
        size_ = r.size();
    }
    // The size asked for by whoever builds the control.
    Vec2 min_size() const { return min_size_; }
    void set_min_size(Vec2 s) { min_size_ = s; }
    // The size the control needs: the larger of min_size() and what its content needs.
    Vec2 minimum_size() const;

    // The control is always as large as its parent (dim layers, overlays, centring, screen
    // areas). Its position stays its own, so an entrance may slide it; it starts at (0, 0).
    bool fills_parent() const { return fills_parent_; }
    void set_fills_parent(bool fill) { fills_parent_ = fill; }
    // In a row or column, the control takes a share of the room left over.
    bool expands() const { return expands_; }
    void set_expands(bool expand) { expands_ = expand; }

    // Lays out the subtree: each control places its children, then each child its own.
    void layout();
    // Whether this control decides where its children sit (rows, grids, panels), so that
    // an animation must not move them.
    virtual bool places_children() const { return false; }
    // Whether children show (and are hit) only inside this control's rectangle.
    virtual bool clips_children() const { return false; }

    // ---- Look ----------------------------------------------------------------------------
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    // Multiplies the whole subtree's alpha.
    double opacity() const { return opacity_; }
    void set_opacity(double o) { opacity_ = o; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    void set_scale(double s) { scale_ = {s, s}; }
    double rotation() const { return rotation_; }
    void set_rotation(double radians) { rotation_ = radians; }
    // Scale and rotation turn about this point of the control's own rectangle.
    Vec2 pivot() const { return pivot_; }
    void set_pivot(Vec2 p) { pivot_ = p; }
    void center_pivot() { pivot_ = size_ * 0.5; }
    // Drawn (and hit) above its siblings whatever its place among them.
    bool on_top() const { return on_top_; }
    void set_on_top(bool top) { on_top_ = top; }

    // Where a freely placed screen root comes to rest after its entrance (kept by the
    // entrance effect, so that a second entrance never drifts).
    std::optional<Vec2> rest_position() const { return rest_position_; }
    void set_rest_position(Vec2 p) { rest_position_ = p; }

    // Draws the control and then its children, above it.
    void draw(Renderer& renderer, const DrawContext& parent) const;

    // From the control's own coordinates to the parent's, and to the canvas.
    Affine transform() const;
    Affine global_transform() const;
    Vec2 to_local(Vec2 canvas_point) const {
        return global_transform().inverse().apply(canvas_point);
    }
    // The canvas box around the control as drawn.
    Rect global_bounds() const;
    virtual bool has_point(Vec2 local) const;

    // ---- Input -----------------------------------------------------------------------------
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // A modal layer (a dialog, the consent screen) keeps the keyboard and the gamepad to
    // itself while it shows, as its stopping of pointers keeps the mouse: focus moves only
    // among the controls inside it, never to the screen it covers.
    bool modal() const { return modal_; }
    void set_modal(bool modal) { modal_ = modal; }
    bool focusable() const { return focusable_; }
    void set_focusable(bool f) { focusable_ = f; }
    bool disabled() const { return disabled_; }
    void set_disabled(bool d);
    bool has_focus() const { return focused_; }
    bool hovered() const { return hovered_; }

    // Visible all the way up and not on the way out.
    bool visible_in_tree() const;
    bool disabled_in_tree() const;

    // Called by the ControlTree. A press returns true to keep the pointer (drags and the
    // release then come here); a control that lets its parent have the press returns false.
    virtual bool pointer_down(const Pointer& p) {
        (void)p;
        return false;
    }
    virtual void pointer_drag(const Pointer& p) { (void)p; }
    virtual void pointer_up(const Pointer& p) { (void)p; }
    // The pointer was taken away (a scroll panel started dragging): forget the press.
    virtual void pointer_cancel() {}
    // Asked of the ancestors of a pressed control while its pointer moves: true takes the
    // pointer over (a scroll panel once the finger has moved far enough).
    virtual bool steals_drag(Vec2 moved) {
        (void)moved;
        return false;
    }
    virtual bool wheel(Vec2 delta) {
        (void)delta;
        return false;
    }
    // Keys reach the focused control first; false lets the tree use the key for focus moves.
    virtual bool key(const UiEvent& e) {
        (void)e;
        return false;
    }
    virtual void text(std::string_view typed) { (void)typed; }

    void set_hovered(bool h);
    void set_focused(bool f);

protected:
    // What the content needs, beside min_size(): a label its text, a row its children.
    virtual Vec2 content_minimum() const;
    // Places the children. By default children that fill the parent get its size and the
    // others keep their size, grown to their minimum; all keep their positions.
    virtual void arrange();
    virtual void draw_self(Renderer& renderer, const DrawContext& context) const {
        (void)renderer;
        (void)context;
    }
    // Around the children's drawing (scroll panels clip them).
    virtual void begin_children(Renderer& renderer, const DrawContext& context) const {
        (void)renderer;
        (void)context;
    }
    virtual void end_children(Renderer& renderer) const { (void)renderer; }
    // After the children, above them (a scroll bar over its content).
    virtual void draw_over_children(Renderer& renderer, const DrawContext& context) const {
        (void)renderer;
        (void)context;
    }
    virtual void hover_changed() {}
    virtual void focus_changed() {}
    virtual void disabled_changed() {}

    // The largest minimum size among the visible children (stacking containers).
    Vec2 children_minimum() const;

private:
    void adopt(std::unique_ptr<Control> child);

    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
    std::string name_;

    Vec2 position_{};
    Vec2 size_{};
    Vec2 min_size_{};
    bool fills_parent_ = false;
    bool expands_ = false;

    bool visible_ = true;
    double opacity_ = 1.0;
    Vec2 scale_{1.0, 1.0};
    double rotation_ = 0.0;
    Vec2 pivot_{};
    bool on_top_ = false;
    std::optional<Vec2> rest_position_;

    MouseFilter mouse_filter_ = MouseFilter::Pass;
    bool modal_ = false;
    bool focusable_ = false;
    bool disabled_ = false;
    bool focused_ = false;
    bool hovered_ = false;
    bool free_queued_ = false;

    Lifetime lifetime_;
};

}  // namespace tarvenza
