// The archive tool's commands. Each reports its own failure as one "cfltool: ..." line on stderr
// and gives the process exit status (0 or 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Refuses to overwrite an existing file that is not an archive unless forced.
int PackArchive(const std::string& out, const std::vector<std::string>& files, uint32_t filterCode,
                bool force);
int ListArchive(const std::string& archive);
int ExtractEntry(const std::string& archive, const std::string& name, const std::string& out);
// Appends a whole, decodable archive and a trailer to the host; on failure the host keeps its old
// length and bytes.
int AppendArchive(const std::string& host, const std::string& archive);
