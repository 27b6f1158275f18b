#include "platform/audio/al_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace tarvenza {

namespace {

// Positive levels in dB must be able to lift a voice above unity gain.
constexpr ALfloat MAX_SOURCE_GAIN = 8.0f;

struct DeviceCloser {
    void operator()(ALCdevice* d) const { alcCloseDevice(d); }
};
struct ContextDestroyer {
    void operator()(ALCcontext* c) const {
        if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
        alcDestroyContext(c);
    }
};

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Looking for a device on a machine without a sound card makes the ALSA library and OpenAL
// Soft print a screenful of errors; the game says in one line that it runs silent instead.
// ALSA's own reports come back once the search is over, for a device that fails mid-game.
// OpenAL reads its log level once, at its first call; a level the player set is kept.
class QuietDeviceSearch {
public:
    QuietDeviceSearch() {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        snd_lib_error_set_handler(ignore_alsa_error);
    }
    ~QuietDeviceSearch() { snd_lib_error_set_handler(nullptr); }
    QuietDeviceSearch(const QuietDeviceSearch&) = delete;
    QuietDeviceSearch& operator=(const QuietDeviceSearch&) = delete;
};

}  // namespace

struct AlOutput::Device {
    struct Buffer {
        std::weak_ptr<const Sound> sound;
        ALuint id = 0;
    };

    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextDestroyer> context;
    std::unordered_map<const Sound*, Buffer> buffers;
    std::unordered_set<ALuint> sources;

    // The sound's buffer, uploaded on first use; 0 when the upload fails.
    ALuint buffer_for(const std::shared_ptr<const Sound>& sound) {
        const auto it = buffers.find(sound.get());
        if (it != buffers.end()) {
            if (!it->second.sound.expired()) return it->second.id;
            // A new sound at the address of one already freed: its buffer is unused.
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto samples = sound->samples();
        alBufferData(id, sound->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                     sound->sample_rate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers.emplace(sound.get(), Buffer{sound, id});
        return id;
    }
};

std::unique_ptr<AlOutput> AlOutput::open() {
    auto device = std::make_unique<Device>();
    {
        const QuietDeviceSearch quiet;
        device->device.reset(alcOpenDevice(nullptr));
    }
    if (!device->device) {
        std::printf("AUDIO no sound device: running silent\n");
        return nullptr;
    }
    device->context.reset(alcCreateContext(device->device.get(), nullptr));
    if (!device->context || !alcMakeContextCurrent(device->context.get())) {
        std::printf("AUDIO the sound device gave no context: running silent\n");
        return nullptr;
    }
    return std::unique_ptr<AlOutput>(new AlOutput(std::move(device)));
}

AlOutput::AlOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

AlOutput::~AlOutput() {
    for (ALuint source : device_->sources) alDeleteSources(1, &source);
    for (auto& [sound, buffer] : device_->buffers) alDeleteBuffers(1, &buffer.id);
}

SourceId AlOutput::start(const std::shared_ptr<const Sound>& sound, double gain, double pitch,
                         bool loop) {
    const ALuint buffer = device_->buffer_for(sound);
    if (buffer == 0) return NO_SOURCE;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return NO_SOURCE;  // out of sources
    device_->sources.insert(source);
    // Not placed in the world: every voice plays straight to the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_MAX_GAIN, MAX_SOURCE_GAIN);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    set_gain(source, gain);
    set_pitch(source, pitch);
    alSourcePlay(source);
    return source;
}

void AlOutput::set_gain(SourceId source, double gain) {
    if (device_->sources.contains(source)) alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain));
}

void AlOutput::set_pitch(SourceId source, double pitch) {
    if (device_->sources.contains(source)) alSourcef(source, AL_PITCH, static_cast<ALfloat>(pitch));
}

bool AlOutput::playing(SourceId source) const {
    if (!device_->sources.contains(source)) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void AlOutput::release(SourceId source) {
    if (device_->sources.erase(source) == 0) return;
    alSourceStop(source);
    alDeleteSources(1, &source);
}

void AlOutput::collect() {
    std::erase_if(device_->buffers, [](auto& entry) {
        if (!entry.second.sound.expired()) return false;
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

}  // namespace tarvenza
