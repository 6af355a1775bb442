// PatternList: the application's list of fill patterns ('PAT#' 9000 of the program's resources),
// copied out of its resource: a 16-bit count, then 8 bytes a pattern, in the file's order. The
// count is bounded by the patterns the data holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using FillPattern = std::array<uint8_t, 8>;

// Empty when the list is missing.
std::vector<FillPattern> ReadPatternList();
