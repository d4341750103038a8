// The settings file: its text read back, the warnings of lines that are not used, the file's path
// and the file on disk (missing, unreadable, too large, saved atomically into missing folders).
#include "shell/ground/settings.h"

#include <SDL_mixer.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "shell/ground/audio_volumes.h"
#include "shell/ground/settings_file.h"

namespace {

// Checks the settings text and file code by comparing its results with Settings values and warning
// lists built by hand. The text tests call ParseSettings and SettingsText in memory, passing "f"
// as the name that starts a warning. The file tests run inside a temporary folder that the fixture
// makes before a test and removes after it, and there ReadSettingsFile and WriteSettingsFile meet
// real folders, pipes and oversized files. Chosen gives a value far from the defaults, with no key
// shared between seats, so that it can go through text or disk and come back equal without a
// warning.
Settings Chosen() {
    Settings settings;
    settings.seats[1] = SeatKind::ComputerHard;
    settings.seats[3] = SeatKind::ComputerEasy;
    settings.keys[0] = SeatKeys{SDLK_w, SDLK_s};
    settings.keys[3] = SeatKeys{SDLK_COMMA, SDLK_RSHIFT};
    settings.display = DisplayChoice::WindowX3;
    settings.scaling = Scaling::Smooth;
    settings.frameRate = FrameRate::Fps120;
    settings.musicVolume = 0;
    settings.effectsVolume = 7;
    settings.lobbyServer = "lobby.example.org:24243";
    return settings;
}

TEST(SettingsText, ReadsBackWhatWasWrittenWithoutWarnings) {
    // The defaults alone would not show a line that was dropped, since a missing line also gives
    // the default. Chosen closes that gap with other values.
    for (const Settings& settings : {Settings(), Chosen()}) {
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSettings(SettingsText(settings), "f", warnings), settings);
        EXPECT_TRUE(warnings.empty());
    }
}

// One text to parse, the settings it must give and the warnings it must raise, in their exact
// order.
struct FileCase {
    const char* what;
    std::string text;
    Settings expected;
    std::vector<std::string> warnings;
};

