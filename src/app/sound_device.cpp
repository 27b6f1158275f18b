/*
 * Plays Game's sounds by finding each path in the content registry and passing the sound to the
 * mixer. The voice that play returns is the mixer's own, so stop and playing pass it on unchanged.
 */
#include "app/sound_device.h"

#include "content/content.h"
#include "platform/audio/audio.h"

namespace tarvenza {

static_assert(SoundOut::NO_VOICE == NO_VOICE, "Game's silent voice is the mixer's");

void SoundDevice::set_bus_volume_db(std::string_view bus, double db) {
    audio_.set_bus_volume_db(bus, db);
}

SoundOut::Voice SoundDevice::play(std::string_view path, std::string_view bus, double level_db,
                                  double pitch, bool loop) {
    const auto sound = content_.sound(path, loop);
    // A path without a sound gives NO_VOICE, and the mixer is not asked.
    return sound ? audio_.play(sound, bus, level_db, pitch, loop) : NO_VOICE;
}

void SoundDevice::stop(Voice voice) { audio_.stop(voice); }

bool SoundDevice::playing(Voice voice) const { return audio_.playing(voice); }

}  // namespace tarvenza
