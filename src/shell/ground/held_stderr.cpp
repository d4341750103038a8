// The standard error stream held in a file of its own while a library starts.
#include "shell/ground/held_stderr.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

HeldStandardError HoldStandardError() {
    HeldStandardError held;
    std::fflush(stderr);
    // A file in memory only: nothing is left on a disk, whatever becomes of the process.
    held.file = memfd_create("vorlith-stderr", MFD_CLOEXEC);
    if (held.file < 0) {
        return held;
    }
    held.saved = dup(STDERR_FILENO);
    if (held.saved < 0 || dup2(held.file, STDERR_FILENO) < 0) {
        close(held.file);
        if (held.saved >= 0) {
            close(held.saved);
        }
        return HeldStandardError();
    }
    return held;
}

void ReleaseStandardError(const HeldStandardError& held, bool passOn) {
    if (held.file < 0) {
        return;
    }
    std::fflush(stderr);
    dup2(held.saved, STDERR_FILENO);
    close(held.saved);
    if (passOn && lseek(held.file, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(held.file, buffer, sizeof buffer)) > 0) {
            if (write(STDERR_FILENO, buffer, static_cast<size_t>(got)) != got) {
                break;
            }
        }
    }
    close(held.file);
}
