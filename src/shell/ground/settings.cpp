// The settings file's text: writing it and reading it back, line by line, with a warning for every
// line that is not used.
#include "shell/ground/settings.h"

#include <cctype>
#include <cstdio>
#include <functional>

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

bool ReadSeatKind(const std::string& value, SeatKind& kind) {
    for (int32_t index = 0; index < seatKindCount; ++index) {
        if (value == seatKindNames[index]) {
            kind = static_cast<SeatKind>(index);
            return true;
        }
    }
    return false;
}

// One setting's line of the file: its key, what its value must be (for the warning about one that
// is not), its value as written, and the reading of a value, false for one it must not be (which
// leaves the settings as they were). The writer writes the lines in this order and the reader looks
// every key up here: a new setting is one more row.
struct SettingLine {
    std::string key;
    std::string mustBe;
    std::function<std::string(const Settings&)> value;
    std::function<bool(const std::string& value, Settings&)> read;
};

SettingLine VolumeLine(const std::string& key, int32_t Settings::*volume) {
    return {key, "a whole number from 0 to " + std::to_string(maxVolume),
            [volume](const Settings& settings) { return std::to_string(settings.*volume); },
            [volume](const std::string& value, Settings& settings) {
                return ReadSmallNumber(value, maxVolume, settings.*volume);
            }};
}

const std::vector<SettingLine>& SettingLines() {
    static const std::vector<SettingLine> lines = [] {
        std::vector<SettingLine> table;
        for (int32_t seat = 0; seat < seatCount; ++seat) {
            table.push_back(
                {"player" + std::to_string(seat + 1),
                 "person, computer easy, computer normal or computer hard",
                 [seat](const Settings& settings) { return SeatKindName(settings.seats[seat]); },
                 [seat](const std::string& value, Settings& settings) {
                     return ReadSeatKind(value, settings.seats[seat]);
                 }});
        }
        table.push_back({"display", std::string(fullScreenName) + " or " + windowName,
                         [](const Settings& settings) {
                             return settings.fullScreen ? fullScreenName : windowName;
                         },
                         [](const std::string& value, Settings& settings) {
                             if (value != fullScreenName && value != windowName) {
                                 return false;
                             }
                             settings.fullScreen = value == fullScreenName;
                             return true;
                         }});
        table.push_back(VolumeLine("music_volume", &Settings::musicVolume));
        table.push_back(VolumeLine("effects_volume", &Settings::effectsVolume));
        return table;
    }();
    return lines;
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
    for (const SettingLine& line : SettingLines()) {
        if (key == line.key) {
            if (!line.read(value, settings)) {
                problem = key + " must be " + line.mustBe + ", not " + shownValue;
            }
            return;
        }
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
    for (const SettingLine& line : SettingLines()) {
        text += line.key + " = " + line.value(settings) + "\n";
    }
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
