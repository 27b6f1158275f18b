/*
 * Keeps the voices and the bus tree, and turns their levels in dB into one linear gain for each
 * source of an AudioOutput. Starting a voice makes room, resolves its bus, then starts a source at
 * the finished gain; later level changes recompute that gain from the stored dB values. Voices and
 * child buses refer to a bus by index, which stays valid because buses are only ever appended. A
 * voice that ends by itself keeps its source and its place in the list until update, stop or a
 * steal releases it.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/al_output.h"
#include "platform/audio/silent_output.h"

namespace tarvenza {

namespace {
constexpr double MIN_PITCH = 0.01;
constexpr double MAX_PITCH = 16.0;
constexpr std::size_t MASTER_INDEX = 0;
}  // namespace

std::unique_ptr<Audio> Audio::open() {
    if (auto al = AlOutput::open()) return std::make_unique<Audio>(std::move(al));
    return silent();
}

std::unique_ptr<Audio> Audio::silent() {
    return std::make_unique<Audio>(std::make_unique<SilentOutput>());
}

Audio::Audio(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {
    // Master has to go in first: chain_db stops at MASTER_INDEX, and add_bus sends to that index
    // when the parent is unknown.
    buses_.push_back(Bus{std::string(MASTER), MASTER_INDEX});
    add_bus("Music");
    add_bus("SFX");
}

Audio::~Audio() {
    for (const Voice& voice : voices_) output_->release(voice.source);
}

bool Audio::is_silent() const { return output_->silent(); }

// Every 20 dB is a factor of ten: -20 gives 0.1, 0 gives 1. Infinities and NaN give 0, so a level
// of minus infinity mutes.
double Audio::db_to_gain(double db) { return std::isfinite(db) ? std::pow(10.0, db / 20.0) : 0.0; }

double Audio::clamp_pitch(double pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0;
}

const Audio::Bus* Audio::find_bus(std::string_view name) const {
    const auto it =
        std::find_if(buses_.begin(), buses_.end(), [name](const Bus& b) { return b.name == name; });
    return it == buses_.end() ? nullptr : &*it;
}

bool Audio::has_bus(std::string_view name) const { return find_bus(name) != nullptr; }

bool Audio::add_bus(std::string_view name, std::string_view send_to) {
    if (has_bus(name)) return false;
    // The parent is looked up before the new bus is added, so a bus naming itself goes to Master
    // and each parent index is lower than its child's. It is kept as an index because push_back
    // may move the buses.
    const Bus* parent = find_bus(send_to);
    const std::size_t parent_index =
        parent ? static_cast<std::size_t>(parent - buses_.data()) : MASTER_INDEX;
    buses_.push_back(Bus{std::string(name), parent_index});
    return true;
}

std::size_t Audio::bus_index(std::string_view name) {
    // Does nothing for a known name; either way the lookup below cannot return null.
    add_bus(name);
    return static_cast<std::size_t>(find_bus(name) - buses_.data());
}

void Audio::set_bus_volume_db(std::string_view bus, double db) {
    if (std::isnan(db)) return;
    buses_[bus_index(bus)].volume_db = db;
    // Voices on other buses are refreshed too, since their chain may pass through this one.
    for (const Voice& voice : voices_) output_->set_gain(voice.source, gain_of(voice));
}

double Audio::bus_volume_db(std::string_view bus) const {
    const Bus* b = find_bus(bus);
    return b ? b->volume_db : 0.0;
}

double Audio::chain_db(std::size_t bus) const {
    // Buses only ever send to buses made before them, so the walk always ends at Master.
    double db = buses_[bus].volume_db;
    while (bus != MASTER_INDEX) {
        bus = buses_[bus].parent;
        db += buses_[bus].volume_db;
    }
    return db;
}

double Audio::bus_chain_db(std::string_view bus) const {
    const Bus* b = find_bus(bus);
    return b ? chain_db(static_cast<std::size_t>(b - buses_.data())) : chain_db(MASTER_INDEX);
}

double Audio::gain_of(const Voice& voice) const {
    // Adding dB multiplies gains: a level of -2 on a bus at -6 under a Master at -12 sums to -20,
    // a gain of 0.1.
    return db_to_gain(voice.level_db + chain_db(voice.bus));
}

const Audio::Voice* Audio::find_voice(VoiceId id) const {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

Audio::Voice* Audio::find_voice(VoiceId id) {
    return const_cast<Voice*>(std::as_const(*this).find_voice(id));
}

void Audio::release(std::vector<Voice>::iterator voice) {
    output_->release(voice->source);
    // Erasing keeps the remaining voices in starting order, which make_room relies on.
    voices_.erase(voice);
}

bool Audio::make_room() {
    if (voices_.size() < MAX_VOICES) return true;
    // The first voice that does not loop is the oldest one-shot. When all the voices loop, none is
    // given up and the new one is refused.
    const auto oldest_one_shot =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest_one_shot == voices_.end()) return false;
    release(oldest_one_shot);
    return true;
}

VoiceId Audio::play(const std::shared_ptr<const Sound>& sound, std::string_view bus,
                    double level_db, double pitch, bool loop) {
    // make_room is tested last, so a null sound or a NaN level does not cost a playing voice its
    // place.
    if (!sound || std::isnan(level_db) || !make_room()) return NO_VOICE;
    Voice voice{next_voice_, NO_SOURCE, sound, bus_index(bus), level_db, loop};
    voice.source = output_->start(sound, gain_of(voice), clamp_pitch(pitch), loop);
    if (voice.source == NO_SOURCE) return NO_VOICE;
    // The id is used up only once a source has started, and it is not handed out again, so an old
    // id cannot reach a newer voice.
    ++next_voice_;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void Audio::stop(VoiceId id) {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it != voices_.end()) release(it);
}

void Audio::set_voice_pitch(VoiceId id, double pitch) {
    if (const Voice* voice = find_voice(id)) output_->set_pitch(voice->source, clamp_pitch(pitch));
}

void Audio::set_voice_level_db(VoiceId id, double db) {
    Voice* voice = find_voice(id);
    if (!voice || std::isnan(db)) return;
    voice->level_db = db;
    output_->set_gain(voice->source, gain_of(*voice));
}

bool Audio::playing(VoiceId id) const {
    const Voice* voice = find_voice(id);
    return voice && output_->playing(voice->source);
}

double Audio::voice_gain(VoiceId id) const {
    const Voice* voice = find_voice(id);
    return voice && output_->playing(voice->source) ? gain_of(*voice) : 0.0;
}

void Audio::update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (output_->playing(it->source)) {
            ++it;
        } else {
            output_->release(it->source);
            it = voices_.erase(it);
        }
    }
    // Comes after the erasing: the finished voices have let go of their sounds by now, so an
    // output that watches sounds weakly can free their buffers.
    output_->collect();
}

}  // namespace tarvenza
