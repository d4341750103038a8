#include "net/net_identity.h"

#include <cstdio>

bool FoldFileHash(const std::string& path, uint64_t& hash) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < got; ++i) {
            hash = (hash ^ buffer[i]) * 1099511628211ULL;
        }
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

bool MakeNetIdentity(const std::string& versionText, const std::string& datafilePath,
                     const std::string& blockFilePath, NetIdentity& identity, std::string& error) {
    identity.versionText = versionText;
    identity.blockFileHash = 1469598103934665603ULL;
    for (const std::string& path : {datafilePath, blockFilePath}) {
        if (!path.empty() && !FoldFileHash(path, identity.blockFileHash)) {
            error = "cannot read " + path;
            return false;
        }
    }
    return true;
}
