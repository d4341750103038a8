// A machine's identity names everything the rules play with: the archive and the block file laid
// over it, so that machines with another of either are refused.
#include "net/net_identity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/archive_builder.h"

namespace {

// The two block files are equally long and differ in one digit, so a hash of the length alone
// would not tell them apart.
TEST(NetIdentity, TheArchiveAndTheBlockFileBothCount) {
    const std::string archive = WriteTestFile(BytesOf("an archive"));
    const std::string otherArchive = WriteTestFile(BytesOf("another archive"));
    const std::string blocks = WriteTestFile(BytesOf("1 1 1 1 1\n1\nice.png\n"));
    const std::string otherBlocks = WriteTestFile(BytesOf("1 1 2 1 1\n1\nice.png\n"));
    const auto hash = [](const std::string& data, const std::string& blockFile) {
        NetIdentity identity;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this lambda
        // returns the hash.
        EXPECT_TRUE(MakeNetIdentity("v-test", data, blockFile, identity, error)) << error;
        EXPECT_EQ(identity.versionText, "v-test");
        return identity.blockFileHash;
    };
    // Two machines with equal files must come to the same hash.
    EXPECT_EQ(hash(archive, blocks), hash(archive, blocks));
    EXPECT_NE(hash(archive, blocks), hash(archive, otherBlocks));
    // An empty path means no block file: that succeeds, and gives another hash than having one.
    EXPECT_NE(hash(archive, blocks), hash(archive, ""));
    EXPECT_NE(hash(archive, blocks), hash(otherArchive, blocks));

    NetIdentity identity;
    std::string error;
    // A path that is given but cannot be read fails and is named in the error, unlike the empty
    // path above.
    EXPECT_FALSE(MakeNetIdentity("v-test", archive, archive + ".missing", identity, error));
    EXPECT_EQ(error, "cannot read " + archive + ".missing");
    for (const std::string& path : {archive, otherArchive, blocks, otherBlocks}) {
        std::remove(path.c_str());
    }
}

}  // namespace
