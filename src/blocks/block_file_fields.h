// The fields of one block-file line and their numeric values. Fields are separated by runs of
// spaces, commas, double quotes and line feeds; a tab stays inside its field. Numbers are read as
// the C library's atoi and atof read them: leading white space skipped, the longest numeric prefix
// taken, 0 when there is none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> SplitBlockFileFields(const std::string& text);

// atoi's value; a number beyond the int32 range reads as the nearest int32 (where atoi has no
// defined result).
int32_t BlockFileInteger(const std::string& field);

// atof's value, rounded to float32.
float BlockFileReal(const std::string& field);
