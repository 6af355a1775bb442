// The design dialogs' shared procedures on real hierarchical lists: order numbers given and taken back,
// lines moved and removed with their links kept whole, numbers read in hexadecimal, masks hit-tested;
// and the design-dialog base refusing a form that does not exist without running a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/ADialQ9.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "toolbox/grids/HierLists.h"

namespace {

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

class DesignDialogProcedures : public ::testing::Test {
 protected:
  void SetUp() override {
    InitHierList(&list, false, 31);
    for (const char* name : {"A", "B", "C", "D"}) {
      const unsigned char text[2] = {1, uint8_t(name[0])};
      AppendHierListTopItem(&list, text, 0);
    }
    RebuildHierListLines(&list);
  }
  void TearDown() override { DisposeHierList(&list); }

  std::string Texts() {
    RebuildHierListLines(&list);
    std::string out;
    for (HierItem at = list.firstItem; at; at = P(at)->next) out += char(P(at)->text[1]);
    return out;
  }
  std::vector<int16_t> Numbers() {
    std::vector<int16_t> out;
    for (HierItem at = list.firstItem; at; at = P(at)->next) out.push_back(P(at)->annotation);
    return out;
  }
  void Select(int32_t line) { SelectHierListItem(&list, GetHierListLineItem(&list, line), false, nullptr); }

  HierList list;
};

TEST_F(DesignDialogProcedures, ToggledNumbersCloseTheirGap) {
  for (int32_t line : {1, 2, 3}) {
    Select(line);
    ToggleSelectedNumber(&list);
  }
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 2, 3, 0}));
  Select(2);
  EXPECT_EQ(ToggleSelectedNumber(&list), 2);
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{1, 0, 2, 0})) << "the numbers above the one taken back go down";
  MoveLine(&list, 4, 1, nullptr);
  EXPECT_EQ(CountNumberedLines(&list), 0) << "a list reordered by hand keeps no numbers";
  ClearLineNumbers(&list);
  EXPECT_EQ(Numbers(), (std::vector<int16_t>{0, 1, 0, 2})) << "nor are they cleared";
}

TEST_F(DesignDialogProcedures, MovedLinesKeepTheChainWhole) {
  struct Case { int32_t line, destination; const char* after; };
  const Case kCases[] = {{1, 3, "BACD"}, {4, 1, "DBAC"}, {2, -1, "DACB"}, {3, 99, "DABC"}};
  for (const Case& c : kCases) {
    HierItem moved = MoveLine(&list, c.line, c.destination, nullptr);
    EXPECT_NE(moved, nullptr) << c.line << " to " << c.destination;
    EXPECT_EQ(Texts(), c.after) << c.line << " to " << c.destination;
    EXPECT_EQ(GetHierListSelectedItem(&list), moved) << "the moved item is selected";
  }
  EXPECT_EQ(MoveLine(&list, 2, 2, nullptr), nullptr) << "onto itself";
  EXPECT_EQ(MoveLine(&list, 9, 1, nullptr), nullptr) << "no such line";
  const std::string before = Texts();
  HierItem last = GetHierListLastTopItem(&list);
  EXPECT_EQ(MoveLine(&list, 4, -1, nullptr), last) << "the last item moved to the end";
  EXPECT_EQ(Texts(), before) << "links no link";
  bool removed = false;
  HierItem taken = MoveLine(&list, 1, -2, &removed);
  EXPECT_TRUE(removed);
  EXPECT_EQ(Texts(), before.substr(1));
  TbDisposeHandle(taken);
  DeleteLine(&list, 3, true);
  EXPECT_EQ(Texts(), before.substr(1, 2));
  HierItem previous = nullptr;
  EXPECT_TRUE(FindPreviousSibling(list.firstItem, GetHierListLastTopItem(&list), &previous));
  EXPECT_EQ(previous, list.firstItem);
}

TEST(DesignDialogTexts, NumbersAndMasks) {
  struct Case { const char* text; int32_t value; };
  const Case kCases[] = {{"\x04" "0x1F", 31}, {"\x04" "0X1f", 31}, {"\x02" "0x", 0}, {"\x03" "123", 123},
                         {"\x03" "-42", -42}};
  for (const Case& c : kCases)
    EXPECT_EQ(ParseNumberText(reinterpret_cast<const unsigned char*>(c.text)), c.value) << c.text + 1;
  // Two rows of 16 pixels: the first with its leftmost pixel set, the second with its ninth.
  const uint8_t bits[] = {0x80, 0x00, 0x00, 0x80};
  const TbRect bounds{0, 0, 2, 16};
  struct Hit { int16_t v, h; bool in; };
  const Hit kHits[] = {{10, 20, true}, {10, 21, false}, {11, 28, true}, {11, 27, false}, {12, 20, false},
                       {9, 20, false}};
  for (const Hit& h : kHits)
    EXPECT_EQ(PointInMask(TbPoint{h.v, h.h}, bits, 2, bounds, 20, 10), h.in) << h.v << "," << h.h;
}

TEST(DesignDialogTexts, AFieldLabelIsCondensedThenShortenedToFit) {
  TbPort port{};
  TbOpenPort(&port);
  TbPort* saved = TbGetPort();
  TbSetPort(&port);
  TbTextFont(0);
  TbTextSize(12);
  TbTextFace(1);
  const unsigned char* name = reinterpret_cast<const unsigned char*>("\x16" "AVeryLongFieldNameHere");
  const unsigned char* suffix = reinterpret_cast<const unsigned char*>("\x02" ": ");
  unsigned char out[256];
  EXPECT_EQ(FitFieldLabel(out, 255, name, suffix, 2000) & 1, 1) << "it fits: the face stays bold";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "[AVeryLongFieldNameHere]: ");
  TbTextFace(1);
  const uint8_t face = FitFieldLabel(out, 255, name, suffix, 80);
  EXPECT_EQ(face & 1, 0) << "bold taken off";
  EXPECT_NE(face & 32, 0) << "condensed";
  const std::string shown(reinterpret_cast<char*>(out + 1), out[0]);
  EXPECT_NE(shown.find("...]: "), std::string::npos) << shown;
  EXPECT_TRUE(TbStringWidth(out) <= 80 || shown.size() == std::string("[AVe...]: ").size()) << shown;
  TbSetPort(saved);
  TbClosePort(&port);
}

TEST(DesignDialogBase, AFormThatDoesNotExistOpensNothing) {
  ADialQ9 dialog("No Such Form Anywhere");
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_FALSE(dialog.IsEventObject("bOK")) << "no step ran";
  TbRect centred{};
  CenterDialogRect(&centred, 200, 100);
  EXPECT_EQ(centred.right - centred.left, 200);
  EXPECT_EQ(centred.bottom - centred.top, 100);
  EXPECT_GE(centred.top, 60) << "never above the menu bar and its margin";
}

}  // namespace
