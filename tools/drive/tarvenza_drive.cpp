// tarvenza_drive --drive=MAP_ID ... | --verify-ghost=FILE | --monitor ...: the game's
// headless race modes without the rest of the game.
#include "platform/sys/command_line.h"
#include "race/drive_mode.h"
#include "race/monitor_mode.h"

int main(int argc, char** argv) {
    const tarvenza::CommandLine args(argc, argv);
    return args.has("monitor") ? tarvenza::MonitorMode::run(args) : tarvenza::DriveMode::run(args);
}
