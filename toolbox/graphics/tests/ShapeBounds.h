// ShapeBounds: checks a shape's left, top, width and height, saying which shape differed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "toolbox/graphics/VShape.h"

inline void ExpectBounds(const VShape& s, int32_t l, int32_t t, int32_t w, int32_t h, const char* what) {
  EXPECT_EQ(s.GetLeft(), l) << what;
  EXPECT_EQ(s.GetTop(), t) << what;
  EXPECT_EQ(s.GetWidth(), w) << what;
  EXPECT_EQ(s.GetHeight(), h) << what;
}
