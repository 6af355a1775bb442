// The windows menu on the headless screen: Cascade piles the document windows from the top left of the
// document area one title bar apart, the front one on top; Tile sets them in a grid that fills the area,
// the front one in the first cell; dialogs and windows without a document title bar stay where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/WindowsMenu.h"
#include "design/structure/TableChooser.h"
#include "toolbox/system/WindowTable.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kSizableProc = 8, kPlainBoxProc = 2;

class WindowsMenuTest : public ::testing::Test {
 protected:
  // The windows outlive the fixture unless disposed here, and Cascade and Tile in a later test
  // would arrange them along with its own.
  void TearDown() override {
    for (TbWindowPtr w : fWindows) TbDisposeWindow(w);
  }
  // Takes left before top, the reverse of the order in TbRect. Each window is opened in front of
  // all others, so the last one opened is the front one.
  TbWindowPtr Open(int16_t left, int16_t top, int16_t proc = kSizableProc) {
    const TbRect r{top, left, int16_t(top + 120), int16_t(left + 160)};
    TbWindowPtr w = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01W"), true, proc,
                                 kTbInFrontOfAll, true, 0);
    fWindows.push_back(w);
    return w;
  }
  // The structure rectangle includes the border, unlike the rectangle given to Open: content 160
  // wide measures 162 here, and a left edge of 600 reads as 599.
  static TbRect Structure(TbWindowPtr w) {
    TbRect s{};
    TbGetWindowStructureRect(w, &s);
    return s;
  }
  std::vector<TbWindowPtr> fWindows;
};

TEST_F(WindowsMenuTest, CascadePilesTheWindowsOneTitleBarApartWithTheFrontOneOnTop) {
  // Opened from back to front at scattered places, so that neither the order nor the steps of the
  // pile can come from where the windows were.
  TbWindowPtr back = Open(300, 300), middle = Open(50, 400), front = Open(500, 100);
  // Opened last, so it is in front of the three documents and shows that a window left out of the
  // pile also keeps its place in the order.
  TbWindowPtr box = Open(600, 500, kPlainBoxProc);
  ASSERT_TRUE(DoWindowsMenuChoice(kWindowsCascadeItem));
  TbRect area{};
  TbGetDocumentArea(&area);
  const TbRect s0 = Structure(back), s1 = Structure(middle), s2 = Structure(front);
  EXPECT_EQ(s0.left, area.left);
  EXPECT_EQ(s0.top, area.top) << "the window at the back starts the pile";
  EXPECT_EQ(s1.left - s0.left, 20);
  EXPECT_EQ(s1.top - s0.top, 20);
  EXPECT_EQ(s2.top - s1.top, 20) << "the front window ends it";
  EXPECT_EQ(TbFrontWindow(), box) << "the order stays";
  EXPECT_EQ(Structure(box).left, 599) << "a window without a title bar stays where it is (its border at 599)";
  EXPECT_EQ(s2.right - s2.left, 162) << "a cascaded window keeps its size";
}

TEST_F(WindowsMenuTest, TileFillsTheAreaWithAGridTheFrontWindowFirst) {
  TbWindowPtr a = Open(300, 300), b = Open(50, 400), c = Open(500, 100);
  ASSERT_TRUE(DoWindowsMenuChoice(kWindowsTileItem));
  TbRect area{};
  TbGetDocumentArea(&area);
  // Three windows need a grid of two columns and two rows, so a cell is half the area each way and
  // the fourth stays empty. The division drops an odd remainder.
  const int16_t width = int16_t((area.right - area.left) / 2), height = int16_t((area.bottom - area.top) / 2);
  struct Case { TbWindowPtr w; int16_t left, top; const char* why; };
  const Case kCases[] = {
      {c, area.left, area.top, "the front window in the first cell"},
      {b, int16_t(area.left + width), area.top, "the next beside it"},
      {a, area.left, int16_t(area.top + height), "the back one below"},
  };
  // Tile goes from front to back, so the windows fill the cells in the reverse of the order they
  // were opened in.
  for (const Case& k : kCases) {
    const TbRect s = Structure(k.w);
    EXPECT_EQ(s.left, k.left) << k.why;
    EXPECT_EQ(s.top, k.top) << k.why;
    EXPECT_EQ(s.right - s.left, width) << k.why;
    EXPECT_EQ(s.bottom - s.top, height) << k.why;
  }
  EXPECT_FALSE(DoWindowsMenuChoice(3)) << "the separator before Tables";
}

TEST_F(WindowsMenuTest, TablesShowsTheTableChooserAndHidesItAgain) {
  ASSERT_TRUE(CreateWindowTable());
  ASSERT_TRUE(DoWindowsMenuChoice(kWindowsTablesItem));
  // This has to be an ASSERT: the next line calls through the pointer, and a null one would end
  // the whole test program.
  ASSERT_NE(TheTableChooser(), nullptr);
  TbWindowPtr window = TheTableChooser()->Window();
  EXPECT_EQ(TbFrontWindow(), window) << "shown in front";
  // The same item works as a switch, told apart by whether a chooser exists. The window pointer
  // taken above belongs to the first showing and is not used after this.
  EXPECT_TRUE(DoWindowsMenuChoice(kWindowsTablesItem));
  EXPECT_EQ(TheTableChooser(), nullptr) << "hidden by the same item";
}

}  // namespace
