// The style table read bounded by its bytes: the entry chosen by the look, the long form's count checked
// against its sheet, and tables too short for three entries refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/DialogStyleTable.h"

namespace {

// Builds style tables byte by byte, high byte first, and checks what ParseDialogStyleTable takes
// from them. Table lays down a header and three entries, the test damages copies of it, and each
// case compares the parsed fonts, sizes and style with the entries written. The first entry is
// expected as the font to replace; the look picks the second or third as its replacement.
void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}

// An entry is 68 bytes: the name's length at 0, the name from 1, the size at 64 and 65, the style
// at 66. A name may have at most 63 characters before it runs into the size.
void PutEntry(std::vector<uint8_t>& b, const std::string& font, int size, uint8_t style) {
  std::vector<uint8_t> entry(68, 0);
  entry[0] = uint8_t(font.size());
  std::copy(font.begin(), font.end(), entry.begin() + 1);
  entry[64] = uint8_t(size >> 8);
  entry[65] = uint8_t(size);
  entry[66] = style;
  b.insert(b.end(), entry.begin(), entry.end());
}

// A table of one sheet; the long form has a count and room for 5 entries.
std::vector<uint8_t> Table(bool longForm, int count) {
  std::vector<uint8_t> b;
  Put16(b, 1);
  Put16(b, 0);
  b.resize(b.size() + 32, 0);
  Put16(b, longForm ? 5 : 0);
  if (longForm) Put16(b, count);
  PutEntry(b, "Geneva", 9, 0);
  PutEntry(b, "MS Sans Serif", 8, 0);
  PutEntry(b, "Tahoma", 10, 1);
  // Five entries of 68 bytes after the 40 bytes of header and counts make 380, which is 4 + 376;
  // the two entries not written stay zero.
  if (longForm) b.resize(4 + 376, 0);
  return b;
}

int16_t FontNumber(const char* name) {
  unsigned char pascal[64];
  pascal[0] = uint8_t(std::char_traits<char>::length(name));
  std::copy(name, name + pascal[0], pascal + 1);
  int16_t number = 0;
  TbGetFontNumber(pascal, &number);
  return number;
}

TEST(DialogStyleTable, TheLookChoosesTheReplacementAndBadTablesChangeNothing) {
  struct Case { const char* what; std::vector<uint8_t> bytes; bool classic; bool parsed; int16_t size; uint8_t style; };
  std::vector<uint8_t> shortTable = Table(false, 3);
  // The short form is 36 + 2 + 3 * 68 = 242 bytes, so 241 leave the third entry incomplete.
  std::vector<uint8_t> cut(shortTable.begin(), shortTable.end() - 1);
  std::vector<uint8_t> noSheets = shortTable;
  // This is the low byte of the leading sheet count, which turns from 1 to 0.
  noSheets[1] = 0;
  const Case kCases[] = {
      {"short form, classic", shortTable, true, true, 8, 0},
      {"short form, themed", shortTable, false, true, 10, 1},
      {"long form", Table(true, 3), false, true, 10, 1},
      {"long form, count beyond its sheet", Table(true, 6), false, false, 0, 0},
      {"long form, two entries", Table(true, 2), false, false, 0, 0},
      {"one byte short", cut, false, false, 0, 0},
      {"no sheet", noSheets, false, false, 0, 0},
  };
  for (const Case& c : kCases) {
    DialogStyleSwap swap;
    swap.to.size = 0;
    EXPECT_EQ(ParseDialogStyleTable(c.bytes.data(), int32_t(c.bytes.size()), c.classic, &swap), c.parsed) << c.what;
    // A refused table has no fonts to compare.
    if (!c.parsed) continue;
    EXPECT_EQ(swap.from.font, FontNumber("Geneva")) << c.what;
    EXPECT_EQ(swap.from.size, 9) << c.what;
    EXPECT_EQ(swap.to.font, FontNumber(c.classic ? "MS Sans Serif" : "Tahoma")) << c.what;
    EXPECT_EQ(swap.to.size, c.size) << c.what;
    EXPECT_EQ(swap.to.style, c.style) << c.what;
  }
  EXPECT_FALSE(ParseDialogStyleTable(nullptr, 0, false, nullptr));
}

}  // namespace
