// The settings file on disk: its path from the XDG base directories, a bounded read and an atomic
// write.
#include "shell/ground/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/ground/player_files.h"

namespace {

// Loading turns a file's bytes into a Settings value through ParseSettings, and saving goes the
// other way through SettingsText. ReadSettingsFile and WriteSettingsFile do the file work and hand
// problems back to the caller as text; LoadSettings and SaveSettings wrap them and print that
// text. An empty path means that no settings folder was found: reading then gives the defaults in
// silence, while SaveSettings prints a message and writes nothing.
const char settingsFolder[] = "vorlith";
const char settingsFileName[] = "settings.conf";

std::string Reason(int error) {
    return std::strerror(error);
}

}  // namespace

std::string SettingsPathFrom(const char* xdgConfigHome, const char* home) {
    const std::string folder = XdgBaseFolder(xdgConfigHome, home, ".config");
    if (folder.empty()) {
        return "";
    }
    return folder + "/" + settingsFolder + "/" + settingsFileName;
}

std::string SettingsPath() {
    return SettingsPathFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings) {
    if (path.empty()) {
        return Settings();
    }
    // Not blocking, so that a pipe put where the file should be cannot hold the start-up up.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // ENOENT also covers a missing folder on the way to the file, so a first start gives the
        // defaults quietly.
        if (errno != ENOENT) {
            warnings.push_back(path + ": cannot be read (" + Reason(errno) + ")");
        }
        return Settings();
    }
    struct stat status;
    std::string text;
    std::string problem;
    if (fstat(descriptor, &status) != 0) {
        problem = "cannot be read (" + Reason(errno) + ")";
    } else if (!S_ISREG(status.st_mode)) {
        problem = "cannot be read (not a plain file)";
    } else {
        char buffer[4096];
        // At exactly 65536 bytes one more read is made, which tells a file that just fits from one
        // that is too large. The text can therefore reach 65536 + 4096 = 69632 bytes before the
        // loop ends.
        while (text.size() <= maxSettingsFileBytes) {
            const ssize_t got = read(descriptor, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                problem = "cannot be read (" + Reason(errno) + ")";
                break;
            }
            if (got == 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    // Every branch above falls through to here, so the descriptor is closed once. The reason is
    // already held as text, so close cannot disturb it by changing errno.
    close(descriptor);
    if (!problem.empty()) {
        warnings.push_back(path + ": " + problem);
        return Settings();
    }
    if (text.size() > maxSettingsFileBytes) {
        // The cut can fall inside a line, in which case ParseSettings gets only the front part of
        // that line.
        text.resize(maxSettingsFileBytes);
        warnings.push_back(path + ": larger than " + std::to_string(maxSettingsFileBytes) +
                           " bytes; only its beginning is read");
    }
    return ParseSettings(text, path, warnings);
}

bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& warning) {
    std::string problem;
    const size_t slash = path.rfind('/');
    // A bare file name has no folder to make, and a slash at position 0 means the root folder, so
    // both skip MakeFolders.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), problem)) {
        warning = path + ": cannot be saved (" + problem + ")";
        return false;
    }
    // The temporary name stays in the target's own folder because rename cannot move a file across
    // file systems.
    std::string temporary = path + ".XXXXXX";
    const std::string text = SettingsText(settings);
    const int failed = WriteTemporaryFile(temporary, text.data(), text.size());
    if (failed != 0) {
        warning = path + ": cannot be saved (" + Reason(failed) + ")";
        return false;
    }
    // Renamed over the old file only when whole: a failed save leaves the file as it was.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The warning is built before the temporary file is removed, since remove may overwrite
        // errno.
        warning = path + ": cannot be saved (" + Reason(errno) + ")";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

Settings LoadSettings(const std::string& path) {
    std::vector<std::string> warnings;
    const Settings settings = ReadSettingsFile(path, warnings);
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    return settings;
}

void SaveSettings(const std::string& path, const Settings& settings) {
    // Without this check WriteSettingsFile would get an empty path, and its temporary name would
    // be a bare ".XXXXXX" in the current folder.
    if (path.empty()) {
        std::fprintf(stderr,
                     "The settings cannot be saved: neither XDG_CONFIG_HOME nor HOME is set\n");
        return;
    }
    std::string warning;
    if (!WriteSettingsFile(path, settings, warning)) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
}
