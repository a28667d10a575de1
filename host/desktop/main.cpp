/*
 * Passes the command line to runDesktopProgram and returns its exit code.
 */
#include "host/desktop/DesktopProgram.h"

int main(int argc, char** argv) {
    return host::runDesktopProgram(argc, argv);
}
