#include "ui/overlays/intro.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "content/character_catalog.h"
#include "content/content.h"
#include "core/defs.h"
#include "core/game.h"
#include "look/car_visual.h"
#include "look/character.h"
#include "platform/base/ease.h"
#include "platform/base/tween.h"
#include "platform/gfx/particle_emitter.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "ui/kit/panel.h"
#include "ui/kit/ui.h"
#include "vehicle/car_geometry.h"
#include "vehicle/driver_head.h"

namespace tarvenza {

namespace {

constexpr Ease SINE{EaseCurve::Sine};
constexpr Ease BACK_OUT{EaseCurve::Back, EaseDirection::Out};
constexpr Ease CUBIC_OUT{EaseCurve::Cubic, EaseDirection::Out};
constexpr Ease QUAD_OUT{EaseCurve::Quad, EaseDirection::Out};
constexpr Ease QUAD_IN{EaseCurve::Quad, EaseDirection::In};
constexpr Ease ELASTIC_OUT{EaseCurve::Elastic, EaseDirection::Out};

// The opening is laid out for a window this high and scaled with the window's height.
constexpr double REFERENCE_HEIGHT = 720.0;
constexpr Color TRAIL_DUST{0.88f, 0.7f, 0.45f, 1.0f};
// The landing's puff rises from a thin band across the foot of the logo's lettering.
constexpr double PUFF_HEIGHT_SHARE = 0.92;  // of the logo's height, from its top
constexpr double PUFF_HALF_WIDTH_SHARE = 0.4;
constexpr double PUFF_HALF_HEIGHT = 6.0;
constexpr Color IMPACT_DUST{0.92f, 0.76f, 0.5f, 1.0f};
// The opening's clock runs longer than the opening and its fade can last; it ends with them.
constexpr double CLOCK_SPAN = 600.0;
// The idling driver's head spring is stepped no coarser than this, whatever the frame.
constexpr double HEAD_STEP = 1.0 / 30.0;

Tween& fade(Tween& t, Control& c, double to, double duration) {
    return t.to<double>([&c] { return c.opacity(); }, [&c](const double& v) { c.set_opacity(v); },
                        to, duration);
}

// A picture stretched over the control's rectangle through its whole transform, so that it
// squashes as well as it scales, drawn through its material.
class Art final : public Control {
public:
    explicit Art(std::shared_ptr<const Texture> texture) : texture_(std::move(texture)) {
        set_mouse_filter(MouseFilter::Ignore);
    }

    Color modulate() const { return modulate_; }
    void set_modulate(Color c) { modulate_ = c; }
    void set_material(const Material& m) { material_ = m; }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        if (!texture_) return;
        const Vec2 s = size();
        const std::array<Vertex, 4> quad = {Vertex::at(context.point({0, 0}), {0, 0}, modulate_),
                                            Vertex::at(context.point({s.x, 0}), {1, 0}, modulate_),
                                            Vertex::at(context.point(s), {1, 1}, modulate_),
                                            Vertex::at(context.point({0, s.y}), {0, 1}, modulate_)};
        static constexpr std::array<std::uint32_t, 6> INDICES = {0, 1, 2, 0, 2, 3};
        DrawState state = context.state();
        state.material = material_;
        renderer.draw_triangles(quad, INDICES, texture_.get(), state);
    }

private:
    std::shared_ptr<const Texture> texture_;
    Color modulate_ = Color::white();
    Material material_{};
};

// The jeep standing on its own wheels at the control's origin, its driver's head swaying as
// it idles; the control's scale and turn are the car's.
class StillCar final : public Control {
public:
    StillCar(const UIContext& ui, std::string_view car_id) {
        set_mouse_filter(MouseFilter::Ignore);
        const Game& game = ui.game;
        const UpgradeLevels levels = game.levels(car_id);
        const Json& def = Defs::car(ui.content, car_id);
        const HeadPlacement placement = ui.content.characters().head_geom();
        head_ = DriverHead::of_car(def, Defs::params_for(def, levels),
                                   {placement.offset, placement.radius});
        std::optional<DriverFigures> driver;
        if (head_) {
            const Json avatar = game.avatar();
            driver = DriverFigures{.head = Character::make_head(ui.content, avatar),
                                   .body = Character::make_body(ui.content, avatar),
                                   .model = *head_};
        }
        visual_.setup(ui.content, ui.textures, ui.font, car_id, levels, game.paint_of(car_id),
                      game.livery_of(car_id), true, std::move(driver));
    }

