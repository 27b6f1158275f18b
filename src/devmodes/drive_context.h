#pragma once
// What the command-line race modes stand on: the game's file tree, the content registry and
// a Game, opened from the options (--app-dir, --data-dir), and the run they ask for
// (map, mode, date, car, levels), validated. Without --data-dir the Game is in test mode:
// nothing is loaded and nothing is saved.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/core_services.h"
#include "race/race.h"

namespace tarvenza {

class CommandLine;

// The run a command line asks for.
// The map, mode and day a command line names (--mode, --date beside the map id, "daily" for
// the day's generated map), as the headless drive and the drawn race both read them.
struct MapChoice {
    Json map = Json::object();
    RaceMode mode = RaceMode::career;
    std::string date;  // "YYYY-MM-DD"
};

struct DriveRequest {
    Json map = Json::object();
    RaceMode mode = RaceMode::career;
    std::string date;  // "YYYY-MM-DD"
    std::string car;
    UpgradeLevels levels;
};

class DriveContext {
public:
    // Nothing, with a message in error, when the tree or the data directory cannot be used.
    static std::unique_ptr<DriveContext> open(const CommandLine& args, std::string& error);
    ~DriveContext();
    DriveContext(const DriveContext&) = delete;
    DriveContext& operator=(const DriveContext&) = delete;

    const Content& content() const { return core_->content(); }
    Game& game() { return core_->game(); }
    bool saves() const { return !data_dir_.empty(); }

    // The run of map_id (or "daily") with the options --mode, --date, --car and --levels
    // over the player's own car and levels; nothing, with a message, for a bad option.
    std::optional<DriveRequest> request(const std::string& map_id, const CommandLine& args,
                                        std::string& error);
    // The race setup for a request: scored through the Game, ghosts in the data directory.
    RaceSetup race_setup(const DriveRequest& request);

    // The map record of an id: the registry's, else a core map made from its table; empty
    // when unknown.
    Json map_of(const std::string& map_id) const;

    // "engine:10,tyres:4" into levels 1..10; nothing for any malformed part.
    static std::optional<UpgradeLevels> parse_levels(std::string_view text);
    static bool valid_date(std::string_view date);
    // Nothing, with a message in error, for a malformed --date or --mode or a map `find_map`
    // does not know. `today` is the day without --date.
    static std::optional<MapChoice> choose_map(
        const std::string& map_id, const CommandLine& args, const std::string& today,
        const std::function<Json(const std::string&)>& find_map, std::string& error);

private:
    DriveContext() = default;

    std::filesystem::path data_dir_;
    std::unique_ptr<CoreServices> core_;
};

}  // namespace tarvenza
