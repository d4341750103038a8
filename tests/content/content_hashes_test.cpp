// The game's content is the same bytes on every build: data.cfl, each file in it and the music
// beside the game hash as recorded, whatever compiler, flags and build type made the generators.
// Machines whose archives differ refuse each other's matches, so a generator whose output depends
// on the build shows here, in the normal tree (gcc) and the sanitizer tree (clang) alike, with
// the names of the files it changed. VORLITH_WRITE_CONTENT_HASHES=FILE writes the table anew
// instead (only ever from content whose pictures and sounds were looked at and heard).
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "archive/datafile.h"
#include "blocks/fnv1a.h"

namespace {

const char* const tablePath = VORLITH_SOURCE_DIR "/tests/content/content-hashes.txt";

std::string Hex(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

// FNV-1a over a file's bytes; false when it cannot be read.
bool HashFile(const std::string& path, uint64_t& hash) {
    std::ifstream in(path, std::ios::binary);
    hash = fnv1aStart;
    for (char byte; in.get(byte);) {
        hash = Fnv1aFold(hash, static_cast<uint8_t>(byte));
    }
    return in.eof() && !in.bad();
}

// "kind name" to its hash: the archive whole, each of its entries as the game's reader unpacks it,
// and each file beside the game.
std::map<std::string, std::string> ContentHashes() {
    std::map<std::string, std::string> hashes;
    const std::string archive = VORLITH_RUN_DIR "/data.cfl";
    uint64_t hash = 0;
    EXPECT_TRUE(HashFile(archive, hash)) << "cannot read " << archive;
    hashes["archive data.cfl"] = Hex(hash);
    Datafile datafile;
    EXPECT_TRUE(datafile.Open(archive.c_str(), 0)) << "cannot open " << archive;
    for (const DatafileEntry* entry = datafile.entries; entry != nullptr; entry = entry->next) {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> bytes(datafile.Load(entry->name, &size));
        EXPECT_NE(bytes, nullptr) << "cannot unpack " << entry->name;
        hashes[std::string("entry ") + entry->name] =
            Hex(bytes != nullptr ? Fnv1aBytes(fnv1aStart, bytes.get(), size) : 0);
    }
    // The files beside the game, named by the build one after another between bars.
    const std::string runFiles = VORLITH_RUN_FILE_NAMES;
    for (size_t start = 0; start < runFiles.size();) {
        const size_t bar = std::min(runFiles.find('|', start), runFiles.size());
        const std::string name = runFiles.substr(start, bar - start);
        EXPECT_TRUE(HashFile(VORLITH_RUN_DIR "/" + name, hash)) << "cannot read " << name;
        hashes["beside " + name] = Hex(hash);
        start = bar + 1;
    }
    return hashes;
}

TEST(ContentHashes, EveryBuildMakesTheRecordedContent) {
    const std::map<std::string, std::string> hashes = ContentHashes();
    ASSERT_FALSE(HasFailure());
    if (const char* writeTo = std::getenv("VORLITH_WRITE_CONTENT_HASHES")) {
        std::ofstream out(writeTo);
        for (const auto& [what, hash] : hashes) {
            out << what << ' ' << hash << '\n';
        }
        GTEST_SKIP() << hashes.size() << " hashes written to " << writeTo;
    }
    std::ifstream in(tablePath);
    ASSERT_TRUE(in) << "cannot read " << tablePath;
    std::map<std::string, std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << "a line without a hash: " << line;
        recorded[line.substr(0, space)] = line.substr(space + 1);
    }
    for (const auto& [what, hash] : recorded) {
        const auto made = hashes.find(what);
        if (made == hashes.end()) {
            ADD_FAILURE() << what << " is recorded but this build did not make it";
        } else {
            EXPECT_EQ(made->second, hash) << what << " differs from the recorded bytes";
        }
    }
    for (const auto& [what, hash] : hashes) {
        EXPECT_EQ(recorded.count(what), 1u) << what << " is made but not recorded";
    }
}

}  // namespace
