#pragma once

namespace tarvenza {

// The process: reads the command line, then runs the game or one of the development modes.
class App {
public:
    static int run(int argc, char** argv);
};

}  // namespace tarvenza
