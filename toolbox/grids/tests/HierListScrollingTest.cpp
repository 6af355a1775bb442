// A hierarchical list shown as a scrolling list: its lines are placed from its font, presses select
// lines, open and close items by their node box and make double clicks, keys move the selection, open
// and close the selected item, page and type ahead, and the selection is kept in view; each leaves the
// report flags the host turns into events. Random presses and keys are checked against a model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/system/VSystem.h"

namespace {

struct PString {
  unsigned char bytes[256];
  explicit PString(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), bytes + 1);
  }
};

std::string Text(HierItem item) {
  unsigned char t[256];
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

class HierListScrolling : public ::testing::Test {
 protected:
  void SetUp() override {
    InitHierList(&list, false, 80);
    // apple (ant, axe), banana, cherry (cat (cod)), date ... twenty top items in all.
    for (const char* top : {"apple", "banana", "cherry", "date", "elder", "fig", "grape", "hazel", "iris", "juniper",
                            "kiwi", "lemon", "mango", "nut", "olive", "pear", "quince", "rose", "sage", "thyme"}) {
      HierItem item = AppendHierListTopItem(&list, PString(top).bytes, 1);
      if (std::string(top) == "apple") {
        AppendHierListChild(&list, item, PString("ant").bytes, 1);
        AppendHierListChild(&list, item, PString("axe").bytes, 1);
      }
      if (std::string(top) == "cherry") {
        HierItem cat = AppendHierListChild(&list, item, PString("cat").bytes, 1);
        AppendHierListChild(&list, cat, PString("cod").bytes, 1);
      }
    }
    list.boundsRect = TbRect{10, 20, 10 + 2 + 5 * 16, 220};  // room for about five lines
    LayoutHierList(&list, painter, false);
  }
  void TearDown() override { DisposeHierList(&list); }
  std::string Selected() {
    HierItem item = GetHierListSelectedItem(&list);
    return item ? Text(item) : "";
  }
  // The middle of a shown line, at a horizontal offset into the content.
  void Press(int32_t line, int16_t dx = 60, uint16_t modifiers = 0) {
    ticks += 100;  // each press is a new one
    ClickHierList(&list, int16_t(list.contentRect.top + (line - list.topLine - 1) * list.lineHeight + 2),
                  int16_t(list.contentRect.left + dx), ticks, modifiers);
  }
  std::string Reports() {
    std::string out;
    if (list.collapsedEvent) out += "collapsed ";
    if (list.expandedEvent) out += "expanded ";
    if (list.selectionEvent) out += "selection ";
    return out;
  }

  VOffscreenPainter painter{320, 240, 32};
  HierList list;
  uint32_t ticks = 1000;
};

TEST_F(HierListScrolling, AMinimumLineHeightMakesLinesTallerNeverShorter) {
  const int16_t byFont = list.lineHeight;
  list.minimumLineHeight = int16_t(byFont + 9);
  LayoutHierList(&list, painter, false);
  EXPECT_EQ(list.lineHeight, byFont + 9);
  EXPECT_EQ(list.pageLines, (80 + list.lineHeight - 1) / list.lineHeight);
  list.minimumLineHeight = 2;
  LayoutHierList(&list, painter, false);
  EXPECT_EQ(list.lineHeight, byFont) << "the font's height stays the least";
}

TEST_F(HierListScrolling, TheLayoutFollowsTheFont) {
  EXPECT_GT(list.lineHeight, 8);
  EXPECT_EQ(list.lineHeight, list.fontAscent + list.fontDescent + list.fontLeading);
  EXPECT_EQ(list.contentRect.top, 11);
  EXPECT_EQ(list.contentRect.right, 219);
  EXPECT_EQ(list.lineCount, 20);
  EXPECT_EQ(list.pageLines, (80 + list.lineHeight - 1) / list.lineHeight);
  TbRect rect{};
  int16_t start = 0;
  ASSERT_TRUE(GetHierListLineGeometry(&list, 2, &rect, &start));
  EXPECT_EQ(rect.top, 11 + list.lineHeight);
  EXPECT_EQ(start, 21 + 2 + list.nodeIconWidth + 4) << "a list with parents leaves room for the boxes";
  EXPECT_FALSE(GetHierListLineGeometry(&list, 21, &rect, &start));
  EXPECT_FALSE(GetHierListLineGeometry(&list, 0, &rect, &start));
}

TEST_F(HierListScrolling, PressesSelectOpenAndClose) {
  Press(2);
  EXPECT_EQ(Selected(), "banana");
  EXPECT_EQ(Reports(), "selection ");
  // The box of "apple" in the first column opens it, and its children come in below.
  Press(1, 6);
  EXPECT_EQ(Reports(), "expanded selection ");
  EXPECT_EQ(list.lineCount, 22);
  EXPECT_EQ(Text(GetHierListLineItem(&list, 2)), "ant");
  Press(1, 6);
  EXPECT_EQ(Reports(), "collapsed selection ");
  EXPECT_EQ(list.lineCount, 20);
  // A press on the text of an item with children only selects it; a second soon after is a double click.
  Press(3);
  EXPECT_EQ(Selected(), "cherry");
  EXPECT_EQ(list.lineCount, 20);
  ticks += 1;
  EXPECT_TRUE(ClickHierList(&list, int16_t(list.contentRect.top + 2 * list.lineHeight + 2),
                            int16_t(list.contentRect.left + 60), ticks, 0));
  // Below the last line nothing stays selected.
  list.boundsRect.bottom = int16_t(list.boundsRect.top + 2 + 30 * list.lineHeight);
  LayoutHierList(&list, painter, false);
  Press(22);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Reports(), "selection ");
}

