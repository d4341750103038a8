// The replay folder: where it is, that a kept replay reads back whole under its start time, that
// no match's replay is ever overwritten, the pruning to the newest hundred beside those marked to
// keep, the marks and the deleting, and one warning line when the folder cannot be written or the
// disk is full.
#include "match/replay_store.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/replay_fixtures.h"

namespace {

std::string MakeTempFolder() {
    std::string path = ::testing::TempDir() + "vorlith_replays_XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // writable buffer. Failure gives an empty string, which SetUp checks for.
    return ::mkdtemp(&path[0]) != nullptr ? path : "";
}

// Hidden names are listed too, which the full-disk test relies on. A folder that cannot be opened
// gives an empty set.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

// An environment variable as it was before: put back, or unset again, when this goes.
struct SavedVariable {
    std::string name;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> value;

    explicit SavedVariable(const char* variable) : name(variable) {
        if (const char* was = std::getenv(variable)) {
            // The text is copied because a later setenv can invalidate the pointer that getenv
            // returned.
            value = was;
        }
    }
    ~SavedVariable() {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    // A copy would put the old value back a second time, at whatever moment it went away.
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;
};

// Runs each test with its own data home and puts the environment back afterwards.
struct ReplayStore : ::testing::Test {
    std::string base;
    // Filled when the fixture is constructed, before SetUp changes the variable, and put back when
    // the fixture is destroyed, after TearDown.
    SavedVariable dataHome{"XDG_DATA_HOME"};

    void SetUp() override {
        base = MakeTempFolder();
        ASSERT_FALSE(base.empty());
        setenv("XDG_DATA_HOME", base.c_str(), 1);
    }
    void TearDown() override { std::system(("rm -rf '" + base + "'").c_str()); }

    // Keeps a replay and returns what it printed on stderr.
    std::string Keep(const Replay& replay, std::time_t startedAt, bool expected,
                     std::string* path = nullptr) {
        ::testing::internal::CaptureStderr();
        // EXPECT lets the function go on to end the capture, which must happen before another one
        // can begin.
        EXPECT_EQ(KeepReplay(replay, startedAt, path), expected);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(ReplayStore, TheFolderFollowsXdgDataHomeElseHome) {
    EXPECT_EQ(ReplayFolder(), base + "/vorlith/replays");
    // Declared before HOME is changed, so the old value returns when the test ends, even after a
    // failure.
    const SavedVariable home("HOME");
    setenv("HOME", "/home/ann", 1);
    // An empty or relative data home counts as not set, and the folder falls back to the one under
    // HOME.
    for (const char* unusable : {"", "relative/share"}) {
        setenv("XDG_DATA_HOME", unusable, 1);
        EXPECT_EQ(ReplayFolder(), "/home/ann/.local/share/vorlith/replays") << unusable;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ReplayFolder(), "/home/ann/.local/share/vorlith/replays");
}

TEST_F(ReplayStore, AKeptReplayReadsBackUnderItsStartTimeAndNothingIsOverwritten) {
    // The file name is built from the start time, so the zone is fixed to make the expected name
    // the same on every machine. tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t startedAt = 1797430215;  // 2026-12-16 14:10:15 UTC
    // The two matches differ in seed and players, so a mix-up of their files shows in the
    // comparison of bytes below.
    const Replay first = SyntheticMatch(1, 2, 1, 5);
    const Replay second = SyntheticMatch(2, 3, 2, 5);
    std::string path;
    EXPECT_EQ(Keep(first, startedAt, true, &path), "");
    const std::string folder = base + "/vorlith/replays";
    EXPECT_EQ(path, folder + "/2026-12-16_14-10-15.vorlith-replay");
    // A second match in the same second gets a name of its own.
    EXPECT_EQ(Keep(second, startedAt, true, &path), "");
    EXPECT_EQ(path, folder + "/2026-12-16_14-10-15_2.vorlith-replay");
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"2026-12-16_14-10-15.vorlith-replay",
                                                      "2026-12-16_14-10-15_2.vorlith-replay"}));
    Replay read;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(folder + "/2026-12-16_14-10-15.vorlith-replay", read, error));
    EXPECT_EQ(EncodeReplay(read), EncodeReplay(first));
    ASSERT_TRUE(ReadReplayFile(path, read, error));
    EXPECT_EQ(EncodeReplay(read), EncodeReplay(second));
    unsetenv("TZ");
    tzset();
}

TEST_F(ReplayStore, OnlyTheNewestHundredOfOurReplaysAreKept) {
    const std::string folder = base + "/vorlith/replays";
    // This makes the replay folder and, inside it, a folder whose name ends like a replay. Pruning
    // must leave that alone, as it must notes.txt.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "/old.vorlith-replay'").c_str()), 0);
    std::set<std::string> expected = {"old.vorlith-replay", "notes.txt"};
    std::ofstream(folder + "/notes.txt") << "mine\n";
    for (int32_t i = 0; i < 105; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2025-01-01_00-%02d-%02d.vorlith-replay", i / 60, i % 60);
        std::ofstream(folder + "/" + name) << "x";
        // The 105 files and the new replay make 106, so the six oldest, 0 to 5, must go and 99 of
        // these stay.
        if (i >= 6) {
            expected.insert(name);
        }
    }
    std::string path;
    EXPECT_EQ(Keep(SyntheticMatch(3, 2, 1, 2), std::time(nullptr), true, &path), "");
    expected.insert(path.substr(folder.size() + 1));
    EXPECT_EQ(FilesIn(folder), expected);
}

