/*
 * These tests check the conversions and default records that a rich-edit host works from,
 * comparing them with the system's own answers where those vary by machine. The system values are
 * read once by ReadHostSystemMetrics and then served from a shared record, so the tests that
 * depend on them call it first. Default formats are built into a record the caller supplies, from
 * a font or from pixel indents, with lengths turned into twips at 1440 to the inch.
 */
#include "toolbox/text/RichEditHostMetrics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostSystemParameters.h"

namespace {

TEST(RichEditHostMetrics, HimetricAndPixelsConvertRounded) {
  struct Case {
    int32_t (*convert)(int32_t, int32_t);
    int32_t value;
    int32_t perInch;
    int32_t expected;
  };
  // An inch is 2540 himetric units, so one pixel at 96 to the inch is 26.46, rounded to 26, and
  // 1270 units at 72 are 36 pixels.
  const Case kCases[] = {{HimetricToPixelsX, 2540, 96, 96}, {PixelsToHimetricX, 96, 96, 2540},
                         {PixelsToHimetricY, 1, 96, 26},    {HimetricToPixelsY, 1270, 72, 36},
                         {PixelsToHimetricX, 100, 0, -1}};  // no pixels per inch: MulDiv's -1
  for (const Case& c : kCases) EXPECT_EQ(c.convert(c.value, c.perInch), c.expected) << c.value << " at " << c.perInch;
}

TEST(RichEditHostMetrics, TheSystemValuesAreRead) {
  ReadHostSystemMetrics();
  const RichEditHostMetrics& m = HostSystemMetrics();
  EXPECT_EQ(m.windowText, GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(m.borderWidth, 1);
  EXPECT_EQ(m.borderHeight, 1);
  EXPECT_EQ(m.verticalScrollBarWidth, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(m.horizontalScrollBarHeight, GetSystemMetrics(SM_CYHSCROLL));
}

int32_t DesktopPerInchY() {
  HDC dc = GetDC(nullptr);
  const int32_t perInch = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return perInch;
}

TEST(RichEditHostMetrics, AFontGivesItsFaceHeightAndEffects) {
  ReadHostSystemMetrics();
  LOGFONTA plain {};
  plain.lfHeight = 20;
  plain.lfWeight = 400;
  std::strcpy(plain.lfFaceName, "Tahoma");
  HFONT font = CreateFontIndirectA(&plain);
  ASSERT_NE(font, nullptr);
  CHARFORMAT2W format {};
  // 77 is a marker: it must survive, because only the fields the function names are written.
  format.wWeight = 77;
  ASSERT_EQ(MakeDefaultCharFormat(&format, font), 0);
  EXPECT_EQ(format.cbSize, 116u);
  EXPECT_EQ(format.dwEffects, 0x44000000u) << "weight 400, not italic, underlined or struck out";
  EXPECT_EQ(format.dwMask, 0xFC00003Fu);
  // At 96 pixels per inch a height of 20 gives 300 twips.
  EXPECT_EQ(format.yHeight, 20 * 1440 / DesktopPerInchY());
  EXPECT_EQ(std::u16string(format.szFaceName), u"Tahoma");
  EXPECT_EQ(format.wWeight, 77) << "fields not named keep the caller's";
  DeleteObject(font);

  LOGFONTA bold = plain;
  bold.lfWeight = 700;
  bold.lfItalic = 1;
  font = CreateFontIndirectA(&bold);
  ASSERT_EQ(MakeDefaultCharFormat(&format, font), 0);
  EXPECT_EQ(format.dwEffects, 0x44000003u);
  DeleteObject(font);

  ASSERT_EQ(MakeDefaultCharFormat(&format, nullptr), 0);
  LOGFONTA system {};
  GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  std::u16string face;
  // The cast through uint8_t keeps bytes above 127 from becoming negative before they are widened.
  for (const char* c = system.lfFaceName; *c; ++c) face += char16_t(uint8_t(*c));
  EXPECT_EQ(std::u16string(format.szFaceName), face) << "a null font is the system font";
  EXPECT_EQ(format.yHeight, system.lfHeight * 1440 / DesktopPerInchY());
}

TEST(RichEditHostMetrics, TheDefaultParagraphHasOneHalfInchTab) {
  PARAFORMAT format;
  // Filling the record with 0xAB first means a zero found later was really written.
  std::memset(&format, 0xAB, sizeof format);
  ASSERT_EQ(MakeDefaultParaFormat(&format, 0, 0, 96), 0);
  EXPECT_EQ(format.cbSize, 156u);
  EXPECT_EQ(format.dwMask, 0x8001003Fu);
  EXPECT_EQ(format.wAlignment, 1);
  EXPECT_EQ(format.cTabCount, 1);
  EXPECT_EQ(format.rgxTabs[0], 720);
  EXPECT_EQ(format.rgxTabs[1], 0);
  EXPECT_EQ(format.dxStartIndent, 0);
  EXPECT_EQ(format.dxRightIndent, 0);
  // The two indents come in pixels: 96 at 96 per inch is 1440 twips, and 48 is 720.
  ASSERT_EQ(MakeDefaultParaFormat(&format, 96, 48, 96), 0);
  EXPECT_EQ(format.dxStartIndent, 1440);
  EXPECT_EQ(format.dxRightIndent, 720);
}

}  // namespace
