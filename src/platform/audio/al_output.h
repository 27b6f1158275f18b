#pragma once
// Plays through OpenAL Soft on the default device. Each sound is uploaded once into a buffer
// shared by all its voices; the buffer goes when the sound is gone.
#include <memory>

#include "platform/audio/audio_output.h"

namespace tarvenza {

class AlOutput final : public AudioOutput {
public:
    // Null when no device opens.
    static std::unique_ptr<AlOutput> open();
    ~AlOutput() override;

    bool silent() const override { return false; }
    SourceId start(const std::shared_ptr<const Sound>& sound, double gain, double pitch,
                   bool loop) override;
    void set_gain(SourceId source, double gain) override;
    void set_pitch(SourceId source, double pitch) override;
    bool playing(SourceId source) const override;
    void release(SourceId source) override;
    void collect() override;

private:
    struct Device;
    explicit AlOutput(std::unique_ptr<Device> device);
    std::unique_ptr<Device> device_;
};

}  // namespace tarvenza
