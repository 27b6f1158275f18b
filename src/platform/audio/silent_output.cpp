/*
 * Keeps time for sources that make no sound: each stores a position and the clock reading it
 * belongs to, and playing works out the rest when asked.
 */
#include "platform/audio/silent_output.h"

namespace tarvenza {

double SilentOutput::steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SilentOutput::SilentOutput(Clock clock) : clock_(std::move(clock)) {}

SourceId SilentOutput::start(const std::shared_ptr<const Sound>& sound, double, double pitch,
                             bool loop) {
    const SourceId id = next_++;
    sources_[id] = Source{sound->duration(), loop, pitch, 0.0, clock_()};
    return id;
}

void SilentOutput::set_pitch(SourceId source, double pitch) {
    const auto it = sources_.find(source);
    if (it == sources_.end()) return;
    const double now = clock_();
    // Time so far is counted at the old pitch first: a 4-second sound played for 2 seconds, then
    // set to pitch 2, ends 1 second later.
    it->second.position = it->second.position_now(now);
    it->second.since = now;
    it->second.pitch = pitch;
}

bool SilentOutput::playing(SourceId source) const {
    const auto it = sources_.find(source);
    if (it == sources_.end()) return false;
    return it->second.loop || it->second.position_now(clock_()) < it->second.duration;
}

}  // namespace tarvenza
