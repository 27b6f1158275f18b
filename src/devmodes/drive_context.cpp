/*
 * Turns command-line options into a checked run and the services to race it with. open() comes
 * first: it finds the file tree, prepares the data directory if one is named and builds the core
 * services. request() then settles map, mode, date, car and levels, and race_setup() turns that
 * request into what a Race takes. Failures come back as an empty result with a message in error,
 * which the caller prints.
 */
#include "devmodes/drive_context.h"

#include <algorithm>
#include <charconv>

#include "core/race_mode.h"
#include "platform/io/data_dir.h"
#include "platform/sys/command_line.h"
#include "world/core_map_set.h"
#include "world/map_gen.h"

namespace tarvenza {

namespace {

// The number has to fill the whole text: from_chars stops at the first odd character, and the end
// check then refuses "10x". Empty text, a leading space or plus sign and a value too large for int
// are refused as well; a minus sign is accepted, so callers check the range.
std::optional<int> whole_number(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::unique_ptr<DriveContext> DriveContext::open(const CommandLine& args, std::string& error) {
    const auto app_dir = Vfs::find_app_dir(args);
    if (!app_dir) {
        error = "no application directory (content/, assets/, audio/); give --app-dir=DIR";
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique, hence the plain new.
    std::unique_ptr<DriveContext> ctx(new DriveContext());
    std::optional<Vfs> vfs = Vfs::open(*app_dir);
    if (!vfs) {
        error = "cannot open the application directory " + app_dir->string();
        return nullptr;
    }
    // data_dir_ is set here alone, and saves() reads an empty one as no saving. An option given
    // with an empty value is therefore an error instead of passing for an absent one.
    if (const auto dir = args.value("data-dir")) {
        std::error_code ec;
        const auto ready =
            dir->empty() ? std::nullopt : prepare_data_dir(std::filesystem::absolute(*dir, ec));
        if (!ready) {
            error = "cannot use the data directory " + *dir;
            return nullptr;
        }
        ctx->data_dir_ = *ready;
    }
    CoreSetup core;
    core.data_dir = ctx->data_dir_;
    // The file tree is moved into the services, so vfs is not to be used after this line.
    ctx->core_ = std::make_unique<CoreServices>(std::move(*vfs), std::move(core));
    return ctx;
}

DriveContext::~DriveContext() = default;

Json DriveContext::map_of(const std::string& map_id) const {
    // The id is checked before the registry is asked; a malformed one gives the same empty object
    // as an unknown one.
    if (!Content::valid_id(map_id)) return Json::object();
    Json map = core_->content().map_data(map_id);
    if (map.is_object() && !map.empty()) return map;
    for (const CoreMap& row : CoreMapSet::table())
        if (row.id == map_id) return CoreMapSet::generate(row);
    return Json::object();
}

std::optional<DriveRequest> DriveContext::request(const std::string& map_id,
                                                  const CommandLine& args, std::string& error) {
    // The map lookup is handed over as a function, which lets the static choose_map() work without
    // an open context.
    const std::optional<MapChoice> choice = choose_map(
        map_id, args, core_->game().today(), [this](const std::string& id) { return map_of(id); },
        error);
    if (!choice) return std::nullopt;
    DriveRequest req;
    req.map = choice->map;
    req.mode = choice->mode;
    req.date = choice->date;
    req.car = args.get("car", core_->game().car());
    if (!Content::valid_id(req.car)) {
        error = "--car wants a car id";
        return std::nullopt;
    }
    req.levels = core_->game().levels(req.car);
    // The levels given replace the player's own as a whole; the two sets are not merged.
    if (const auto text = args.value("levels")) {
        const auto levels = parse_levels(*text);
        if (!levels) {
            error = "--levels wants category:level pairs, e.g. engine:10,tyres:4";
            return std::nullopt;
        }
        req.levels = *levels;
    }
    return req;
}

RaceSetup DriveContext::race_setup(const DriveRequest& request) {
    RaceSetup setup;
    setup.map = request.map;
    setup.mode = request.mode;
    setup.car_id = request.car;
    setup.levels = request.levels;
    setup.paint = core_->game().paint_of(request.car);
    setup.today = request.date;
    // The setup points at the Game inside this context, so the context has to outlive a race made
    // from it.
    setup.game = &core_->game();
    if (saves()) setup.ghosts = GhostStore(data_dir_ / "ghosts");
    return setup;
}

// Takes one category:level pair off the front per round. "engine:10,tyres:4" has its comma at 9
// and colon at 6, giving engine and 10, and leaves "tyres:4" for the next round. One bad pair
// refuses the whole text, and a category named twice keeps its last level.
std::optional<UpgradeLevels> DriveContext::parse_levels(std::string_view text) {
    Json record = Json::object();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view cat = part.substr(0, colon);
        const auto level = whole_number(part.substr(colon + 1));
        if (std::find(Defs::CATS.begin(), Defs::CATS.end(), cat) == Defs::CATS.end() || !level ||
            *level < 1 || *level > Defs::MAX_LEVEL)
            return std::nullopt;
        record[std::string(cat)] = *level;
    }
    return UpgradeLevels::from_json(record);
}

std::optional<MapChoice> DriveContext::choose_map(
    const std::string& map_id, const CommandLine& args, const std::string& today,
    const std::function<Json(const std::string&)>& find_map, std::string& error) {
    MapChoice choice;
    choice.date = args.get("date", today);
    if (!valid_date(choice.date)) {
        error = "--date wants YYYY-MM-DD";
        return std::nullopt;
    }
    // Without --mode the name is empty for an ordinary map. Finding no mode is an error just when
    // the option was given; otherwise the map decides further down.
    const std::optional<RaceMode> mode =
        mode_from_name(args.get("mode", map_id == "daily" ? "daily" : ""));
    if (args.has("mode") && !mode) {
        error = "--mode wants career, event, extra or daily";
        return std::nullopt;
    }
    // Either the mode or the map id is enough to choose the day's map. Another map id beside
    // --mode=daily is then not looked up, and another valid mode beside the id "daily" gives way
    // to daily.
    if (mode == RaceMode::daily || map_id == "daily") {
        choice.mode = RaceMode::daily;
        choice.map = MapGen::daily(choice.date);
        return choice;
    }
    choice.map = find_map(map_id);
    if (!choice.map.is_object() || choice.map.empty()) {
        error = "unknown map '" + map_id + "'";
        return std::nullopt;
    }
    // With no mode named, an endless map is driven as career and one with an end as event.
    choice.mode = mode.value_or(jget<bool>(choice.map, "endless", false) ? RaceMode::career
                                                                         : RaceMode::event);
    return choice;
}

bool DriveContext::valid_date(std::string_view date) {
    // The size is tested first, which keeps the two indexes and the three substr calls below
    // within the text.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    const auto year = whole_number(date.substr(0, 4));
    const auto month = whole_number(date.substr(5, 2));
    const auto day = whole_number(date.substr(8, 2));
    return year && month && day && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31;
}

}  // namespace tarvenza
