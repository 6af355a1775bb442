// The drawing of menu items, read back from the pixels of an offscreen painter. The painter's
// look gives each colour index above the shared ones a colour of its own, so that every pixel
// tells which index painted it, and draws the menu separator element as one row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/LookServices.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/MenuMarkIcons.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// No index colour can equal this one, because those have a blue of 77 and a red and green of at
// least 40.
constexpr COLORREF kSeparatorRow = RGB(1, 2, 3);

// Far apart for neighbouring indexes, none near white or black.
COLORREF IndexColor(int32_t index) { return RGB(uint8_t(40 + index * 37 % 180), uint8_t(40 + index * 91 % 180), 77); }

// Made with false, it answers for the shared colours alone and draws no elements, which is the
// plain state that TearDown leaves behind.
class IndexColoursLook : public VLookHandler {
 public:
  explicit IndexColoursLook(bool indexed) : fIndexed(indexed) {}
  bool DrawElement(VPainter& painter, int32_t element, int32_t, int32_t left, int32_t top, int32_t width, int32_t,
                   const VString*, const void*) override {
    // False says that nothing was drawn here. The separator is the one element this look draws
    // itself.
    if (!fIndexed || element != kElementMenuSeparator) return false;
    painter.SetFillRGB(kSeparatorRow);
    // One row at the top it is given, whatever the height, so the row shows exactly where the item
    // placed the element.
    painter.FillRectCoords(left, top, width, 1);
    return true;
  }
  COLORREF GetColorRef(int32_t index) const override {
    COLORREF color = kNoLookColor;
    // The shared colours come first, so the indexes they cover keep their real values. Of the
    // others, index 25 gives red 40 + 25 and green 40 + 115, which is RGB(65, 155, 77).
    if (!SharedLookColor(index, &color) && fIndexed) color = IndexColor(index);
    return color;
  }
  bool GetFont(HDC, int32_t, VString&, int16_t*, uint8_t*, uint8_t*) const override { return false; }
  int32_t GetMetric(int32_t) const override { return 0; }

 private:
  bool fIndexed;
};

VLookHandler* MakeIndexedLook(int32_t) { return new IndexColoursLook(true); }
VLookHandler* MakeSharedLook(int32_t) { return new IndexColoursLook(false); }

void RemakeLooks(VLookHandler* (*make)(int32_t)) {
  // The hook has to be installed before graphics start again, because the looks are made through
  // it then. Looks that already exist would not change.
  InstallHook<LookServices>(LookServices{.makeLookHandler = make});
  ShutDownGraphics();
  StartUpGraphics();
}

// The items need a menu as their parent but no native one, so building it does nothing.
class ItemsMenu : public VMenu {
 public:
  using VMenu::VMenu;
  void BuildNativeMenu(VPainter*, bool, bool) override {}
};

// The width serves for both the item and the painter, so the last column drawn is 159. Text starts
// at column 16, to the right of the 12-pixel marks.
constexpr int32_t kWidth = 160;
constexpr int32_t kCheckColumn = 16;
constexpr int32_t kTextTolerance = 6;

class VMenuItemDrawTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    RemakeLooks(MakeIndexedLook);
    control = new VControl(host, 0);
    menu = std::make_unique<ItemsMenu>(control, 0);
  }
  void TearDown() override {
    // The menu refers to control and so goes before the screen is torn down. The mark icons are
    // released before RemakeLooks shuts graphics down.
    menu.reset();
    ReleaseMenuMarkIcons();
    RemakeLooks(MakeSharedLook);
    ControlScreen::TearDown();
  }
  // Measures the item, then draws it over a painter filled with a colour no index gives.
  std::unique_ptr<VOffscreenPainter> Drawn(VMenuItem& item, bool selected, int32_t* textColumn) {
    // With 24 rows the painter is taller than the items, which lets a test read the row just below
    // one.
    auto painter = std::make_unique<VOffscreenPainter>(kWidth, 24, 32);
    painter->SetFillRGB(RGB(250, 0, 250));
    painter->FillRectCoords(0, 0, kWidth, 24);
    int32_t check = 0, modifier = 0, key = 0;
    // Measuring must come first: it sets the height that Draw fills and returns the columns that
    // Draw is given. The measured check column is not used, as kCheckColumn stands in for it.
    item.Measure(painter.get(), painter->GetLineHeight(), &check, textColumn, &modifier, &key);
    item.Draw(painter.get(), selected, kWidth, kCheckColumn, *textColumn, modifier, key);
    return painter;
  }
  // The pixels of the colour in the columns; text is smoothed, so its strongest pixels are near it.
  static int32_t Count(VOffscreenPainter& painter, COLORREF color, int32_t left, int32_t right, int32_t height,
                       int32_t tolerance = 0) {
    // The channels are compared as signed numbers, since an unsigned difference would wrap around
    // when the pixel is the darker one.
    auto near = [&](COLORREF pixel, int shift) {
      return std::abs(int32_t((pixel >> shift) & 0xFF) - int32_t((color >> shift) & 0xFF)) <= tolerance;
    };
    int32_t found = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = left; x < right; ++x) {
        const COLORREF pixel = GetPixel(painter.GetDC(), x, y);
        if (near(pixel, 0) && near(pixel, 8) && near(pixel, 16)) ++found;
      }
    return found;
  }
  static int32_t CountText(VOffscreenPainter& painter, int32_t index, int32_t left, int32_t right, int32_t height) {
    return Count(painter, IndexColor(index), left, right, height, kTextTolerance);
  }
  VControl* control = nullptr;
  std::unique_ptr<ItemsMenu> menu;
};

