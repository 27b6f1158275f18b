/*
 * Runs races without a window, either from command-line options or from the pedals stored in a
 * ghost. Both ways open a DriveContext, turn its request into a Race and step it through drive(),
 * so they differ in where the pedals come from and in what is printed. Results go to standard
 * output and errors to standard error, with the exit status telling a script which it was.
 */
#include "devmodes/drive_mode.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <streambuf>

#include "core/race_mode.h"
#include "devmodes/drive_context.h"
#include "platform/io/atomic_file.h"
#include "platform/sys/command_line.h"
#include "race/autopilot.h"
#include "race/race.h"

namespace tarvenza {

namespace {

constexpr std::string_view DAILY_PREFIX = "daily_";

int fail(std::string_view message) {
    std::cerr << "DRIVE: " << message << "\n";
    return 2;
}

// The race reports its end on standard output as it happens; with --json the JSON line must be
// the whole output, so a script can read it as it stands.
class QuietStdout {
public:
    // rdbuf() installs the new buffer and returns the old one, which the destructor puts back on
    // each way out of the scope. A null saved_ means that nothing was swapped.
    explicit QuietStdout(bool quiet) : saved_(quiet ? std::cout.rdbuf(&discard_) : nullptr) {}
    ~QuietStdout() {
        if (saved_) std::cout.rdbuf(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    struct Discard : std::streambuf {
        // The buffer has no storage, so each character arrives here. Answering with anything but
        // end-of-file counts as success and keeps the stream from going into a failed state.
        int overflow(int c) override { return traits_type::not_eof(c); }
    };
    Discard discard_;  // before saved_, which is made pointing at it
    std::streambuf* saved_;
};

// A value that is not finite falls back to the default, since clamp would pass a NaN on to the
// rounding. A negative time becomes 0 steps. Rounding, not cutting off, keeps a quotient that
// falls a hair below a whole number from losing a step.
std::uint64_t max_steps_of(const CommandLine& args) {
    const double seconds = args.get_real("max-seconds", DriveMode::DEFAULT_MAX_SECONDS);
    const double clamped =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e7) : DriveMode::DEFAULT_MAX_SECONDS;
    return static_cast<std::uint64_t>(std::llround(clamped / Race::STEP));
}

// A tape from a file: a ghost file's pedals, or a JSON tape as --save-inputs writes it.
std::optional<InputTape> tape_from_file(const std::string& path) {
    const auto bytes = read_file(path);
    if (!bytes) return std::nullopt;
    // The ghost format is tried first; bytes it does not accept are read as JSON.
    if (const auto ghost = GhostRecord::decode(*bytes)) return ghost->inputs;
    const Json runs = parse_json(*bytes);
    if (!runs.is_array()) return std::nullopt;
    InputTape tape = InputTape::from_json(runs);
    // An empty array is a valid tape without pedals. A filled array that yields no steps is not a
    // tape.
    if (tape.steps() == 0 && !runs.empty()) return std::nullopt;
    return tape;
}

}  // namespace

int DriveMode::run(const CommandLine& args) {
    return args.has("verify-ghost") ? verify_ghost(args) : drive_map(args);
}

// A tape goes before the autopilot when both are given. The reader is made once, outside the loop,
// since it keeps the place in the tape from step to step. A limit of 0 leaves the race untouched.
void DriveMode::drive(Race& race, const InputTape* tape, bool autopilot, std::uint64_t max_steps) {
    Autopilot pilot;
    std::optional<InputTape::Reader> reader;
    if (tape) reader.emplace(*tape);
    while (!race.ended() && race.steps() < max_steps) {
        Pedals p{true, false, false};
        if (reader)
            p = reader->next();
        else if (autopilot)
            p = pilot.decide(race);
        race.step(p);
    }
}

Json DriveMode::report(const Race& race) {
    const auto& end = race.last_end();
    const bool ended = race.ended() && end;
    // stats_now() has to be given some reason; the crash passed here never reaches the report,
    // which writes "timeout" for a race that has not ended.
    const RunStats s = ended ? end->stats : race.stats_now(RunEnd::crash);
    const RaceCounts& c = race.counts();
    return {{"map", race.map_id()},
            {"mode", mode_name(race.mode())},
            {"car", race.car().car_id()},
            {"dist", s.dist},
            {"time", s.time},
            {"coins", s.coins},
            {"flips", s.flips},
            {"air", s.air},
            {"max_air", s.max_air},
            {"top_speed", s.top_speed},
            {"reason", ended ? run_end_name(s.reason) : "timeout"},
            {"tricks", c.tricks},
            {"landings", c.landings},
            {"checkpoints", c.checkpoints},
            {"fuel_cans", c.fuel_cans}};
}

int DriveMode::drive_map(const CommandLine& args) {
    const std::string map_id = args.get("drive", "");
    if (map_id.empty()) return fail("--drive wants a map id");
    std::string error;
    auto ctx = DriveContext::open(args, error);
    if (!ctx) return fail(error);
    const auto request = ctx->request(map_id, args, error);
    if (!request) return fail(error);

    std::optional<InputTape> tape;
    if (const auto path = args.value("inputs")) {
        tape = tape_from_file(*path);
        if (!tape) return fail("--inputs: not a tape or ghost file: " + *path);
    }
    Race race(ctx->content(), ctx->race_setup(*request));
    {
        // The inner block puts standard output back before the report below is written.
        const QuietStdout quiet(args.has("json"));
        drive(race, tape ? &*tape : nullptr, args.has("autopilot"), max_steps_of(args));
    }

    // The pedals saved are those the race recorded, whichever driver gave them. When they cannot
    // be written the run ends with status 2 and no report.
    if (const auto path = args.value("save-inputs")) {
        if (!write_file_atomic(*path, race.inputs().to_json().dump()))
            return fail("cannot write " + *path);
    }
    const Json line = report(race);
    if (!args.has("json"))
        std::cout << "DRIVE: " << race.map_id() << " " << line["reason"].get<std::string>()
                  << " at " << line["dist"].get<double>() << " m after "
                  << line["time"].get<double>() << " s\n";
    std::cout << line.dump() << std::endl;
    return 0;
}

int DriveMode::verify_ghost(const CommandLine& args) {
    const std::string path = args.get("verify-ghost", "");
    const auto bytes = read_file(path);
    const auto ghost = bytes ? GhostRecord::decode(*bytes) : std::nullopt;
    if (!ghost) return fail("--verify-ghost: not a ghost file: " + path);
    // Without pedals nothing could be driven again, so this is a bad file (status 2) and not a
    // failed verification (status 1).
    if (ghost->inputs.steps() == 0)
        return fail("--verify-ghost: the ghost holds no pedals to drive again");

    // The file's name is its key: a map id, or "daily_" and the date.
    const std::string key = std::filesystem::path(path).stem().string();
    std::string map_id = args.get("drive", key);
    std::string date;
    // An explicit --drive goes before the file's name, and no date is then taken from the name.
    if (!args.has("drive") && key.starts_with(DAILY_PREFIX)) {
        map_id = "daily";
        date = key.substr(DAILY_PREFIX.size());
    }
    // The replay gets a command line of its own, so options such as --levels, --mode or --data-dir
    // beside --verify-ghost do not reach it. Without a data directory the replay saves nothing.
    // The first word stands where a program's name goes.
    std::vector<std::string> words = {"tarvenza", "--drive=" + map_id, "--car=" + ghost->car};
    if (!date.empty()) words.push_back("--date=" + date);
    if (const auto app = args.value("app-dir")) words.push_back("--app-dir=" + *app);
    const CommandLine replay(words);

    std::string error;
    auto ctx = DriveContext::open(replay, error);
    if (!ctx) return fail(error);
    auto request = ctx->request(map_id, replay, error);
    if (!request) return fail(error);
    // The levels stored in the ghost take the place of those request() filled in; other levels
    // could change the run.
    request->levels = UpgradeLevels::from_json(ghost->levels);

    Race race(ctx->content(), ctx->race_setup(*request));
    // The step limit is the length of the tape. A run that has not ended when the pedals run out
    // therefore counts as not reproduced.
    drive(race, &ghost->inputs, false, ghost->inputs.steps());
    const auto& end = race.last_end();
    const bool finished = end && end->finished;
    const double dist = end ? end->dist : race.dist();
    // The run has to end, finish or fail as claimed, come within the tolerance and have the same
    // number of frames. Claimed 812.340 m against 812.345 m passes, being 0.005 m apart; the
    // contents of the frames are not compared.
    const bool same = race.ended() && finished == ghost->finished &&
                      std::abs(dist - ghost->dist) <= VERIFY_TOLERANCE_M &&
                      race.frames().size() == ghost->frames.size();
    const Json line = {{"verified", same},
                       {"map", race.map_id()},
                       {"finished", finished},
                       {"claimed_finished", ghost->finished},
                       {"dist", dist},
                       {"claimed_dist", ghost->dist},
                       {"frames", race.frames().size()},
                       {"claimed_frames", ghost->frames.size()}};
    std::cout << line.dump() << std::endl;
    return same ? 0 : 1;
}

}  // namespace tarvenza
