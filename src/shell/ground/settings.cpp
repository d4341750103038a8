// The settings file's text: writing it and reading it back, line by line, with a warning for every
// line that is not used.
#include "shell/ground/settings.h"

#include <cctype>
#include <cstdio>

namespace {

const char* const seatKindNames[seatKindCount] = {"person", "computer easy", "computer normal",
                                                  "computer hard"};
const char fullScreenName[] = "full screen";
const char windowName[] = "window";
constexpr int32_t settingsVersion = 1;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// A value as it may be shown on a terminal: control bytes and bytes beyond ASCII escaped.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// A whole number from 0 to maxValue, digits only; false for anything else.
bool ReadSmallNumber(const std::string& value, int32_t maxValue, int32_t& number) {
    if (value.empty() || value.size() > 3) {
        return false;
    }
    int32_t result = 0;
    for (const char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        result = result * 10 + (c - '0');
    }
    if (result > maxValue) {
        return false;
    }
    number = result;
    return true;
}

// One `key = value` line; the problem, if any, goes to `problem`.
void UseLine(Settings& settings, const std::string& key, const std::string& value,
             std::string& problem) {
    const std::string shownValue = "'" + Shown(value) + "'";
    if (key == "version") {
        int32_t version = 0;
        if (!ReadSmallNumber(value, 999, version) || version != settingsVersion) {
            problem = "version must be 1, not " + shownValue;
        }
        return;
    }
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        if (key == "player" + std::to_string(seat + 1)) {
            for (int32_t kind = 0; kind < seatKindCount; ++kind) {
                if (value == seatKindNames[kind]) {
                    settings.seats[seat] = static_cast<SeatKind>(kind);
                    return;
                }
            }
            problem = key +
                      " must be person, computer easy, computer normal or computer hard, not " +
                      shownValue;
            return;
        }
    }
    if (key == "display") {
        if (value == fullScreenName || value == windowName) {
            settings.fullScreen = value == fullScreenName;
        } else {
            problem = "display must be full screen or window, not " + shownValue;
        }
        return;
    }
    if (key == "music_volume" || key == "effects_volume") {
        int32_t& volume = key == "music_volume" ? settings.musicVolume : settings.effectsVolume;
        if (!ReadSmallNumber(value, maxVolume, volume)) {
            problem = key + " must be a whole number from 0 to 10, not " + shownValue;
        }
        return;
    }
    problem = "unknown key '" + Shown(key) + "'";
}

}  // namespace

bool operator==(const Settings& a, const Settings& b) {
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        if (a.seats[seat] != b.seats[seat]) {
            return false;
        }
    }
    return a.fullScreen == b.fullScreen && a.musicVolume == b.musicVolume &&
           a.effectsVolume == b.effectsVolume;
}

const char* SeatKindName(SeatKind kind) {
    const auto index = static_cast<int32_t>(kind);
    return index >= 0 && index < seatKindCount ? seatKindNames[index] : "";
}

std::string SettingsText(const Settings& settings) {
    std::string text =
        "# Vorlith settings, written when the Settings screen is left.\n"
        "# player1..player4: person, computer easy, computer normal or computer hard\n"
        "# display: full screen or window; music_volume, effects_volume: 0 to 10\n";
    text += "version = " + std::to_string(settingsVersion) + "\n";
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        text +=
            "player" + std::to_string(seat + 1) + " = " + SeatKindName(settings.seats[seat]) + "\n";
    }
    text += std::string("display = ") + (settings.fullScreen ? fullScreenName : windowName) + "\n";
    text += "music_volume = " + std::to_string(settings.musicVolume) + "\n";
    text += "effects_volume = " + std::to_string(settings.effectsVolume) + "\n";
    return text;
}

Settings ParseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& warnings) {
    Settings settings;
    size_t lineNumber = 0;
    size_t lineWarnings = 0;
    // Editors that write one put a byte-order mark before the first line.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    const size_t first =
        text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    for (size_t begin = first; begin < text.size();) {
        ++lineNumber;
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const size_t length = end - begin;
        std::string problem;
        if (length > maxSettingsLineBytes) {
            problem =
                "the line is longer than " + std::to_string(maxSettingsLineBytes) + " characters";
        } else {
            const std::string line = Trimmed(text.substr(begin, length));
            const size_t equals = line.find('=');
            if (line.empty() || line[0] == '#') {
                // a comment or a blank line
            } else if (equals == std::string::npos) {
                problem = "'" + Shown(line) + "' is not a key = value line";
            } else {
                UseLine(settings, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)),
                        problem);
            }
        }
        if (!problem.empty() && ++lineWarnings <= maxSettingsLineWarnings) {
            warnings.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + problem);
        }
        begin = end + 1;
    }
    // A file of nothing but bad lines says so once more, not once a line.
    if (lineWarnings > maxSettingsLineWarnings) {
        warnings.push_back(fileName + ": (" +
                           std::to_string(lineWarnings - maxSettingsLineWarnings) +
                           " more lines cannot be used)");
    }
    return settings;
}
