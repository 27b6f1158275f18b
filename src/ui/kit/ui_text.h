#pragma once
// Small text operations the screens share: filling a translated text's placeholders and the
// upper case of card titles.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvenza {

class UIText {
public:
    // The text with each placeholder ("%s" or "%d") replaced by the next value, in order;
    // placeholders beyond the values stay as they are.
    static std::string filled(std::string_view text,
                              std::initializer_list<std::string_view> values);
    // Upper case for the languages the game speaks: ASCII and the accented Latin-1 letters
    // ("Chapéu" -> "CHAPÉU").
    static std::string upper(std::string_view text);
    // A distance as the whole metres shown to the player: cut down to a whole number, 0 for
    // anything that is not a number, within what a count holds (distances come from packs and
    // from the service too).
    static std::int64_t whole(double metres);
};

}  // namespace tarvenza
