// Who leads a match: nobody else has a greater value; ties make every tied player a leader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

bool IsLeaderAmong(const std::vector<int32_t>& values, size_t index);
