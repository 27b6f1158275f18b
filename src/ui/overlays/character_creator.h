#pragma once
// The character creator: a full-screen overlay in which the player designs the driver. Tabs of
// hats, hair, beards, skin and hair colours and shirts, a strip of ready-made looks, the name
// and the country with its flag, and at the left a large car with the driver shown live. Parts
// not owned can be tried on at once; the buy bar offers the first one missing, for coins or
// through the web shop, and the avatar is saved only once every part in it is owned. On a
// first run the creator opens with the choice of a boy or a girl.
//
// The owner adds it over the current screen, answers its tree's back signal with back(),
// calls render_pending() between frames (portraits and the car are made into pictures then)
// and hears `closed` once, as the creator starts to fade out. Items bought on the web arrive
// through Game's `items_arrived`, and an open creator shows them owned at once.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "look/portrait_cache.h"
#include "platform/base/color.h"
#include "platform/base/signal.h"
#include "ui/kit/control.h"
#include "ui/kit/ui_context.h"
#include "ui/overlays/creator_draft.h"

namespace tarvenza {

class BoxContainer;
class Button;
class Label;
class Picture;
class PreviewCar;

// What the creator is given by its owner.
struct CreatorOptions {
    using Answer = std::function<void(std::string_view answer)>;
    using Checkout = std::function<void(std::string_view product, Answer done)>;

    // The first run's onboarding, which starts with the gender step.
    bool first_time = false;
    // Starts the web checkout of a paid item's product id; `done` gets the shop's answer
    // ("disabled", "need_account", "opened" or "error"), maybe at once. None offline: every
    // paid item answers "disabled".
    Checkout buy_paid{};
};

class CharacterCreator : public Control {
public:
    struct Tab {
        std::string_view id, label, icon;
    };
    static constexpr std::array<Tab, 5> TABS = {{{"hat", "TAB_HAT", "ic_hat"},
                                                 {"hair", "TAB_HAIR", "ic_hair"},
                                                 {"skin", "TAB_SKIN", "ic_skin"},
                                                 {"beard", "TAB_BEARD", "ic_beard"},
                                                 {"shirt", "TAB_SHIRT", "ic_shirt"}}};
    static constexpr std::array<std::string_view, 18> FLAGS = {"PT", "FR", "ES", "BR", "GB", "US",
                                                               "DE", "IT", "CH", "LU", "BE", "NL",
                                                               "IE", "PL", "AO", "MZ", "CV", "CA"};
    static constexpr int PRESETS_PER_PAGE = 5;
    static constexpr int ITEM_COLUMNS = 5;
    static constexpr int FLAG_COLUMNS = 6;

    static constexpr std::string_view BACKGROUND = "assets/paint/menu_bg.jpg";
    static constexpr Color SHADE{0.0f, 0.0f, 0.0f, 0.18f};
    static constexpr Color GENDER_BACKDROP{0.16f, 0.10f, 0.06f, 0.97f};
    static constexpr Color PAID{0.45f, 0.25f, 0.75f, 1.0f};
    static constexpr double TOAST_SIZE = 30.0;
    static constexpr double TOAST_RISE = 60.0;
    static constexpr double TOAST_TIME = 1.4;
    static constexpr double TOAST_FADE_AFTER = 0.6;
    static constexpr double TOAST_WRAP = 900.0;
    static constexpr double DIALOG_WRAP = 520.0;
    static constexpr double DIALOG_POP_FROM = 0.85;
    static constexpr double DIALOG_POP = 0.2;
    static constexpr double GENDER_FADE = 0.3;
    static constexpr double CLOSE_FADE = 0.25;
    static constexpr double UPGRADE_DB = -3.0;
    static constexpr double SAVED_DB = -4.0;

    // Names of the parts that tests look for.
    static constexpr std::string_view ITEMS = "Items";
    static constexpr std::string_view BUY_BAR = "BuyBar";
    static constexpr std::string_view NAME_FIELD = "NameField";
    static constexpr std::string_view FLAG_BUTTON = "FlagButton";
    static constexpr std::string_view PRESETS = "Presets";
    static constexpr std::string_view SAVE = "Save";
    static constexpr std::string_view GENDER_STEP = "GenderStep";
    static constexpr std::string_view FLAG_PICKER = "FlagPicker";
    static constexpr std::string_view DIALOG = "Dialog";
    static constexpr std::string_view TOAST = "Toast";

    CharacterCreator(const UIContext& ui, CreatorOptions options);
    ~CharacterCreator() override;

    // Between frames: makes the portraits and the car picture that are due.
    void render_pending(Renderer& renderer);
    // Escape or gamepad B: closes the open dialog or picker, else the creator unsaved. The
    // gender step cannot be skipped.
    void back();

    void select_tab(std::string_view id);
    void turn_page(int by);
    void save();
    void close(bool saved);

    const CreatorDraft& draft() const { return draft_; }
    std::string_view tab() const { return tab_; }
    int preset_page() const { return preset_page_; }
    int preset_pages() const;

    // Whether the creator was saved; emitted once, as it starts to fade out.
    Signal<bool> closed;

protected:
    void arrange() override;

private:
    // How the creator tells the shop's answer to a paid purchase.
    struct PaidToast {
        std::string_view key;
        Color col;
    };
    static PaidToast paid_toast(std::string_view answer);

    void build();
    std::unique_ptr<Control> build_top_bar();
    std::unique_ptr<Control> build_panel();
    std::unique_ptr<Control> build_name_row();
    std::unique_ptr<Control> build_bottom();

    void refresh_tabs();
    void refresh_items();
    void add_part_tiles(Control& area, std::string_view kind);
    void add_swatches(Control& area, std::string_view heading, std::string_view kind);
    void refresh_buy_bar();
    void refresh_presets();
    void refresh_flag();
    void apply_change();

    std::unique_ptr<Button> item_tile(std::string_view kind, const Json& item);
    std::unique_ptr<Button> swatch(std::string_view kind, int index, const Json& entry);
    std::unique_ptr<Button> preset_button(const Json& preset);
    void add_badges(Control& on, std::string_view kind, std::string_view id, const Json& entry);
    std::unique_ptr<Control> price_pill(const Json& price);

    void buy(const MissingItem& item);
    void buy_paid(const MissingItem& item);
    // Items bought elsewhere were added: the tab, the bar and the looks show them owned.
    void on_items_arrived();
    void confirm(std::string text, std::function<void()> action);
    void toast(std::string_view key, Color col);
    void open_flag_picker();
    void open_gender_step();
    // The item's name as the buy bar and the celebration show it.
    std::string item_name(const MissingItem& item) const;

    const UIContext& ui_;
    CreatorOptions options_;
    CreatorDraft draft_;
    PortraitCache portraits_;
    std::string tab_{TABS[0].id};
    int preset_page_ = 0;
    bool closing_ = false;

    Picture* background_ = nullptr;
    Control* top_bar_ = nullptr;
    PreviewCar* car_ = nullptr;
    Control* panel_ = nullptr;
    Control* bottom_ = nullptr;
    BoxContainer* tabs_ = nullptr;
    Control* items_ = nullptr;
    BoxContainer* buy_bar_ = nullptr;
    BoxContainer* presets_ = nullptr;
    Button* flag_ = nullptr;
    Label* coins_ = nullptr;
    Control* modals_ = nullptr;  // dialogs, the flag picker and the gender step
    Control* toasts_ = nullptr;
    Connection coins_link_;
    Connection items_link_;
};

}  // namespace tarvenza
