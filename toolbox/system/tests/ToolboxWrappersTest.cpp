#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPalettes.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/PictDrawingServices.h"
#include "toolbox/system/PortShims.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ToolboxWrapperServices.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowWrappers.h"

namespace {

bool Same(const TbRGBColor& a, const TbRGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// A palette of 256 entries, entry n of colour (n, 255 - n, 7) in its high bytes.
TbHandle TestPalette() {
  // The handle is cleared memory: a header that begins with the 16-bit count, then entries of
  // fixed size that begin with their colour. Bytes not written below stay zero.
  TbHandle palette = TbNewHandleClear(kTbPaletteHeaderSize + 256 * kTbPaletteEntrySize);
  const int16_t count = 256;
  std::memcpy(*palette, &count, 2);
  for (int n = 0; n < 256; ++n) {
    // Times 257 repeats the byte: entry 44 has red 0x2C2C and green 211 * 257 = 0xD3D3. Red alone
    // differs in every entry, so no colour occurs twice and a lookup has one right answer.
    TbRGBColor c{uint16_t(n * 257), uint16_t((255 - n) * 257), uint16_t(7 * 257)};
    // Six bytes are the three 16-bit components; the rest of the entry is left clear.
    std::memcpy(*palette + kTbPaletteHeaderSize + n * kTbPaletteEntrySize, &c, 6);
  }
  return palette;
}

// The hook takes no argument and can capture nothing, so the test sets its answer through this
// variable.
bool gRelief = false;
bool Relief() { return gRelief; }

// Each test draws in a port of its own, with the program colour table of its own.
class ToolboxWrappers : public ::testing::Test {
 protected:
  void SetUp() override {
    fSavedPort = TbGetPort();
    NewPortRecord(&fPort);
    TbSetPort(fPort);
    fSavedTable = ProgramColourTable;
    ProgramColourTable = TestPalette();
    DisplayClearInput();
  }
  // The earlier port becomes current before the test's own is disposed of, so the current port
  // never points to a freed record. The standard services return before the remaining windows are
  // closed, one at a time from the head of the list.
  void TearDown() override {
    TbDisposeHandle(ProgramColourTable);
    ProgramColourTable = fSavedTable;
    TbSetPort(fSavedPort);
    DisposePortRecord(&fPort);
    InstallHook<ToolboxWrapperServices>(ServiceHook<ToolboxWrapperServices>::kStandard);
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
  }
  static TbRGBColor Fore() {
    TbRGBColor c;
    TbGetForeColor(&c);
    return c;
  }
  static TbRGBColor Back() {
    TbRGBColor c;
    TbGetBackColor(&c);
    return c;
  }
  // Reads a classic constant's colour by setting it, so it changes the current foreground. Call it
  // before setting the colours a test wants to check.
  static TbRGBColor Classic(int32_t constant) {
    TbForeColor(constant);
    return Fore();
  }
  // The same formula as in TestPalette, so a colour can be expected without reading the table
  // under test.
  static TbRGBColor Entry(int n) { return TbRGBColor{uint16_t(n * 257), uint16_t((255 - n) * 257), 7 * 257}; }

  TbPort* fPort = nullptr;
  TbPort* fSavedPort = nullptr;
  TbHandle fSavedTable = nullptr;
};

TEST_F(ToolboxWrappers, ColourNumbersBecomeStandardColoursConstantsLookColoursAndTableEntries) {
  const TbRGBColor black = Classic(kClassicBlack), white = Classic(kClassicWhite), classic20 = Classic(20);
  ASSERT_FALSE(Same(black, white));
  struct Case {
    int16_t foreground, background;
    TbRGBColor expectedFore, expectedBack;
  };
  // 0 and 1 mean opposite colours for foreground and background. From 256 up the number less 256
  // is a table entry: 300 gives 44, and 700 would give 444 and is held at the last entry, 255.
  // 1000 and 1001 are the look's own text and background colours.
  const Case kCases[] = {
      {0, 0, black, white},           {1, 1, white, black},          {20, 20, classic20, classic20},
      {300, 300, Entry(44), Entry(44)}, {700, 700, Entry(255), Entry(255)},
      {1000, 1001, LookTextColors.defaultText, {0xFFFF, 0xFFFF, 0xFFFF}},
  };
  for (const Case& c : kCases) {
    SetForeAndBackColors(c.foreground, c.background);
    EXPECT_TRUE(Same(Fore(), c.expectedFore)) << c.foreground;
    EXPECT_TRUE(Same(Back(), c.expectedBack)) << c.background;
  }
  // A copy of the standard services with one member replaced, so every other hook keeps its
  // default.
  ToolboxWrapperServices services = ServiceHook<ToolboxWrapperServices>::kStandard;
  services.lookDrawsRelief = Relief;
  InstallHook<ToolboxWrapperServices>(services);
  gRelief = true;
  LookTextColors.reliefText = TbRGBColor{0x1000, 0x2000, 0x3000};
  SetForeAndBackColors(1000, 1001);
  EXPECT_TRUE(Same(Fore(), LookTextColors.reliefText));
  EXPECT_TRUE(Same(Back(), TbRGBColor{0xC000, 0xC000, 0xC000})) << "light grey in relief";
  // The look's colours are globals that TearDown does not restore, so the test clears the relief
  // colour itself.
  LookTextColors.reliefText = TbRGBColor{0, 0, 0};
  gRelief = false;
  ResetPortColors();
  EXPECT_TRUE(Same(Fore(), LookTextColors.defaultText));
  EXPECT_TRUE(Same(Back(), white));
}

TEST_F(ToolboxWrappers, ColourNumbersBecomeColourLongs) {
  struct Case {
    int16_t foreground, background;
    int32_t expectedFore, expectedBack;
  };
  // Longs hold a colour as 0xRRGGBB. 1000 and 1001 have no fixed colour and come out as the
  // negative codes -1 and -2, which no colour can equal.
  const Case kCases[] = {{1000, 1001, -1, -2}, {3, 3, 0x008011, 0x008011}, {0, 0, 0x000000, 0xFFFFFF},
                         {1, 1, 0xFFFFFF, 0x000000}, {7, 6, 0xFCF305, 0xF20884}};
  for (const Case& c : kCases) {
    // 5 is not expected in any row, so a result left unwritten would show.
    int32_t fore = 5, back = 5;
    ColorNumbersToLongs(c.foreground, c.background, &fore, &back);
    EXPECT_EQ(fore, c.expectedFore) << c.foreground;
    EXPECT_EQ(back, c.expectedBack) << c.background;
  }
  int32_t fore = 5, back = 5;
  ColorNumbersToLongs(300, 300, &fore, &back);
  EXPECT_EQ(fore, GetPaletteColor(44)) << "entry 44 of the program palette";
  // An index below zero leads to the last entry, just as one that is too large does for colour
  // numbers.
  EXPECT_EQ(GetPaletteColor(-3), GetPaletteColor(int16_t(TbPaletteCount(GetProgramPalette()) - 1)));
}

// Numbers from 256 up are the colours of the colour grids: the program palette and the colour table
// read at start-up hold the grid palette's 256 colours in its order.
TEST_F(ToolboxWrappers, TheProgramPalettesHoldTheColourGridsColours) {
  TbHandle grid = TbGetNewPalette(9000);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(TbPaletteCount(grid), 256);
  for (const int16_t id : {int16_t(1010), int16_t(2000)}) {
    // The program palette is shared and must stay; palette 2000 is loaded for this test, and so
    // only that one is disposed of at the end of the turn.
    TbHandle palette = id == 1010 ? GetProgramPalette() : TbGetNewPalette(id);
    ASSERT_NE(palette, nullptr) << id;
    ASSERT_EQ(TbPaletteCount(palette), 256) << id;
    for (int16_t i = 0; i < 256; ++i) {
      TbRGBColor a, b;
      TbGetEntryColor(grid, i, &a);
      TbGetEntryColor(palette, i, &b);
      // Compared as longs, which keep 8 bits of each component, so differences in the low bytes do
      // not count.
      ASSERT_EQ(RGBToLong(a), RGBToLong(b)) << id << " entry " << i;
    }
    if (id == 2000) TbDisposePalette(palette);
  }
  TbDisposePalette(grid);
  int32_t fore = 0, back = 0;
  ColorNumbersToLongs(256 + 35, 256 + 215, &fore, &back);
  EXPECT_EQ(fore, 0xFF0000) << "the cube's pure red";
  EXPECT_EQ(back, 0xEE0000) << "the first of the red ramp";
}

TEST_F(ToolboxWrappers, AColourIsFoundAtItsFirstEntryOnly) {
  // The last entry is looked up on purpose: a search that stopped one entry short would miss it.
  // -1 is the answer for a colour that is not in the table, and also for a negative code.
  EXPECT_EQ(FindColorIndex(RGBToLong(Entry(255))), 255) << "present only in the last entry";
  EXPECT_EQ(FindColorIndex(RGBToLong(Entry(10))), 10);
  EXPECT_EQ(FindColorIndex(0x123456), -1);
  EXPECT_EQ(FindColorIndex(-1), -1);
  TbRGBColor rgb;
  LongToRGB(0x12AB34, &rgb);
  // Each byte is repeated to fill 16 bits, and the way back takes one byte of each component, so
  // the trip there and back loses nothing.
  EXPECT_TRUE(Same(rgb, TbRGBColor{0x1212, 0xABAB, 0x3434}));
  EXPECT_EQ(RGBToLong(rgb), 0x12AB34);
}

TEST_F(ToolboxWrappers, WithoutTheLooksColourLongsAreSetAndLookCodesIgnored) {
  SetLongColors(0x102030, 0x405060, nullptr, 0);
  EXPECT_TRUE(Same(Fore(), TbRGBColor{0x1010, 0x2020, 0x3030}));
  EXPECT_TRUE(Same(Back(), TbRGBColor{0x4040, 0x5050, 0x6060}));
  // The negative foreground is a look code and is skipped, so the colour of the call before stays,
  // while the plain background 0 is set to black. The two are handled independently.
  SetLongColorsForKind(-4, 0x000000, 3, 0, 0);
  EXPECT_TRUE(Same(Fore(), TbRGBColor{0x1010, 0x2020, 0x3030})) << "a look code needs a look";
  EXPECT_TRUE(Same(Back(), TbRGBColor{0, 0, 0}));
}

// The first values differ from those the test expects, so a drawing that never happened cannot
// pass for a correct one.
struct DrawnQuietly {
  int calls = 0;
  uint8_t lowMemoryAlerts = 1;
  int32_t option = -1;
  RECT where{};
};
DrawnQuietly gDrawn;

// Reads the settings at the moment of drawing, because DrawPictureQuiet has put them back by the
// time it returns.
void RecordDrawing(HDC, const uint8_t*, int32_t, const RECT& destination) {
  ++gDrawn.calls;
  gDrawn.lowMemoryAlerts = LowMemoryHandlerEnabled;
  gDrawn.option = TbGetLayerOption(52);
  gDrawn.where = destination;
}

TEST_F(ToolboxWrappers, APictureIsDrawnQuietlyAndTheSettingsComeBack) {
  InstallHook<PictDrawingServices>(PictDrawingServices{.drawPict = RecordDrawing});
  TbHandle picture = TbNewHandleClear(12);
  // A TbRect lists top, left, bottom, right, while RECT names its sides in another order; four
  // different numbers reveal any swap.
  const TbRect rect{10, 20, 110, 220};
  const uint8_t alerts = LowMemoryHandlerEnabled;
  // Setting the option returns its former value, kept for the end. 7 differs from the 1 expected
  // while drawing, so the restoring is seen too.
  const int32_t option = TbLayerOption(52, 7);
  DrawPictureQuiet(picture, &rect);
  EXPECT_EQ(gDrawn.calls, 1);
  EXPECT_EQ(gDrawn.lowMemoryAlerts, 0) << "no low-memory alert while it draws";
  EXPECT_EQ(gDrawn.option, 1) << "not printing";
  EXPECT_TRUE(gDrawn.where.left == 20 && gDrawn.where.top == 10 && gDrawn.where.right == 220 &&
              gDrawn.where.bottom == 110);
  EXPECT_EQ(LowMemoryHandlerEnabled, alerts);
  EXPECT_EQ(TbGetLayerOption(52), 7);
  TbLayerOption(52, option);
  TbDisposeHandle(picture);
  // TearDown restores only the wrapper services. This hook is left with a drawing that does
  // nothing, so later pictures no longer write to gDrawn.
  InstallHook<PictDrawingServices>(PictDrawingServices{.drawPict = [](HDC, const uint8_t*, int32_t, const RECT&) {}});
}

TEST_F(ToolboxWrappers, TheCursorIsLeftAloneOverAnotherOwnersActiveWindow) {
  TbCursor custom = *TbArrowCursor();
  // One changed word of the image is enough to tell the custom cursor from the arrow.
  custom.data[0] = 0x1234;
  SetCursorImage(&custom, nullptr);
  EXPECT_EQ(TbGetCurrentCursor()->data[0], 0x1234);
  SetCursorImage(nullptr, nullptr);
  EXPECT_EQ(TbGetCurrentCursor()->data[0], TbArrowCursor()->data[0]) << "the arrow";
  const TbRect a{100, 100, 200, 300}, b{100, 400, 200, 600};
  TbWindowPtr mine = TbNewCWindow(nullptr, &a, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbWindowPtr other = TbNewCWindow(nullptr, &b, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbHiliteWindow(other, true);
  // Points are given vertical first: v 150, h 500 lies inside the second window, whose h runs from
  // 400 to 600, and outside the first.
  DisplayMoveMouse(DisplayPoint{150, 500});
  SetCursorImage(&custom, mine);
  EXPECT_EQ(TbGetCurrentCursor()->data[0], TbArrowCursor()->data[0]) << "over the other's active window";
  // Only the highlight changes and the mouse stays where it is, so it is the active state of the
  // other window that held the cursor back.
  TbHiliteWindow(other, false);
  SetCursorImage(&custom, mine);
  EXPECT_EQ(TbGetCurrentCursor()->data[0], 0x1234);
  EXPECT_FALSE(IsCursorLocked());
  SetCursorImage(nullptr, nullptr);
}

TEST_F(ToolboxWrappers, TheMouseAndTheKeysAreReadFromTheScreensState) {
  EXPECT_FALSE(GetMouseAndButton(nullptr, nullptr));
  DisplayInjectMouseDown(DisplayPoint{150, 160});
  TbEventRecord event;
  TbGetNextEvent(kTbEveryEvent, &event);
  EXPECT_TRUE(IsMouseButtonPressed());
  EXPECT_TRUE(IsMouseButtonPressedAlt());
  const TbRect bounds{100, 100, 200, 300};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbPoint where{0, 0};
  EXPECT_TRUE(GetMouseAndButtonInPort(window, &where));
  // GetMouseAndButtonInPort leaves its window as the current port, and the call without a window
  // below relies on that: it reads the same local coordinates.
  EXPECT_EQ(TbGetPort(), &window->port) << "the window stays the current port";
  EXPECT_EQ(where.h, 60) << "the mouse at h 160, v 150 in a window whose content begins at (100, 100)";
  EXPECT_EQ(where.v, 50);
  TbPoint current{0, 0};
  GetMouseAndButtonInPort(nullptr, &current);
  EXPECT_EQ(current.h, 60) << "without a window, the mouse in the current port";
  TbSetPort(fPort);
  // The keyboard's real state is unknown to the test, so the wrappers are only required to agree
  // with the system object.
  EXPECT_EQ(IsControlKeyDownNow(), VSystem::IsControlKeyDown());
  EXPECT_EQ(IsCapsLockOnNow(), VSystem::IsCapsLockOn());
}

// A menu choice packs the menu's ID in the high 16 bits and the item in the low ones: menu 130,
// item 4.
int32_t ChosenItem(const TbEventRecord*) { return 130 << 16 | 4; }

TEST_F(ToolboxWrappers, ClicksInTheMenuBarChooseAMenuItem) {
  struct Case {
    int16_t what;
    uint16_t modifiers;
    bool controlClick;
  };
  // Only a mouse-down (what 1) with the control bit 0x1000 counts. The second case has another
  // modifier, the third is a mouse-up with the right one.
  for (const Case& c : {Case{1, 0x1000, true}, Case{1, 0x0100, false}, Case{2, 0x1000, false}}) {
    TbEventRecord event{c.what, 0, 0, {10, 10}, c.modifiers};
    EXPECT_EQ(IsControlClickEvent(&event), c.controlClick) << c.what << " " << c.modifiers;
  }
  ToolboxWrapperServices services = ServiceHook<ToolboxWrapperServices>::kStandard;
  services.selectMenuFromEvent = ChosenItem;
  InstallHook<ToolboxWrapperServices>(services);
  int32_t result = -1;
  // The point is vertical first: v 2 lies within the bar's height of 20, while v 300 below does
  // not, although h is 40 in both.
  TbEventRecord inBar{1, 0, 0, {2, 40}, 0};
  EXPECT_TRUE(MenuBarClick(&inBar, &result));
  EXPECT_EQ(result, 130 << 16 | 4);
  TbEventRecord below{1, 0, 0, {300, 40}, 0};
  EXPECT_FALSE(MenuBarClick(&below, &result));
  // The earlier choice is still in the variable, so this shows that a click outside the bar clears
  // the result.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GetClassicMenuBarHeight(), 20);
  MeasureTitleBarHeight();
  EXPECT_GT(GetTitleBarHeight(), 0);
}

std::vector<std::string> gCalls;
// Logs the call and also sets the title, because the wrapper compares with the window's present
// title; without that the second, equal call would count as a change.
void CountTitle(TbWindowPtr window, const unsigned char* title) {
  gCalls.push_back("title " + std::string(reinterpret_cast<const char*>(title + 1), title[0]));
  TbSetWTitle(window, title);
}
// Ten characters with a leading space, and the length byte in front make 11 bytes. That space is
// what separates the name from the text before it in the joined title. Only table 2 is reported as
// having a name.
bool Customers(int16_t table, unsigned char* name) {
  std::memcpy(name, "\x0A Customers", 11);
  return table == 2;
}
bool Accept(const unsigned char*) {
  gCalls.push_back("asked");
  return true;
}
bool InstallBar(int16_t number) {
  gCalls.push_back("bar " + std::to_string(number));
  return true;
}
void AreaEvent(const TbEventRecord* event) { gCalls.push_back("area " + std::to_string(event->what)); }

TEST_F(ToolboxWrappers, TitlesChangeOnlyWhenTheyDifferAndTheShellAllows) {
  ToolboxWrapperServices services = ServiceHook<ToolboxWrapperServices>::kStandard;
  services.setWindowTitle = CountTitle;
  services.tableName = Customers;
  InstallHook<ToolboxWrapperServices>(services);
  gCalls.clear();
  const TbRect bounds{100, 100, 200, 300};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  const unsigned char orders[] = "\x06Orders";
  SetWindowTitleIfChanged(window, orders);
  SetWindowTitleIfChanged(window, orders);
  EXPECT_EQ(gCalls, std::vector<std::string>{"title Orders"});
  // The process decides too: a title may change for language number 1 but not for 2, as the cases
  // below show.
  taskuser first;
  first.fLanguageNumber = 1;
  taskuser* saved = gCurrentTaskUser;
  const unsigned char invoices[] = "\x08Invoices";
  struct Case {
    int16_t titleSwitch;
    const void* hold;
    taskuser* process;
    bool changed;
  };
  int held = 0;
  taskuser second;
  second.fLanguageNumber = 2;
  // Each of the first three cases breaks one condition: the switch is off, a hold is set, or the
  // process has the wrong language number. The fourth meets all of them. The title is still
  // "Orders" until then, so no case is skipped merely because the titles match.
  for (const Case& c : {Case{0, nullptr, &first, false}, Case{1, &held, &first, false},
                        Case{1, nullptr, &second, false}, Case{1, nullptr, &first, true}}) {
    gCalls.clear();
    WindowTitleSwitch = c.titleSwitch;
    WindowTitleHold = c.hold;
    gCurrentTaskUser = c.process;
    SetWindowTitleChecked(window, invoices);
    EXPECT_EQ(gCalls.size(), c.changed ? 1u : 0u) << c.titleSwitch << " " << c.hold << " " << c.process;
  }
  gCalls.clear();
  SetWindowTitleFromList(window, 2, 9003, 2);  // "True" of the toolbox's list 9003, then the table name
  unsigned char title[256];
  TbGetWTitle(window, title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "True Customers");
  // The order matters: the reset also clears the current process, so the saved pointer is put back
  // after it. The hold is cleared by hand. Both would otherwise point to locals of this test.
  ResetSystemState();
  gCurrentTaskUser = saved;
  WindowTitleHold = nullptr;
}

TEST_F(ToolboxWrappers, TheConfirmationRunsAndTheMenuBarIsInstalledBetweenTheAreaEvents) {
  ToolboxWrapperServices services = ServiceHook<ToolboxWrapperServices>::kStandard;
  EXPECT_FALSE(ConfirmDialog(reinterpret_cast<const unsigned char*>("\x05Sure?"))) << "no dialog: not accepted";
  services.confirm = Accept;
  services.installRuntimeMenuBar = InstallBar;
  services.sendAreaEvent = AreaEvent;
  InstallHook<ToolboxWrapperServices>(services);
  gCalls.clear();
  TbPort* port = TbGetPort();
  EXPECT_TRUE(ConfirmDialog(reinterpret_cast<const unsigned char*>("\x05Sure?")));
  EXPECT_EQ(TbGetPort(), port);
  InstallMenuBar(3);
  // The runtime's bar goes in between the two events, 41 before and 40 after, and the confirmation
  // has asked exactly once.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"asked", "area 41", "bar 3", "area 40"}));
}

TEST_F(ToolboxWrappers, AFramedUserItemGetsABlackOnePixelBorder) {
  TbRect bounds{0, 0, 40, 60};
  TbGWorldPtr world = nullptr;
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), 0);
  std::vector<uint8_t> items;
  // Appends a 16-bit number with its high byte first, the order used in a dialog item list.
  auto put16 = [&items](int v) {
    items.push_back(uint8_t(v >> 8));
    items.push_back(uint8_t(v));
  };
  // The list begins with the number of items less one, so 0 means one item. Then come four bytes
  // for its handle, the box as top 10, left 10, bottom 30, right 50, the type, and a data length
  // of 0.
  put16(0);
  for (int k = 0; k < 4; ++k) items.push_back(0);
  for (int v : {10, 10, 30, 50}) put16(v);
  items.push_back(kTbUserItem);
  items.push_back(0);
  TbHandle list = TbNewHandle(int32_t(items.size()));
  std::memcpy(*list, items.data(), items.size());
  TbRect where{100, 100, 200, 300};
  TbDialogPtr dialog = TbNewDialog(&where, nullptr, false, 1, kTbInFrontOfAll, false, 0, list);
  ASSERT_NE(dialog, nullptr);
  // The dialog is invisible; the frame is drawn in the current port, so an offscreen world is made
  // current, where the pixels can be read back.
  TbSetGWorld(&world->port, nullptr);
  TbEraseRect(&bounds);
  // A foreground other than black, set after the port was changed, so the check below can tell
  // whether FrameUserItem restored it.
  const TbRGBColor red = Classic(205);
  FrameUserItem(dialog, 1);
  EXPECT_TRUE(Same(Fore(), red)) << "the colour comes back";
  EXPECT_EQ(GetPixel(world->dc, 10, 10) & 0xFFFFFF, 0u) << "a corner";
  // GetPixel takes x first. The right and bottom edges lie outside the box, so for right 50 and
  // bottom 30 the last framed pixel is (49, 29), and (50, 30) must stay white.
  EXPECT_EQ(GetPixel(world->dc, 49, 29) & 0xFFFFFF, 0u) << "the opposite corner, inside the box";
  EXPECT_EQ(GetPixel(world->dc, 30, 20) & 0xFFFFFF, 0xFFFFFFu) << "inside stays";
  EXPECT_EQ(GetPixel(world->dc, 50, 30) & 0xFFFFFF, 0xFFFFFFu) << "outside the box";
  // The world must not be the current port when it is disposed of. The item list is the test's own
  // handle and is released separately after the dialog.
  TbSetPort(fPort);
  TbDisposeDialog(dialog);
  TbDisposeHandle(list);
  TbDisposeGWorld(world);
}

}  // namespace