    // Car units from the chassis origin down to where the rear tyre meets the ground.
    double bottom() const {
        return visual_.rest_wheel_pos(CarGeometry::REAR).y + visual_.params().radius;
    }
    double rear_x() const { return visual_.rest_wheel_pos(CarGeometry::REAR).x; }

    void idle(double dt) {
        visual_.update(dt);
        if (!head_) return;
        for (double left = dt; left > 1e-9; left -= HEAD_STEP) {
            const double step = std::min(left, HEAD_STEP);
            idle_ms_ += step * 1000.0;
            head_->step_idle(idle_ms_, step);
        }
    }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        const double m = context.magnification();
        CarPose pose{.chassis = {context.point({0, 0}), context.angle(), {m, m}}};
        if (head_) {
            pose.head_bob = head_->bob();
            pose.head_tilt = head_->tilt();
        }
        DrawState state = context.state();
        visual_.draw(renderer, pose, state);
    }

private:
    // Drawing a car carries its plate into place in buffers of its own.
    mutable CarVisual visual_;
    std::optional<DriverHead> head_;
    double idle_ms_ = 0.0;
};

// Dust in its parent's coordinates, drawn above everything of the opening: the trail behind
// the rear wheel and the puff where the logo lands.
class DustLayer final : public Control {
public:
    explicit DustLayer(double sc) : trail_(trail_config(sc)), sc_(sc) {
        set_fills_parent(true);
        set_mouse_filter(MouseFilter::Ignore);
    }

    ParticleEmitter& trail() { return trail_; }
    void burst(Vec2 center, Vec2 half_extents) {
        impact_.emplace(impact_config(sc_, center, half_extents));
    }
    bool burst_fired() const { return impact_.has_value(); }

    void update(double dt) {
        trail_.update(dt);
        if (impact_) impact_->update(dt);
    }

protected:
    void draw_self(Renderer& renderer, const DrawContext& context) const override {
        const Color tint = Color::white().with_alpha(static_cast<float>(context.opacity));
        const int layer = context.layer + 1;  // over the car's wheels
        trail_.draw(renderer, layer, context.transform, tint);
        if (impact_) impact_->draw(renderer, layer, context.transform, tint);
    }

private:
    static EmitterConfig trail_config(double sc) {
        return {.amount = 40,
                .lifetime = 0.9,
                .direction = {-1.0, -0.5},
                .spread = 25.0,
                .speed = {60.0, 160.0},
                .gravity = {0.0, -20.0},  // the dust rises
                .size = {8.0 * sc, 20.0 * sc},
                .color = TRAIL_DUST,
                .color_ramp = {{0.0, Color::white().with_alpha(0.6f)},
                               {1.0, Color::white().with_alpha(0.0f)}},
                .space = ParticleSpace::World,
                .seed = 0x1d7u};
    }
    static EmitterConfig impact_config(double sc, Vec2 center, Vec2 half_extents) {
        return {.amount = 46,
                .lifetime = 1.0,
                .one_shot = true,
                .explosiveness = 0.95,
                .box_center = center,
                .box_half_extents = half_extents,
                .direction = {0.0, -1.0},
                .spread = 80.0,
                .speed = {80.0, 260.0},
                .damping = {60.0, 120.0},
                .gravity = {0.0, 240.0},
                .size = {6.0 * sc, 16.0 * sc},
                .color = IMPACT_DUST,
                .color_ramp = {{0.0, Color::white().with_alpha(0.75f)},
                               {1.0, Color::white().with_alpha(0.0f)}},
                .space = ParticleSpace::World,
                .seed = 0x1a4du};
    }

