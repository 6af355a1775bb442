// The print markers' numbering: codes to table indexes, and the chain from the header down to the
// footer walked both ways.
#include <gtest/gtest.h>

#include <vector>

#include "language/commands/PrintMarkerNumbering.h"

namespace {

TEST(PrintMarkerNumberingTest, CodesNameTheMarkersTheFormHas) {
  struct Case {
    int32_t code, a, b, index;
  } const kCases[] = {
      {0, 2, 0, 2},    {100, 2, 0, 0},  {200, 2, 0, 1},  {201, 2, 3, 13}, {203, 2, 3, 15}, {205, 2, 3, -1},
      {201, 2, 0, -1}, {300, 2, 0, 4},  {301, 2, 0, 3},  {302, 2, 0, -1}, {300, 0, 0, -1}, {300, 10, 0, 12},
      {309, 10, 0, 3}, {-1, 2, 2, -1},  {50, 2, 2, -1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(MarkerIndexOfCode(c.code, c.a, c.b), c.index) << "code " << c.code << " a " << c.a << " b " << c.b;
}

// From the header down: header, header levels, detail, breaks, footer; and back up again.
TEST(PrintMarkerNumberingTest, TheChainMeetsEveryMarkerOnceEachWay) {
  struct Case {
    int32_t a, b;
    std::vector<int32_t> down;
  } const kCases[] = {
      {0, 0, {1, 2, 0}},
      {1, 0, {1, 2, 3, 0}},
      {3, 0, {1, 2, 3, 4, 5, 0}},
      {0, 2, {1, 13, 14, 2, 0}},
      {2, 3, {1, 13, 14, 15, 2, 3, 4, 0}},
      {10, 10, {1, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}},
  };
  for (const Case& c : kCases) {
    std::vector<int32_t> down{1};
    for (int32_t i = NextMarkerIndex(1, c.a, c.b); i >= 0 && down.size() < 30; i = NextMarkerIndex(i, c.a, c.b))
      down.push_back(i);
    EXPECT_EQ(down, c.down) << "a " << c.a << " b " << c.b;
    std::vector<int32_t> up{0};
    for (int32_t i = MarkerCodeOfIndex(0, c.a, c.b); i >= 0 && up.size() < 30; i = MarkerCodeOfIndex(i, c.a, c.b))
      up.push_back(i);
    EXPECT_EQ(std::vector<int32_t>(up.rbegin(), up.rend()), c.down) << "a " << c.a << " b " << c.b;
  }
}

}  // namespace
