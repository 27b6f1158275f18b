#pragma once
// The first thing a new player sees, and again whenever the legal texts change: the terms of
// use to accept, with the two optional choices (usage statistics, personalised ads). It covers
// the window and keeps every input from the front end below; it cannot be dismissed, only
// accepted. Accepting stores the consent record in the profile, saves it, emits `accepted`
// and fades the screen away.
#include <string>
#include <string_view>

#include "core/game.h"
#include "platform/base/signal.h"
#include "ui/kit/button.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class CheckRow;
class Label;

class ConsentScreen : public Control {
public:
    static constexpr double WIDTH = 940.0;
    static constexpr double TITLE_SIZE = 44.0;
    static constexpr double INTRO_SIZE = 22.0;
    static constexpr double HINT_SIZE = 22.0;
    static constexpr double NOTE_SIZE = 16.0;
    static constexpr double NOTE_ALPHA = 0.5;
    static constexpr double SPACING = 8.0;

    static constexpr double BEEP_DB = -4.0;
    static constexpr double TERMS_BORDER = 3.0;
    static constexpr double ERROR_BORDER = 4.0;
    static constexpr int SHAKES = 6;
    static constexpr double SHAKE_DISTANCE = 14.0;
    static constexpr double SHAKE_STEP = 0.05;
    static constexpr double TILT = 0.05;
    static constexpr double TILT_OUT = 0.05;
    static constexpr double TILT_SWING = 0.08;
    static constexpr double TILT_BACK = 0.05;
    static constexpr double FADE_OUT = 0.25;

    // The line above the boxes that says what to do, by its name.
    static constexpr std::string_view HINT = "Hint";
    static constexpr Color RED_BORDER{0.93f, 0.22f, 0.22f, 1.0f};

    explicit ConsentScreen(const UIContext& ui);

    // The record the profile keeps as `consent` once the terms are accepted at `at` (UTC,
    // "YYYY-MM-DDTHH:MM:SS").
    static OrderedJson record(bool analytics, bool ads_personalised, const std::string& at);

    // Once, when the player accepts; the screen then fades and removes itself.
    Signal<> accepted;

private:
    void build();
    void show_terms_state();
    void continue_pressed();
    void refuse();
    void accept();
    void shake_terms();
    void tilt_continue();

    UIContext ui_;
    CheckRow* terms_ = nullptr;
    CheckRow* analytics_ = nullptr;
    CheckRow* ads_ = nullptr;
    Label* hint_ = nullptr;
    Button* continue_ = nullptr;
    ButtonStyles lit_;
    Connection terms_changed_;
    bool done_ = false;
};

}  // namespace tarvenza
