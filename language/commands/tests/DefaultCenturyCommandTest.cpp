/*
 * Checks how the century and pivot passed to the command are bounded, and how two-digit years then
 * resolve.
 */
#include <gtest/gtest.h>

#include "language/commands/DefaultCenturyCommand.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/tests/CenturyWindowSaver.h"

namespace {

TEST(DefaultCenturyCommand, SetsTheCenturyAndThePivotOfTheWindow) {
  CenturyWindowSaver saver;
  SetDefaultCenturyFromCommand(20, true, 150);
  EXPECT_EQ(DefaultCentury, 20);
  EXPECT_EQ(DefaultCenturyPivot, 50);
  // Years below the pivot, 50, fall in the next century: 49 gives 2000 + 100 + 49.
  EXPECT_EQ(YearInWindow(49), 2149);
  EXPECT_EQ(YearInWindow(50), 2050);
  SetDefaultCenturyFromCommand(-3, true, -7);
  EXPECT_EQ(DefaultCentury, 0);
  EXPECT_EQ(DefaultCenturyPivot, 0);
  SetDefaultCenturyFromCommand(19, false, 80);
  EXPECT_EQ(DefaultCentury, 19);
  EXPECT_EQ(DefaultCenturyPivot, 0) << "without a second parameter the pivot stays";
}

}  // namespace
