#pragma once
// A card of the tracks screen for a map pack the manifest offers and the player has not
// installed: a red "new" badge, the pack's name and size over a darkened picture, and the
// control that downloads or unlocks it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/io/json_util.h"
#include "ui/screens/card_frame.h"

namespace tarvenza {

class Main;
class RemoteContent;

class PackCard : public CardFrame {
public:
    static constexpr std::string_view PICTURE = "assets/paint/card_douro.jpg";
    static constexpr Color PICTURE_TINT{0.28f, 0.27f, 0.26f, 1.0f};
    static constexpr Vec2 BUTTON_SIZE{230.0, 60.0};

    // Names of the parts that tests look for.
    static constexpr std::string_view BADGE = "Badge";
    static constexpr std::string_view SIZE = "Size";

    PackCard(Main& main, RemoteContent& remote, const Json& entry, double width);

    // A pack file's size as the card shows it, in MiB with one decimal: "15.0 MB".
    static std::string megabytes(std::int64_t bytes);
};

}  // namespace tarvenza
