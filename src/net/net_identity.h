// What a machine tells the host it plays with: the program's version and a hash of its archive.
#pragma once

#include <cstdint>
#include <string>

#include "net/net_session.h"

// FNV-1a (64 bits) over a file's bytes, folded on into `hash`; false when it cannot be read.
bool FoldFileHash(const std::string& path, uint64_t& hash);

// The identity of a machine playing the archive at datafilePath (and the block file laid over it,
// when one is given). False with a message when a file cannot be read.
bool MakeNetIdentity(const std::string& versionText, const std::string& datafilePath,
                     const std::string& blockFilePath, NetIdentity& identity, std::string& error);
