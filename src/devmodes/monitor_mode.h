#pragma once
// --monitor [--headless --screenshot=FILE] [--drive=MAP_ID ...] [--at=SECONDS|bridge]:
// drives a race with the autopilot (any --drive option applies) to the moment asked for
// (default 3 s, "bridge": the first time the car is over a bridge) and draws the physics
// monitor. In a window the race then goes on live until the window is closed (or --frames
// have been drawn); the last picture goes to the PNG file of --screenshot.
namespace tarvenza {

class CommandLine;

class MonitorMode {
public:
    static int run(const CommandLine& args);
};

}  // namespace tarvenza
