#pragma once
// The owner of one tree of controls on the canvas: it lays the tree out, draws it, and routes
// input into it. Pointers go to the topmost control under them and stay with the control that
// took the press (so a press that slides off a button is released there, and no click
// follows); the mouse also hovers. Keys go to the focused control first, then move focus: Tab
// and Shift+Tab in tree order, the arrows to the nearest focusable control that way. Accept
// (Enter, Space, gamepad A) activates, Back (Escape, gamepad B) is the `back` signal, which the
// screen that owns the tree answers.
//
// A focus ring shows around the focused control once the keys or a gamepad are in use; a tap
// or a click hides it again, so pointer players never see one.
//
// A scene keeps its UIContext and its tree (the tree last, so its controls go first) and wires
// them once:
//
//     void handle_event(const SDL_Event& e) override {
//         if (auto ui_event = context_.input.ui_event(e)) tree_.handle(*ui_event);
//     }
//     void update(const FrameTime&) override { tree_.update(context_.renderer.canvas_size()); }
//     void draw(Renderer& r, double) override { r.set_space(Space::Screen); tree_.draw(r, layer); }
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/signal.h"
#include "platform/input/ui_event.h"
#include "ui/kit/control.h"

namespace tarvenza {

class Renderer;

class ControlTree {
public:
    static constexpr double FOCUS_RING_WIDTH = 3.0;
    static constexpr double FOCUS_RING_GAP = 4.0;

    ControlTree();
    ~ControlTree();
    ControlTree(const ControlTree&) = delete;
    ControlTree& operator=(const ControlTree&) = delete;

    // The root covers the canvas; screens add their controls to it.
    Control& root() { return *root_; }
    const Control& root() const { return *root_; }

    // Before input and drawing in each frame: drops freed controls and lays the tree out over
    // the canvas.
    void update(Vec2 canvas_size);
    void draw(Renderer& renderer, int layer) const;

    // True when the tree used the event: a control took the press (or, stopping pointers, kept
    // it from what lies behind), scrolled, took the key or the text.
    bool handle(const UiEvent& event);

    Control* focused() const;
    void focus(Control* control, bool show_ring = false);
    bool focus_ring_visible() const { return ring_visible_ && focused(); }
    // The next focusable control in tree order, wrapping round.
    void focus_next(bool backwards);
    // The nearest focusable control whose centre lies that way from the focused one.
    void focus_toward(Vec2 direction);
    // Every control focus can reach now, in tree order: none under a modal layer.
    std::vector<Control*> focusables() const;

    // Back was asked for (Escape, gamepad B) and no focused control used it.
    Signal<> back;

private:
    struct Held {
        Control* control = nullptr;
        LifetimeRef alive;
        Vec2 pressed_at{};
        bool live() const { return control && alive.alive(); }
    };
    struct Press {
        std::int64_t pointer = 0;
        Held held;
    };

    // The topmost control under the canvas point that takes pointers, or null.
    Control* hit(Vec2 canvas_point) const;
    static Control* hit_in(Control& control, Vec2 canvas_point);

    bool pointer_down(const UiEvent& e);
    bool pointer_move(const UiEvent& e);
    bool pointer_up(const UiEvent& e);
    bool wheel(const UiEvent& e);
    bool key(const UiEvent& e);
    void hover(Control* control);
    Press* press_of(std::int64_t pointer);
    static Pointer pointer_for(const Control& control, const UiEvent& e, Vec2 pressed_at);

    std::unique_ptr<Control> root_;
    std::vector<Press> presses_;
    Held hovered_;
    Held focused_;
    bool ring_visible_ = false;
    mutable std::vector<Vec2> ring_;  // kept, so a steady frame allocates nothing
};

}  // namespace tarvenza
