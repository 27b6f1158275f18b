#pragma once
// The results panel at the end of a run, laid out from a ResultsModel: the shade and the logo,
// a centred column (title band, distance, record badge, stars, coin line, figures, rank line),
// the row of ways on (garage, retry, next, menu) and, in the top-right corner, the rewarded
// offers. It plays its own entrance, the new stars popping in, the coins flying to the coin
// line and the count-up, all on the panel's real-time clock (the race behind may be in slow
// motion).
//
// The owner (the race scene) answers the buttons. A rewarded offer turns itself off when
// pressed; the owner reports the ad's answer, and a refused ad makes the offer usable again.
#include <functional>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/time_source.h"
#include "platform/io/json_util.h"
#include "play/overlay_tree.h"
#include "race/results_model.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Button;
class Label;
class Margin;
class Picture;

struct ResultsActions {
    std::function<void()> garage, retry, next, menu, double_coins, continue_run;
};

class ResultsOverlay {
public:
    static constexpr double COLUMN_WIDTH = 660.0;
    static constexpr double TITLE_SIZE = 66.0;
    static constexpr double DISTANCE_SIZE = 48.0;
    static constexpr double BADGE_SIZE = 28.0;
    static constexpr double STAR_SIZE = 58.0;
    static constexpr double COIN_LINE_SIZE = 32.0;
    static constexpr double STAT_SIZE = 24.0;
    static constexpr double RANK_SIZE = 24.0;
    static constexpr double LOGO_SCALE = 0.42;
    // Where the coins fly from, as shares of the canvas.
    static constexpr Vec2 BURST_FROM{0.5, 0.62};

    static constexpr Color SHADE{0.05f, 0.03f, 0.01f, 0.45f};
    static constexpr Color BAND{0.06f, 0.04f, 0.02f, 0.72f};
    static constexpr Color BADGE{0.72f, 0.08f, 0.08f, 1.0f};
    static constexpr Color CONTINUE_ORANGE{0.95f, 0.6f, 0.1f, 1.0f};

    // Names of the controls the panel rewrites, and that tests look for.
    static constexpr std::string_view TITLE = "Title";
    static constexpr std::string_view COIN_LINE = "CoinLine";
    static constexpr std::string_view COIN_ICON = "CoinIcon";
    static constexpr std::string_view RANK_LINE = "RankLine";
    static constexpr std::string_view COLUMN = "Column";

    ResultsOverlay(const UIContext& ui, ResultsModel model, ResultsActions actions);

    // Advances the panel's clock by the frame's real time.
    void update(const FrameTime& frame);
    void draw(Renderer& renderer) { tree_.draw(renderer); }
    // True when the panel used the event; may run an action that frees the panel.
    bool handle(const UiEvent& event) { return tree_.handle(event); }

    // The score reply has come (an empty record when there is no account or no network).
    void show_rank(const Json& ranks);
    // The rewarded ad behind a pressed offer has answered.
    void double_answered(bool granted) { answered(double_, granted); }
    void continue_answered(bool granted) { answered(continue_, granted); }

    const ResultsModel& model() const { return model_; }
    ControlTree& tree() { return tree_.tree(); }
    const ControlTree& tree() const { return tree_.tree(); }
    double elapsed() const { return elapsed_; }

private:
    void build_column(Control& parent);
    void build_stars(Control& column);
    void build_stats(Control& column);
    void build_buttons(Control& parent, ResultsActions& actions);
    void build_offers(Control& parent, ResultsActions& actions);
    Button* offer(Control& parent, std::string_view key, Color col, std::function<void()> action);
    void answered(Button* offer, bool granted);

    void enter(Control& column);
    void burst_coins();
    // Where the offers stand: in the corner, or below the title band on a window too narrow
    // for the column between the corners.
    void place_offers();

    UIContext ui_;
    ResultsModel model_;
    OverlayTree tree_;
    Control* band_ = nullptr;
    Margin* offers_ = nullptr;
    Label* coin_line_ = nullptr;
    Picture* coin_icon_ = nullptr;
    Label* rank_line_ = nullptr;
    Button* double_ = nullptr;
    Button* continue_ = nullptr;
    double elapsed_ = 0.0;
    bool burst_done_ = false;
};

}  // namespace tarvenza
