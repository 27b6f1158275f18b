#pragma once
// A place in the garage's strip of cars for a car pack the manifest offers and the player has
// not installed: "new" and the pack's name in gold over the control that downloads or
// unlocks it. Once the pack is installed its cars take the chip's place.
#include <string_view>

#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;
class RemoteContent;

class PackChip : public BoxContainer {
public:
    static constexpr Vec2 BUTTON_SIZE{176.0, 46.0};
    static constexpr double NAME_SIZE = 20.0;
    static constexpr double NAME_WIDTH = 240.0;

    PackChip(Main& main, RemoteContent& remote, const Json& entry);
};

}  // namespace tarvenza
