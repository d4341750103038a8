// The program entry: start-up, the screens, shutdown.
#include "shell/run_game.h"

int main(int argc, char** argv) {
    return RunGame(argc, argv);
}
