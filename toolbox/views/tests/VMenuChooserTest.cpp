// Menu buttons and choosers: built from their 'XMBU' and 'XCCH' templates, their samples drawn
// into an offscreen painter and read back by pixel, and their menus popped up and worked with
// injected keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/views/VColorChooser.h"
#include "toolbox/views/VColorMenu.h"
#include "toolbox/views/VFontMenu.h"
#include "toolbox/views/VLineWidthChooser.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VPatternChooser.h"
#include "toolbox/views/VPatternMenu.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/WinMenuLine.h"
#include "toolbox/views/tests/RecordingLook.h"

namespace {

// The command that the button and chooser templates name. SetUp registers it on the host before a
// test builds any of them, so they can find it while they are constructed.
constexpr int32_t kNumber = 80;
constexpr int16_t kWidthsMenu = 500;
enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kDown = 0x1F };
// A pixel still in this colour was not touched by the drawing under test.
constexpr COLORREF kPaper = RGB(250, 0, 250);

// One line of a text menu. The parameter is a value carried along with the command; the line width
// tests use it as the width in points.
struct MenuLine {
  const char* text;
  int32_t command;
  int16_t parameter;
};

class VMenuChooserTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    // The recording look must be in force before a test draws anything, as gDrawnElements is
    // filled through it. The list is emptied afterwards so that it holds nothing from the setup.
    RemakeLooks(MakeRecordingLook);
    InitMenus();
    DisplayClearInput();
    gDrawnElements.clear();
    command = host->Add(kNumber, "Width");
  }
  void TearDown() override {
    DisplayClearInput();
    ControlScreen::TearDown();
  }
  // An 'XMNU' of text items.
  void AddMenu(int16_t number, const std::vector<MenuLine>& lines) {
    TemplateBytes bytes;
    // The header is a 32-byte title, a long and the number of lines. Each line then takes a
    // 32-byte text, two shorts, its command, its kind, two bytes and its parameter, and the fields
    // must be written in just this order.
    bytes.Text("Widths", 32).Long(0).Short(int16_t(lines.size()));
    for (const MenuLine& line : lines) {
      // Each line's command is registered as well, since a line without a command would be
      // disabled and could not be chosen.
      host->Add(line.command, line.text);
      bytes.Text(line.text, 32).Short(0).Short(0).Long(line.command);
      bytes.Long(int32_t(TbFourCC("TEXT"))).Byte(0).Byte(0).Short(line.parameter);
    }
    AddTemplate(TbFourCC("XMNU"), number, bytes);
  }
  void AddChooser(int16_t id, int32_t width, int32_t height, int16_t icon, int32_t parameter) {
    // The place is fixed at 10, 12. The meaning of the last field depends on the kind of chooser:
    // a line width chooser reads it as the number of its menu.
    AddTemplate(TbFourCC("XCCH"), id,
                TemplateBytes().Long(kNumber).Long(10).Long(12).Long(width).Long(height).Short(0).Short(icon).Long(
                    parameter));
  }
  static void Keys(const std::vector<uint8_t>& keys) {
    for (uint8_t c : keys) {
      DisplayInjectKeyDown(c, 0);
      DisplayInjectKeyUp(c, 0);
    }
  }
  // The click opens the menu and the keys work it. All of it is queued before Deliver, because the
  // menu runs its own loop until it is closed and reads the keys from the same queue.
  void Press(const VFrame& frame, const std::vector<uint8_t>& keys) {
    DisplayInjectMouseDown(At(frame, 3, 3));
    DisplayInjectMouseUp(At(frame, 3, 3));
    Keys(keys);
    Deliver();
  }
  // The sample drawn over paper that no colour index gives.
  static std::unique_ptr<VOffscreenPainter> Sample(VMenuChooser& chooser, const VRect& rect) {
    auto painter = std::make_unique<VOffscreenPainter>(60, 30, 32);
    painter->SetFillRGB(kPaper);
    painter->FillRectCoords(0, 0, 60, 30);
    chooser.DrawSample(*painter, rect);
    return painter;
  }
  static int32_t CountColumn(VOffscreenPainter& painter, int32_t x, COLORREF color) {
    int32_t n = 0;
    // The column is read over the full 30 rows of the painter that Sample makes, so a line thicker
    // than expected is counted in full.
    for (int32_t y = 0; y < 30; ++y) n += GetPixel(painter.GetDC(), x, y) == color;
    return n;
  }
  VCommand* command = nullptr;
};

