#pragma once
// A development aid (--ui-log) for scripts that drive the game's real window with a mouse:
// once the controls of the scene on top have held still for a moment, and whenever they then
// change, it prints where each control the keys could reach now lies, in window points:
//
//     UI buttons 3
//     UI button 540 600 200 64 - Continue
//     UI button X Y W H NAME TEXT    (NAME "-" when the control has none; TEXT may be empty)
//
// The header counts the lines that follow. Nothing of it runs unless the option asks for it.
#include <string>
#include <vector>

namespace tarvenza {

class Control;
class ControlTree;
class Input;
class Scene;

class UiLog {
public:
    // Frames the controls must hold still before they are printed: the entrances are over.
    static constexpr int STEADY_FRAMES = 20;

    // After each frame's update, with the scene that ran it.
    void after_frame(const Scene& scene, const Input& input);

private:
    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;
        std::string name, text;
        bool operator==(const Entry&) const = default;
    };

    void read(const ControlTree* tree, const Input& input);
    static std::string text_of(const Control& control);
    void print() const;

    std::vector<Entry> now_, last_frame_, printed_;
    int steady_ = 0;
    bool printed_once_ = false;
};

}  // namespace tarvenza
