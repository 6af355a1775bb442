// The porting layer's state record: one reset disposes of the windows, menus, worlds and files it
// holds and puts the settings back, and keeps what the program's start handed over.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDebug.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbHilite.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbRandom.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbTraps.h"
#include "tests/TempFolder.h"

namespace {

// Turns a literal into the length-prefixed string the layer's calls take: the first byte holds the
// count and no closing zero is needed, so the \x.. in each literal must equal the number of
// letters after it.
const unsigned char* P(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Drops the result of TbPathToFileSpec, so a path that can't be converted shows up only in the
// create or open call that uses the spec.
TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// Does nothing because only its address matters: the last test installs it as a trap and compares
// the pointer.
void OwnSetCursor() {}

// Gives every table an entry and every setting a value unlike its reset state, so that the checks
// after the one reset can't pass on something that was never set.
TEST(PortingState, AResetDisposesOfWhatTheTablesHold) {
  TempFolder folder;
  TbRect bounds{40, 40, 140, 240};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, P("\x01W"), true, 0, kTbInFrontOfAll, true, 0);
  ASSERT_NE(window, nullptr);
  TbGWorldPtr world = nullptr;
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), kTbNoErr);
  // The literal is split because F is a hexadecimal digit: joined, the escape would read on as
  // \x04F.
  TbMenuHandle classic = TbNewMenu(321, P("\x04" "File"));
  TbInsertMenu(classic, 0);
  TbNativeMenu bar = TbCreateBarMenu();
  HWND frame = DisplayCreateWindow(nullptr, DisplayRect{0, 0, 100, 100});
  ASSERT_TRUE(TbSetMenu(frame, bar));
  ASSERT_NE(CurrentPortingState().menus.band, nullptr) << "the band shows the bar";

  TbFileSpec data = SpecOf(folder / "data");
  ASSERT_EQ(TbCreateFileSpec(&data, 0, 0, 0), kTbNoErr);
  int16_t refNum = 0;
  ASSERT_EQ(TbOpenDataFork(&data, kTbFsRdWrPerm, &refNum), kTbNoErr);
  // Taken before the reset, which removes the entry. Afterwards fcntl must fail on the bare
  // number, and nothing may open a file in between, as the system could hand the same number out
  // again.
  const int fd = TbFindOpenFile(refNum)->fd;
  TbFileSpec resources = SpecOf(folder / "resources");
  TbCreateResFileSpec(&resources, 0, 0, 0);
  const int16_t resFile = TbOpenResFileSpec(&resources, kTbFsRdWrPerm);
  ASSERT_NE(resFile, -1);
  // Answering 0 makes every later TbFSWrite of a byte or more fail with nothing written, so the
  // fault goes in only after both files are set up.
  TbSetWriteFault([](int64_t, int32_t, void*) { return int32_t(0); }, nullptr);

  TbPostEvent(kTbKeyDown, 'a');
  const char text[] = "kept";
  TbZeroScrap();
  // The 4 counts the letters of "kept"; sizeof text would be 5 with the closing zero.
  TbPutScrap(4, kTbScrapText, text);
  TbSetRandomSeed(77);
  const TbRGBColor red{0xFFFF, 0, 0};
  TbRGBColor system{};
  TbSetHiliteRGB(&red);
  TbMainFrameRecord mainFrame{};
  TbSetMainFrame(&mainFrame);
  const unsigned char debug[] = "\x03" "log";
  TbDebugStr(debug);
  // The port lies inside the window's record, so the current port has to be dropped along with the
  // window or it would point into a disposed record.
  TbSetPort(&window->port);

  // From here on window and world are stale and are not touched again; the checks go through
  // numbers, lookups and the state record. The classic menu and the frame outlive the reset and
  // are disposed of at the end.
  ResetPortingState();

  EXPECT_EQ(TbGetWindowList(), nullptr);
  EXPECT_TRUE(CurrentPortingState().ports.worlds.empty()) << "the offscreen world is disposed";
  EXPECT_EQ(TbGetPort(), nullptr);
  EXPECT_EQ(TbGetMenuHandle(321), nullptr) << "the bar no longer names the menu";
  EXPECT_FALSE(TbIsNativeMenu(bar));
  EXPECT_EQ(TbGetMenu(frame), nullptr);
  EXPECT_EQ(CurrentPortingState().menus.band, nullptr) << "the band went with its bar";
  EXPECT_EQ(TbFindOpenFile(refNum), nullptr);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the file's descriptor is closed";
  EXPECT_EQ(TbFindOpenFile(resFile), nullptr) << "the resource file is closed";
  EXPECT_NE(TbCurResFile(), resFile);
  EXPECT_EQ(CurrentPortingState().files.writeFault, nullptr);
  EXPECT_EQ(TbQueuedEventCount(), 0);
  EXPECT_EQ(CurrentPortingState().devices.scrapHandle, nullptr);
  EXPECT_EQ(CurrentPortingState().devices.randomSeed, 0) << "the next number is drawn from the clock";
  TbGetHiliteRGB(&system);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Multiplying by 257 spreads an 8-bit level over 16 bits: 255 becomes 65535, and 0x33 becomes
  // 0x3333.
  EXPECT_EQ(system.red, uint16_t(GetRValue(highlight) * 257)) << "the system's highlight colour again";
  EXPECT_EQ(TbGetLayerOption(kTbMainFrameOption), 0);
  EXPECT_EQ(TbLastDebugStr(), "");
  EXPECT_EQ(TbDebugStrCount(), 0);
  TbDisposeMenu(classic);
  DisplayDestroyWindow(frame);
}