TEST_F(ReplayStore, MarkedReplaysOutliveTheNewestHundredAndGoWithTheirMarks) {
    const std::string folder = base + "/vorlith/replays";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::vector<std::string> names;
    for (int32_t i = 0; i < 104; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2025-01-01_00-%02d-%02d.vorlith-replay", i / 60, i % 60);
        std::ofstream(folder + "/" + name) << "x";
        names.emplace_back(name);
    }
    std::string error;
    // The two oldest and one among the newest are marked; a mark whose replay went is left over.
    for (const size_t i : {0, 1, 50}) {
        ASSERT_TRUE(MarkReplayKept(folder + "/" + names[i], true, error)) << error;
    }
    ASSERT_TRUE(MarkReplayKept(folder + "/" + names[1], true, error)) << "marking twice";
    std::ofstream(folder + "/2030-01-01_00-00-00.vorlith-replay.kept");

    std::string path;
    EXPECT_EQ(Keep(SyntheticMatch(6, 2, 1, 2), std::time(nullptr), true, &path), "");
    // 105 replays, 3 of them marked: of the 102 others the two oldest go.
    std::set<std::string> expected = {path.substr(folder.size() + 1),
                                      "2030-01-01_00-00-00.vorlith-replay.kept"};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= 4 || i == 0 || i == 1) {
            expected.insert(names[i]);
        }
    }
    for (const size_t i : {0, 1, 50}) {
        expected.insert(names[i] + ".kept");
    }
    EXPECT_EQ(FilesIn(folder), expected);

    const std::vector<StoredReplay> stored = StoredReplays(folder);
    ASSERT_EQ(stored.size(), 103u);
    EXPECT_EQ(stored.front().name, path.substr(folder.size() + 1)) << "newest first";
    EXPECT_EQ(stored.back().name, names[0]);
    EXPECT_TRUE(stored.back().kept);
    EXPECT_FALSE(stored.front().kept);

    // The mark taken away, and a marked replay deleted with its mark.
    EXPECT_TRUE(MarkReplayKept(folder + "/" + names[1], false, error)) << error;
    EXPECT_TRUE(MarkReplayKept(folder + "/" + names[1], false, error)) << "no mark to take";
    EXPECT_TRUE(DeleteReplay(folder + "/" + names[50], error)) << error;
    EXPECT_EQ(FilesIn(folder).count(names[1] + ".kept"), 0u);
    EXPECT_EQ(FilesIn(folder).count(names[50]), 0u);
    EXPECT_EQ(FilesIn(folder).count(names[50] + ".kept"), 0u);
    EXPECT_FALSE(DeleteReplay(folder + "/" + names[50], error));
    EXPECT_EQ(error, folder + "/" + names[50] + ": No such file or directory");

    // A replay written under the left-over mark's name does not take the mark for its own.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(Keep(SyntheticMatch(7, 2, 1, 2), 1893456000, true, &path), "");  // 2030-01-01
    EXPECT_EQ(path, folder + "/2030-01-01_00-00-00.vorlith-replay");
    EXPECT_EQ(FilesIn(folder).count("2030-01-01_00-00-00.vorlith-replay.kept"), 0u);
    unsetenv("TZ");
    tzset();
}

TEST_F(ReplayStore, AnUnwritableFolderCostsOneWarningLine) {
    // A plain file where a folder is needed makes creation fail even for root, whom missing write
    // permission would not stop.
    std::ofstream(base + "/file") << "not a folder";
    setenv("XDG_DATA_HOME", (base + "/file").c_str(), 1);
    const std::string printed = Keep(SyntheticMatch(4, 2, 1, 2), std::time(nullptr), false);
    EXPECT_EQ(printed, "vorlith: the replay of this match was not kept: " + base +
                           "/file/vorlith: Not a directory\n");
}

TEST_F(ReplayStore, AFullDiskCostsOneWarningLineAndLeavesNoFileBehind) {
    const std::string mountPoint = base + "/small";
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
    // Mounting needs privileges that many test runs lack, so the test is skipped without them. The
    // limit of 32k is too small for the five-minute match below.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=32k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
    setenv("XDG_DATA_HOME", mountPoint.c_str(), 1);
    const std::string printed = Keep(SyntheticMatch(5, 4, 1, 300), std::time(nullptr), false);
    // rfind with position 0 tests for a prefix. The name after the last slash begins with a dot, a
    // hidden file, and the rest of it is left open.
    EXPECT_EQ(printed.rfind("vorlith: the replay of this match was not kept: " + mountPoint +
                                "/vorlith/replays/.",
                            0),
              0u)
        << printed;
    EXPECT_NE(printed.find(": No space left on device\n"), std::string::npos) << printed;
    // The hidden, partly written file must be gone as well, or each failed attempt would use up
    // more of the full disk.
    EXPECT_EQ(FilesIn(mountPoint + "/vorlith/replays"), std::set<std::string>{});
    ::umount(mountPoint.c_str());
}

}  // namespace
