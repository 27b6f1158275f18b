#pragma once
// The game's key actions on the keyboard and gamepads.
#include "core/key_binder.h"

namespace tarvenza {

class Input;

class KeyDevice final : public KeyBinder {
public:
    explicit KeyDevice(Input& input) : input_(input) {}

    void add_action(std::string_view action, double dead_zone) override;
    void bind_key(std::string_view action, std::string_view key) override;
    void bind_pad(std::string_view action, std::string_view control) override;

private:
    Input& input_;
};

}  // namespace tarvenza
