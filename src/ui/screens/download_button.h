#pragma once
// What a pack the manifest offers shows under its name, on the tracks screen's pack cards and
// the garage's pack chips: the progress of its running download; else, for a locked pack, its
// coin price (which buys the unlock, then downloads) or the shop's money label; else the
// button that downloads it. It sits centred in the width its parent gives it, at its own size.
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;
class RemoteContent;
struct UIContext;

class DownloadButton : public BoxContainer {
public:
    enum class Form { progress, coins, shop, download };

    static constexpr Color DARK_GOLD{0.62f, 0.44f, 0.06f, 1.0f};
    static constexpr Color GREY_BROWN{0.42f, 0.35f, 0.28f, 1.0f};
    static constexpr std::string_view MONEY_LABEL = "\u20ac";  // a price without a label
    static constexpr double BAR_HEIGHT = 8.0;
    static constexpr double BEEP_DB = -4.0;
    static constexpr double UNLOCKED_DB = -2.0;

    // Names of the parts that tests look for.
    static constexpr std::string_view PERCENT = "Percent";
    static constexpr std::string_view BAR = "Bar";
    static constexpr std::string_view BUTTON = "Button";

    // `size` is the button's; the progress is as wide.
    DownloadButton(Main& main, RemoteContent& remote, std::string pack_id, Vec2 size);

    // The form a pack's control takes now.
    static Form form_of(const RemoteContent& remote, std::string_view pack_id);
    Form form() const { return form_; }

    // A pack's name in the player's language; its id when the manifest gives it none.
    static std::string pack_name(const UIContext& ui, const Json& entry);

private:
    void add_progress(Vec2 size);
    void add_button(Vec2 size);

    // What the buttons do. Each ends by rebuilding the screen, which frees this control:
    // they work on Main, the registry and copies.
    static void buy(Main& main, RemoteContent& remote, const std::string& pack_id);
    static void start(Main& main, RemoteContent& remote, const std::string& pack_id);

    Main& main_;
    RemoteContent& remote_;
    std::string pack_id_;
    Form form_;
};

}  // namespace tarvenza
