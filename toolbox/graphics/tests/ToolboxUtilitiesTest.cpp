/*
 * Checks the toolbox helpers for handle arrays, handle trailers, window placement, menus and the
 * look setting, mostly through tables of cases. The array tests build their input with ArrayOf,
 * which uses the insertion under test, and read it back with Contents, which goes to the raw bytes
 * instead of the array functions. Window positions are worked out from the measured client bounds,
 * so they hold on screens of different sizes. The look test changes program-wide settings and the
 * current task pointer, and resets them before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/graphics/HandleArrays.h"
#include "toolbox/graphics/LookSetting.h"
#include "toolbox/graphics/ToolboxMenus.h"
#include "toolbox/graphics/ToolboxUtilities.h"
#include "toolbox/graphics/ToolboxWindows.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

// The array of 16-bit elements as "count: e0 e1 ...".
std::string Contents(TbHandle array) {
  // The handle starts with two 16-bit numbers, the element count and the element size, followed by
  // the elements. Four elements of 2 bytes thus take 4 + 4 * 2 = 12 bytes. The loop below reads
  // 2-byte elements only.
  int16_t header[2];
  std::memcpy(header, *array, 4);
  std::string s = std::to_string(header[0]) + ":";
  EXPECT_EQ(TbGetHandleSize(array), 4 + header[0] * header[1]) << "the handle holds exactly the elements";
  for (int16_t i = 0; i < header[0]; ++i) {
    int16_t v;
    std::memcpy(&v, *array + 4 + i * 2, 2);
    s += " " + std::to_string(v);
  }
  return s;
}

// The caller owns the array and gives it back with FreeHandleArray.
TbHandle ArrayOf(std::initializer_list<int16_t> values) {
  TbHandle array = NewHandleArray(2);
  std::vector<int16_t> v(values);
  InsertHandleArrayElements(array, 0, v.data(), int16_t(v.size()));
  return array;
}

TEST(HandleArrays, InsertAndDeleteStayWithinTheElementsThatExist) {
  struct Case { const char* what; void (*change)(TbHandle); const char* expected; };
  const int16_t three[] = {7, 8, 9};
  // The lambdas become plain function pointers and so cannot capture anything; a static pointer
  // can be used in them without a capture.
  static const int16_t* kThree = three;
  // Out-of-range positions are pulled to the nearest valid one: with four elements, 10 becomes 4
  // and -1 becomes 0. A deletion is cut to what follows its index, so five at 2 remove only 4 - 2
  // = 2.
  const Case kCases[] = {
      {"three inserted at 10 go after the fourth", [](TbHandle a) { InsertHandleArrayElements(a, 10, kThree, 3); },
       "7: 1 2 3 4 7 8 9"},
      {"inserted at a negative index go first", [](TbHandle a) { InsertHandleArrayElement(a, -1, kThree); },
       "5: 7 1 2 3 4"},
      {"five deleted at 2 delete two", [](TbHandle a) { DeleteHandleArrayElements(a, 2, 5); }, "2: 1 2"},
      {"deleting at 4 deletes nothing", [](TbHandle a) { DeleteHandleArrayElements(a, 4, 1); }, "4: 1 2 3 4"},
      {"one deleted at 1", [](TbHandle a) { DeleteHandleArrayElement(a, 1); }, "3: 1 3 4"},
      {"an appended element counts", [](TbHandle a) { AppendHandleArrayElement(a); }, ""},
      {"cleared", [](TbHandle a) { ClearHandleArray(a); }, "0:"},
  };
  for (const Case& c : kCases) {
    TbHandle array = ArrayOf({1, 2, 3, 4});
    // The handle is locked first to show that an operation which resizes it still leaves the lock
    // as it was.
    TbHLock(array);
    c.change(array);
    EXPECT_TRUE(TbHGetState(array) & kTbHandleLocked) << c.what << ": the state is kept";
    if (*c.expected) {
      EXPECT_EQ(Contents(array), c.expected) << c.what;
    } else {
      // The append call is given no value to store, so only the count is compared, grown from 4 to
      // 5.
      EXPECT_EQ(Contents(array).substr(0, 2), "5:") << c.what;
    }
    FreeHandleArray(&array);
    EXPECT_EQ(array, nullptr);
  }
}

TEST(ToolboxUtilities, TheTrailerIsReadInEitherOrderWithoutChangingTheHandle) {
  // The second tail is the first with the two bytes of each 16-bit word exchanged: 78 56 34 12
  // becomes 56 78 12 34. The words keep their places, so reversing all four bytes of the long
  // value would not read it correctly.
  struct Case { std::vector<uint8_t> tail; int32_t longValue; int16_t shortValue; };
  // The same trailer in host order, then written as 16-bit words of the other order.
  const Case kCases[] = {{{0x78, 0x56, 0x34, 0x12, 0x00, 0x01}, 0x12345678, 0x0100},
                         {{0x56, 0x78, 0x12, 0x34, 0x01, 0x00}, 0x12345678, 0x0100}};
  for (const Case& c : kCases) {
    // Of the ten bytes the last six are the trailer, from offset 4: the 32-bit value, then the
    // 16-bit one.
    TbHandle h = TbNewHandleClear(10);
    std::memcpy(*h + 4, c.tail.data(), 6);
    int16_t s = 0;
    int32_t l = 0;
    ReadHandleTrailer(h, &s, &l);
    EXPECT_EQ(l, c.longValue);
    EXPECT_EQ(s, c.shortValue);
    // A reader that exchanged bytes inside the handle would leave the other order behind, and this
    // second call would show it.
    ReadHandleTrailer(h, &s, &l);
    EXPECT_EQ(l, c.longValue) << "a second reading reads the same";
    EXPECT_EQ(std::vector<uint8_t>(*h + 4, *h + 10), c.tail) << "the bytes stay as they were";
    TbDisposeHandle(h);
  }
  EXPECT_EQ(MaxShort(-3, 2), 2);
  EXPECT_EQ(MaxShort(5, -7), 5);
}

TEST(ToolboxWindows, AWindowBelowTheScreenComesBackIntoTheMainArea) {
  TbRect screen;
  GetMainClientBounds(&screen, true);
  TbRect area;
  GetMainClientBounds(&area, false);
  int16_t areaWidth = int16_t(area.right - area.left), areaHeight = int16_t(area.bottom - area.top);
  TbRect visible{100, 100, 200, 300};
  EXPECT_TRUE(IsTitleStripOnScreen(visible));
  TbRect kept = visible;
  EnsureWindowOnScreen(&kept);
  EXPECT_EQ(kept.top, 100);
  EXPECT_EQ(kept.left, 100);

  // The rectangle is 200 wide and 100 high and starts 100 pixels under the screen. Its size must
  // survive the move; in an area 1000 wide its left edge would come to (1000 - 200) / 2 = 400 from
  // the area's left.
  TbRect below{int16_t(screen.bottom + 100), 50, int16_t(screen.bottom + 200), 250};
  EXPECT_FALSE(IsTitleStripOnScreen(below));
  TbRect moved = below;
  EnsureWindowOnScreen(&moved);
  EXPECT_EQ(moved.right - moved.left, 200);
  EXPECT_EQ(moved.bottom - moved.top, 100);
  EXPECT_EQ(moved.left, area.left + (areaWidth - 200) / 2) << "centred in the client area";
  EXPECT_EQ(moved.top, area.top + (areaHeight - 100) / 2);

  // The width is 5 more than the area's, so centring would put the left edge outside the area.
  // Both offsets become 10 instead, and the size is kept.
  TbRect huge{int16_t(screen.bottom + 100), 0, int16_t(screen.bottom + 100 + areaHeight), int16_t(areaWidth + 5)};
  EnsureWindowOnScreen(&huge);
  EXPECT_EQ(huge.left, area.left + 10) << "too big to centre: its corner 10 pixels inside";
  EXPECT_EQ(huge.top, area.top + 10);
  EXPECT_EQ(huge.right - huge.left, areaWidth + 5);
}

TEST(ToolboxMenus, AnEmptyMenuShowsNoPopUp) {
  TbMenuHandle menu = TbNewMenu(300, reinterpret_cast<const unsigned char*>("\x04Menu"));
  // An empty menu and a null one both answer 0, so the item is appended only after these calls.
  EXPECT_EQ(PopUpMenuAt(menu, TbPoint{10, 10}, 1), 0);
  EXPECT_EQ(PopUpMenuAt(nullptr, TbPoint{10, 10}, 1), 0);
  TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x03One"));
  SetMenuItemTextAt(menu, 1, reinterpret_cast<const unsigned char*>("\x03Two"));
  unsigned char text[256];
  TbGetMenuItemText(menu, 1, text);
  // The first byte of the text is its length and the characters follow; item numbers start at 1.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Two");
  TbDisposeMenu(menu);
}

TEST(LookSetting, TheStructuresLookDecidesTheReliefEffects) {
  taskuser process;
  taskuser* saved = gCurrentTaskUser;
  // The global points to a local object from here on, so the saved pointer must be back before the
  // test returns.
  gCurrentTaskUser = &process;
  struct Case { bool hasLook; int8_t value; bool programRelief; int16_t mode; bool modal; bool notPlain, relief; };
  // Only a look value of 0 is plain. Without a look, or with -1, relief follows the program's
  // flag; 1 gives none even with the flag set, and 3 gives it without. With mode 5, a modal state
  // takes relief away from the values 2 and -1.
  const Case kCases[] = {
      {false, 0, true, 0, false, true, true},    {false, 0, false, 0, false, true, false},
      {true, 0, true, 0, false, false, false},   {true, 3, false, 0, false, true, true},
      {true, 2, false, 5, false, true, true},    {true, 2, false, 5, true, true, false},
      {true, -1, false, 0, false, true, false},  {true, -1, true, 0, false, true, true},
      {true, -1, true, 5, true, true, false},    {true, 1, true, 0, false, true, false},
  };
  TbHandle look = TbNewHandle(1);
  for (const Case& c : kCases) {
    **look = char(c.value);
    SetLookSettingHandle(c.hasLook ? look : nullptr);
    SetProgramReliefFlag(c.programRelief);
    SetProgramModeWord(c.mode);
    process.fModalFlags[1] = c.modal ? 1 : 0;
    EXPECT_EQ(LookIsNotPlain(), c.notPlain) << "look " << c.hasLook << " value " << int(c.value);
    EXPECT_EQ(LookDrawsRelief(), c.relief) << "look " << c.hasLook << " value " << int(c.value) << " flag "
                                           << c.programRelief << " mode " << c.mode << " modal " << c.modal;
  }
  // The setting is cleared before the handle is disposed of, so that it never refers to a freed
  // block.
  SetLookSettingHandle(nullptr);
  SetProgramReliefFlag(false);
  SetProgramModeWord(0);
  TbDisposeHandle(look);
  gCurrentTaskUser = saved;
}

}  // namespace
