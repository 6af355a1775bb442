/*
 * Checks how a VCompositeInputFilter turns a pattern into a mask, fits a value into it, gets the
 * value back and finds the positions that can be typed in. The filters stand alone without a view,
 * so tables of patterns and positions are enough.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolbox/text/VCompositeInputFilter.h"

namespace {

// Cuts each unit to one byte, which is right only for ASCII, the only characters used here.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(VCompositeInputFilterTest, PatternsGiveTheirMasksAndFormatValues) {
  struct Case {
    const char16_t* pattern;
    const char* mask;
    const char16_t* source;
    const char* formatted;
  };
  // A refused character uses up its place and leaves the placeholder there: "1a2" under digits
  // gives "1_2". Missing characters leave placeholders too, as "(12_)" shows. A pattern without
  // positions lets the value through.
  const Case kCases[] = {
      {u"(###) ###-####", "(___) ___-____", u"1234567890", "(123) 456-7890"},
      {u"(###)", "(___)", u"12", "(12_)"},
      {u"&9###", "___", u"1a2", "1_2"},
      {u"!*###", "***", u"", "***"},
      {u"&9", "", u"123", "123"},
      {u"", "", u"any", "any"},
      {u"&\"A-F;0-9\"##", "__", u"C7", "C7"},
      {u"&\"A-F;0-9\"##", "__", u"g7", "_7"},
      {u"&\"xyz\"#", "_", u"y", "y"},
      {u"&\"", "", u"x", ""},
      {u"!", "", u"x", "x"},
      {u"ab@c", "ab@c", u"", "ab@c"},
  };
  for (const Case& c : kCases) {
    VCompositeInputFilter filter(c.pattern);
    EXPECT_EQ(Narrow(*filter.GetMask()), c.mask) << Narrow(c.pattern);
    std::u16string out;
    filter.FormatValue(c.source, out);
    EXPECT_EQ(Narrow(out), c.formatted) << Narrow(c.pattern) << " with " << Narrow(c.source);
  }
}

TEST(VCompositeInputFilterTest, TypedPositionsAcceptTheirRangesAndExtractionGivesThemBack) {
  VCompositeInputFilter phone(u"(###) ###-####");
  std::u16string masked, value;
  phone.FormatValue(u"1234567890", masked);
  phone.ExtractValue(masked, value);
  EXPECT_EQ(Narrow(value), "1234567890");
  EXPECT_FALSE(phone.Accepts(0, u'1')) << "a literal position";
  EXPECT_TRUE(phone.Accepts(1, u'x')) << "any character without a range";
  VCompositeInputFilter digits(u"&9");
  // This pattern has a range but no positions, so the range applies at any index, even 500.
  EXPECT_TRUE(digits.Accepts(500, u'7'));
  EXPECT_FALSE(digits.Accepts(0, u'a'));
  struct Move {
    int32_t from, next, previous;
  };
  // The mask has editable places at 1 to 3, 6 to 8 and 10 to 13. From the bracket at 4 the next is
  // 6 and the previous 3; an editable place answers itself, and -1 means there is none.
  const Move kMoves[] = {{0, 1, -1}, {2, 2, 2}, {4, 6, 3}, {13, 13, 13}, {14, -1, 13}};
  for (const Move& m : kMoves) {
    int32_t p = m.from;
    phone.NextEditablePosition(p);
    EXPECT_EQ(p, m.next) << "next from " << m.from;
    p = m.from;
    phone.PreviousEditablePosition(p);
    EXPECT_EQ(p, m.previous) << "previous from " << m.from;
  }
  VCompositeInputFilter none(u"&\"\"##");
  EXPECT_FALSE(none.Accepts(0, u'a')) << "an empty list refuses every character";
  std::u16string huge(100000, u'#');
  VCompositeInputFilter bounded(huge);
  EXPECT_EQ(bounded.GetMask()->size(), 255u) << "patterns are read to 255 characters";
}

}  // namespace
