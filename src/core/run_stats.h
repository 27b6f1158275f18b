#pragma once
// The summary of one finished run, as the race builds it at the end of the run. It feeds the
// lifetime totals and the score post.
namespace tarvenza {

enum class RunEnd { finish, crash, fuel };

struct RunStats {
    double dist = 0.0;  // metres, rounded to 0.1
    double time = 0.0;  // seconds, rounded to 0.01
    int coins = 0;      // coins collected on the way
    int flips = 0;
    double air = 0.0;        // seconds of air time, rounded to 0.01
    double max_air = 0.0;    // seconds, the longest jump, rounded to 0.01
    double top_speed = 0.0;  // km/h, rounded to 0.1
    RunEnd reason = RunEnd::crash;
};

// "finish", "crash" or "fuel": the words the service and the records use.
inline const char* run_end_name(RunEnd reason) {
    switch (reason) {
        case RunEnd::finish:
            return "finish";
        case RunEnd::fuel:
            return "fuel";
        case RunEnd::crash:
            break;
    }
    return "crash";
}

}  // namespace tarvenza
