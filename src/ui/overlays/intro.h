#pragma once
// What every launch opens with, laid over the main menu: the studio's splash (its emblem wiped
// in clockwise, its name sliding in beside it), then the game's own opening, in which the jeep
// drives in raising dust and the logo drops onto the screen with a puff. A tap, a click, a key
// or a gamepad button skips the stage on show; the first skip of the splash never skips the
// opening too. At the end the whole intro fades out, emits `done` once and removes itself.
//
// It fills its parent and takes every pointer; its owner adds it above the screens (the legal
// viewer alone may open over it) and focuses it (ControlTree::focus), so that keys reach it
// before any tap, and it then takes every key. It starts on its first layout, once it knows
// the window's size.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/signal.h"
#include "platform/base/tweens.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Texture;

class Intro final : public Control {
public:
    static constexpr std::string_view STUDIO_NAME = "Corvanta Games";
    static constexpr std::string_view STUDIO_MARK = "assets/brand/studio_mark.png";
    static constexpr std::string_view STUDIO_WORDMARK = "assets/brand/studio_wordmark.png";
    static constexpr std::string_view MENU_BACKGROUND = "assets/paint/menu_bg.jpg";
    static constexpr std::string_view CAR_ID = "jeep";

    // The splash.
    static constexpr Color SPLASH_COLOR{0.07f, 0.07f, 0.11f, 1.0f};
    static constexpr double NAME_SIZE = 76.0;
    static constexpr double NAME_BAND = 110.0;
    static constexpr double NAME_FADE = 0.6;
    static constexpr double EMBLEM_SHARE = 0.3;    // of the window's height
    static constexpr double WORDMARK_SHARE = 0.5;  // of the emblem's
    static constexpr double GAP_SHARE = 0.18;      // of the emblem's height
    static constexpr double EMBLEM_FROM = 0.9;
    static constexpr double EMBLEM_GROW = 0.9;
    static constexpr double WIPE_END = 1.06;
    static constexpr double WIPE_TIME = 0.75;
    static constexpr double WORDMARK_SLIDE = 60.0;
    static constexpr double WORDMARK_FADE = 0.45;
    static constexpr double WORDMARK_MOVE = 0.5;
    static constexpr double SPLASH_HOLD = 2.2;
    static constexpr double SPLASH_FADE = 0.3;
    static constexpr double SPLASH_AFTER = 0.3;

    // The opening; times from the moment the car sets off.
    static constexpr double BRIGHTEN = 0.5;
    static constexpr double CAR_SCALE = 1.25;     // at a 720-pixel-high window
    static constexpr double GROUND_SHARE = 0.86;  // of the window's height
    static constexpr double CAR_FROM = -300.0;    // × the car's scale
    static constexpr double CAR_TO_SHARE = 0.3;   // of the window's width
    static constexpr double ARRIVE = 1.5;
    static constexpr double BOB = 2.0;  // px
    static constexpr double BOB_RATE = 18.0;
    static constexpr double ROCK = 0.015;  // rad
    static constexpr double ROCK_RATE = 9.0;
    static constexpr double DUST_UNTIL = 1.6;
    static constexpr double LOGO_SCALE = 0.9;  // at a 720-pixel-high window
    static constexpr double LOGO_CENTRE_SHARE = 0.62;
    static constexpr double LOGO_ABOVE = 20.0;
    static constexpr double LOGO_REST_SHARE = 0.08;
    static constexpr double DROP_AT = 0.9;
    static constexpr double DROP_TIME = 0.45;
    static constexpr Vec2 SQUASH{1.08, 0.9};
    static constexpr double SQUASH_TIME = 0.08;
    static constexpr double SPRING_TIME = 0.35;
    static constexpr double LAND_DB = -6.0;
    static constexpr double RUN = 2.9;
    static constexpr double FADE_OUT = 0.35;

    // The parts, by name.
    static constexpr std::string_view SPLASH = "Splash";
    static constexpr std::string_view EMBLEM = "Emblem";
    static constexpr std::string_view WORDMARK = "Wordmark";
    static constexpr std::string_view STUDIO_TEXT = "StudioName";
    static constexpr std::string_view OPENING = "Opening";
    static constexpr std::string_view BACKGROUND = "Background";
    static constexpr std::string_view CAR = "Car";
    static constexpr std::string_view LOGO = "Logo";

    enum class Stage { Waiting, Splash, Opening, Finishing };

    // The studio's pictures: the splash shows the studio's name instead when either is missing.
    struct StudioArt {
        std::string mark{STUDIO_MARK};
        std::string wordmark{STUDIO_WORDMARK};
    };

    explicit Intro(const UIContext& ui);
    Intro(const UIContext& ui, StudioArt art);
    ~Intro() override;

    Stage stage() const { return stage_; }
    // Whether the logo has landed (and its puff of dust and sound gone off).
    bool logo_landed() const;
    // Ends the stage on show at once: the splash's waits, or the opening's run.
    void skip();

    bool pointer_down(const Pointer& p) override;
    bool key(const UiEvent& e) override;

    Signal<> done;

protected:
    void arrange() override;

private:
    class Opening;

    void start_splash();
    void build_emblem(Control& splash, std::shared_ptr<const Texture> mark,
                      std::shared_ptr<const Texture> wordmark);
    void build_name(Control& splash);
    void fade_splash(Control& splash);
    void start_opening();
    void finish();
    // Plays a wait (or any tween) that a skip cuts short: `next` follows either way, once.
    void skippable(Tween tween, std::function<void()> next);
    void run_next();

    const UIContext& ui_;
    StudioArt art_;
    Stage stage_ = Stage::Waiting;
    bool skip_ = false;
    TweenId waiting_ = NO_TWEEN;
    std::function<void()> next_;
    Opening* opening_ = nullptr;  // a child, while the opening shows
};

}  // namespace tarvenza
