/*
 * Reads a text score into a Score in one pass, a line at a time. ParseScore cuts the comment from
 * each line and hands the rest to ParseStatement, which deals with a top-level statement itself
 * or, while a pattern is open, passes the line to ParseChannelLine. There the steps are flattened
 * by ExpandSteps and written into the pattern's cells by ApplyStep. ParseState carries the name
 * tables and the open pattern from line to line, so a name must be declared above its first use. A
 * helper that fails leaves its reason as text, and ParseScore puts the line number in front.
 */
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "score.h"

namespace {

// Lives for one ParseScore call. The score is the caller's own object, so a failed parse leaves in
// it whatever was read before the mistake.
struct ParseState {
    Score& score;
    // Indices from 0 into song.patterns, the same numbers the order list stores.
    std::map<std::string, int> patternIndex;
    // Numbers from 1, as the cells store them.
    std::map<std::string, int> instrumentIndex;
    // Index of the pattern that channel lines write to, or -1 between patterns.
    int openPattern = -1;
    std::string error;
};

// The whole word must be one decimal number within low..high. On failure value keeps what it had,
// so a caller's default survives.
bool ReadInt(const std::string& word, int low, int high, int& value) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // A number too big for long comes back from strtol as the largest or smallest long, which the
    // range check then refuses.
    if (*end != '\0' || v < low || v > high) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

// "C5" is middle C (60); "F#3", "Bb4".
bool ReadNote(const std::string& word, int& note) {
    // Semitones above the C of the same octave, which is why A and B, first in the table, hold 9
    // and 11.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (word.size() < 2 || word[0] < 'A' || word[0] > 'G') {
        return false;
    }
    int semitone = kSemitones[word[0] - 'A'];
    size_t at = 1;
    if (word[at] == '#') {
        ++semitone;
        ++at;
    } else if (word[at] == 'b') {
        --semitone;
        ++at;
    }
    int octave = 0;
    // A bare "F#" leaves an empty word here and is refused.
    if (!ReadInt(word.substr(at), 0, 9, octave)) {
        return false;
    }
    // "F#3" gives 3 * 12 + 6 = 42, "Bb4" gives 4 * 12 + 10 = 58.
    note = octave * 12 + semitone;
    // An accidental can leave the range at either end: "Cb0" comes to -1 and "B#9" to 120, while
    // "B9" is 119.
    return note >= 0 && note <= 119;
}

// Expands "{ a b }3" groups into a flat list of steps; '|' bar marks vanish.
bool ExpandSteps(std::istringstream& in, std::vector<std::string>& steps, bool inGroup,
                 std::string& error) {
    std::string word;
    while (in >> word) {
        if (word == "|") {
            continue;
        }
        if (word == "{") {
            std::vector<std::string> group;
            // The nested call reads on from the same stream and stops after its own }N, so inner
            // groups are repeated before outer ones: "{ a { b }2 }3" becomes a b b three times,
            // nine steps.
            if (!ExpandSteps(in, group, true, error)) {
                return false;
            }
            steps.insert(steps.end(), group.begin(), group.end());
            continue;
        }
        // The count must touch the brace; "} 3" is an error because nothing follows the brace in
        // its word.
        if (word[0] == '}') {
            int times = 0;
            if (!inGroup || !ReadInt(word.substr(1), 1, 64, times)) {
                error = "a group ends with }N, N from 1 to 64";
                return false;
            }
            // The copy is needed because a vector's insert may not take its source range from the
            // vector itself. The loop starts at 1 since steps already holds the first pass.
            std::vector<std::string> once = steps;
            for (int i = 1; i < times; ++i) {
                steps.insert(steps.end(), once.begin(), once.end());
            }
            return true;
        }
        steps.push_back(word);
    }
    if (inGroup) {
        error = "a group opened with { is not closed";
        return false;
    }
    return true;
}

// Fills one cell from a step; false with error on a malformed step.
bool ApplyStep(const std::string& step, int instrument, ModuleCell& cell, std::string& error) {
    // Tested before the cell is looked at, so a rest may fall on a row that another line has
    // written.
    if (step == ".") {
        return true;
    }
    if (!cell.IsEmpty()) {
        error = "two lines write the same row of a channel";
        return false;
    }
    if (step == "-") {
        cell.note = kNoteCut;
        return true;
    }
    std::string pitch = step;
    size_t at = step.find('@');
    if (at != std::string::npos) {
        int volume = 0;
        if (!ReadInt(step.substr(at + 1), 0, 64, volume)) {
            error = "a volume runs from 0 to 64: " + step;
            return false;
        }
        cell.volume = static_cast<uint8_t>(volume);
        // "D5@40" goes on with "D5"; "@40" has no pitch left and sets the volume alone, without
        // note or sample.
        pitch = step.substr(0, at);
        if (pitch.empty()) {
            return true;
        }
    }
    int note = 60;
    if (pitch != "x" && !ReadNote(pitch, note)) {
        error = "not a note: " + step;
        return false;
    }
    cell.note = static_cast<uint8_t>(note);
    cell.sample = static_cast<uint8_t>(instrument);
    return true;
}

