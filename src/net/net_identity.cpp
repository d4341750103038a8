// A machine's identity: its version text and the FNV-1a hash of the archive and block file it
// plays, read a piece at a time.
#include "net/net_identity.h"

#include <cstdio>

#include "blocks/fnv1a.h"

namespace {

// Folds a file's bytes on into `hash`; false when it cannot be read.
bool FoldFileHash(const std::string& path, uint64_t& hash) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        hash = Fnv1aBytes(hash, buffer, got);
    }
    // fread returns 0 at an error as well as at the end of the file, so only this flag tells the
    // two apart. It has to be read before fclose.
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

}  // namespace

bool MakeNetIdentity(const std::string& versionText, const std::string& datafilePath,
                     const std::string& blockFilePath, NetIdentity& identity, std::string& error) {
    identity.versionText = versionText;
    identity.blockFileHash = fnv1aStart;
    for (const std::string& path : {datafilePath, blockFilePath}) {
        if (!path.empty() && !FoldFileHash(path, identity.blockFileHash)) {
            error = "cannot read " + path;
            return false;
        }
    }
    return true;
}
