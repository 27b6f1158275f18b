#include "ui/screens/controls_table.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/race_actions.h"
#include "core/translations.h"
#include "ui/kit/label.h"
#include "ui/kit/ui.h"

namespace tarvenza {

namespace {

constexpr Color ACTION{1.0f, 1.0f, 1.0f, 0.8f};
constexpr std::string_view SEPARATOR = "  ";

// How a bound name reads to the player: a symbol or the name printed on the key or the pad,
// or a word of the player's language (`translated`). Names not listed read as they are.
struct Naming {
    std::string_view from, to;
    bool translated = false;
};

constexpr std::array<Naming, 8> KEY_NAMES = {{
    {"Right", "\u2192"},
    {"Left", "\u2190"},
    {"Up", "\u2191"},
    {"Down", "\u2193"},
    {"Left Shift", tr_key("KEY_SHIFT"), true},
    {"Right Shift", tr_key("KEY_SHIFT"), true},
    {"Space", tr_key("KEY_SPACE"), true},
    {"Escape", tr_key("KEY_ESC"), true},
}};

constexpr std::array<Naming, 12> PAD_NAMES = {{
    {"righttrigger", "RT"},
    {"lefttrigger", "LT"},
    {"rightshoulder", "RB"},
    {"leftshoulder", "LB"},
    {"+leftx", "L\u2192"},
    {"-leftx", "L\u2190"},
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"start", tr_key("PAD_START"), true},
    {"back", tr_key("PAD_BACK"), true},
}};

constexpr std::array<Naming, 5> ACTION_NAMES = {{
    {"gas", tr_key("CTRL_GAS"), true},
    {"brake", tr_key("CTRL_BRAKE"), true},
    {"nitro", tr_key("CTRL_NITRO"), true},
    {"pause", tr_key("CTRL_PAUSE"), true},
    {"restart", tr_key("CTRL_RESTART"), true},
}};

std::string shown(const UIContext& ui, std::span<const Naming> table, std::string_view name) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [name](const Naming& n) { return n.from == name; });
    if (it == table.end()) return std::string(name);
    return it->translated ? ui.tr(it->to) : std::string(it->to);
}

// The bound names in order, each once: both shift keys read as one.
std::string joined(const UIContext& ui, std::span<const Naming> table,
                   std::span<const std::string_view> names) {
    std::vector<std::string> seen;
    std::string out;
    for (const std::string_view name : names) {
        if (name.empty()) continue;
        std::string text = shown(ui, table, name);
        if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
        if (!out.empty()) out += SEPARATOR;
        out += text;
        seen.push_back(std::move(text));
    }
    return out;
}

// Every cell is plain text: the names are looked up here already.
std::unique_ptr<Label> cell(const UIContext& ui, std::string text, Color col, bool bold) {
    const double size = ControlsTable::TEXT_SIZE;
    auto label = std::make_unique<Label>(ui.font, std::move(text),
                                         bold ? UI::font_bold(size) : UI::font(size), col);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

}  // namespace

ControlsTable::ControlsTable(const UIContext& ui) : Grid(3, 28.0, 2.0) {
    add(cell(ui, "", UI::GOLD, true));
    add(cell(ui, ui.tr("CTRL_KEYBOARD"), UI::GOLD, true));
    add(cell(ui, ui.tr("CTRL_GAMEPAD"), UI::GOLD, true));
    for (const RaceAction& a : RACE_ACTIONS) {
        add(cell(ui, shown(ui, ACTION_NAMES, a.action), ACTION, false));
        add(cell(ui, joined(ui, KEY_NAMES, a.keys), UI::WHITE, true));
        add(cell(ui, joined(ui, PAD_NAMES, a.pad), UI::WHITE, true));
    }
}

}  // namespace tarvenza
