#pragma once
// The game's own headless race over the game's content, for driving posted pedal tapes
// again. A run is a pure function of map, car, levels and pedals, so a tape reproduces its
// score exactly when the score is honest.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "content/content.h"
#include "platform/io/vfs.h"
#include "server/score_claim.h"

namespace tarvenza::server {

class TapeReplay {
public:
    // The figures of a run stay within their rounding: 0.1 m and 0.01 s.
    static constexpr double DIST_TOLERANCE = 0.05;
    static constexpr double TIME_TOLERANCE = 0.005;

    // The content of the game installed at app_dir (content/, assets/, audio/); nothing when
    // it cannot be opened. Only one can be open in a process at a time.
    static std::unique_ptr<TapeReplay> open(const std::filesystem::path& app_dir);
    TapeReplay(const TapeReplay&) = delete;
    TapeReplay& operator=(const TapeReplay&) = delete;
    ~TapeReplay();

    // Whether the claim's tape, driven on its endless track with its car and levels, ends the
    // run on its last step with the claimed distance and time. Safe from several threads.
    bool reproduces(const ScoreClaim& claim) const;

    // What a drive of the claim's tape comes to; nothing for a map or car the game does not
    // have, or a track that is not endless. Safe from several threads.
    struct Outcome {
        bool ended = false;
        std::uint64_t steps = 0;
        double dist = 0.0;
        double time = 0.0;
    };
    std::optional<Outcome> drive(const ScoreClaim& claim) const;

private:
    TapeReplay(Vfs vfs);

    Vfs vfs_;
    Content content_;
    // The registry keeps caches it fills on reads: a race is set up under this lock and
    // then runs on its own.
    mutable std::mutex content_mutex_;
};

}  // namespace tarvenza::server
