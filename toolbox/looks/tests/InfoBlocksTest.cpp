// The information blocks: a bevel button's parameter string, its line breaks and merges, the tabs'
// scrolling, and the gauges' graduation and fraction over their range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/looks/ParamStringMerger.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_TabInfoBlock.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"

namespace {

// Byte 0 holds the length and the text starts at byte 1, so "Tab" is stored as 3, 'T', 'a', 'b'
// with zeros after it. Keep texts to 255 characters: a longer one has its length taken modulo 256
// and is cut.
struct PString {
  explicit PString(const char* text) {
    bytes[0] = uint8_t(std::strlen(text));
    std::memcpy(bytes + 1, text, bytes[0]);
  }
  unsigned char bytes[256] = {};
};

std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(BevelInfoBlock, ParametersParseIntoTheirFields) {
  struct Case {
    const char* text;
    bool parsed;
    const char* title;
    int16_t style;
    int16_t marginH;
    int16_t menuKind;
  };
  // Fields are separated by semicolons. In "Square;;;0;1;0;0;4;10;0;0" the seventh field, 0, gives
  // the style, the eighth, 4, the horizontal margin, and the eleventh, 0, the menu kind. "Plain"
  // has no semicolon, so it does not count as parsed: the title stays empty and the margin keeps
  // its default of 10.
  const Case cases[] = {
      {"Plain", false, "", kBevelPlainFrame, 10, kBevelNoMenu},
      {"Square;;;0;1;0;0;4;10;0;0", true, "Square", kBevelSquare, 4, kBevelNoMenu},
      {"Menu;;;0;1;0;2;10;10;0;1", true, "Menu", kBevelButton, 10, kBevelMenuWhole},
      {"Arrow;;;0;1;0;2;10;10;0;2", true, "Arrow", kBevelButton, 10, kBevelMenuFromArrow},
      {"Header;;;0;1;0;1970;10;10;0;0", true, "Header", kBevelHeader, 10, kBevelNoMenu},
  };
  for (const Case& c : cases) {
    // A new block for each case, so that a field left over from the case before cannot satisfy
    // this one.
    VI_BevelInfoBlock block;
    PString text(c.text);
    block.ParseParameters(text.bytes);
    EXPECT_EQ(block.parsed != 0, c.parsed) << c.text;
    EXPECT_EQ(Str(block.title), c.title) << c.text;
    EXPECT_EQ(block.style, c.style) << c.text;
    EXPECT_EQ(block.marginH, c.marginH) << c.text;
    EXPECT_EQ(block.menuKind, c.menuKind) << c.text;
  }
}

TEST(BevelInfoBlock, BackslashesBreakLinesAndADoubledOneStays) {
  struct Case {
    const char* title;
    const char* converted;
    bool broken;
  };
  // In C++ source "\\" is one backslash. A single one becomes a carriage return and the result is
  // true; a pair shrinks to one backslash and the result is false, so the length byte must drop
  // from 8 to 7 as well.
  const Case cases[] = {{"One\\Two", "One\rTwo", true}, {"One\\\\Two", "One\\Two", false}, {"Plain", "Plain", false}};
  for (const Case& c : cases) {
    VI_BevelInfoBlock block;
    PString title(c.title);
    // The copy reads as many bytes as the block's title holds, so that field may not grow beyond
    // the 256 bytes of a PString.
    std::memcpy(block.title, title.bytes, sizeof block.title);
    VIObj object;
    EXPECT_EQ(block.ConvertLineBreaks(object), c.broken) << c.title;
    EXPECT_EQ(Str(block.title), c.converted) << c.title;
  }
}

TEST(BevelInfoBlock, OnlySomeStylesAreClickable) {
  struct Case {
    int16_t style;
    bool clickable;
  };
  const Case cases[] = {{kBevelBarBackground, false}, {kBevelGroupHeader, true}, {kBevelButton, true}};
  for (const Case& c : cases) {
    VI_BevelInfoBlock block;
    block.style = c.style;
    EXPECT_EQ(block.IsClickable(), c.clickable) << "style " << c.style;
  }
}

TEST(ParamStringMerger, ChangedFieldsReplaceTheBasesAndEmptyOnesKeepThem) {
  struct Case {
    const char* base;
    const char* changed;
    const char* merged;
  };
  // With ";x" the first field is empty and the third absent, so a and c stay and only b is
  // replaced. A wholly empty changed string is different: it gives an empty result, not the base.
  const Case cases[] = {{"a;b;c", ";x", "a;x;c"}, {"a;b;c", "", ""}, {"a;b;c", "p;q;r", "p;q;r"}};
  for (const Case& c : cases) {
    PString base(c.base), changed(c.changed);
    unsigned char out[256] = {};
    // The constructor does the whole merge; the result is read from out and no method is called on
    // the object.
    ParamStringMerger merge(base.bytes, changed.bytes, out);
    EXPECT_EQ(Str(out), c.merged) << c.base << " with " << c.changed;
  }
}

TEST(TabInfoBlock, ScrollingStopsAtEitherEnd) {
  VI_TabInfoBlock tabs(3);
  PString label("Tab");
  for (int16_t i = 0; i < 3; ++i) tabs.SetTab(i, label.bytes, i == 0, true, 0);
  // The visible range is set by hand, as nothing is drawn here. With three tabs the last index is
  // 2: ScrollRight refuses while lastVisible is 2, and with 1 it moves firstVisible from 0 to 1.
  tabs.firstVisible = 0;
  tabs.lastVisible = 2;
  EXPECT_FALSE(tabs.ScrollRight()) << "the last tab is shown";
  EXPECT_EQ(tabs.firstVisible, 0);
  EXPECT_FALSE(tabs.ScrollLeft());
  tabs.lastVisible = 1;
  EXPECT_TRUE(tabs.ScrollRight());
  EXPECT_EQ(tabs.firstVisible, 1);
  EXPECT_TRUE(tabs.ScrollLeft());
  EXPECT_EQ(tabs.GetTab(3), nullptr) << "outside the table";
  EXPECT_EQ(tabs.GetTab(-1), tabs.GetTab(0)) << "-1 is the selected tab";
}

TEST(ThermoRulerInfo, GraduationNeedsStepsOfFivePixelsAndARange) {
  struct Case {
    double minimum, maximum, step;
    int16_t width;
    bool graduated;
  };
  const Case cases[] = {{0, 100, 1, 200, false},   // 100 steps of 2 pixels
                        {0, 100, 10, 200, true},   // 10 steps of 20
                        {50, 50, 10, 200, false},  // an empty range
                        {100, 0, 10, 200, false},  // a reversed one
                        {0, 100, 0, 200, false}};  // no step
  for (const Case& c : cases) {
    VI_RangeRecord range{c.minimum, c.maximum, c.step, 0, kGaugeShowGraduation, {0}};
    VIObj ruler;
    ruler.data.lookKind = kLookRuler;
    ruler.SetBounds(TbRect{0, 0, 24, c.width});
    // The ruler keeps only the address of the range, as an integer, so the range must outlive both
    // the ruler and the info built from it.
    ruler.data.result = reinterpret_cast<intptr_t>(&range);
    ruler.data.flags = kIObjActiveValue;
    ruler.data.numValue = 50;
    VI_ThermoRulerInfo info(ruler);
    EXPECT_EQ(info.graduationOn != 0, c.graduated) << c.minimum << " to " << c.maximum << " by " << c.step;
    if (c.maximum <= c.minimum) EXPECT_EQ(info.GetFraction(), 0) << "an empty range has no fraction to divide";
  }
}

}  // namespace
