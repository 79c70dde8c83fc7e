/*
 * Process entry point: passes the arguments to GameMain and returns its result as the exit status.
 */
#include "game/GameMain.h"

int main(int argc, char** argv) {
    return hitch::GameMain(argc, argv);
}
