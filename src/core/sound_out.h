#pragma once
// Where the game's sounds go: mixer buses and voices, reached by the sound file's path. The
// running game plays them on the audio device; a Game without one is silent, and tests listen
// with a recording stand-in.
#include <cstdint>
#include <string_view>

namespace tarvenza {

class SoundOut {
public:
    using Voice = std::uint64_t;
    static constexpr Voice NO_VOICE = 0;

    virtual ~SoundOut() = default;
    // A bus named here for the first time is made, sending to the master bus.
    virtual void set_bus_volume_db(std::string_view bus, double db) = 0;
    // Starts the sound at path ("audio/click.wav") on bus; NO_VOICE when there is no such
    // sound. Every call taking a voice accepts NO_VOICE and voices already gone.
    virtual Voice play(std::string_view path, std::string_view bus, double level_db, double pitch,
                       bool loop) = 0;
    virtual void stop(Voice voice) = 0;
    virtual bool playing(Voice voice) const = 0;
};

}  // namespace tarvenza