TEST_F(VMenuChooserTest, AChooserTakesItsPlaceAndSizeFromItsTemplate) {
  AddChooser(600, 40, 22, 0, 7);
  VColorChooser plain(host, nullptr, Templates(), 600, 0);
  EXPECT_EQ(plain.GetCommand(), command);
  EXPECT_EQ(plain.GetX(), 10);
  EXPECT_EQ(plain.GetY(), 12);
  EXPECT_EQ(plain.GetWidth(), 40);
  EXPECT_EQ(plain.GetHeight(), 22);
  EXPECT_EQ(plain.GetParameter(), 7);
  EXPECT_FALSE(plain.IsActive());
  // No template has the number 999. The chooser is still made, with a default size of 20 by 20.
  VColorChooser missing(host, nullptr, Templates(), 999, 0);
  EXPECT_EQ(missing.GetWidth(), 20);
  EXPECT_EQ(missing.GetHeight(), 20);
}

TEST_F(VMenuChooserTest, WithAnIconTheChooserIsSizedByItAndClonesShareIt) {
  // The template asks for a width of 0 and a height of 50. Neither survives, because the icon
  // decides both.
  AddChooser(602, 0, 50, 9016, 0);  // the pattern menu's icon of the program's resources
  VPatternChooser chooser(host, nullptr, Templates(), 602, 0);
  ASSERT_NE(chooser.GetIcon(), nullptr);
  if (chooser.GetIcon()->GetWidth() == 0) GTEST_SKIP() << "the icon is not among the resources";
  // The width leaves room for twice the icon and 6 more, the height for the icon and 4 more. An
  // icon of 16 by 16 would give 38 by 20.
  EXPECT_EQ(chooser.GetWidth(), chooser.GetIcon()->GetWidth() * 2 + 6);
  EXPECT_EQ(chooser.GetHeight(), chooser.GetIcon()->GetHeight() + 4);
  std::unique_ptr<VFrame> clone(chooser.Clone(host, 0));
  auto* copy = dynamic_cast<VPatternChooser*>(clone.get());
  ASSERT_NE(copy, nullptr) << "a clone of its own kind";
  EXPECT_EQ(copy->GetIcon(), chooser.GetIcon());
  EXPECT_EQ(copy->GetCommand(), command);
}

