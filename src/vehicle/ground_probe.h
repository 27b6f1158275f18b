#pragma once
// What the car asks of the ground under it: the terrain line's height and slope. The race
// hands the car its terrain through this, so the car never depends on how terrain is built.
namespace tarvenza {

class GroundProbe {
public:
    virtual ~GroundProbe() = default;
    virtual double height_at(double x) const = 0;  // screen y (px) of the ground at world x
    virtual double slope_at(
        double x) const = 0;  // rad, positive where the ground falls to the right
};

}  // namespace tarvenza
