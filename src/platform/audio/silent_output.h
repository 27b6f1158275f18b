#pragma once
// The output used without a sound device: plays nothing, but keeps time, so a one-shot voice
// still ends after its duration (at its pitch) and a loop plays until stopped.
#include <chrono>
#include <functional>
#include <unordered_map>

#include "platform/audio/audio_output.h"

namespace tarvenza {

class SilentOutput final : public AudioOutput {
public:
    using Clock = std::function<double()>;  // seconds, monotonic
    explicit SilentOutput(Clock clock = steady_seconds);

    bool silent() const override { return true; }
    SourceId start(const std::shared_ptr<const Sound>& sound, double gain, double pitch,
                   bool loop) override;
    void set_gain(SourceId, double) override {}
    void set_pitch(SourceId source, double pitch) override;
    bool playing(SourceId source) const override;
    void release(SourceId source) override { sources_.erase(source); }

    static double steady_seconds();

private:
    struct Source {
        double duration = 0.0;
        bool loop = false;
        double pitch = 1.0;
        double position = 0.0;  // seconds into the sound at `since`
        double since = 0.0;
        double position_now(double now) const { return position + (now - since) * pitch; }
    };

    Clock clock_;
    std::unordered_map<SourceId, Source> sources_;
    SourceId next_ = 1;
};

}  // namespace tarvenza
