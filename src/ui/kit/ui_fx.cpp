#include "ui/kit/ui_fx.h"

#include <memory>
#include <numbers>
#include <vector>

#include "platform/base/tween.h"
#include "platform/gfx/mesh_data.h"
#include "ui/kit/box_container.h"
#include "ui/kit/center.h"
#include "ui/kit/panel.h"
#include "ui/kit/shape_mesh.h"
#include "ui/kit/ui.h"

namespace tarvenza {

namespace {

// Whether a track starts a new step of the tween or runs together with the one before.
enum class When { Next, Together };

template <class T>
Tween& track(Tween& t, When when, std::function<T()> get, std::function<void(const T&)> set, T end,
             double duration, Ease ease) {
    return when == When::Next ? t.to<T>(std::move(get), std::move(set), end, duration, ease)
                              : t.also<T>(std::move(get), std::move(set), end, duration, ease);
}

Tween& opacity(Tween& t, When when, Control& c, double end, double duration, Ease ease = {}) {
    return track<double>(
        t, when, [&c] { return c.opacity(); }, [&c](const double& v) { c.set_opacity(v); }, end,
        duration, ease);
}

Tween& scale(Tween& t, When when, Control& c, double end, double duration, Ease ease = {}) {
    return track<Vec2>(
        t, when, [&c] { return c.scale(); }, [&c](const Vec2& v) { c.set_scale(v); }, {end, end},
        duration, ease);
}

Tween& position(Tween& t, When when, Control& c, Vec2 end, double duration, Ease ease = {}) {
    return track<Vec2>(
        t, when, [&c] { return c.position(); }, [&c](const Vec2& v) { c.set_position(v); }, end,
        duration, ease);
}

Tween& rotation(Tween& t, When when, Control& c, double end, double duration, Ease ease = {}) {
    return track<double>(
        t, when, [&c] { return c.rotation(); }, [&c](const double& v) { c.set_rotation(v); }, end,
        duration, ease);
}

constexpr Ease BACK_OUT{EaseCurve::Back, EaseDirection::Out};
constexpr Ease BACK_IN_OUT{EaseCurve::Back, EaseDirection::InOut};

// The fan of light behind the unlock title, drawn about the control's origin.
class Rays final : public Control {
public:
    explicit Rays(Color col) {
        set_mouse_filter(MouseFilter::Ignore);
        MeshData& m = mesh_.start();
        for (int i = 0; i < UIFx::RAYS; ++i) {
            const double a = 2.0 * std::numbers::pi * i / UIFx::RAYS;
            const Vertex ring[] = {
                Vertex::at(Vec2{1, 0}.rotated(a - UIFx::RAY_HALF_ANGLE) * UIFx::RAY_LENGTH, {},
                           col.with_alpha(0.0f)),
                Vertex::at(Vec2{1, 0}.rotated(a + UIFx::RAY_HALF_ANGLE) * UIFx::RAY_LENGTH, {},
                           col.with_alpha(0.0f))};
            m.add_fan(Vertex::at({}, {}, col.with_alpha(0.45f)), ring, false);
        }
    }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        mesh_.draw(renderer, context, {}, Blend::Additive);
    }

private:
    ShapeMesh mesh_;
};

// Swallows every pointer and goes at the first press.
class UnlockOverlay final : public Control {
public:
    UnlockOverlay() {
        set_mouse_filter(MouseFilter::Stop);
        set_fills_parent(true);
        set_on_top(true);
    }
    bool pointer_down(const Pointer&) override {
        queue_free();
        return false;
    }
};

}  // namespace

void UIFx::screen_in(const UIContext& ui, Control& root) {
    Tween t(root.lifetime());
    root.set_opacity(0.0);
    if (root.parent() && root.parent()->places_children()) {
        root.set_scale(SCREEN_POP_FROM);
        t.call([&root] { root.center_pivot(); });
        opacity(t, When::Next, root, 1.0, SCREEN_FADE);
        scale(t, When::Together, root, 1.0, SCREEN_POP, BACK_OUT);
    } else {
        if (!root.rest_position()) root.set_rest_position(root.position());
        const Vec2 rest = *root.rest_position();
        root.set_position(rest + Vec2{0.0, SCREEN_DROP});
        opacity(t, When::Next, root, 1.0, SCREEN_FADE);
        position(t, When::Together, root, rest, SCREEN_SLIDE,
                 {EaseCurve::Cubic, EaseDirection::Out});
    }
    ui.play(std::move(t));
}