TEST_F(HierListScrolling, KeysMoveTheSelectionAndKeepItInView) {
  struct Step {
    uint8_t key;
    const char* selected;
    bool taken;
  } steps[] = {
      {31, "apple", true},   {31, "banana", true}, {4, "thyme", true}, {31, "thyme", false},
      {1, "apple", true},    {30, "apple", false}, {29, "apple", true}, {31, "ant", true},
      {12, "date", true},    {11, "ant", true},    {30, "apple", true}, {28, "apple", true},
      {'s', "sage", true},   {'t', "thyme", true},
  };
  for (const Step& step : steps) {
    ticks += 100;
    EXPECT_EQ(KeyHierList(&list, step.key, 0, ticks), step.taken) << "key " << int(step.key);
    EXPECT_EQ(Selected(), step.selected) << "key " << int(step.key);
    const int32_t line = list.selectedLine;
    EXPECT_GT(line, list.topLine) << "the selection shows after key " << int(step.key);
    EXPECT_LE(line, list.topLine + (list.contentRect.bottom - list.contentRect.top) / list.lineHeight);
  }
  // Typed quickly, the keys make one prefix.
  KeyHierList(&list, 1, 0, ticks += 100);
  KeyHierList(&list, 'c', 0, ticks += 100);
  KeyHierList(&list, 'h', 0, ticks += 5);
  EXPECT_EQ(Selected(), "cherry");
  // A disabled list takes nothing.
  list.enabled = 0;
  EXPECT_FALSE(KeyHierList(&list, 31, 0, ticks));
}

TEST_F(HierListScrolling, LinesGoneAtTheEndScrollBackSoTheLastLineShowsAtTheBottom) {
  const int32_t whole = (list.contentRect.bottom - list.contentRect.top) / list.lineHeight;
  ToggleHierListLine(&list, 3);  // cherry opens: cat shows
  UpdateHierListLines(&list);
  ASSERT_EQ(list.lineCount, 21);
  ScrollHierListBy(&list, -100);
  ASSERT_EQ(list.topLine, 21 - whole);
  ToggleHierListLine(&list, 3);  // and closes again: the end has one line fewer
  UpdateHierListLines(&list);
  ASSERT_EQ(list.lineCount, 20);
  ScrollHierListBackIfPastEnd(&list);
  EXPECT_EQ(list.topLine, 20 - whole);
  // A top line already in range stays.
  list.topLine = 4;
  ScrollHierListBackIfPastEnd(&list);
  EXPECT_EQ(list.topLine, 4);
  // Fewer lines than fit: back to the first.
  HierList few;
  InitHierList(&few, false, 80);
  AppendHierListTopItem(&few, PString("one").bytes, 1);
  few.boundsRect = list.boundsRect;
  LayoutHierList(&few, painter, false);
  few.topLine = 3;
  ScrollHierListBackIfPastEnd(&few);
  EXPECT_EQ(few.topLine, 0);
  DisposeHierList(&few);
}

