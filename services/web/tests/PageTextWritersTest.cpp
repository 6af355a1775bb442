// The ways a text goes into an entry's page: HTML text keeps a text block's lines apart by "<BR>",
// an attribute's or a text area's value by the line end only, and only the form's own text may be
// HTML already.
#include <gtest/gtest.h>

#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "services/web/WebEntryPages.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"

namespace {

TEST(PageTextWriters, WriteEachModeAsItsTableSays) {
  UseWebCharacterSet(WebCharacterSet{});
  const std::string marker = "/%23%2312.3";
  struct Case {
    const char* what;
    std::string text;
    WebTextMode mode;
    const std::string* htmlMarker;
    std::string written;
  };
  const Case cases[] = {
      {"raw", "a<b\rc", kWebTextRaw, nullptr, "a<b\rc"},
      {"html lines", "a<b\r\nc&d\re", kWebTextHtml, nullptr, WebHtml("a<b") + "<BR>\r\n" + WebHtml("c&d") + "<BR>\r\ne"},
      {"html ending in a line end", "x\r", kWebTextHtml, nullptr, "x<BR>\r\n"},
      {"value lines", "a<b\rc", kWebTextValue, nullptr, WebHtml("a<b") + "\r\nc"},
      {"url", "a b/c", kWebTextUrl, nullptr, EncodeWebTextDefault("a b/c", kWebEncodeUrl)},
      {"character set", "caf\x8E", kWebTextCharset, nullptr, "caf\xE9"},
      {"a user's value is never HTML", "\x01<B>x</B>", kWebTextHtml, nullptr, WebHtml("\x01<B>x</B>")},
      {"the form's own HTML", "\x01<B>x</B>", kWebTextHtml, &marker, "<B>x</B>\r"},
      {"the form's own HTML keeps its links in the context", "\x01<A HREF=\"p.html\">p</A>", kWebTextHtml, &marker,
       "<A HREF=\"/Q9file/_/p.html" + marker + "\">p</A>\r"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    WriteTextBlock(out, c.text, c.mode, c.htmlMarker);
    EXPECT_EQ(out, "<" + c.written) << c.what;
  }
}

}  // namespace

namespace {

// A text is written in a fixed-width font when the form's font gives "i" and "M" one width, and only
// while the pages keep the form's characters (the program's own set).
TEST(PageTextWriters, WriteATextInFixedWidthOnlyForAFixedWidthFontInTheProgramsOwnSet) {
  struct Case {
    const char* what;
    int16_t font;
    int16_t set;
    bool fixed;
  };
  const Case cases[] = {
      {"Courier in the program's set", 22, -1, true},
      {"Helvetica in the program's set", 21, -1, false},
      {"Courier in Latin-1", 22, 0, false},
  };
  for (const Case& c : cases) {
    CurrentWebState().server.settings.characterSet.number = c.set;
    RuntimeObjectRecord o;
    o.font = c.font;
    o.size = 12;
    EXPECT_EQ(IsMonospacedFont(o), c.fixed) << c.what;
    EXPECT_EQ(WebStyledText(o, "x").find("<TT>x</TT>") != std::string::npos, c.fixed) << c.what;
  }
}

}  // namespace

namespace {

// Input sizes are counted in characters of our default font and rows in the object's own line
// height, so that a wider field or a larger font shows as such in the page.
TEST(PageTextWriters, MeasureInputSizesInTheFontsOwnWidthsAndLineHeights) {
  const int one = GetColumnsForWidth(1000);
  EXPECT_GT(one, 1000 / 20) << "a character of 12 points is narrower than 20 pixels";
  EXPECT_LT(one, 1000 / 3) << "and wider than 3";
  struct Case {
    const char* what;
    int width;
    int columns;
  };
  const Case cases[] = {
      {"no width", 0, 1},
      {"a width below one character", 2, 1},
      {"twice the width, twice the characters", 2000, 2 * one},
  };
  for (const Case& c : cases) EXPECT_NEAR(GetColumnsForWidth(c.width), c.columns, 1) << c.what;
  const int twelve = GetFontLineHeight(22, 12);
  EXPECT_GE(twelve, 12) << "a line holds its font's size";
  EXPECT_EQ(GetFontLineHeight(22, 0), twelve) << "no size is 12 points";
  EXPECT_GT(GetFontLineHeight(22, 36), 2 * twelve) << "a font three times as large has lines more than twice as tall";
}

}  // namespace
