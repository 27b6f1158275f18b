#pragma once
// The profile: the avatar, name and flag, the lifetime figures and the best of every career
// track, with the way to the creator. A snapshot of Game built on entry.
#include <memory>
#include <string>

#include "ui/kit/box_container.h"

namespace tarvenza {

class Main;

class ProfileScreen : public BoxContainer {
public:
    static constexpr double PORTRAIT = 120.0;
    static constexpr double NAME_SIZE = 40.0;
    static constexpr double IDENTITY_GAP = 18.0;
    static constexpr double FLAG_HEIGHT = 36.0;
    static constexpr double STAT_SIZE = 24.0;
    static constexpr double TRACK_SIZE = 26.0;
    static constexpr double STAR_SIZE = 30.0;

    explicit ProfileScreen(Main& main);

private:
    std::unique_ptr<Control> identity(double width) const;
    std::unique_ptr<Control> statistics() const;
    std::unique_ptr<Control> track_row(const std::string& map_id) const;
    std::unique_ptr<Control> buttons() const;

    Main& main_;
};

}  // namespace tarvenza
