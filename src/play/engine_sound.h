#pragma once
// The car's engine: two looping recordings, a low and a high one, pitched by how fast the
// rear wheel turns and by the pedal, and cross-faded toward the high one as the engine
// revs. The pedal reaches the sound through a smoothed rev, so gas held against a wheel
// that cannot turn still makes the engine roar. Nitro adds a one-shot whoosh.
#include <memory>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Content;

// What the engine hears of the car each frame.
struct EngineInput {
    bool running = false;   // a run under way with fuel in the tank
    double rpm = 0.0;       // 0..1, the rear wheel's rim speed as a share of top speed
    double throttle = 0.0;  // 1 gas, -1 brake
    bool airborne = false;
    bool nitro_active = false;
};

// Pitch factors and levels (dB) of the two loops after an update.
struct EngineMix {
    double low_pitch = 1.0;
    double high_pitch = 1.0;
    double high_share = 0.0;  // 0 all low loop, 1 all high loop
    double volume_db = 0.0;   // before the split between the loops
    double low_db = 0.0;
    double high_db = 0.0;
};

class EngineSound {
public:
    static constexpr std::string_view BUS = "SFX";
    static constexpr std::string_view DEFAULT_LOW = "audio/engine_real_low.wav";
    static constexpr std::string_view DEFAULT_HIGH = "audio/engine_real_high.wav";
    static constexpr std::string_view BOOST = "audio/boost.wav";
    static constexpr double START_DB = -30.0;
    static constexpr double STOPPED_DB = -40.0;
    static constexpr double BOOST_DB = -4.0;
    // Fractions of the way to the pedal per second: the engine spins up faster than it
    // winds down.
    static constexpr double REV_RISE = 6.0;
    static constexpr double REV_FALL = 3.0;

    // Starts both loops at once from the car's "sound" record (`low`, `high`, `pitch`,
    // `volume`); a loop whose file does not load plays the default low loop.
    EngineSound(Audio& audio, const Content& content, const Json& car_def);
    ~EngineSound();
    EngineSound(const EngineSound&) = delete;
    EngineSound& operator=(const EngineSound&) = delete;

    // Once per frame.
    void update(const EngineInput& in, double frame_dt);

    double rev() const { return rev_; }
    const EngineMix& mix() const { return mix_; }
    double pitch_factor() const { return pitch_factor_; }
    double volume_offset_db() const { return volume_offset_db_; }
    VoiceId low_voice() const { return low_; }
    VoiceId high_voice() const { return high_; }

    // The two loops for this state of the car, with the rev already smoothed.
    static EngineMix mix_for(const EngineInput& in, double rev, double pitch_factor,
                             double volume_offset_db);
    // The pedal's share that drives the sound: gas only while running.
    static double gas_of(const EngineInput& in);

private:
    void advance_rev(double gas, double frame_dt);

    Audio& audio_;
    double pitch_factor_ = 1.0;
    double volume_offset_db_ = 0.0;
    std::shared_ptr<const Sound> boost_;
    VoiceId low_ = NO_VOICE;
    VoiceId high_ = NO_VOICE;
    double rev_ = 0.0;
    bool nitro_was_active_ = false;
    EngineMix mix_{};
};

}  // namespace tarvenza
