// What a machine tells the host it plays with: the program's version and a hash of its archive.
#pragma once

#include <string>

#include "net/net_session.h"

// The identity of a machine playing the archive at datafilePath (and the block file laid over it,
// when one is given): the FNV-1a hash of their bytes in turn. False with a message when a file
// cannot be read.
bool MakeNetIdentity(const std::string& versionText, const std::string& datafilePath,
                     const std::string& blockFilePath, NetIdentity& identity, std::string& error);
