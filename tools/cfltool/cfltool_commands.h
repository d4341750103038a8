// The archive tool's commands. Each reports its own failure as one "cfltool: ..." line on stderr
// and gives the process exit status (0 or 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

int PackArchive(const std::string& out, const std::vector<std::string>& files, uint32_t filterCode);
int ListArchive(const std::string& archive);
int ExtractEntry(const std::string& archive, const std::string& name, const std::string& out);
int AppendArchive(const std::string& host, const std::string& archive);
