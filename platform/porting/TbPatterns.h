// TbPatterns: the five standard 8 x 8 one-bit patterns of the drawing globals, kept together in
// this order: dark gray, light gray, gray, black, white. Each row is one byte, the high bit left.
#pragma once

#include <cstdint>

struct TbPattern {
  uint8_t pat[8];
};

enum : int {
  kTbDarkGrayPattern = 0,
  kTbLightGrayPattern = 1,
  kTbGrayPattern = 2,
  kTbBlackPattern = 3,
  kTbWhitePattern = 4,
};

// The five patterns, valid for the whole run.
const TbPattern* TbStandardPatterns();
