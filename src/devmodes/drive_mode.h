#pragma once
// The headless race modes of the command line:
//   --drive=MAP_ID [--mode=career|event|extra|daily] [--date=YYYY-MM-DD] [--car=ID]
//       [--levels=engine:10,tyres:4,...] [--autopilot | --inputs=FILE] [--save-inputs=FILE]
//       [--max-seconds=S] [--json] [--data-dir=DIR] [--app-dir=DIR]
//   --verify-ghost=FILE [--drive=MAP_ID] [--app-dir=DIR]
// A drive runs one whole race as fast as the machine allows, through the same Race as the
// game, and prints the run's figures as one JSON object on its last line. Without a driver
// option the pedal is held down all the way. A verification drives a ghost's stored pedals
// again and tells whether the run it claims comes out.
#include <cstdint>
#include <optional>
#include <string>

#include "core/run_stats.h"
#include "platform/io/json_util.h"
#include "race/input_tape.h"

namespace tarvenza {

class CommandLine;
class Race;

class DriveMode {
public:
    static constexpr double DEFAULT_MAX_SECONDS = 900.0;
    // Distance a re-driven ghost may differ from its claim, metres.
    static constexpr double VERIFY_TOLERANCE_M = 0.01;

    // The process's exit status: 0 done (a verification: reproduced), 1 not reproduced,
    // 2 bad options or files.
    static int run(const CommandLine& args);

    // Steps the race until its run ends or max_steps have run, with the autopilot or, when
    // a tape is given, its pedals (none after its end).
    static void drive(Race& race, const InputTape* tape, bool autopilot, std::uint64_t max_steps);
    // The report line of a race: its end's figures, or the figures so far with the reason
    // "timeout" when it never ended.
    static Json report(const Race& race);

private:
    static int drive_map(const CommandLine& args);
    static int verify_ghost(const CommandLine& args);
};

}  // namespace tarvenza