    ParticleEmitter trail_;
    std::optional<ParticleEmitter> impact_;
    double sc_;
};

}  // namespace

// The game's opening: the menu background brightening, the jeep driving in on the ground line
// and the logo dropping onto the screen. Its own clock, a tweened property like every other
// animation of the interface, poses the car and moves the dust each frame.
class Intro::Opening final : public Control {
public:
    Opening(const UIContext& ui, Vec2 vs)
        : ui_(ui), vs_(vs), sc_(vs.y / REFERENCE_HEIGHT * CAR_SCALE), ground_(vs.y * GROUND_SHARE) {
        set_name(std::string(OPENING));
        set_fills_parent(true);
        set_mouse_filter(MouseFilter::Ignore);
        build_background();
        car_ = &add(std::make_unique<StillCar>(ui, CAR_ID));
        car_->set_name(std::string(CAR));
        car_->set_scale(sc_);
        build_logo();
        dust_ = &add(std::make_unique<DustLayer>(sc_));
        pose(0.0);

        Tween clock(lifetime());
        clock.to<double>([] { return 0.0; }, [this](const double& t) { advance_to(t); }, CLOCK_SPAN,
                         CLOCK_SPAN);
        ui.play(std::move(clock));
    }

    // The run is over (skipped, or its time is up): the car stops bobbing, the dust stops
    // following it, and a logo that has not started to drop stays out of sight.
    void stop() {
        running_ = false;
        stopped_at_ = t_;
        dust_->trail().set_emitting(false);
    }
    bool landed() const { return dust_->burst_fired(); }

private:
    void build_background() {
        auto picture = ui_.content.tex(MENU_BACKGROUND);
        auto& art = add(std::make_unique<Art>(picture));
        art.set_name(std::string(BACKGROUND));
        if (picture && picture->width() > 0 && picture->height() > 0) {
            // Covering the window with the picture's aspect kept, centred.
            const Vec2 natural = picture->size();
            const double k = std::max(vs_.x / natural.x, vs_.y / natural.y);
            const Vec2 size = natural * k;
            art.set_rect({(vs_.x - size.x) * 0.5, (vs_.y - size.y) * 0.5, size.x, size.y});
        }
        art.set_modulate(Color::black());
        Tween t(art.lifetime());
        t.to<Color>([&art] { return art.modulate(); },
                    [&art](const Color& c) { art.set_modulate(c); }, Color::white(), BRIGHTEN);
        ui_.play(std::move(t));
    }

    void build_logo() {
        const double k = vs_.y / REFERENCE_HEIGHT * LOGO_SCALE;
        const auto kit_logo = UI::logo(ui_, k);
        logo_ = &add(std::make_unique<Art>(kit_logo->texture()));
        logo_->set_name(std::string(LOGO));
        const Vec2 size = kit_logo->min_size();
        logo_->set_rect(
            {vs_.x * LOGO_CENTRE_SHARE - size.x * 0.5, -LOGO_ABOVE - size.y, size.x, size.y});
        logo_->set_pivot({size.x * 0.5, size.y});
    }

    void advance_to(double t) {
        const double dt = std::max(0.0, t - t_);
        t_ = t;
        pose(t);
        car_->idle(dt);
        if (running_ && !dropping_ && t > DROP_AT) drop();
        dust_->update(dt);
    }

    // Where the car stands at time t: it keeps driving in after the run ends, but its bob and
    // rock stay as they were.
    void pose(double t) {
        const double k = QUAD_OUT.apply(std::min(t / ARRIVE, 1.0));
        const double from = CAR_FROM * sc_, to = vs_.x * CAR_TO_SHARE;
        const Vec2 holder{from + (to - from) * k, ground_ - car_->bottom() * sc_};
        const double r = running_ ? t : stopped_at_;
        const double bob = std::sin(BOB_RATE * r) * BOB * (1.0 - std::min(r / ARRIVE, 1.0));
        car_->set_position(holder + Vec2{0.0, bob});
        car_->set_rotation(std::sin(ROCK_RATE * r) * ROCK);
        if (!running_) return;
        dust_->trail().set_transform({holder.x + car_->rear_x() * sc_, ground_});
        dust_->trail().set_emitting(t < DUST_UNTIL);
    }