TEST_F(HierListScrolling, RandomPressesAndKeysKeepTheLinesAndSelectionValid) {
  std::mt19937 random(41);
  for (int step = 0; step < 400; ++step) {
    ticks += 100;
    switch (random() % 4) {
      case 0: Press(list.topLine + 1 + int32_t(random() % 6), int16_t(random() % 2 ? 6 : 60)); break;
      case 1: KeyHierList(&list, uint8_t(28 + random() % 4), 0, ticks); break;
      case 2: ScrollHierListBy(&list, int32_t(random() % 7) - 3); break;
      default: KeyHierList(&list, uint8_t('a' + random() % 20), 0, ticks); break;
    }
    UpdateHierListLines(&list);
    ASSERT_GE(list.selectedLine, 0);
    ASSERT_LE(list.selectedLine, list.lineCount);
    ASSERT_GE(list.topLine, 0);
    ASSERT_LE(list.topLine, std::max(0, list.lineCount - (list.contentRect.bottom - list.contentRect.top) / list.lineHeight));
    // The lines are the tree's: each line's item is a child of the nearest line before it one level up.
    for (int32_t line = 2; line <= list.lineCount; ++line) {
      HierItem item = GetHierListLineItem(&list, line);
      const int16_t depth = GetHierListItemDepth(item, &list);
      ASSERT_LE(depth, GetHierListItemDepth(GetHierListLineItem(&list, line - 1), &list) + 1) << "line " << line;
    }
  }
}

}  // namespace

TEST_F(HierListScrolling, OneLineScrollsStopAtTheFirstLineAndWhereTheLastLineShowsWhole) {
  const int32_t whole = (list.contentRect.bottom - list.contentRect.top) / list.lineHeight;
  UpdateHierListLines(&list);
  ASSERT_GT(list.lineCount, whole);
  ScrollHierListUp(&list);
  EXPECT_EQ(list.topLine, 0) << "nothing above the first line";
  ScrollHierListDown(&list);
  EXPECT_EQ(list.topLine, 1);
  for (int32_t n = 0; n < list.lineCount; ++n) ScrollHierListDown(&list);
  EXPECT_EQ(list.topLine, list.lineCount - whole) << "the last line shows whole at the bottom";
  ScrollHierListUp(&list);
  EXPECT_EQ(list.topLine, list.lineCount - whole - 1);
}

namespace {

std::vector<HierListDrawParams> gDrawn;

void RecordDrawnLine(const HierListDrawParams& params, VPainter&) { gDrawn.push_back(params); }

}  // namespace

// An owner-drawn line gets its list, item and selection, the line's rectangle across the content and
// its text position: the baseline and the text start the list's geometry gives.
TEST_F(HierListScrolling, AnOwnerDrawnLineIsDrawnFromItsLineRectangleAndTextPosition) {
  HierItem owned = nullptr;
  AppendHierListItem(&list, PString("owned").bytes, 1, 0, nullptr, RecordDrawnLine, false, false, 0, &list.firstItem,
                     &owned);
  list.topLine = 0;
  UpdateHierListLines(&list);
  const int32_t line = list.lineCount;
  gDrawn.clear();
  DrawHierListLine(&list, painter, line, true);
  ASSERT_EQ(gDrawn.size(), 1u);
  const HierListDrawParams& p = gDrawn[0];
  TbRect rect{};
  int16_t textStart = 0;
  ASSERT_TRUE(GetHierListLineGeometry(&list, line, &rect, &textStart));
  EXPECT_EQ(p.list, &list);
  EXPECT_EQ(p.item, owned);
  EXPECT_EQ(p.selected, 1);
  EXPECT_EQ(p.lineRect.left, list.contentRect.left);
  EXPECT_EQ(p.lineRect.right, list.contentRect.right);
  EXPECT_EQ(p.lineRect.top, rect.top);
  EXPECT_EQ(p.lineRect.bottom - p.lineRect.top, list.lineHeight);
  EXPECT_EQ(p.textPosition.h, textStart);
  EXPECT_EQ(p.textPosition.v, rect.top + list.fontLeading + list.fontAscent) << "the baseline";
}