TEST(SettingsText, EachUnusableLineWarnsOnceAndKeepsItsDefault) {
    const Settings defaults;
    // Seats are counted from 1 in the text and from 0 in the array, so a player2 line lands in
    // seats[1].
    Settings normalSeat2 = defaults;
    normalSeat2.seats[1] = SeatKind::ComputerNormal;
    Settings windowed = defaults;
    windowed.display = DisplayChoice::Window;
    // The case for this value writes music_volume twice, 1 and then 3, so 3 also shows that the
    // later line won.
    Settings quiet = defaults;
    quiet.musicVolume = 3;
    quiet.effectsVolume = 0;
    // One byte over the limit. The line also has no equals sign, so the length warning alone shows
    // that the length is judged before the form.
    const std::string longLine(maxSettingsLineBytes + 1, 'x');
    // Two texts here need care when edited. The one with control bytes holds a zero byte, so its
    // length is given: 10 for "display = ", 1 for the escape byte, 3 for "[2J", 1 for the zero and
    // 1 for the x make 16, which leaves the newline out. The byte-order mark is a literal of its
    // own because the d of "display" is a hex digit and would otherwise be read as part of the
    // \xBF escape.
    const FileCase cases[] = {
        {"empty", "", defaults, {}},
        {"comments, blanks, spaces, CRLF",
         "# mine\n\n  \t\r\n  player2\t=  computer normal  \r\n#display = window\n",
         normalSeat2,
         {}},
        {"no final newline", "display = window", windowed, {}},
        {"a later line wins",
         "music_volume = 1\nmusic_volume = 3\neffects_volume = 0\n",
         quiet,
         {}},
        {"lines that are not key = value",
         "display = window\nplayer1\n[section]\n",
         windowed,
         {"f:2: 'player1' is not a key = value line",
          "f:3: '[section]' is not a key = value line"}},
        {"unknown keys",
         "Display = window\nplayer5 = person\n = 3\n",
         defaults,
         {"f:1: unknown key 'Display'", "f:2: unknown key 'player5'", "f:3: unknown key ''"}},
        {"values out of range",
         "music_volume = 11\neffects_volume = -1\nmusic_volume = 3.5\neffects_volume = "
         "99999999999\nmusic_volume =\nplayer1 = computer\ndisplay = fullscreen\nversion = 2\n"
         "lobby_server = a b\n",
         defaults,
         {"f:1: music_volume must be a whole number from 0 to 10, not '11'",
          "f:2: effects_volume must be a whole number from 0 to 10, not '-1'",
          "f:3: music_volume must be a whole number from 0 to 10, not '3.5'",
          "f:4: effects_volume must be a whole number from 0 to 10, not '99999999999'",
          "f:5: music_volume must be a whole number from 0 to 10, not ''",
          "f:6: player1 must be person, computer easy, computer normal or computer hard, not "
          "'computer'",
          "f:7: display must be full screen, window, window x2 or window x3, not 'fullscreen'",
          "f:8: version must be 1, not '2'",
          "f:9: lobby_server must be a host's name or address and a port, such as "
          "lobby.example.org:24243, not 'a b'"}},
        {"a bad value after a good one keeps the good one",
         "display = window\ndisplay = no\n",
         windowed,
         {"f:2: display must be full screen, window, window x2 or window x3, not 'no'"}},
        {"control bytes are shown escaped",
         std::string("display = \x1b[2J\0x\n", 16),
         defaults,
         {"f:1: display must be full screen, window, window x2 or window x3, not "
          "'\\x1b[2J\\x00x'"}},
        {"an overlong line is refused unread",
         longLine + "\ndisplay = window\n",
         windowed,
         {"f:1: the line is longer than 200 characters"}},
        {"a byte-order mark before the first line",
         "\xEF\xBB\xBF"
         "display = window\n",
         windowed,
         {}},
    };
    for (const FileCase& c : cases) {
        // Names the case in a failure message, which would otherwise show only the line inside the
        // loop.
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        EXPECT_EQ(ParseSettings(c.text, "f", warnings), c.expected);
        // Comparing whole lists catches a surplus, missing or reordered warning as well as a wrong
        // text.
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(SettingsText, AMegabyteOfBadLinesWarnsAFewDozenTimesThenCountsTheRest) {
    std::string text;
    // At two bytes a line, x and a newline, this makes 1,048,576 bytes.
    const size_t badLines = 512 * 1024;
    for (size_t i = 0; i < badLines; ++i) {
        text += "x\n";
    }
    // The one good line comes last, so it is read only if parsing goes on after the warnings have
    // reached their cap.
    text += "display = window\n";
    std::vector<std::string> warnings;
    EXPECT_EQ(ParseSettings(text, "f", warnings).display, DisplayChoice::Window);
    // The shown warnings plus the one that counts the rest. A wrong size has to stop the test
    // here, because the lines below index into the list.
    ASSERT_EQ(warnings.size(), maxSettingsLineWarnings + 1);
    EXPECT_EQ(warnings.front(), "f:1: 'x' is not a key = value line");
    EXPECT_EQ(warnings[maxSettingsLineWarnings - 1], "f:30: 'x' is not a key = value line");
    // With 30 warnings shown, the count is 524288 - 30 = 524258.
    EXPECT_EQ(warnings.back(), "f: (" + std::to_string(badLines - maxSettingsLineWarnings) +
                                   " more lines cannot be used)");

    // Exactly as many bad lines as are shown need no count.
    warnings.clear();
    // Two bytes a line again, so cutting at twice the cap keeps 30 whole lines. The list was
    // cleared first so that its size speaks for this parse alone.
    ParseSettings(text.substr(0, 2 * maxSettingsLineWarnings), "f", warnings);
    EXPECT_EQ(warnings.size(), maxSettingsLineWarnings);
}

TEST(SettingsText, KeysByTheirSdlNames) {
    const std::string text = SettingsText(Settings());
    // The newlines at both ends make the search match a whole line, so a commented-out line or a
    // longer value would not pass.
    for (const char* line :
         {"\nplayer1_keys = left, right\n", "\nplayer2_keys = a, d\n", "\nplayer3_keys = j, l\n",
          "\nplayer4_keys = [4], [6]\n", "\ndisplay = full screen\n", "\nscaling = sharp\n",
          "\nframe_rate = display\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // The first comma is the key itself and the second is the separator. The text must keep both
    // for the pair to be read back.
    EXPECT_NE(SettingsText(Chosen()).find("\nplayer4_keys = ,, right shift\n"), std::string::npos);
}

// Each seat's keys are two keys no other seat and no menu uses; a line that breaks that leaves the
// seat's keys as they were (its defaults, unless an earlier line chose others).
TEST(SettingsText, SeatKeysAndTheDisplayLines) {
    const Settings defaults;
    Settings wasd = defaults;
    wasd.keys[1] = SeatKeys{SDLK_w, SDLK_s};
    // After its first line player 1 holds a and d while player 2 still has them by default. The
    // swap can pass only if clashes between seats are judged after the last line, not line by
    // line.
    Settings swapped = defaults;
    swapped.keys[0] = SeatKeys{SDLK_a, SDLK_d};
    swapped.keys[1] = SeatKeys{SDLK_LEFT, SDLK_RIGHT};
    // A comma as the second key of a pair, where Chosen has it as the first, so the separator has
    // to be found from either side.
    Settings oddKeys = defaults;
    oddKeys.keys[2] = SeatKeys{SDLK_LSHIFT, SDLK_COMMA};
    oddKeys.keys[3] = SeatKeys{SDLK_KP_PLUS, SDLK_EQUALS};
    Settings shown = defaults;
    shown.display = DisplayChoice::WindowX2;
    shown.scaling = Scaling::Smooth;
    shown.frameRate = FrameRate::Unlimited;
    // Two kinds of warning differ in form. A fault within one line, such as an unknown name, a
    // menu key or the same key twice, carries its line number and leaves that seat's earlier keys.
    // A clash between seats belongs to no single line, so it has only the file's name, and it puts
    // all four seats back to their defaults: in the w, s and z, w case even the free keys s and z
    // are given up. Key names are matched with their case, which is why 'A, D' is refused.
    const FileCase cases[] = {
        {"a good pair", "player2_keys = w, s\n", wasd, {}},
        {"two seats swap their keys, in either order",
         "player1_keys = a, d\nplayer2_keys = left, right\n",
         swapped,
         {}},
        {"names with spaces, a comma and signs",
         "player3_keys = left shift, ,\nplayer4_keys = [+], =\n",
         oddKeys,
         {}},
        {"a name no key has, and one key only",
         "player2_keys = a, dd\nplayer2_keys = w\nplayer2_keys = A, D\n",
         defaults,
         {"f:1: player2_keys must be two key names, such as a, d, not 'a, dd'",
          "f:2: player2_keys must be two key names, such as a, d, not 'w'",
          "f:3: player2_keys must be two key names, such as a, d, not 'A, D'"}},
        {"a bad line after a good one keeps the good one",
         "player2_keys = w, s\nplayer2_keys = w, s, x\n",
         wasd,
         {"f:2: player2_keys must be two key names, such as a, d, not 'w, s, x'"}},
        {"menu keys and one key twice",
         "player3_keys = return, l\nplayer3_keys = j, escape\nplayer3_keys = x, x\n",
         defaults,
         {"f:1: player3_keys: return is a menu key", "f:2: player3_keys: escape is a menu key",
          "f:3: player3_keys: x cannot be both keys"}},
        {"a key two seats hold gives every seat its defaults",
         "player2_keys = w, s\nplayer1_keys = z, w\n",
         defaults,
         {"f: w is player 1's right key and player 2's left key; every player has the default "
          "keys"}},
        {"a chosen key that is another seat's default",
         "player1_keys = left, d\n",
         defaults,
         {"f: d is player 1's right key and player 2's right key; every player has the default "
          "keys"}},
        {"display, scaling and frame rate",
         "display = window x2\nscaling = smooth\nframe_rate = unlimited\n",
         shown,
         {}},
        {"their values out of range",
         "display = window x4\nscaling = blurry\nframe_rate = 30\nframe_rate = Display\n",
         defaults,
         {"f:1: display must be full screen, window, window x2 or window x3, not 'window x4'",
          "f:2: scaling must be sharp or smooth, not 'blurry'",
          "f:3: frame_rate must be display, 60, 120, 240 or unlimited, not '30'",
          "f:4: frame_rate must be display, 60, 120, 240 or unlimited, not 'Display'"}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        // Settings are compared whole, so a line that changed some other setting by the way would
        // fail here too.
        EXPECT_EQ(ParseSettings(c.text, "f", warnings), c.expected);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The first argument is used only when it is an absolute path; null, empty and relative values
// fall back to .config under the second.
TEST(SettingsPath, FromTheXdgConfigFolderOrHome) {
    EXPECT_EQ(SettingsPathFrom("/x/conf", "/home/p"), "/x/conf/vorlith/settings.conf");
    EXPECT_EQ(SettingsPathFrom(nullptr, "/home/p"), "/home/p/.config/vorlith/settings.conf");
    EXPECT_EQ(SettingsPathFrom("", "/home/p"), "/home/p/.config/vorlith/settings.conf");
    // A relative folder would depend on the working directory, so it counts as unset.
    EXPECT_EQ(SettingsPathFrom("conf", "/home/p"), "/home/p/.config/vorlith/settings.conf");
    // With neither folder there is no path, and the empty string says so. ReadSettingsFile takes
    // that empty path as a missing file and gives the defaults without a warning.
    EXPECT_EQ(SettingsPathFrom(nullptr, nullptr), "");
    EXPECT_EQ(SettingsPathFrom("", ""), "");
}

// Gives a test its own new folder under /tmp, so files from one test cannot be seen by another,
// and offers plain file helpers that do not go through the code under test.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // six X's in place.
        char pattern[] = "/tmp/vorlith-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Copies the name out, since the array ends with this function.
        folder = pattern;
    }
    void TearDown() override {
        // The tests leave nested folders and a pipe behind, so the whole tree is removed and not
        // just single files.
        const std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    void Write(const std::string& path, const std::string& text) {
        // The unnamed stream is closed at the end of the statement, so the text is on file before
        // the next call reads it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so compare with an expected text
        // that is not empty.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in a folder, sorted.
    std::vector<std::string> Entries(const std::string& path) {
        std::vector<std::string> names;
        DIR* dir = opendir(path.c_str());
        // A folder that cannot be opened gives an empty list: the loop ends at once on the null
        // entry, and closedir is skipped below.
        for (dirent* entry = dir ? readdir(dir) : nullptr; entry; entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        if (dir) {
            closedir(dir);
        }
        // readdir promises no order, so the names are sorted before they are compared with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder;
};

TEST_F(SettingsFile, MissingOrUnreadableGivesTheDefaults) {
    // One list is passed to all the reads below, so at the end it holds their warnings in the
    // order of the calls.
    std::vector<std::string> warnings;
    // No file is the normal state before the first save, so it gives no warning, unlike a path
    // that exists but cannot be read.
    EXPECT_EQ(ReadSettingsFile(folder + "/none.conf", warnings), Settings());
    EXPECT_EQ(ReadSettingsFile("", warnings), Settings());
    EXPECT_TRUE(warnings.empty());

    // A folder where the file should be, and a file where a folder should be.
    ASSERT_EQ(mkdir((folder + "/dir.conf").c_str(), 0700), 0);
    EXPECT_EQ(ReadSettingsFile(folder + "/dir.conf", warnings), Settings());
    // With a plain file in the middle of the path the open itself fails, so this warning carries
    // the system's own error text, while the folder and the pipe are turned down for their type.
    Write(folder + "/plain", "x");
    EXPECT_EQ(ReadSettingsFile(folder + "/plain/settings.conf", warnings), Settings());
    // A pipe would block a plain read for ever.
    ASSERT_EQ(mkfifo((folder + "/pipe.conf").c_str(), 0600), 0);
    EXPECT_EQ(ReadSettingsFile(folder + "/pipe.conf", warnings), Settings());
    const std::vector<std::string> expected = {
        folder + "/dir.conf: cannot be read (not a plain file)",
        folder + "/plain/settings.conf: cannot be read (Not a directory)",
        folder + "/pipe.conf: cannot be read (not a plain file)"};
    EXPECT_EQ(warnings, expected);
}

TEST_F(SettingsFile, AHugeFileIsReadOnlyUpToItsBound) {
    const std::string path = folder + "/huge.conf";
    // The last line starts well beyond the bound, after four times 65536 newlines. Blank lines
    // raise no warnings, so the size warning is the only one to expect.
    Write(path, "display = window\n" + std::string(4 * maxSettingsFileBytes, '\n') +
                    "music_volume = 1\n");
    std::vector<std::string> warnings;
    const Settings settings = ReadSettingsFile(path, warnings);
    EXPECT_EQ(settings.display, DisplayChoice::Window);
    // Still the default: the music_volume line at the end was not reached.
    EXPECT_EQ(settings.musicVolume, maxVolume);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], path + ": larger than 65536 bytes; only its beginning is read");
}

TEST_F(SettingsFile, SavedIntoMissingFoldersAndReadBack) {
    // Three folders of this path do not exist yet, so the save has to make them one inside the
    // other.
    const std::string path = folder + "/a/b/vorlith/settings.conf";
    std::string warning;
    ASSERT_TRUE(WriteSettingsFile(path, Chosen(), warning)) << warning;
    std::vector<std::string> warnings;
    EXPECT_EQ(ReadSettingsFile(path, warnings), Chosen());
    EXPECT_TRUE(warnings.empty());
    // Reading back equal is not enough, as the parser forgives spacing and order. The bytes
    // themselves must be those of SettingsText.
    EXPECT_EQ(Read(path), SettingsText(Chosen()));
    // Saved again over the old file, with no temporary file left beside it.
    ASSERT_TRUE(WriteSettingsFile(path, Settings(), warning)) << warning;
    EXPECT_EQ(Read(path), SettingsText(Settings()));
    // A temporary file forgotten by either of the two saves would be a second name in this list.
    EXPECT_EQ(Entries(folder + "/a/b/vorlith"), std::vector<std::string>{"settings.conf"});
}

TEST_F(SettingsFile, AFailedSaveWarnsAndLeavesWhatWasThere) {
    // A folder where the file should be cannot be replaced.
    const std::string dirPath = folder + "/settings.conf";
    // Opening a temporary file beside this path works, so the failure comes only when the finished
    // file is to take the folder's place.
    ASSERT_EQ(mkdir(dirPath.c_str(), 0700), 0);
    std::string warning;
    EXPECT_FALSE(WriteSettingsFile(dirPath, Settings(), warning));
    EXPECT_EQ(warning, dirPath + ": cannot be saved (Is a directory)");
    // A file where a folder should be.
    Write(folder + "/plain", "kept");
    const std::string underFile = folder + "/plain/vorlith/settings.conf";
    EXPECT_FALSE(WriteSettingsFile(underFile, Settings(), warning));
    // The path that could not be saved comes first, then, in brackets, the folder that could not
    // be made and the reason.
    EXPECT_EQ(warning,
              underFile + ": cannot be saved (" + folder + "/plain/vorlith: Not a directory)");
    EXPECT_EQ(Read(folder + "/plain"), "kept");
    const std::vector<std::string> left = {"plain", "settings.conf"};
    // Both failed saves are covered: neither a temporary file nor a half-made folder may remain.
    EXPECT_EQ(Entries(folder), left);
}

// The two scales have different tops: full music is the mixer's maximum of 128, while full effects
// stop at 96.
TEST(AudioVolumes, TenIsTheLoudnessTheGameAlwaysHad) {
    EXPECT_EQ(MusicMixerVolume(10), MIX_MAX_VOLUME);
    EXPECT_EQ(EffectsChunkVolume(10), 96);
    EXPECT_EQ(MusicMixerVolume(0), 0);
    EXPECT_EQ(EffectsChunkVolume(0), 0);
    // Halfway shows that the steps are even: 5 * 128 / 10 = 64 and 5 * 96 / 10 = 48.
    EXPECT_EQ(MusicMixerVolume(5), 64);
    EXPECT_EQ(EffectsChunkVolume(5), 48);
}

}  // namespace