    void drop() {
        dropping_ = true;
        Control& logo = *logo_;
        const auto scale = [&logo](Tween& t, Vec2 to, double duration, Ease ease = {}) {
            t.to<Vec2>([&logo] { return logo.scale(); },
                       [&logo](const Vec2& s) { logo.set_scale(s); }, to, duration, ease);
        };
        Tween t(logo.lifetime());
        t.to<Vec2>([&logo] { return logo.position(); },
                   [&logo](const Vec2& p) { logo.set_position(p); },
                   {logo.position().x, vs_.y * LOGO_REST_SHARE}, DROP_TIME, QUAD_IN);
        t.call([this] { land(); });
        scale(t, SQUASH, SQUASH_TIME);
        scale(t, {1.0, 1.0}, SPRING_TIME, ELASTIC_OUT);
        ui_.play(std::move(t));
    }

    void land() {
        const Rect r = logo_->rect();
        dust_->burst({r.x + r.w * 0.5, r.y + r.h * PUFF_HEIGHT_SHARE},
                     {r.w * PUFF_HALF_WIDTH_SHARE, PUFF_HALF_HEIGHT});
        ui_.sfx("land", LAND_DB);
    }

    const UIContext& ui_;
    Vec2 vs_;
    double sc_;
    double ground_;
    StillCar* car_ = nullptr;
    Art* logo_ = nullptr;
    DustLayer* dust_ = nullptr;
    double t_ = 0.0;
    double stopped_at_ = 0.0;
    bool running_ = true;
    bool dropping_ = false;
};

Intro::Intro(const UIContext& ui) : Intro(ui, StudioArt{}) {}

Intro::Intro(const UIContext& ui, StudioArt art) : ui_(ui), art_(std::move(art)) {
    set_fills_parent(true);
    // Over whatever the front end lays on its root meanwhile, an update banner among them.
    set_on_top(true);
    set_mouse_filter(MouseFilter::Stop);
    set_focusable(true);
}

Intro::~Intro() = default;

bool Intro::logo_landed() const { return opening_ && opening_->landed(); }

void Intro::arrange() {
    if (stage_ == Stage::Waiting && size().x > 0.0 && size().y > 0.0) start_splash();
    Control::arrange();
}

bool Intro::pointer_down(const Pointer&) {
    skip();
    return false;  // taken all the same: the intro stops every pointer
}

bool Intro::key(const UiEvent&) {
    skip();
    return true;
}

void Intro::skip() {
    skip_ = true;
    if (waiting_ != NO_TWEEN && ui_.tweens.kill(waiting_)) run_next();
}

void Intro::skippable(Tween tween, std::function<void()> next) {
    next_ = std::move(next);
    if (skip_) {
        run_next();
        return;
    }
    tween.call([this] { run_next(); });
    waiting_ = ui_.play(std::move(tween));
}

void Intro::run_next() {
    waiting_ = NO_TWEEN;
    if (auto next = std::exchange(next_, {})) next();
}

// ---- The studio splash ----------------------------------------------------------------

void Intro::start_splash() {
    stage_ = Stage::Splash;
    auto& splash = add(std::make_unique<Control>());
    splash.set_name(std::string(SPLASH));
    splash.set_fills_parent(true);
    splash.set_mouse_filter(MouseFilter::Ignore);
    auto& fill = splash.add(std::make_unique<Panel>(UI::box(SPLASH_COLOR, 0.0)));
    fill.set_fills_parent(true);
    fill.set_mouse_filter(MouseFilter::Ignore);
    auto mark = ui_.content.tex(art_.mark);
    auto wordmark = ui_.content.tex(art_.wordmark);
    if (mark && wordmark && wordmark->height() > 0)
        build_emblem(splash, std::move(mark), std::move(wordmark));
    else
        build_name(splash);
    Tween hold(splash.lifetime());
    hold.wait(SPLASH_HOLD);
    skippable(std::move(hold), [this, &splash] { fade_splash(splash); });
}