void UIFx::stagger(const UIContext& ui, std::span<Control* const> nodes, double delay) {
    int k = 0;
    for (Control* c : nodes) {
        if (!c) continue;
        c->set_scale(STAGGER_FROM);
        c->set_opacity(0.0);
        Tween t(c->lifetime());
        t.call([c] { c->center_pivot(); });
        t.wait(k * delay);
        opacity(t, When::Next, *c, 1.0, STAGGER_FADE);
        scale(t, When::Together, *c, 1.0, STAGGER_POP, BACK_OUT);
        ui.play(std::move(t));
        ++k;
    }
}

void UIFx::press(const UIContext& ui, Control& c) {
    c.center_pivot();
    Tween t(c.lifetime());
    scale(t, When::Next, c, PRESS_SCALE, PRESS_IN);
    scale(t, When::Next, c, 1.0, PRESS_OUT, BACK_IN_OUT);
    ui.play(std::move(t));
}

void UIFx::coin_burst(const UIContext& ui, Control& parent, Vec2 from, Vec2 to, int n,
                      std::function<void()> on_each) {
    const Vec2 half{COIN_SIZE * 0.5, COIN_SIZE * 0.5};
    const UI::TexturePtr picture = UI::tex(ui, "coin");
    for (int i = 0; i < n; ++i) {
        auto made = std::make_unique<Picture>(picture);
        made->set_min_size({COIN_SIZE, COIN_SIZE});
        made->set_rect({from.x - half.x, from.y - half.y, COIN_SIZE, COIN_SIZE});
        made->set_pivot(half);
        made->set_on_top(true);
        Control& coin = parent.add(std::move(made));
        const Vec2 turn =
            from + Vec2{ui.random.randf_range(-160.0, 160.0), ui.random.randf_range(-140.0, 40.0)};
        Tween t(coin.lifetime());
        t.wait(i * COIN_GAP);
        position(t, When::Next, coin, turn - half, COIN_OUT, {EaseCurve::Quad, EaseDirection::Out});
        position(t, When::Next, coin, to - half, COIN_IN, {EaseCurve::Quad, EaseDirection::In});
        scale(t, When::Together, coin, COIN_LANDED_SCALE, COIN_IN);
        if (on_each) t.call(on_each);
        t.call([&coin] { coin.queue_free(); });
        ui.play(std::move(t));
    }
}

void UIFx::star_pop(const UIContext& ui, Control& c, double delay) {
    c.set_scale(0.0);
    c.set_rotation(STAR_TURN);
    Tween t(c.lifetime());
    t.call([&c] { c.center_pivot(); });
    t.wait(delay);
    scale(t, When::Next, c, STAR_OVERSHOOT, STAR_GROW, BACK_OUT);
    rotation(t, When::Together, c, 0.0, STAR_UNTURN);
    scale(t, When::Next, c, 1.0, STAR_SETTLE);
    t.call([&ui] { ui.sfx("trick", -8.0, 1.3); });
    ui.play(std::move(t));
}

Control& UIFx::unlock(const UIContext& ui, Control& parent, std::string_view title,
                      std::string_view text, Color col) {
    Control& overlay = parent.add(std::make_unique<UnlockOverlay>());

    auto& shade = overlay.add(std::make_unique<Panel>(UI::box(Color::black(), 0.0)));
    shade.set_fills_parent(true);
    shade.set_mouse_filter(MouseFilter::Ignore);
    shade.set_opacity(0.0);

    auto& ray_centre = overlay.add(std::make_unique<Center>());
    ray_centre.set_fills_parent(true);
    auto& rays = ray_centre.add(std::make_unique<Rays>(col));
    rays.set_scale(0.2);

    auto column = std::make_unique<BoxContainer>(Axis::Column, 10.0);
    column->set_cross_align(Align::Center);
    auto& heading = column->add(UI::label(ui, title, {.size = 58, .col = col, .outline = 12}));
    heading.set_align(TextAlign::Center);
    auto& body = column->add(UI::label(ui, text, {.size = 34, .outline = 8}));
    body.set_align(TextAlign::Center);
    column->set_pivot({300.0, 60.0});
    column->set_scale(0.3);
    Control& words = *column;
    overlay.add(UI::center(std::move(column)));

    Tween t(overlay.lifetime());
    opacity(t, When::Next, shade, 0.55, 0.2);
    scale(t, When::Together, words, 1.0, 0.45, {EaseCurve::Elastic, EaseDirection::Out});
    scale(t, When::Together, rays, 1.0, 0.5, BACK_IN_OUT);
    rotation(t, When::Together, rays, 1.2, UNLOCK_RUN);
    t.wait(UNLOCK_HOLD);
    opacity(t, When::Next, overlay, 0.0, UNLOCK_FADE);
    t.call([&overlay] { overlay.queue_free(); });
    ui.play(std::move(t));
    return overlay;
}

}  // namespace tarvenza
