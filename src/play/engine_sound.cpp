/*
 * Drives two looping voices and a one-shot boost sound from the car's state. The constructor
 * starts both loops and keeps their voice ids; each update smooths the pedal into rev_, has
 * mix_for turn the state into pitches and levels, and sends those to the voices. The destructor
 * stops the loops, so the Audio object must outlive this one.
 */
#include "play/engine_sound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/content.h"

namespace tarvenza {

namespace {

constexpr double MIN_LOOP_PITCH = 0.3;
constexpr double MAX_LOOP_PITCH = 3.0;
// A loop faded right out still plays, 60 dB down, so the cross-fade never clicks.
constexpr double MIN_SHARE = 0.001;

std::shared_ptr<const Sound> engine_loop(const Content& content, const Json& sound,
                                         std::string_view key, std::string_view fallback) {
    if (auto loop = content.sound(jget(sound, key, std::string(fallback)), true)) return loop;
    return content.sound(EngineSound::DEFAULT_LOW, true);
}

// Half a share is about -6 dB; a share of 0 is raised to 0.001 and gives -60 instead of minus
// infinity.
double share_db(double share) { return 20.0 * std::log10(std::max(share, MIN_SHARE)); }

double loop_pitch(double pitch) { return std::clamp(pitch, MIN_LOOP_PITCH, MAX_LOOP_PITCH); }

}  // namespace

EngineSound::EngineSound(Audio& audio, const Content& content, const Json& car_def)
    : audio_(audio) {
    const Json sound = jget(car_def, "sound", Json::object());
    pitch_factor_ = jget(sound, "pitch", 1.0);
    volume_offset_db_ = jget(sound, "volume", 0.0);
    boost_ = content.sound(BOOST, false);
    low_ = audio_.play(engine_loop(content, sound, "low", DEFAULT_LOW), BUS, START_DB, 1.0, true);
    high_ =
        audio_.play(engine_loop(content, sound, "high", DEFAULT_HIGH), BUS, START_DB, 1.0, true);
}

EngineSound::~EngineSound() {
    audio_.stop(low_);
    audio_.stop(high_);
}

double EngineSound::gas_of(const EngineInput& in) {
    return in.running ? std::max(in.throttle, 0.0) : 0.0;
}

void EngineSound::advance_rev(double gas, double frame_dt) {
    const double rate = gas > rev_ ? REV_RISE : REV_FALL;
    // At 60 frames a second a rise covers a tenth of the gap per frame. The clamp keeps a frame
    // longer than 1/6 s from overshooting the pedal.
    rev_ += (gas - rev_) * std::clamp(frame_dt * rate, 0.0, 1.0);
}

EngineMix EngineSound::mix_for(const EngineInput& in, double rev, double pitch_factor,
                               double volume_offset_db) {
    const double gas = gas_of(in);
    const double brake = in.running ? std::max(-in.throttle, 0.0) : 0.0;
    // Flooring it in the air lets the engine race free of the wheels' load.
    const double air = in.airborne ? 0.25 * gas : 0.0;
    // Idle gives 0.62, full speed and rev on the ground 1.85, and the same in the air at full gas
    // 2.10, each times the car's factor.
    const double pitch = pitch_factor * (0.62 + 0.95 * in.rpm + 0.28 * rev + air);

    EngineMix m;
    m.low_pitch = loop_pitch(pitch);
    m.high_pitch = loop_pitch(0.8 * pitch);
    // The high loop enters once rpm + 0.3 * rev passes 0.35 and has taken over at 0.80. Full gas
    // on a stuck wheel reaches only 0.3, so it stays on the low loop.
    m.high_share = std::clamp((in.rpm + 0.3 * rev - 0.35) / 0.45, 0.0, 1.0);
    // An empty tank or a finished run cuts the engine at once rather than fading it.
    m.volume_db = in.running ? -17.0 + 7.0 * rev + 2.0 * in.rpm - 3.0 * brake -
                                   (in.airborne ? 3.0 : 0.0) + volume_offset_db
                             : STOPPED_DB;
    m.low_db = m.volume_db + share_db(1.0 - m.high_share);
    m.high_db = m.volume_db - 2.0 + share_db(m.high_share);
    return m;
}

void EngineSound::update(const EngineInput& in, double frame_dt) {
    // The rev moves first so the mix uses this frame's value. It also winds down after the engine
    // stops, because gas_of then returns 0.
    advance_rev(gas_of(in), frame_dt);
    mix_ = mix_for(in, rev_, pitch_factor_, volume_offset_db_);
    audio_.set_voice_pitch(low_, mix_.low_pitch);
    audio_.set_voice_pitch(high_, mix_.high_pitch);
    audio_.set_voice_level_db(low_, mix_.low_db);
    audio_.set_voice_level_db(high_, mix_.high_db);

    // Only the change from off to on plays the boost; holding nitro does not repeat it.
    if (in.nitro_active && !nitro_was_active_) audio_.play(boost_, BUS, BOOST_DB);
    nitro_was_active_ = in.nitro_active;
}

}  // namespace tarvenza
