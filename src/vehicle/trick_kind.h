#pragma once
// What a landing can pay, and what each award is worth.
#include <string_view>

namespace tarvenza {

enum class TrickKind { Frontflip, Backflip, Air, Perfect };

struct TrickAward {
    int coins;
    double nitro;
    std::string_view name;       // "frontflip", ... (map objectives name tricks so)
    std::string_view popup_key;  // translation key of the popup
};

constexpr TrickAward award_of(TrickKind kind) {
    switch (kind) {
        case TrickKind::Frontflip:
            return {100, 35.0, "frontflip", "POP_FRONTFLIP"};
        case TrickKind::Backflip:
            return {100, 35.0, "backflip", "POP_BACKFLIP"};
        case TrickKind::Air:
            return {50, 20.0, "air", "POP_AIR"};
        case TrickKind::Perfect:
            break;
    }
    return {25, 15.0, "perfect", "POP_PERFECT"};
}

}  // namespace tarvenza
