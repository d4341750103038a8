/*
 * Locates the archive by resolving the running program's own path, and falls back to the build
 * tree's copy when no installed archive resolves.
 */
#include "sim_data_path.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

std::string DefaultDatafilePath() {
    char self[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        const std::string program(self, static_cast<size_t>(length));
        const std::string installed = program.substr(0, program.rfind('/') + 1) +
                                      VORLITH_INSTALLED_DATA_FROM_BINARY "/data.cfl";
        char resolved[PATH_MAX];
        if (realpath(installed.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return VORLITH_RUN_DIR "/data.cfl";
}