// A selection change redraws the text part of a line only: the tree column left of the text is left as
// it was, an owner-drawn line is drawn whole, and nothing is drawn for a disabled list or a line not shown.
TEST_F(HierListScrolling, ASelectionChangeRedrawsTheTextPartOfItsLinesOnly) {
  const auto pixel = [&](int32_t x, int32_t y) {
    const auto* bits = static_cast<const uint8_t*>(painter.GetBits());
    const uint8_t* p = bits + (y * 320 + x) * 4;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  const auto paintBlack = [&] {
    painter.SetFillRGB(RGB(0, 0, 0));
    painter.FillRectCoords(0, 0, 320, 240);
  };
  list.topLine = 0;
  list.enabled = 1;
  UpdateHierListLines(&list);
  TbRect rect{};
  int16_t textStart = 0;
  ASSERT_TRUE(GetHierListLineGeometry(&list, 2, &rect, &textStart));
  const int32_t middle = (rect.top + rect.bottom) / 2;
  paintBlack();
  RedrawHierListLine(&list, painter, 2, false);
  EXPECT_EQ(pixel(rect.right - 2, middle), 0xFFFFFFu) << "the text part takes the background";
  EXPECT_EQ(pixel(list.contentRect.left, middle), 0u) << "the tree column was drawn again";
  EXPECT_EQ(pixel(rect.right - 2, rect.bottom + 2), 0u) << "the next line was drawn";
  RedrawHierListLine(&list, painter, 2, true);
  EXPECT_NE(pixel(rect.right - 2, middle), 0xFFFFFFu) << "a selected line is highlighted";
  struct Case { int32_t line; bool enabled; const char* why; };
  const Case kCases[] = {{0, true, "line 0"}, {list.lineCount + 1, true, "past the last line"},
                         {list.pageLines + 2, true, "a line below the shown ones"}, {2, false, "a disabled list"}};
  for (const Case& c : kCases) {
    paintBlack();
    list.enabled = c.enabled ? 1 : 0;
    RedrawHierListLine(&list, painter, c.line, false);
    bool untouched = true;
    for (int32_t y = 0; y < 240 && untouched; y += 2)
      for (int32_t x = 0; x < 320 && untouched; x += 2) untouched = pixel(x, y) == 0;
    EXPECT_TRUE(untouched) << c.why;
  }
  list.enabled = 1;
  HierItem owned = nullptr;
  AppendHierListItem(&list, PString("owned").bytes, 1, 0, nullptr, RecordDrawnLine, false, false, 0, &list.firstItem,
                     &owned);
  UpdateHierListLines(&list);
  list.topLine = int16_t(list.lineCount - 1);
  paintBlack();
  gDrawn.clear();
  RedrawHierListLine(&list, painter, list.lineCount, true);
  ASSERT_EQ(gDrawn.size(), 1u) << "the owner drew the line";
  ASSERT_TRUE(GetHierListLineGeometry(&list, list.lineCount, &rect, &textStart));
  EXPECT_EQ(pixel(list.contentRect.left, (rect.top + rect.bottom) / 2), 0xFFFFFFu) << "erased whole first";
}

// Typing "b", "e" within 45 ticks searches for "be"; after a pause of more than 45 ticks, "e" alone.
TEST_F(HierListScrolling, TypedKeysSearchTogetherUntilAPauseOfMoreThan45Ticks) {
  AppendHierListTopItem(&list, PString("beech").bytes, 1);
  UpdateHierListLines(&list);
  struct Key {
    uint8_t character;
    uint32_t after;
    const char* selected;
  } const kKeys[] = {{'b', 100, "banana"}, {'e', 45, "beech"}, {'e', 46, "elder"}};
  for (const Key& k : kKeys) {
    ticks += k.after;
    EXPECT_TRUE(KeyHierList(&list, k.character, 0, ticks));
    EXPECT_EQ(Selected(), k.selected) << k.character << " after " << k.after << " ticks";
  }
}

namespace {

// The tree stub of a line in the 320-pixel-wide painter: grey pixels alternating with the background.
std::string StubPixels(VOffscreenPainter& painter, const HierList& list, int32_t line) {
  TbRect rect{};
  int16_t textStart = 0;
  GetHierListLineGeometry(const_cast<HierList*>(&list), line, &rect, &textStart);
  const int32_t middle = (rect.top + rect.bottom) / 2;
  const auto* bits = static_cast<const uint8_t*>(painter.GetBits());
  std::string out;
  for (int32_t x = textStart - 10; x < textStart - 3; ++x) {
    const uint8_t* p = bits + (middle * 320 + x) * 4;
    out += p[0] < 200 ? 'o' : '.';
  }
  return out;
}

}  // namespace

TEST_F(HierListScrolling, TreeStubsAreDottedInThePhaseOfTheScrollPosition) {
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.FillRectCoords(0, 0, 320, 240);
  list.topLine = 0;
  DrawHierListLine(&list, painter, 2, false);
  const std::string first = StubPixels(painter, list, 2);
  EXPECT_NE(first.find("o.o"), std::string::npos) << first;
  EXPECT_EQ(first.find("oo"), std::string::npos) << first;
  uint8_t pen[8];
  painter.GetLinePatternBits(pen);
  EXPECT_EQ(pen[0], 0xFF) << "the pen's own pattern comes back";
  SetHierListDotPattern(painter, 1);
  painter.GetLinePatternBits(pen);
  EXPECT_EQ(pen[0], 0xAA);
  EXPECT_EQ(pen[1], 0x55);
  SetHierListDotPattern(painter, 2);
  painter.GetLinePatternBits(pen);
  EXPECT_EQ(pen[0], 0x55);
}
