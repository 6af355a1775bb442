// A printed field shows its value and the frame its border style gives it, outside its rectangle,
// and no entry box: a field without a border prints its text alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "forms/printing/tests/PrintFixture.h"

namespace {

constexpr int16_t kTop = kHeader + 4, kBottom = kDetail - 4;
constexpr int16_t kPlainLeft = 200, kPlainRight = 300, kFramedLeft = 320, kFramedRight = 420;

bool Dark(uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128; }

// Dark pixels along a row of the page from left to right (page pixels).
int DarkAlongRow(const DecodedImage& page, int y, int left, int right) {
  int dark = 0;
  for (int x = left; x < right; ++x) dark += Dark(page.pixels[size_t(y) * page.width + x]);
  return dark;
}

class PrintedFields : public PrintFixture {};

TEST_F(PrintedFields, AFieldPrintsItsTextAndOnlyTheFrameItsBorderGivesIt) {
  FormPages pages;
  pages.Resize(2);
  auto field = [&pages](int16_t left, int16_t right, int16_t border) {
    auto* f = new FieldObject;
    f->tableNumber = 1;
    f->fieldNumber = 1;
    f->hasStoredEvents = true;
    f->font.size = 12;
    f->borderStyle = border;
    f->bounds = {kTop, left, kBottom, right};
    AppendToChain(pages[1].first, pages[1].last, f, nullptr);
  };
  field(kPlainLeft, kPlainRight, 0);
  field(kFramedLeft, kFramedRight, 1);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(WriteStoredForm(&bytes, pages, FormHeader{}), 0);
  Replace(kFormResourceType, kOutputForm, bytes);
  Outcome o = RunLines({"%NEW CURRENT RECORD%([1])", "[1:1]:=\"Ann\"", "%STORE CURRENT RECORD%([1])",
                        "%SELECT WHOLE TABLE%([1])", "%PRINT SELECTION%([1];>)"},
                       {});
  ASSERT_EQ(o.error, 0);
  ASSERT_EQ(PageCount(), 1);
  EXPECT_NE(Text(1).find("Ann"), std::string::npos);
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  // The detail prints right below the header: the fields' rows on the page.
  const int top = kMarginTop + kTop, bottom = kMarginTop + kBottom;
  struct Case {
    const char* what;
    int left, right;
    bool framed;
  } cases[] = {{"no border", kMarginLeft + kPlainLeft, kMarginLeft + kPlainRight, false},
               {"a plain border", kMarginLeft + kFramedLeft, kMarginLeft + kFramedRight, true}};
  for (const Case& c : cases) {
    const int width = c.right - c.left;
    // The row just above the rectangle and the one at its top edge, where an entry box would be.
    const int above = DarkAlongRow(page, top - 1, c.left, c.right) + DarkAlongRow(page, top - 2, c.left, c.right);
    int edge = 0;
    for (int y : {top, top + 1, bottom - 2, bottom - 1}) edge = std::max(edge, DarkAlongRow(page, y, c.left, c.right));
    if (c.framed) EXPECT_GT(above, width * 3 / 4) << c.what << ": its frame one pixel outside";
    else EXPECT_LT(above, width / 10) << c.what << ": nothing around it but the text";
    EXPECT_LT(edge, width / 4) << c.what << ": no entry box inside";
  }
}

// A number field prints its value's digits as they stand: the sign, zero and the widest long
// values, and a fraction in its short form.
TEST_F(PrintedFields, ANumberFieldPrintsItsExactDigits) {
  struct Case {
    const char* age;
    const char* salary;
  } cases[] = {{"0-7", "0.5"}, {"0", "0-1234.25"}, {"42", "1.5*10000000000.0*10000000000.0"},
               {"2147483647", "123456789012345.0"}, {"0-2147483647", "0-0.001"}};
  FormBytes f;
  f.Head(1);
  f.Field(kHeader + 2, 100, kDetail - 2, 300, 0, kAge, nullptr, std::string(), std::string(), 0);
  f.Field(kHeader + 2, 320, kDetail - 2, 560, 0, kSalary, nullptr, std::string(), std::string(), 0);
  f.End();
  Replace(kFormResourceType, kOutputForm, f.bytes);
  std::vector<std::string> lines;
  for (const Case& c : cases)
    lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:2]:=") + c.age,
                               std::string("[1:3]:=") + c.salary, "%STORE CURRENT RECORD%([1])"});
  lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:2];>)", "%PRINT SELECTION%([1];>)"});
  ASSERT_EQ(RunLines(lines, {}).error, 0);
  ASSERT_EQ(PageCount(), 1);
  std::istringstream text(Text(1));
  std::set<std::string> words{std::istream_iterator<std::string>(text), std::istream_iterator<std::string>()};
  for (const char* shown : {"-7", "0.5", "0", "-1234.25", "42", "1.5e+20", "2147483647", "123456789012345",
                            "-2147483647", "-0.001"})
    EXPECT_EQ(words.count(shown), 1u) << shown << " in: " << Text(1);
}

}  // namespace