// The program's start opens its own module resources; a reset leaves them open and current, and the
// files opened after them closed.
TEST(PortingState, AResetKeepsTheProgramsModuleResourcesOpenAndCurrent) {
  TempFolder folder;
  const int16_t module = TbOpenModuleResFile();
  ASSERT_NE(module, -1) << TbResError();
  TbFileSpec resources = SpecOf(folder / "resources");
  TbCreateResFileSpec(&resources, 0, 0, 0);
  const int16_t resFile = TbOpenResFileSpec(&resources, kTbFsRdWrPerm);
  ASSERT_NE(resFile, -1);
  // Shows that the later file had become current, so finding the module current after the reset
  // means it was put back, not that it never changed.
  ASSERT_EQ(TbCurResFile(), resFile);

  ResetPortingState();

  EXPECT_EQ(TbCurResFile(), module);
  EXPECT_NE(TbFindOpenFile(module), nullptr) << "the module keeps its reference number";
  EXPECT_EQ(TbFindOpenFile(resFile), nullptr) << "the file opened after it is closed";
  // Room for the longest such string: the length byte and 255 characters.
  unsigned char text[256] = {0};
  TbGetIndString(text, 10135, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "MacQ9X") << "read from the module";
  EXPECT_EQ(TbOpenModuleResFile(), module) << "still the one opened";
}

// What a reset keeps would also reach the tests that run after this one in the same process, so
// every value changed here is remembered first and put back at the end.
TEST(PortingState, AResetKeepsWhatTheStartHandedOver) {
  const int32_t option = TbLayerOption(52, 7);
  TbSetTrapAddress(TbAsTrap(OwnSetCursor), kTrapSetCursor, kTbToolTrap);
  const int64_t budget = TbGetMemoryBudget();
  TbSetMemoryBudget(budget + 1000000000);
  const TbLowMemoryProc lowMemory = TbGetLowMemoryProc();
  TbSetLowMemoryProc([](int32_t) { return int32_t(0); });
  TbHandle block = TbNewHandle(16);
  TbRect bounds{40, 40, 140, 240};
  TbWindowPtr first = TbNewCWindow(nullptr, &bounds, P("\x01W"), true, 0, kTbInFrontOfAll, true, 0);
  // Copied out now because the reset disposes of the record; only the number can be compared with
  // the second window's.
  const uint32_t firstRef = first->windowRef;

  ResetPortingState();

  EXPECT_EQ(TbGetLayerOption(52), 7);
  EXPECT_EQ(TbGetTrapAddress(kTrapSetCursor, kTbToolTrap), TbAsTrap(OwnSetCursor));
  EXPECT_EQ(TbGetMemoryBudget(), budget + 1000000000);
  EXPECT_NE(TbGetLowMemoryProc(), lowMemory);
  EXPECT_EQ(TbGetHandleSize(block), 16) << "the heap's blocks are their callers'";
  TbWindowPtr second = TbNewCWindow(nullptr, &bounds, P("\x01W"), true, 0, kTbInFrontOfAll, true, 0);
  EXPECT_GT(second->windowRef, firstRef) << "a stale window number never names a new window";

  TbDisposeWindow(second);
  TbDisposeHandle(block);
  TbSetLowMemoryProc(lowMemory);
  TbSetMemoryBudget(budget);
  TbSetTrapAddress(nullptr, kTrapSetCursor, kTbToolTrap);
  TbLayerOption(52, option);
}

}  // namespace