TEST_F(VMenuItemDrawTest, FaceTextEngravingAndMarkFollowTheCommand) {
  ASSERT_EQ(SystemKind, kOSWindowsXP) << "the host reports the later system, whose menu face is colour 0";
  host->Add(30, "Bold");
  // The face and the text are colour indexes, while the mark is an actual colour. A look kind of
  // -1 sets no particular look.
  struct Case {
    const char* name;
    bool enabled;
    bool selected;
    int16_t lookKind;
    int32_t value;
    int32_t face;
    int32_t text;
    bool engraved;
    bool marked;
    COLORREF markPixel;  // at a pixel set in the check
  };
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  // Selection turns the face from 0 to 34 and an enabled text from 25 to 32. A disabled text stays
  // 29 even when selected, but its mark turns white and the engraving of look 3 is left out.
  const std::vector<Case> cases = {
      {"enabled, checked", true, false, -1, 1, 0, 25, false, true, black},
      {"enabled, selected, checked", true, true, -1, 1, 34, 32, false, true, white},
      {"enabled, unchecked", true, false, -1, 0, 0, 25, false, false, 0},
      {"disabled, checked", false, false, -1, 1, 0, 29, false, true, IndexColor(21)},
      {"disabled, look 3, engraved", false, false, 3, 1, 0, 29, true, true, IndexColor(21)},
      {"disabled, look 3, selected", false, true, 3, 1, 34, 29, false, true, white},
  };
  for (const Case& c : cases) {
    host->commands[30]->SetEnabled(c.enabled, 0);
    host->commands[30]->SetLong(nullptr, c.value, 0);
    VMenuItemText item(menu.get(), 30, Words("Bold"), nullptr, true);
    item.SetLookKind(c.lookKind);
    int32_t textColumn = 0;
    auto painter = Drawn(item, c.selected, &textColumn);
    const int32_t height = item.GetHeight();
    // The top byte is masked off because GetPixel returns just the three colour bytes.
    const COLORREF face = painter->GetLookColor(c.face) & 0xFFFFFF;
    // The last column of the top row is clear of the text and the mark, so it shows the bare face.
    // The row at the item's height is the first one below it.
    EXPECT_EQ(GetPixel(painter->GetDC(), kWidth - 1, 0), face) << c.name << ": the face fills the item";
    EXPECT_EQ(GetPixel(painter->GetDC(), kWidth - 1, height), RGB(250, 0, 250)) << c.name << ": and no lower";
    EXPECT_GT(CountText(*painter, c.text, kCheckColumn, kCheckColumn + textColumn, height), 0)
        << c.name << ": the text in colour " << c.text;
    EXPECT_EQ(CountText(*painter, 20, kCheckColumn, kWidth, height) > 0, c.engraved) << c.name << ": engraving";
    // The mark is 12 pixels high and centred, rounding down. In an item of 17 rows it starts at
    // row 2, so the pixel read is in row 5.
    const int32_t markTop = (height - 12) / 2;
    EXPECT_EQ(GetPixel(painter->GetDC(), 9, markTop + 3), c.marked ? c.markPixel : face)
        << c.name << ": the mark's pixel";
  }
}

