// LzhFormat: the parameters of the -lh5- bit stream that both the compressor and the expander of
// the compact coder follow: an 8 KB window, matches of 3 to 256 bytes, and the three code tables.
#pragma once

#include <cstdint>

constexpr int32_t kLzhWindowSize = 8192;
constexpr int32_t kLzhMaxMatch = 256;
constexpr int32_t kLzhThreshold = 3;
constexpr int32_t kLzhLiteralOrLength = 256 + kLzhMaxMatch + 1 - kLzhThreshold;  // 510
constexpr int32_t kLzhPositionClasses = 14;   // bit lengths of distances 0 to 8191
constexpr int32_t kLzhCodeLengthSymbols = 19;  // 16 lengths and three kinds of zero runs
constexpr int32_t kLzhLiteralCountBits = 9;
constexpr int32_t kLzhPositionCountBits = 4;
constexpr int32_t kLzhCodeLengthCountBits = 5;
constexpr int32_t kLzhLiteralTableBits = 12;
constexpr int32_t kLzhSmallTableBits = 8;
// A length code is the match length plus this.
constexpr int32_t kLzhLengthBase = 256 - kLzhThreshold;

static_assert(kLzhLiteralOrLength == 510);
