#pragma once
// The HUD's transient messages (pickups, tricks, landings, warnings): each pops in with an
// overshoot, rises while it stays, fades and is gone after about 1.54 s. Messages shown
// together stack downward, each below those still on screen when it came.
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec2.h"

namespace tarvenza {

class Font;
class Renderer;

class HudPopups {
public:
    static constexpr double GROW = 0.14;   // s, from 30 % to 115 %
    static constexpr double SETTLE = 0.1;  // s, back to 100 %
    // Then it stays at full size while it rises; the fade waits for the longer of the two.
    static constexpr double STAY = 0.9;
    static constexpr double RISE = 50.0;  // px over RISE_TIME
    static constexpr double RISE_TIME = 1.0;
    static constexpr double HOLD = STAY > RISE_TIME ? STAY : RISE_TIME;
    static constexpr double FADE = 0.3;
    static constexpr double LIFE = GROW + SETTLE + HOLD + FADE;
    static constexpr double TOP = 0.26;    // share of the screen height of the first one
    static constexpr double STACK = 58.0;  // px between stacked ones
    static constexpr Vec2 BOX{900.0, 70.0};

    // How one looks `age` seconds after it appeared.
    struct Look {
        double scale = 1.0;
        double rise = 0.0;  // px upward
        double opacity = 1.0;
    };
    static Look look_at(double age);

    void add(std::string text, Color color, bool big);
    void update(double seconds);
    void draw(Renderer& r, Font& font, Vec2 canvas) const;
    std::size_t size() const { return popups_.size(); }
    const std::string& text(std::size_t i) const { return popups_[i].text; }
    // The top of popup i's box, before its rise.
    double top_of(std::size_t i, double canvas_height) const;

private:
    struct Popup {
        std::string text;
        Color color;
        bool big = false;
        int slot = 0;  // popups already on screen when it came
        double age = 0.0;
    };
    std::vector<Popup> popups_;
};

}  // namespace tarvenza
