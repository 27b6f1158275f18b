#pragma once
// The core pack of the source tree, opened once for every benchmark of the program.
#include <optional>

#include "content/content.h"
#include "platform/io/vfs.h"
#include "race/race.h"

namespace tarvenza {

class CoreContent {
public:
    CoreContent() : vfs_(Vfs::open(TARVENZA_SOURCE_DIR)), content_(*vfs_, {}) { content_.start(); }
    const Content& content() const { return content_; }
    RaceSetup setup(const char* map_id) const {
        RaceSetup s;
        s.map = content_.map_data(map_id);
        return s;
    }
    RaceSetup douro() const { return setup("douro"); }

private:
    std::optional<Vfs> vfs_;
    Content content_;
};

inline CoreContent& core() {
    static CoreContent c;
    return c;
}

}  // namespace tarvenza