// The head and the total length are checked before any cell is written, but a bad step found later
// leaves the earlier steps in place.
bool ParseChannelLine(ParseState& st, const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
        st.error = "a channel line reads <channel> <instrument> <rows per step> : <steps>";
        return false;
    }
    std::istringstream head(line.substr(0, colon));
    std::string channelWord, instrumentName, stepWord, extra;
    head >> channelWord >> instrumentName >> stepWord;
    ModuleSong& song = st.score.song;
    int channel = 0, rowsPerStep = 0;
    if (!ReadInt(channelWord, 0, song.Channels() - 1, channel)) {
        st.error = "no such channel: " + channelWord;
        return false;
    }
    auto found = st.instrumentIndex.find(instrumentName);
    if (found == st.instrumentIndex.end()) {
        st.error = "no such instrument: " + instrumentName;
        return false;
    }
    // A fourth word before the colon is refused as well.
    if (!ReadInt(stepWord, 1, 64, rowsPerStep) || (head >> extra)) {
        st.error = "rows per step run from 1 to 64";
        return false;
    }
    std::istringstream body(line.substr(colon + 1));
    std::vector<std::string> steps;
    if (!ExpandSteps(body, steps, false, st.error)) {
        return false;
    }
    ModulePattern& pattern = song.patterns[st.openPattern];
    // Each step counts at its full length: three steps of 4 rows need 12 rows, so they do not fit
    // a 10-row pattern although the last would start on row 8.
    if (static_cast<int>(steps.size()) * rowsPerStep > pattern.rows) {
        st.error = "the steps run past the pattern's last row";
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        // Only the row where a step starts is touched; with 4 rows per step the third step lands
        // on row 8.
        ModuleCell& cell = pattern.At(static_cast<int>(i) * rowsPerStep, channel, song.Channels());
        if (!ApplyStep(steps[i], found->second, cell, st.error)) {
            return false;
        }
    }
    return true;
}

bool ParseStatement(ParseState& st, const std::string& line) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    ModuleSong& song = st.score.song;
    // An open pattern claims each line up to "end", so a top-level statement inside it is read as
    // a channel line and fails.
    if (st.openPattern >= 0) {
        if (keyword == "end") {
            st.openPattern = -1;
            return true;
        }
        return ParseChannelLine(st, line);
    }
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    if (keyword == "title") {
        std::string rest = line.substr(line.find("title") + 5);
        song.title = rest.substr(rest.find_first_not_of(" \t"));
        return true;
    }
    if (keyword == "speed" && words.size() == 1 && ReadInt(words[0], 1, 31, song.speed)) {
        return true;
    }
    if (keyword == "tempo" && words.size() == 1 && ReadInt(words[0], 33, 255, song.tempo)) {
        return true;
    }
    if (keyword == "channel") {
        int index = 0, pan = 0;
        // The index must equal the number of channels so far. No pattern may exist yet, because a
        // pattern's cells are sized by the channel count when it is declared.
        if (words.size() == 3 && words[1] == "pan" && ReadInt(words[0], 0, 63, index) &&
            index == song.Channels() && song.patterns.empty() && ReadInt(words[2], 0, 64, pan)) {
            song.channelPans.push_back(static_cast<uint8_t>(pan));
            return true;
        }
        st.error = "channel <next index> pan <0..64>, before the first pattern";
        return false;
    }
    if (keyword == "instrument") {
        ScoreInstrument inst;
        // The two-word form keeps the default volume of 64. The test of ok below also guards
        // words[0] against an empty list.
        bool ok = words.size() == 2 || (words.size() == 4 && words[2] == "volume" &&
                                        ReadInt(words[3], 0, 64, inst.volume));
        if (!ok || st.instrumentIndex.count(words[0]) || st.score.instruments.size() >= 99) {
            st.error = "instrument <new name> <kind> [volume <0..64>]";
            return false;
        }
        inst.name = words[0];
        inst.kind = words[1];
        st.score.instruments.push_back(inst);
        // Taken after the push, so the first instrument gets 1.
        st.instrumentIndex[inst.name] = static_cast<int>(st.score.instruments.size());
        return true;
    }
    if (keyword == "pattern") {
        ModulePattern pattern;
        if (words.size() != 2 || st.patternIndex.count(words[0]) ||
            !ReadInt(words[1], 1, 200, pattern.rows) || song.channelPans.empty()) {
            st.error = "pattern <new name> <rows>, after the channels";
            return false;
        }
        pattern.cells.resize(static_cast<size_t>(pattern.rows * song.Channels()));
        // Taken before the push, so it is the index the new pattern is about to get.
        st.openPattern = static_cast<int>(song.patterns.size());
        st.patternIndex[words[0]] = st.openPattern;
        song.patterns.push_back(pattern);
        return true;
    }
    if (keyword == "order") {
        // Names are looked up at once, so a pattern must stand above the order that plays it.
        // Repeated lines append.
        for (const std::string& name : words) {
            auto found = st.patternIndex.find(name);
            if (found == st.patternIndex.end()) {
                st.error = "no such pattern: " + name;
                return false;
            }
            song.orders.push_back(static_cast<uint8_t>(found->second));
        }
        return true;
    }
    // Also reached by speed and tempo when their argument is missing or out of range.
    st.error = "not understood: " + line;
    return false;
}

// A comment starts with a '#' at the line's start or followed by a blank; "F#4" is a note.
size_t CommentStart(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == first || i + 1 == line.size() || std::isspace(line[i + 1]))) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

bool ParseScore(const std::string& text, Score& score, std::string& error) {
    // Clears what the caller's object held, so nothing of an earlier song is mixed in.
    score = Score();
    ParseState st{score, {}, {}, -1, {}};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, which keeps the number equal to the line in the text.
        ++number;
        // Without a comment the count is npos, and substr then keeps the whole line.
        line = line.substr(0, CommentStart(line));
        // The '\r' lets an empty line with a Windows line end pass as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        if (!ParseStatement(st, line)) {
            error = "line " + std::to_string(number) + ": " + st.error;
            return false;
        }
    }
    if (st.openPattern >= 0) {
        error = "the last pattern has no end";
        return false;
    }
    if (score.song.orders.empty()) {
        error = "no order list";
        return false;
    }
    return true;
}
