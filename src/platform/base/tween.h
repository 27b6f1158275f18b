#pragma once
// A property animation bound to the object it animates: a sequence of steps, each a set of
// tracks that run together (a property moving to a value under an easing curve, a wait, a
// call). It never touches its owner after the owner's Lifetime ended, and stops for good.
//
//     Tween(lifetime.ref())
//         .to<double>(&opacity, 1.0, 0.22)
//         .also<double>(&scale, 1.0, 0.3, {EaseCurve::Back, EaseDirection::Out})
//         .wait(0.5)
//         .call([this] { done(); });
//
// A property's start value is read when its step begins, so a step animates from wherever an
// earlier step (or anyone else) left it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/ease.h"
#include "platform/base/lifetime.h"
#include "platform/base/vec2.h"

namespace tarvenza {

class Tween {
public:
    explicit Tween(LifetimeRef owner) : owner_(std::move(owner)) {}
    Tween(Tween&&) noexcept = default;
    Tween& operator=(Tween&&) noexcept = default;

    // A new step: moves the property to `end` over `duration` seconds.
    template <class T>
    Tween& to(std::function<T()> get, std::function<void(const T&)> set, T end, double duration,
              Ease ease = {}) & {
        return add(std::make_unique<Property<T>>(std::move(get), std::move(set), end), duration,
                   ease, true);
    }
    template <class T>
    Tween& to(T* field, T end, double duration, Ease ease = {}) & {
        return to<T>(getter(field), setter(field), end, duration, ease);
    }
    // Like to(), but runs together with the previous track (the step lasts as long as its
    // longest track).
    template <class T>
    Tween& also(std::function<T()> get, std::function<void(const T&)> set, T end, double duration,
                Ease ease = {}) & {
        return add(std::make_unique<Property<T>>(std::move(get), std::move(set), end), duration,
                   ease, false);
    }
    template <class T>
    Tween& also(T* field, T end, double duration, Ease ease = {}) & {
        return also<T>(getter(field), setter(field), end, duration, ease);
    }
    // A step that only lets time pass.
    Tween& wait(double seconds) &;
    // A step that calls fn (only while the owner lives).
    Tween& call(std::function<void()> fn) &;
    // Plays the whole sequence `count` times; 0 repeats it for ever.
    Tween& loops(int count) &;

    // The same on a temporary, so a tween built in one expression moves into Tweens::play.
    template <class T>
    Tween&& to(std::function<T()> get, std::function<void(const T&)> set, T end, double duration,
               Ease ease = {}) && {
        return std::move(to<T>(std::move(get), std::move(set), end, duration, ease));
    }
    template <class T>
    Tween&& to(T* field, T end, double duration, Ease ease = {}) && {
        return std::move(to<T>(field, end, duration, ease));
    }
    template <class T>
    Tween&& also(std::function<T()> get, std::function<void(const T&)> set, T end, double duration,
                 Ease ease = {}) && {
        return std::move(also<T>(std::move(get), std::move(set), end, duration, ease));
    }
    template <class T>
    Tween&& also(T* field, T end, double duration, Ease ease = {}) && {
        return std::move(also<T>(field, end, duration, ease));
    }
    Tween&& wait(double seconds) && { return std::move(wait(seconds)); }
    Tween&& call(std::function<void()> fn) && { return std::move(call(std::move(fn))); }
    Tween&& loops(int count) && { return std::move(loops(count)); }

    // Advances by dt seconds, running as many steps as fit. True once finished or once the
    // owner is gone; nothing is touched after that.
    bool advance(double dt);
    bool finished() const { return finished_; }

private:
    struct Track {
        virtual ~Track() = default;
        virtual void begin() {}
        virtual void apply(double /*eased progress*/) {}
        double duration = 0.0;
        Ease ease;
    };
    template <class T>
    struct Property final : Track {
        Property(std::function<T()> g, std::function<void(const T&)> s, T e)
            : get(std::move(g)), set(std::move(s)), end(e) {}
        void begin() override { from = get(); }
        void apply(double k) override { set(mix(from, end, k)); }
        std::function<T()> get;
        std::function<void(const T&)> set;
        T from{};
        T end;
    };
    struct Call final : Track {
        explicit Call(std::function<void()> f) : fn(std::move(f)) {}
        void apply(double k) override {
            if (k >= 1.0) fn();
        }
        std::function<void()> fn;
    };
    struct Step {
        std::vector<std::unique_ptr<Track>> tracks;
        double duration() const;
    };

    static double mix(double a, double b, double k) { return a + (b - a) * k; }
    static float mix(float a, float b, double k) { return a + (b - a) * static_cast<float>(k); }
    static Vec2 mix(Vec2 a, Vec2 b, double k) { return a.lerp(b, k); }
    static Color mix(Color a, Color b, double k) { return a.lerp(b, static_cast<float>(k)); }

    template <class T>
    static std::function<T()> getter(T* field) {
        return [field] { return *field; };
    }
    template <class T>
    static std::function<void(const T&)> setter(T* field) {
        return [field](const T& v) { *field = v; };
    }

    Tween& add(std::unique_ptr<Track> track, double duration, Ease ease, bool new_step);
    // Applies the current step at step_time_; false when the owner died during it.
    bool apply_current(bool step_done);

    LifetimeRef owner_;
    std::vector<Step> steps_;
    int loops_ = 1;
    int loops_done_ = 0;
    std::size_t current_ = 0;
    double step_time_ = 0.0;
    bool step_begun_ = false;
    bool finished_ = false;
};

}  // namespace tarvenza
