// Finding and making the player's folders and writing a whole temporary file, for the settings and
// the replays.
#include "shell/ground/player_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

std::string XdgBaseFolder(const char* xdgValue, const char* home, const char* underHome) {
    // A relative value is passed over as if unset: "conf" with home "/home/a" and ".config" gives
    // "/home/a/.config".
    if (xdgValue != nullptr && xdgValue[0] == '/') {
        return xdgValue;
    }
    if (home == nullptr || home[0] == '\0') {
        return "";
    }
    return std::string(home) + "/" + underHome;
}

bool MakeFolders(const std::string& folder, std::string& problem) {
    // Starts at 1 to skip the root's slash. "/a/b" makes "/a", then "/a/b", where find gives npos
    // and substr takes the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

int WriteTemporaryFile(std::string& temporary, const void* bytes, size_t size) {
    const int descriptor = ::mkstemp(&temporary[0]);
    if (descriptor < 0) {
        // Saved first, because a later call may change errno.
        const int failed = errno;
        temporary.clear();
        return failed;
    }
    const auto* data = static_cast<const uint8_t*>(bytes);
    int failed = 0;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done.
    while (failed == 0 && done < size) {
        const ssize_t put = ::write(descriptor, data + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write that takes nothing counts as a full disk; otherwise the loop could repeat
            // forever.
            failed = put < 0 ? errno : ENOSPC;
        } else {
            done += static_cast<size_t>(put);
        }
    }
    // Flushed before the caller gives the file its final name, so that the name does not come to
    // stand for bytes still unwritten.
    if (failed == 0 && ::fsync(descriptor) != 0) {
        failed = errno;
    }
    // Closed after a failure too, but the first error is the one reported.
    if (::close(descriptor) != 0 && failed == 0) {
        failed = errno;
    }
    if (failed != 0) {
        ::unlink(temporary.c_str());
    }
    return failed;
}
