#include "app/app.h"

#include <cstdio>
#include <cstring>

namespace tarvenza {

int App::run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("0.3.3");
            return 0;
        }
    }
    return 0;
}

}  // namespace tarvenza