void Intro::build_emblem(Control& splash, std::shared_ptr<const Texture> mark,
                         std::shared_ptr<const Texture> wordmark) {
    const Vec2 vs = size();
    const double mh = vs.y * EMBLEM_SHARE;
    const double wh = mh * WORDMARK_SHARE;
    const double ww = wh * wordmark->size().x / wordmark->size().y;
    const double x0 = (vs.x - (mh + GAP_SHARE * mh + ww)) * 0.5;
    const double wx = x0 + (1.0 + GAP_SHARE) * mh;

    auto& emblem = splash.add(std::make_unique<Art>(std::move(mark)));
    emblem.set_name(std::string(EMBLEM));
    emblem.set_rect({x0, (vs.y - mh) * 0.5, mh, mh});
    emblem.center_pivot();
    emblem.set_scale(EMBLEM_FROM);
    emblem.set_material(Material::radial_wipe(0.0f));

    auto& letters = splash.add(std::make_unique<Art>(std::move(wordmark)));
    letters.set_name(std::string(WORDMARK));
    letters.set_rect({wx + WORDMARK_SLIDE, (vs.y - wh) * 0.5, ww, wh});
    letters.set_opacity(0.0);

    Tween t(emblem.lifetime());
    t.to<double>([] { return 0.0; },
                 [&emblem](const double& p) {
                     emblem.set_material(Material::radial_wipe(static_cast<float>(p)));
                 },
                 WIPE_END, WIPE_TIME, SINE);
    t.also<Vec2>([&emblem] { return emblem.scale(); },
                 [&emblem](const Vec2& s) { emblem.set_scale(s); }, {1.0, 1.0}, EMBLEM_GROW,
                 BACK_OUT);
    fade(t, letters, 1.0, WORDMARK_FADE);
    t.also<Vec2>([&letters] { return letters.position(); },
                 [&letters](const Vec2& p) { letters.set_position(p); }, {wx, letters.position().y},
                 WORDMARK_MOVE, CUBIC_OUT);
    ui_.play(std::move(t));
}

void Intro::build_name(Control& splash) {
    std::string name(STUDIO_NAME);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto& label = splash.add(UI::label(ui_, name, {.size = NAME_SIZE}));
    label.set_name(std::string(STUDIO_TEXT));
    label.set_align(TextAlign::Center);
    label.set_rect({0.0, (size().y - NAME_BAND) * 0.5, size().x, NAME_BAND});
    label.set_opacity(0.0);
    Tween t(label.lifetime());
    fade(t, label, 1.0, NAME_FADE);
    ui_.play(std::move(t));
}

void Intro::fade_splash(Control& splash) {
    Tween t(splash.lifetime());
    fade(t, splash, 0.0, SPLASH_FADE);
    t.call([this, &splash] {
        Tween after(splash.lifetime());
        after.wait(SPLASH_AFTER);
        skippable(std::move(after), [this, &splash] {
            splash.queue_free();
            // The tap that cut the splash short leaves the opening to run.
            skip_ = false;
            start_opening();
        });
    });
    ui_.play(std::move(t));
}

// ---- The opening and the end --------------------------------------------------------------

void Intro::start_opening() {
    stage_ = Stage::Opening;
    opening_ = &add(std::make_unique<Opening>(ui_, size()));
    Tween run(opening_->lifetime());
    run.wait(RUN);
    skippable(std::move(run), [this] {
        opening_->stop();
        finish();
    });
}

void Intro::finish() {
    if (stage_ == Stage::Finishing) return;
    stage_ = Stage::Finishing;
    Tween t(lifetime());
    fade(t, *this, 0.0, FADE_OUT);
    // Marked for removal first: whoever hears `done` may free the intro at once.
    t.call([this] {
        queue_free();
        done.emit();
    });
    ui_.play(std::move(t));
}

}  // namespace tarvenza