TEST_F(VMenuItemDrawTest, MarksShowTheirOwnIcons) {
  host->Add(30, "Bold");
  struct Case {
    const char* name;
    int32_t value;
    int32_t x, y;  // a pixel set in the mark and in no other
  };
  const std::vector<Case> cases = {{"checked", 1, 9, 3}, {"mixed", 2, 3, 5}};
  for (const Case& c : cases) {
    host->commands[30]->SetLong(nullptr, c.value, 0);
    VMenuItemText item(menu.get(), 30, Words("Bold"), nullptr, true);
    int32_t textColumn = 0;
    auto painter = Drawn(item, false, &textColumn);
    const int32_t markTop = (item.GetHeight() - 12) / 2;
    EXPECT_EQ(GetPixel(painter->GetDC(), c.x, markTop + c.y), RGB(0, 0, 0)) << c.name;
    // Columns 0 to 11 hold the mark and no text. The check has 21 black pixels and the mixed mark
    // 12, so a wrong or doubled icon changes the count.
    EXPECT_EQ(Count(*painter, RGB(0, 0, 0), 0, 12, item.GetHeight()), c.value == 1 ? 21 : 12) << c.name;
  }
  // The bullet is not drawn by the cases above, so this is where its icon is looked for.
  for (int16_t mark : {kMenuMarkCheck, kMenuMarkBullet, kMenuMarkMixed})
    EXPECT_NE(GetMenuMarkIcon(mark), nullptr) << "the mark " << mark << " has its icon in the resources";
  EXPECT_EQ(GetMenuMarkIcon(kMenuMarkNone), nullptr);
}

TEST_F(VMenuItemDrawTest, TheShortcutFollowsTheTextColumnAndAnItemWithoutCommandDrawsDisabled) {
  host->Add(30, "Save");
  host->shortcuts[30] = std::make_unique<VShortcut>(30, 'S', true, false, false, 0);
  VMenuItemText save(menu.get(), 30, Words("Save"), nullptr, false);
  int32_t textColumn = 0;
  auto painter = Drawn(save, false, &textColumn);
  // The shortcut starts 13 pixels after the text column. A text column of 30 would put it at 16 +
  // 30 + 13 = 59.
  const int32_t shortcutX = kCheckColumn + textColumn + 13;
  EXPECT_EQ(CountText(*painter, 25, kCheckColumn + textColumn, shortcutX, save.GetHeight()), 0)
      << "the gap before the shortcut";
  EXPECT_GT(CountText(*painter, 25, shortcutX, kWidth, save.GetHeight()), 0) << "the shortcut's text";
  // Number 0 finds no command, so the text takes the disabled colour 29 and none of it the enabled
  // colour 25.
  VMenuItemText orphan(menu.get(), 0, Words("Open"), nullptr, false);
  painter = Drawn(orphan, false, &textColumn);
  EXPECT_GT(CountText(*painter, 29, 0, kWidth, orphan.GetHeight()), 0) << "disabled text";
  EXPECT_EQ(CountText(*painter, 25, 0, kWidth, orphan.GetHeight()), 0);
}

TEST_F(VMenuItemDrawTest, AnItemsIconStandsAtTheCheckColumnAndTheTextAfterIt) {
  host->Add(30, "Bold");
  struct Case {
    const char* name;
    bool enabled;
    COLORREF iconPixel;  // where the check icon has its first set pixel
  };
  const std::vector<Case> cases = {{"enabled", true, RGB(0, 0, 0)}, {"disabled", false, IndexColor(21)}};
  for (const Case& c : cases) {
    host->commands[30]->SetEnabled(c.enabled, 0);
    // The item does not toggle, so the check seen here is its own icon and not a mark. It stands
    // 16 columns further right than a mark would.
    VMenuItemText item(menu.get(), 30, Words("Bold"), new VIcon(VIcon::VIconFromName(nullptr, "WinCheck")), false);
    EXPECT_TRUE(item.IsOwnerDrawn());
    int32_t textColumn = 0;
    auto painter = Drawn(item, false, &textColumn);
    const int32_t height = item.GetHeight();
    EXPECT_EQ(GetPixel(painter->GetDC(), kCheckColumn + 9, (height - 12) / 2 + 3), c.iconPixel) << c.name;
    // The icon's 12 pixels and a gap of 4 move the text from column 16 to 32.
    const int32_t textX = kCheckColumn + 12 + 4;
    EXPECT_EQ(CountText(*painter, c.enabled ? 25 : 29, kCheckColumn, textX, height), 0) << c.name;
    EXPECT_GT(CountText(*painter, c.enabled ? 25 : 29, textX, kWidth, height), 0) << c.name << ": the text after";
  }
}

TEST_F(VMenuItemDrawTest, TheSeparatorDrawsItsElementAcrossTheMiddle) {
  VMenuItemLine line(menu.get());
  int32_t textColumn = 0;
  auto painter = Drawn(line, false, &textColumn);
  const int32_t middle = line.GetHeight() / 2;
  // Taking the count of the first y rows from that of the first y + 1 leaves row y alone. The loop
  // runs one row past the item to show that nothing is drawn below it, and the middle row must be
  // filled across all 160 columns.
  for (int32_t y = 0; y <= line.GetHeight(); ++y)
    EXPECT_EQ(Count(*painter, kSeparatorRow, 0, kWidth, y + 1) - Count(*painter, kSeparatorRow, 0, kWidth, y),
              y == middle ? kWidth : 0)
        << "row " << y;
}

}  // namespace
