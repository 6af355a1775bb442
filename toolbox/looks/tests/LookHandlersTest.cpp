/*
 * Checks what the look handlers answer for colours, fonts and metrics, which handler a look kind
 * selects, and how MulDiv rounds. Most tests build handlers on the stack and compare their answers
 * with fixed numbers, or with the system's current settings where the Windows look follows them.
 * Two tests change state shared by the whole process: one saves the selection colour and puts it
 * back, the other unloads the theme library inside a child process. A new test that touches such
 * state needs one of these two protections.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/SystemLibraries.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/looks/ThemeLibrary.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbHilite.h"
#include "toolbox/looks/VCopLookHandler.h"
#include "toolbox/looks/VMacLookHandler.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/looks/VWinLookHandler.h"

namespace {

TEST(LookHandlers, EveryLookSharesTheGreysBlackAndThePureColours) {
  VWinLookHandler win;
  VMacLookHandler mac;
  VCopLookHandler cop;
  const VLookHandler* looks[] = {&win, &mac, &cop};
  for (const VLookHandler* look : looks) {
    EXPECT_EQ(look->GetColorRef(0), RGB(255, 255, 255));
    EXPECT_EQ(look->GetColorRef(5), RGB(128, 128, 128));
    EXPECT_EQ(look->GetColorRef(10), RGB(0, 0, 0));
    EXPECT_EQ(look->GetColorRef(11), RGB(255, 0, 0));
    EXPECT_EQ(look->GetColorRef(15), RGB(255, 15, 255));
    // An index on either side of the table answers kNoLookColor, so a caller has to test for that
    // value before painting with the result.
    EXPECT_EQ(look->GetColorRef(66), kNoLookColor);
    EXPECT_EQ(look->GetColorRef(-1), kNoLookColor);
  }
}

TEST(LookHandlers, EachLookHasItsOwnFacesAndSelections) {
  VWinLookHandler win;
  VMacLookHandler mac;
  VCopLookHandler cop;
  struct Case { int32_t index; COLORREF win; COLORREF mac; COLORREF cop; };
  // The Windows column is read from the system when the test runs, so it holds under whatever
  // colour scheme is set, while the other two are fixed. An index may have a colour in one look
  // only: 50 has one just in the Cop look, and 46 in none of the three.
  const Case kCases[] = {
      {17, GetSysColor(COLOR_BTNFACE), RGB(0xDD, 0xDD, 0xDD), RGB(0xDD, 0xDD, 0xDD)},
      {21, GetSysColor(COLOR_BTNSHADOW), RGB(0x66, 0x66, 0x66), RGB(0x88, 0x88, 0x88)},
      {34, GetSysColor(COLOR_HIGHLIGHT), RGB(0x66, 0x66, 0x66), RGB(0x33, 0x33, 0x99)},
      {46, kNoLookColor, kNoLookColor, kNoLookColor},
      {50, kNoLookColor, kNoLookColor, RGB(0xCC, 0xCC, 0xFF)},
      {59, GetSysColor(COLOR_WINDOWTEXT), kNoLookColor, kNoLookColor},
      {60, GetSysColor(COLOR_BTNFACE), kNoLookColor, RGB(0xBB, 0xBB, 0xBB)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(win.GetColorRef(c.index), c.win) << c.index;
    EXPECT_EQ(mac.GetColorRef(c.index), c.mac) << c.index;
    EXPECT_EQ(cop.GetColorRef(c.index), c.cop) << c.index;
  }
}

TEST(LookHandlers, CopSelectedTextFollowsTheSelectionColour) {
  VCopLookHandler cop;
  TbRGBColor kept;
  // The selection colour is global, so it is kept here and restored in the last line. The checks
  // between are EXPECTs, which carry on after a failure; an ASSERT would return early and leave
  // the changed colour to later tests.
  TbGetHiliteRGB(&kept);
  TbRGBColor black{0, 0, 0};
  TbSetHiliteRGB(&black);
  EXPECT_EQ(cop.GetColorRef(28), RGB(255, 255, 255));
  TbRGBColor blue{0, 0, 0x8000};
  TbSetHiliteRGB(&blue);
  EXPECT_EQ(cop.GetColorRef(61), RGB(0, 0, 0));
  TbSetHiliteRGB(&kept);
}

TEST(LookHandlers, FixedLooksNameTheirFonts) {
  VMacLookHandler mac;
  VStr<80> name;
  int16_t size = 0;
  uint8_t bold = 0, italic = 0;
  ASSERT_TRUE(mac.GetFont(nullptr, 0, name, &size, &bold, &italic));
  EXPECT_EQ(name.CompareCString("Arial", kCharSetAnsi), 0);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(bold, 1);
  EXPECT_FALSE(mac.GetFont(nullptr, 3, name, &size, &bold, &italic));
  EXPECT_FALSE(mac.GetFont(nullptr, 8, name, &size, &bold, &italic));
  // The temporary handler lasts until the end of this statement, which is enough because the
  // answers are written into the caller's variables.
  ASSERT_TRUE(VCopLookHandler().GetFont(nullptr, 6, name, &size, &bold, &italic));
  EXPECT_EQ(name.CompareCString("Times New Roman", kCharSetAnsi), 0);
}

TEST(LookHandlers, WindowsFontsAreTheSystemsInPoints) {
  VWinLookHandler win;
  VStr<80> name;
  int16_t size = 0;
  uint8_t bold = 0, italic = 0;
  ASSERT_TRUE(win.GetFont(nullptr, 5, name, &size, &bold, &italic));
  NONCLIENTMETRICSA metrics{};
  // The call tells the structure's layout by cbSize, so it must be set beforehand.
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  EXPECT_EQ(name.CompareCString(metrics.lfMessageFont.lfFaceName, kCharSetAnsi), 0);
  // A negative lfHeight is the character height in pixels, so it is negated and converted at 96
  // pixels and 72 points to the inch: -11 gives 11 * 72 / 96 = 8.25, rounded to 8.
  EXPECT_EQ(size, MulDiv(-metrics.lfMessageFont.lfHeight, 72, 96));
  EXPECT_FALSE(win.GetFont(nullptr, 8, name, &size, &bold, &italic));
}

TEST(LookHandlers, MetricsByLook) {
  VWinLookHandler win;
  VMacLookHandler mac;
  VCopLookHandler cop;
  EXPECT_EQ(win.GetMetric(0), 1);
  EXPECT_EQ(win.GetMetric(8), win.GetMetric(2));
  EXPECT_EQ(win.GetMetric(12), 17);
  EXPECT_EQ(mac.GetMetric(11), 12);
  EXPECT_EQ(cop.GetMetric(11), 0);
  EXPECT_EQ(cop.GetMetric(7), 24);
  // An unknown number answers 0, which is also a real metric (number 11 of this look), so 0 does
  // not tell the two apart.
  EXPECT_EQ(cop.GetMetric(99), 0);
}

TEST(LookHandlers, TheXPLookMeasuresLikeWindowsUnlessThemed) {
  VXPLookHandler xp;
  VWinLookHandler win;
  struct Case { int32_t number, themed; };
  const Case kCases[] = {{6, 1}, {11, 14}, {12, 20}};
  for (const Case& c : kCases) EXPECT_EQ(xp.GetMetric(c.number), c.themed) << "metric " << c.number << ", themed";
  EXPECT_EQ(xp.GetMetric(2), win.GetMetric(2));
  // EXPECT_EXIT runs the block in a child process, so unloading the library and replacing the
  // system folder do not reach the other tests. The library goes before the handler is made, so
  // that the handler cannot find it still loaded. The outcome comes back as the exit code.
  EXPECT_EXIT(
      {
        bool ok;
        {  // exit runs no destructor of this scope: the folder goes before
          UnloadThemeLibrary();
          TempFolder empty;
          SystemLibraries none(empty.Path());
          VXPLookHandler unthemed;
          ok = unthemed.GetMetric(12) == 17 && unthemed.GetMetric(6) == 0 && unthemed.GetMetric(11) == 12;
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(LookHandlers, LookKindsOutsideTheTableReadAsSix) {
  // These compare pointers: kinds 0 and 8 get the very handler that 6 gets, not an equal copy.
  EXPECT_EQ(GetViewLookHandler(0), GetViewLookHandler(6));
  EXPECT_EQ(GetViewLookHandler(8), GetViewLookHandler(6));
  EXPECT_NE(GetViewLookHandler(2), GetViewLookHandler(3));
  EXPECT_NE(dynamic_cast<VMacLookHandler*>(GetViewLookHandler(7)), nullptr);
  EXPECT_NE(dynamic_cast<VCopLookHandler*>(GetViewLookHandler(4)), nullptr);
}

TEST(SystemParameters, MulDivRoundsHalfAwayFromZero) {
  struct Case { int n, num, den, result; };
  // 3 * 1 / 2 is 1.5 and gives 2, and -1.5 gives -2. A zero divisor gives -1, which can also be a
  // true quotient, so callers have to check the divisor themselves.
  const Case kCases[] = {{11, 72, 96, 8}, {3, 1, 2, 2}, {-3, 1, 2, -2}, {5, 1, 0, -1}, {10, 10, 3, 33}};
  for (const Case& c : kCases) EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.result) << c.n << "*" << c.num << "/" << c.den;
}

}  // namespace
