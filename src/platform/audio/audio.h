#pragma once
// The game's mixer: voices playing sounds on named buses. Each bus has a volume in dB and
// sends to a parent ("Music" and "SFX" to "Master"); a voice's gain is its own level plus the
// volumes of its bus and every bus above, in dB. Without a sound device everything still
// works, silently: voices start, end after their duration and can be stopped.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound.h"

namespace tarvenza {

class AudioOutput;

using VoiceId = std::uint64_t;
inline constexpr VoiceId NO_VOICE = 0;

class Audio {
public:
    static constexpr std::string_view MASTER = "Master";
    // Voices beyond this steal the oldest one-shot, so a burst of effects cannot exhaust the
    // device's sources and silence the engine or the music.
    static constexpr std::size_t MAX_VOICES = 64;

    // The default sound device; silent when there is none.
    static std::unique_ptr<Audio> open();
    // Never touches a device (tools, tests).
    static std::unique_ptr<Audio> silent();
    explicit Audio(std::unique_ptr<AudioOutput> output);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool is_silent() const;

    // Buses: "Master", "Music" and "SFX" exist from the start. add_bus makes a bus sending to
    // `send_to` (to "Master" when that bus does not exist); false when the name is taken.
    bool add_bus(std::string_view name, std::string_view send_to = MASTER);
    bool has_bus(std::string_view name) const;
    // A bus named here for the first time is made, sending to "Master".
    void set_bus_volume_db(std::string_view bus, double db);
    double bus_volume_db(std::string_view bus) const;  // 0 for an unknown bus
    // The bus's volume plus those of every bus it sends to.
    double bus_chain_db(std::string_view bus) const;

    // Starts a voice at once. A null sound, or no source left, gives NO_VOICE; every call
    // taking a VoiceId accepts NO_VOICE and ids of voices already gone.
    VoiceId play(const std::shared_ptr<const Sound>& sound, std::string_view bus,
                 double level_db = 0.0, double pitch = 1.0, bool loop = false);
    void stop(VoiceId voice);
    // Both take effect at once on a playing voice (the engine sound changes them every frame).
    void set_voice_pitch(VoiceId voice, double pitch);
    void set_voice_level_db(VoiceId voice, double db);
    bool playing(VoiceId voice) const;
    // The linear gain the voice plays at, bus volumes included; 0 when it is not playing.
    double voice_gain(VoiceId voice) const;
    std::size_t voice_count() const { return voices_.size(); }

    // Once per frame: frees finished one-shot voices and what only they used.
    void update();

    static double db_to_gain(double db);
    // Pitch factors are kept within what every output can play.
    static double clamp_pitch(double pitch);

private:
    struct Bus {
        std::string name;
        std::size_t parent;  // index into buses_; Master is its own parent
        double volume_db = 0.0;
    };
    struct Voice {
        VoiceId id;
        std::uint32_t source;
        std::shared_ptr<const Sound> sound;
        std::size_t bus;
        double level_db;
        bool loop;
    };

    const Bus* find_bus(std::string_view name) const;
    std::size_t bus_index(std::string_view name);  // makes the bus when new
    double chain_db(std::size_t bus) const;
    double gain_of(const Voice& voice) const;
    Voice* find_voice(VoiceId id);
    const Voice* find_voice(VoiceId id) const;
    bool make_room();
    void release(std::vector<Voice>::iterator voice);

    std::unique_ptr<AudioOutput> output_;
    std::vector<Bus> buses_;
    std::vector<Voice> voices_;  // oldest first
    VoiceId next_voice_ = 1;
};

}  // namespace tarvenza