TEST_F(VMenuChooserTest, AMenuButtonOpensItsMenuToTheRightInAVerticalBarElseBelow) {
  AddMenu(kWidthsMenu, {{"One", 71, 0}});
  AddTemplate(TbFourCC("XMBU"), 612,
              TemplateBytes().Long(kNumber).Long(0).Long(0).Long(0).Long(0).Text("Style", 32).Short(0).Short(0).Long(
                  int32_t(TbFourCC("TEXT"))).Short(kWidthsMenu));
  struct Case {
    uint8_t placement;
    bool right;  // where the click on the first item is made
    bool chosen;
  };
  // Placement 0 opens the menu at the right and placement 2 opens it below. Each is clicked in
  // both spots, so a menu that came up in the wrong place fails twice.
  const Case cases[] = {{0, true, true}, {0, false, false}, {2, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    // The painter is borrowed from the window for the constructor to measure the text with, and is
    // given back at once.
    VPainter* measuring = window->GetPainter();
    auto* button = new VMenuButton(host, measuring, Templates(), 612, 0);
    window->ReleasePainter();
    button->SetPosition(10, 10, kRedrawNone);
    button->SetPlacement(c.placement);
    button->SetVisible(true);
    task.codes.clear();
    // Both points are worked out after SetPlacement, because the placement can change the button's
    // width and with it the spot where the menu opens.
    const DisplayPoint right = At(*button, button->GetWidth() + 12, 8);
    const DisplayPoint below = At(*button, 12, button->GetHeight() + 8);
    const DisplayPoint item = c.right ? right : below;
    DisplayInjectMouseDown(At(*button, 3, 3));
    DisplayInjectMouseUp(At(*button, 3, 3));
    DisplayInjectMouseDown(item);
    DisplayInjectMouseUp(item);
    DisplayInjectKeyDown(kEscape, 0);  // closes the menu when the click missed it
    Deliver();
    EXPECT_EQ(Commands() == std::vector<int32_t>{71}, c.chosen)
        << "placement " << int(c.placement) << (c.right ? ", click at the right" : ", click below");
    // Each case builds its own button at the same place, so the old one has to go before the next
    // is clicked.
    delete button;
  }
}

TEST_F(VMenuChooserTest, TheMenuButtonsMenuFollowsItsKind) {
  // The four letters that go into the template, and a test of the class of menu they must produce.
  // "NONE" must produce no menu.
  struct Case {
    const char* kind;
    bool (*is)(VMenu*);
  };
  const Case cases[] = {
      {"FONT", [](VMenu* m) { return dynamic_cast<VFontMenu*>(m) != nullptr; }},
      {"FNTT", [](VMenu* m) { return dynamic_cast<VFontMenu*>(m) != nullptr; }},
      {"HCOL", [](VMenu* m) { return dynamic_cast<VColorMenu*>(m) != nullptr; }},
      {"HPAT", [](VMenu* m) { return dynamic_cast<VPatternMenu*>(m) != nullptr; }},
      {"NONE", [](VMenu* m) { return m == nullptr; }},
  };
  int16_t id = 620;
  for (const Case& c : cases) {
    const char* k = c.kind;
    // The letters are packed with the first in the highest byte, so "FONT" becomes 0x464F4E54.
    // These templates end after the kind, while the 'TEXT' ones go on with a menu number.
    AddTemplate(TbFourCC("XMBU"), id,
                TemplateBytes().Long(kNumber).Long(0).Long(0).Long(0).Long(0).Text("Pick", 32).Short(0).Short(0).Long(
                    int32_t(uint32_t(uint8_t(k[0])) << 24 | uint32_t(uint8_t(k[1])) << 16 | uint32_t(uint8_t(k[2])) << 8 |
                            uint8_t(k[3]))));
    VMenuButton button(host, nullptr, Templates(), id++, 0);
    EXPECT_TRUE(c.is(button.GetMenu())) << c.kind;
  }
}

TEST_F(VMenuChooserTest, TheColourSampleIsTheColourOrTheNamedEntry) {
  VColorChooser chooser(host, kNumber);
  // The rectangle is left, top, width and height. It covers columns 5 to 44 and rows 5 to 18,
  // which makes 44, 18 its last pixel.
  const VRect rect(5, 5, 40, 14);
  auto checker = Sample(chooser, rect);
  EXPECT_NE(GetPixel(checker->GetDC(), 5, 5), GetPixel(checker->GetDC(), 9, 5)) << "no value: the checker";
  command->SetLong(nullptr, 0x102030, kRedrawNone);
  auto filled = Sample(chooser, rect);
  // The command's value is used as a COLORREF just as it stands, with no swapping of its bytes.
  EXPECT_EQ(GetPixel(filled->GetDC(), 10, 10), COLORREF(0x102030));
  auto* names = new VArrayString(0);
  for (const char* n : {"Ink", "Paper", "Accent"}) names->AppendString(Words(n), false);
  command->SetValueArray(names, false);
  // With the bit 0x1000000 set, the low part counts into the names from 1, so 3 is "Accent". A
  // name does not fill the rectangle, so its last corner stays paper.
  command->SetLong(nullptr, 0x1000003, kRedrawNone);
  auto named = Sample(chooser, rect);
  EXPECT_NE(GetPixel(named->GetDC(), 44, 18), COLORREF(0x000003)) << "the name, not a colour";
  EXPECT_EQ(GetPixel(named->GetDC(), 44, 18), kPaper);
  // There are three names, so 4 finds none. The value is then drawn as a colour from its low 24
  // bits, 0x000004.
  command->SetLong(nullptr, 0x1000004, kRedrawNone);  // past the names: the colour
  auto past = Sample(chooser, rect);
  EXPECT_EQ(GetPixel(past->GetDC(), 44, 18), COLORREF(0x000004));
}

TEST_F(VMenuChooserTest, APatternSampleIsThePatternOutlinedOrTheLabelOfNone) {
  VPatternChooser chooser(host, kNumber);
  ASSERT_GT(chooser.CountPatterns(), 2) << "the application's pattern list";
  const VRect rect(5, 5, 40, 14);
  // Value 2 draws a pattern, while value 1, tested below, stands for none and draws a label.
  command->SetLong(nullptr, 2, kRedrawNone);
  auto patterned = Sample(chooser, rect);
  // Columns 5 and 44 are the first and last of the rectangle, and row 10 keeps clear of its
  // corners. Column 46 lies outside it.
  const COLORREF outline = GetPixel(patterned->GetDC(), 5, 10);
  EXPECT_NE(outline, kPaper);
  EXPECT_EQ(GetPixel(patterned->GetDC(), 44, 10), outline) << "outlined on both sides";
  EXPECT_EQ(GetPixel(patterned->GetDC(), 46, 10), kPaper) << "within the rectangle";
  command->SetLong(nullptr, 1, kRedrawNone);
  auto none = Sample(chooser, rect);
  EXPECT_EQ(GetPixel(none->GetDC(), 5, 10), kPaper) << "the label, not outlined";
}

TEST_F(VMenuChooserTest, ALineWidthIsALineAsThickAsTheSampleAllows) {
  AddMenu(kWidthsMenu, {{"None", 71, 0}, {"1 pt", 72, 1}, {"12 pt", 73, 12}, {"Huge", 74, 150}});
  AddChooser(601, 50, 12, 0, kWidthsMenu);
  // The chooser finds its menu by the number in its template, so both templates must be there
  // first. It takes the label for no width from the line whose parameter is 0.
  VLineWidthChooser chooser(host, nullptr, Templates(), 601, 0);
  EXPECT_EQ(command->GetLong(), 1) << "a missing width becomes 1";
  EXPECT_EQ(Utf8Of(chooser.GetNoneLabel()), "None");
  struct Case {
    int32_t width, rectHeight, lineRows;
  };
  // A line may be at most 2 rows less than the rectangle: 12 in a height of 8 is cut to 6, while 3
  // in 20 and 1 in 8 keep their own thickness.
  for (const Case& c : {Case{12, 8, 6}, Case{3, 20, 3}, Case{1, 8, 1}}) {
    command->SetLong(nullptr, c.width, kRedrawNone);
    auto painter = Sample(chooser, VRect(2, 2, 50, c.rectHeight));
    // The middle row is sure to lie on the line, so its colour is the one to count. For a height
    // of 8 that is row 6.
    const COLORREF line = GetPixel(painter->GetDC(), 20, 2 + c.rectHeight / 2);
    EXPECT_NE(line, kPaper) << "width " << c.width;
    EXPECT_EQ(CountColumn(*painter, 20, line), c.lineRows) << "width " << c.width;
  }
}

TEST_F(VMenuChooserTest, ALineWidthChoiceSetsTheCommandAndSendsTheChoosersNumber) {
  AddMenu(kWidthsMenu, {{"None", 71, 0}, {"1 pt", 72, 1}, {"12 pt", 73, 12}, {"Huge", 74, 150}});
  AddChooser(601, 50, 20, 0, kWidthsMenu);
  auto* chooser = new VLineWidthChooser(host, nullptr, Templates(), 601, 0);
  chooser->SetVisible(true);
  // The first down lands on the first line even though "1 pt" is marked, so three downs reach "12
  // pt" with its parameter 12. The chooser stores the 12 and sends its own number 80 in place of
  // the line's 73.
  Press(*chooser, {kDown, kDown, kDown, kReturn});
  EXPECT_EQ(chooser->GetMenu()->GetCommandNumber(), 72) << "the current width's item was marked";
  EXPECT_EQ(command->GetLong(), 12);
  EXPECT_EQ(Commands(), std::vector<int32_t>{kNumber});
  task.codes.clear();
  // The fourth line has the parameter 150. The chooser leaves the width alone and lets the line's
  // own command 74 through.
  Press(*chooser, {kDown, kDown, kDown, kDown, kReturn});
  EXPECT_EQ(command->GetLong(), 12) << "a parameter above 99 is no width";
  EXPECT_EQ(Commands(), std::vector<int32_t>{74}) << "and passes through unchanged";
}

TEST_F(VMenuChooserTest, AMenuButtonIsAsWideAsItsTextOrItsVerticalBar) {
  AddMenu(kWidthsMenu, {{"One", 71, 0}});
  AddTemplate(TbFourCC("XMBU"), 610,
              TemplateBytes().Long(kNumber).Long(0).Long(0).Long(0).Long(0).Text("Style", 32).Short(0).Short(0).Long(
                  int32_t(TbFourCC("TEXT"))).Short(kWidthsMenu));
  VView bar(host, nullptr);
  // The bar's width matters only to a button placed vertically: 200 less 8 gives the 192 expected
  // below.
  bar.SetSize(200, 300, kRedrawNone);
  VPainter* painter = window->GetPainter();
  auto* button = new VMenuButton(&bar, painter, Templates(), 610, 0);
  window->ReleasePainter();
  EXPECT_EQ(button->GetFrameKind(), TbFourCC("XMBU"));
  ASSERT_NE(button->GetMenu(), nullptr);
  EXPECT_TRUE(button->GetMenu()->IsTextMenu());
  EXPECT_GT(button->GetMinimumWidth(), 0);
  EXPECT_EQ(button->GetWidth(), button->GetMinimumWidth());
  button->SetPlacement(0);
  EXPECT_EQ(button->GetWidth(), 192);
  button->SetPlacement(2);
  EXPECT_EQ(button->GetWidth(), button->GetMinimumWidth());
  auto* clone = static_cast<VMenuButton*>(button->Clone(&bar, 0));
  // The clone borrows the menu and the first button stays its owner, so the menu has a single
  // owner and the original must outlive any use the clone makes of it.
  EXPECT_EQ(clone->GetMenu(), button->GetMenu());
  EXPECT_FALSE(clone->OwnsMenu());
  EXPECT_TRUE(button->OwnsMenu());
}

TEST_F(VMenuChooserTest, AMenuButtonDrawsPushedWhileItsMenuIsUpAndNotWithoutItsCommand) {
  AddMenu(kWidthsMenu, {{"One", 71, 0}});
  AddTemplate(TbFourCC("XMBU"), 611,
              TemplateBytes().Long(kNumber).Long(0).Long(0).Long(0).Long(0).Text("Style", 32).Short(0).Short(0).Long(
                  int32_t(TbFourCC("TEXT"))).Short(kWidthsMenu));
  VPainter* measuring = window->GetPainter();
  auto* button = new VMenuButton(host, measuring, Templates(), 611, 0);
  window->ReleasePainter();
  button->SetVisible(true);
  command->SetLong(nullptr, 0, kRedrawNone);
  gDrawnElements.clear();
  Press(*button, {kEscape});
  // Other elements may be recorded on the same pass, so just the button's own states are kept, in
  // the order they were drawn.
  std::vector<int32_t> states;
  for (const DrawnElement& e : gDrawnElements)
    if (e.element == kElementMenuButtonItem) states.push_back(e.state);
  ASSERT_GE(states.size(), 2u);
  // The first drawing is made as the menu comes up and the last after escape has closed it.
  // Drawings in between are allowed.
  EXPECT_EQ(states.front(), kElementPushed);
  EXPECT_EQ(states.back(), kElementNormal);
  EXPECT_EQ(command->GetLong(), 0);
  // The 999 takes the place of the template's 80, and the host has no command of that number.
  auto* loose = new VMenuButton(host, nullptr, Templates(), 611, 999);
  VOffscreenPainter painter(60, 30, 32);
  gDrawnElements.clear();
  loose->Draw(painter);
  ASSERT_EQ(gDrawnElements.size(), 1u);
  EXPECT_EQ(gDrawnElements[0].state, kElementDisabled) << "no command";
  EXPECT_EQ(gDrawnElements[0].text, "Style");
  // A press on it is ignored: it is never drawn pushed, and no menu comes up to take a choice.
  loose->SetVisible(true);
  loose->SetPosition(0, 100, kRedrawNone);
  // Given a size of its own so that the point 3, 3 lies inside it, and a place apart from the
  // first button, which is still on the host.
  loose->SetSize(60, 20, kRedrawNone);
  task.codes.clear();
  gDrawnElements.clear();
  DisplayInjectMouseDown(At(*loose, 3, 3));
  DisplayInjectMouseUp(At(*loose, 3, 3));
  // Had a menu come up, these keys would choose "One" and 71 would be sent.
  Keys({kDown, kReturn});
  Deliver();
  for (const DrawnElement& e : gDrawnElements) EXPECT_NE(e.state, kElementPushed);
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
