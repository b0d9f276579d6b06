// A build step: draws every sprite the game draws itself into PNG files, so that the program
// loads them instead of drawing them pixel by pixel at start-up.
// Usage: dominoes-spritebake FOLDER
#include "engine/core/Log.h"
#include "engine/ui/DrawnSprites.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dominoes-spritebake FOLDER\n", stderr);
        return 2;
    }
    return engine::DrawnSprites::Bake(argv[1]) ? 0 : 1;
}
