#include <gtest/gtest.h>

#include <stdexcept>

#include "language/commands/ShortValueScope.h"

namespace {

// The switch holds the new value inside the scope and its old one after it, however it ends.
TEST(ShortValueScope, PutsTheOldValueBackOnEveryRoadOut) {
  struct Case {
    const char* what;
    bool throws;
  } const kCases[] = {{"the scope's end", false}, {"an exception", true}};
  for (const Case& c : kCases) {
    int16_t flag = 7;
    try {
      ShortValueScope scope(flag, 1);
      EXPECT_EQ(flag, 1) << c.what;
      if (c.throws) throw std::runtime_error("out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(flag, 7) << c.what;
  }
}

}  // namespace
