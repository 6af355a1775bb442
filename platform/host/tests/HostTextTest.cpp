/*
 * Checks font name mapping, font metrics, text measuring and the place where drawn text lands.
 * Exact numbers come from the Liberation fonts, so these must be installed for the tests to hold.
 * The fixed-pitch one at an em of 20 is used wherever widths are worked out by hand, since each
 * character is then 12 pixels wide. Where glyph shapes decide, the tests only set limits on the
 * ink.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

// A negative height asks for an em size, a positive one for a cell height. The structure starts
// zeroed and the copy stops one byte short, so the name stays terminated. The caller has to see
// that the font is deleted.
HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

TEST(HostTextTest, WindowsAndMacintoshNamesMapToTheInstalledFamilies) {
  struct Case {
    const char* name;
    const char* family;
  };
  const Case cases[] = {{"Arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
                        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
                        {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"},
                        {"MS Sans Serif", "DejaVu Sans"},     {"Tahoma", "DejaVu Sans"},
                        {"Geneva", "DejaVu Sans"},            {"Chicago", "DejaVu Sans"},
                        {"DejaVu Serif", "DejaVu Serif"}};
  // The lower-case entry shows that case does not matter, and the last one that an installed
  // family maps to itself.
  for (const Case& c : cases) EXPECT_EQ(HostFontFamilyFor(c.name), c.family) << c.name;
}

TEST(HostTextTest, MetricsAreTheFontsWindowsAscentAndDescentAtTheEmSize) {
  TestCanvas c(10, 10);
  Selected font(c.dc(), Font("Arial", -2048 / 64));  // em 32
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
  // Liberation Sans: 2048 units to the em, Windows ascent 1854, descent 434.
  EXPECT_EQ(tm.tmAscent, 29);  // 1854 / 64 = 28.97
  EXPECT_EQ(tm.tmHeight, 36);  // 2288 / 64 = 35.75
  // 434 / 64 = 6.78 rounds to 7, which together with the ascent of 29 gives the height of 36. The
  // internal leading is what the height has beyond the em.
  EXPECT_EQ(tm.tmDescent, 7);
  EXPECT_EQ(tm.tmInternalLeading, 36 - 32);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "set for proportional fonts, as on Windows";
  char face[LF_FACESIZE];
  GetTextFaceA(c.dc(), sizeof face, face);
  // The name asked for is reported, not the family that stands in for it.
  EXPECT_STREQ(face, "Arial");
}

// The reverse of the em case above: the font has to be scaled until ascent and descent together
// make 36 pixels.
TEST(HostTextTest, APositiveHeightIsTheCellHeight) {
  TestCanvas c(10, 10);
  Selected font(c.dc(), Font("Arial", 36));
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 36);
}

TEST(HostTextTest, ExtentsAddUpTheAdvancesOfTheFont) {
  TestCanvas c(10, 10);
  Selected font(c.dc(), Font("Courier New", -20));
  SIZE size;
  // Liberation Mono advances 1229 of 2048 units: 12 pixels at an em of 20.
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "abcdefgh", 8, &size));
  EXPECT_EQ(size.cx, 8 * 12);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc(), &tm);
  EXPECT_EQ(size.cy, tm.tmHeight);
  EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), "", 0, &size));
  EXPECT_EQ(size.cx, 0);
  // Replaces the fixed-pitch font, since the checks that follow need letters of different widths.
  SelectObject(c.dc(), Font("Arial", -24));
  SIZE a, b, ab;
  GetTextExtentPoint32A(c.dc(), "W", 1, &a);
  GetTextExtentPoint32A(c.dc(), "i", 1, &b);
  GetTextExtentPoint32A(c.dc(), "Wi", 2, &ab);
  EXPECT_GT(a.cx, b.cx);
  EXPECT_EQ(ab.cx, a.cx + b.cx) << "no kerning, as GDI";
  const char16_t wide[] = u"Wi";
  SIZE w;
  GetTextExtentPoint32W(c.dc(), wide, 2, &w);
  EXPECT_EQ(w.cx, ab.cx);
  // The font is deleted only after a stock font has taken its place, as an object still selected
  // must not be deleted.
  DeleteObject(SelectObject(c.dc(), GetStockObject(SYSTEM_FONT)));
}

TEST(HostTextTest, ExtentsTellHowManyCharactersFit) {
  TestCanvas c(10, 10);
  Selected font(c.dc(), Font("Courier", -20));
  int fit = -1, extents[5];
  SIZE size;
  GetTextExtentExPointA(c.dc(), "abcde", 5, 40, &fit, extents, &size);
  // The running widths are 12, 24, 36, 48 and 60, so three characters fit into 40. The widths and
  // the size still cover the whole string, past the point where it stops fitting.
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(extents[0], 12);
  EXPECT_EQ(extents[4], 60);
  EXPECT_EQ(size.cx, 60);
}

TEST(HostTextTest, TextLandsInItsCellFromTheReferencePoint) {
  TestCanvas c(200, 60);
  Selected font(c.dc(), Font("Arial", -30));
  SetBkMode(c.dc(), TRANSPARENT);
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc(), &tm);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "HHH", 3, &size);
  // With the default alignment the point is the top left of the cell, so the baseline is one
  // ascent below 10. The glyphs' own side gaps keep the ink a little inside the cell, hence limits
  // and not equalities.
  TextOutA(c.dc(), 20, 10, "HHH", 3);
  RECT ink = c.BoundsNot(kWhite);
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 20 + size.cx);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + tm.tmAscent) << "capitals stand on the baseline";
  EXPECT_GT(ink.bottom, 10 + tm.tmAscent - 3);
  c.Clear(kWhite);
  // The point now marks the right end of the baseline: the text reaches back from 150, and
  // capitals end at row 40.
  SetTextAlign(c.dc(), TA_BASELINE | TA_RIGHT);
  TextOutA(c.dc(), 150, 40, "HHH", 3);
  ink = c.BoundsNot(kWhite);
  EXPECT_LE(ink.right, 150);
  EXPECT_GE(ink.left, 150 - size.cx);
  EXPECT_LE(ink.bottom, 40);
}

TEST(HostTextTest, AnOpaqueBackgroundFillsTheTextCell) {
  TestCanvas c(100, 40);
  Selected font(c.dc(), Font("Arial", -20));
  SetBkColor(c.dc(), kBlue);
  SetTextColor(c.dc(), kRed);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "ab", 2, &size);
  TextOutA(c.dc(), 5, 5, "ab", 2);
  // The background mode is opaque by default, so what is not white is the whole cell and matches
  // the measured size exactly.
  RECT cell = c.BoundsNot(kWhite);
  EXPECT_EQ(cell.left, 5);
  EXPECT_EQ(cell.top, 5);
  EXPECT_EQ(cell.right, 5 + size.cx);
  EXPECT_EQ(cell.bottom, 5 + size.cy);
  EXPECT_GT(c.Count(kRed), 0);
}

TEST(HostTextTest, UpdatingTheCurrentPositionMovesItByTheExtent) {
  TestCanvas c(200, 40);
  Selected font(c.dc(), Font("Courier New", -20));
  SetTextAlign(c.dc(), TA_BASELINE | TA_UPDATECP);
  MoveToEx(c.dc(), 10, 30, nullptr);
  // With this alignment the coordinates passed are ignored and the text starts at the current
  // position.
  TextOutA(c.dc(), 0, 0, "abc", 3);
  const int advances[2] = {30, 5};
  ExtTextOutA(c.dc(), 0, 0, 0, nullptr, "de", 2, advances);
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  // The first string moves the position by 3 * 12 = 36; the second by the advances given, 30 + 5,
  // in place of the font's own.
  EXPECT_EQ(p.x, 10 + 36 + 35);
  EXPECT_EQ(p.y, 30);
}

TEST(HostTextTest, EscapementTurnsTheTextCounterClockwise) {
  TestCanvas c(100, 100);
  LOGFONTA lf{};
  lf.lfHeight = -20;
  // Escapement is in tenths of a degree, so 900 is a quarter turn.
  lf.lfEscapement = 900;
  std::strcpy(lf.lfFaceName, "Arial");
  Selected font(c.dc(), CreateFontIndirectA(&lf));
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextAlign(c.dc(), TA_BASELINE | TA_LEFT);
  SIZE size;
  GetTextExtentPoint32A(c.dc(), "HHHH", 4, &size);
  TextOutA(c.dc(), 50, 90, "HHHH", 4);
  RECT ink = c.BoundsNot(kWhite);
  EXPECT_LE(ink.bottom, 90) << "upwards from the reference point";
  EXPECT_GE(ink.top, 90 - size.cx);
  // The run ends one text width above the start; five pixels are allowed for the gap beside the
  // last glyph.
  EXPECT_LT(ink.top, 90 - size.cx + 5);
  EXPECT_LE(ink.right, 50) << "the glyphs stand to the left of an upward baseline";
  EXPECT_LT(ink.right - ink.left, size.cx / 2);
}

TEST(HostTextTest, ClippedTextStaysInItsRectangle) {
  TestCanvas c(100, 40);
  Selected font(c.dc(), Font("Arial", -30));
  SetBkMode(c.dc(), TRANSPARENT);
  SetBkColor(c.dc(), kBlue);
  RECT box{10, 0, 30, 40};
  // The rectangle is filled because of the flag, even in transparent mode. The text starts at 0,
  // left of the box, so the bounds below also show that it was clipped.
  ExtTextOutA(c.dc(), 0, 0, ETO_CLIPPED | ETO_OPAQUE, &box, "WWWW", 4, nullptr);
  RECT ink = c.BoundsNot(kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 30);
  EXPECT_EQ(c.Count(kWhite, 10, 0, 30, 40), 0) << "opaque: the rectangle filled";
}

TEST(HostTextTest, MeasuredTextBoxesCountLinesAndTheWidestOne) {
  TestCanvas c(10, 10);
  Selected font(c.dc(), Font("Courier New", -20));
  TEXTMETRICA tm;
  GetTextMetricsA(c.dc(), &tm);
  RECT r{0, 0, 10000, 10000};
  int height = DrawTextExA(c.dc(), "abc\r\nabcdef", -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_EDITCONTROL, nullptr);
  EXPECT_EQ(height, 2 * tm.tmHeight);
  EXPECT_EQ(r.right, 6 * 12);
  EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
  // Nine characters fit on a line. "one two" takes seven, "three four" would need ten and is
  // broken, and the box shrinks to the widest line, 7 * 12.
  RECT narrow{0, 0, 12 * 9, 10000};
  height = DrawTextExA(c.dc(), "one two three four", -1, &narrow, DT_CALCRECT | DT_WORDBREAK, nullptr);
  EXPECT_EQ(height, 3 * tm.tmHeight) << "one two / three / four";
  EXPECT_EQ(narrow.right, 7 * 12);
  RECT prefix{0, 0, 10000, 10000};
  // Without DT_NOPREFIX the ampersand only marks the next letter, so four characters are measured.
  DrawTextExA(c.dc(), "&File", -1, &prefix, DT_CALCRECT, nullptr);
  EXPECT_EQ(prefix.right, 4 * 12) << "the prefix character is not drawn";
}

}  // namespace
