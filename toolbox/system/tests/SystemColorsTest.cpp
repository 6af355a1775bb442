/*
 * Compares the refreshed system colours with what the host reports, and checks that the fixed
 * colours are kept.
 */
#include <gtest/gtest.h>

#include "platform/host/HostSystemParameters.h"
#include "toolbox/system/SystemColors.h"

namespace {

TEST(SystemColors, ARefreshCopiesTheSchemesColoursAndKeepsTheFixedOnes) {
  RefreshSystemColors();
  EXPECT_EQ(SystemColorTableEntry(kSystemButtonShadow), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(SystemColorTableEntry(kSystemWindowFrame), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(SystemColorTableEntry(7), RGB(0, 0, 0)) << "outside the table";
  // An 8-bit component times 257 repeats its byte in 16 bits: 255 * 257 = 0xFFFF, and 170 * 257 =
  // 0xAAAA.
  EXPECT_EQ(gStandardColors.buttonFace.red, GetRValue(GetSysColor(COLOR_BTNFACE)) * 257);
  EXPECT_EQ(gStandardColors.highlight.blue, GetBValue(GetSysColor(COLOR_HIGHLIGHT)) * 257);
  EXPECT_EQ(gStandardColors.lightGrey.green, 0xAAAA);
  EXPECT_EQ(gStandardColors.white.red, 0xFFFF);
}

}  // namespace
