/*
 * Keeps calls in public containers that a test can read afterwards. The sound side also hands out
 * voices and tracks which ones are still on, so code that asks whether a sound is playing gets a
 * consistent answer. No time passes here: a voice plays until it is stopped, looped or not.
 */
#pragma once
// Stand-ins for the sound and key devices that remember what Game asked of them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/key_binder.h"
#include "core/sound_out.h"

namespace tarvenza::test {

class RecordingSound final : public SoundOut {
public:
    struct Played {
        std::string path, bus;
        double level_db, pitch;
        bool loop;
    };

    void set_bus_volume_db(std::string_view bus, double db) override {
        buses[std::string(bus)] = db;
    }
    Voice play(std::string_view path, std::string_view bus, double level_db, double pitch,
               bool loop) override {
        played.push_back({std::string(path), std::string(bus), level_db, pitch, loop});
        // Counting up before use keeps the first voice different from NO_VOICE, and since numbers
        // are not reused, a stopped voice cannot come back to life.
        playing_.insert(++last_voice_);
        return last_voice_;
    }
    void stop(Voice voice) override { playing_.erase(voice); }
    bool playing(Voice voice) const override { return playing_.contains(voice); }

    std::size_t voices_playing() const { return playing_.size(); }

    std::map<std::string, double> buses;
    std::vector<Played> played;

private:
    Voice last_voice_ = NO_VOICE;
    std::set<Voice> playing_;
};

class RecordingKeys final : public KeyBinder {
public:
    void add_action(std::string_view action, double dead_zone) override {
        dead_zones[std::string(action)] = dead_zone;
    }
    void bind_key(std::string_view action, std::string_view key) override {
        // Bindings are appended, so order and repeats stay visible, while a second add_action
        // replaces the dead zone.
        keys[std::string(action)].emplace_back(key);
    }
    void bind_pad(std::string_view action, std::string_view control) override {
        pad[std::string(action)].emplace_back(control);
    }

    std::map<std::string, double> dead_zones;
    std::map<std::string, std::vector<std::string>> keys, pad;
};

}  // namespace tarvenza::test
