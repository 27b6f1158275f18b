#pragma once
// The game's sounds on the audio device: Game names a sound by its path, the content registry
// decodes it once, and the mixer plays it.
#include "core/sound_out.h"

namespace tarvenza {

class Audio;
class Content;

class SoundDevice final : public SoundOut {
public:
    SoundDevice(Audio& audio, const Content& content) : audio_(audio), content_(content) {}

    void set_bus_volume_db(std::string_view bus, double db) override;
    Voice play(std::string_view path, std::string_view bus, double level_db, double pitch,
               bool loop) override;
    void stop(Voice voice) override;
    bool playing(Voice voice) const override;

private:
    Audio& audio_;
    const Content& content_;
};

}  // namespace tarvenza
