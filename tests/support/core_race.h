#pragma once
// A race on one of the core pack's tracks of the source tree, set up as the race scene sets it
// up (the theme's art, the endless stream with its items and bridges), for the tests and
// benchmarks that draw it. Needs TARVENZA_SOURCE_DIR and a program that links the race.
#include <optional>
#include <string>

#include "content/content.h"
#include "platform/io/vfs.h"
#include "race/race.h"

namespace tarvenza {

class CoreRace {
public:
    explicit CoreRace(const char* map_id, PictureSizeFn picture_size = {})
        : vfs_(Vfs::open(TARVENZA_SOURCE_DIR)), content_(*vfs_, {}) {
        content_.start();
        RaceSetup setup;
        setup.map = content_.map_data(map_id);
        setup.picture_size = std::move(picture_size);
        race_.emplace(content_, std::move(setup));
    }
    Race& race() { return *race_; }
    const Race& race() const { return *race_; }
    const Content& content() const { return content_; }

private:
    std::optional<Vfs> vfs_;
    Content content_;
    std::optional<Race> race_;
};

}  // namespace tarvenza
