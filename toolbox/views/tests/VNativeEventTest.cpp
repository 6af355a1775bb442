/*
 * Checks how VNativeEvent turns a pair of native messages into one classic Mac event record, and
 * how it keeps copies of the messages it was built from. The first message is the key or button
 * message; the second is the character message that follows it, or an empty one. The event is
 * complete once constructed, so held modifiers and the target window must be set up before that. A
 * last test covers the key tables on their own.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/NativeKeys.h"
#include "toolbox/views/VNativeEvent.h"
#include "toolbox/views/tests/InputFixture.h"

namespace {

// The window stays null and the point is fixed at (30, 40), so a test that depends on window
// coordinates must set the window itself.
MSG Message(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  MSG m{};
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.point = POINT{30, 40};
  return m;
}

// The record's message packs the character in bits 0 to 7 and the key code in bits 8 to 15: 0x0153
// is 'S' with key code 1.
uint8_t CharOf(const VQ9Event& e) { return uint8_t(e.GetRecord().message & 0xFF); }
uint8_t KeyCodeOf(const VQ9Event& e) { return uint8_t((e.GetRecord().message >> 8) & 0xFF); }

class VNativeEventTest : public InputFixture {};

TEST_F(VNativeEventTest, KeyMessagesBecomeKeyEvents) {
  struct Case {
    const char* what;
    uint16_t held;
    MSG first;
    MSG second;
    int16_t kind;
    uint8_t character;
    uint8_t keyCode;
    uint16_t modifiers;
  };
  // Kinds are the Mac event numbers: 3 key down, 4 key up, 5 repeat. Modifiers are 0x0100 command,
  // 0x0200 shift, 0x0800 option. The release has no character message, yet shift and '1' must
  // still give '!'. In the last case 0xE9 becomes 0x8E, the same letter in Mac Roman.
  const Case cases[] = {
      {"a letter", 0, Message(kNativeKeyDown, 'A', 0), Message(kNativeChar, 'a', 0), 3, 'a', 0x00, 0},
      {"Ctrl gives the key, not the control character", kDisplayControlKey, Message(kNativeKeyDown, 'S', 0),
       Message(kNativeChar, 0x13, 0), 3, 'S', 0x01, 0x0100},
      {"AltGr types without the command key", kDisplayControlKey | kDisplayOptionKey, Message(kNativeKeyDown, 'Q', 0),
       Message(kNativeChar, '@', 0), 3, '@', 0x0C, 0x0800},
      {"the pad's Enter", 0, Message(kNativeKeyDown, 0x0D, 0), Message(kNativeChar, 13, kKeyDataExtended), 3, 3, 76,
       0},
      {"a repeated key", 0, Message(kNativeKeyDown, 'B', kKeyDataWasDown), Message(kNativeChar, 'b', kKeyDataWasDown),
       5, 'b', 0x0B, 0},
      {"a key without a character", 0, Message(kNativeKeyDown, 0x74, 0), Message(kNativeKeyDown, 0x74, 0), 3, 0x10,
       0x60, 0},
      {"a release", kDisplayShiftKey, Message(kNativeKeyUp, '1', 0), Message(0, 0, 0), 4, '!', 0x12, 0x0200},
      {"an accented character is typed with the option key", 0, Message(kNativeKeyDown, 0xDE, 0),
       Message(kNativeChar, 0xE9, 0), 3, 0x8E, 127, 0x0800},
  };
  for (const Case& c : cases) {
    // Set before the event is built, and in every round, so that keys held in one case do not
    // carry over to the next.
    DisplaySetModifiers(c.held);
    VNativeEvent event(c.first, c.second);
    EXPECT_EQ(event.GetKind(), c.kind) << c.what;
    EXPECT_EQ(CharOf(event), c.character) << c.what;
    EXPECT_EQ(KeyCodeOf(event), c.keyCode) << c.what;
    EXPECT_EQ(event.GetRecord().modifiers, c.modifiers) << c.what;
  }
}

TEST_F(VNativeEventTest, ThePadsDecimalKeyTypesTheLocalesSeparator) {
  VNativeEvent event(Message(kNativeKeyDown, kPadDecimalKey, 0), Message(kNativeChar, '.', 0));
  VStr<2> separator;
  separator.FromUniChar(gVSystem->GetDecimalSeparator());
  unsigned char mac[4] = {};
  // The result is a Pascal string: mac[0] is the length and mac[1] the separator, so the test
  // holds whatever the locale uses.
  separator.ToPString(mac, 2, kCharSetMac);
  EXPECT_EQ(CharOf(event), mac[1]);
  EXPECT_EQ(KeyCodeOf(event), 0x41);
}

TEST_F(VNativeEventTest, ButtonMessagesKeepTheirCopies) {
  HWND window = DisplayCreateWindow(nullptr, DisplayRect{100, 200, 300, 400});
  // The position is relative to the window, with y in the high half and x in the low. The window's
  // top is 100 and its left 200, so (10, 15) becomes h 210 and v 115.
  MSG doubleClick = Message(kNativeLeftDoubleClick, kButtonFlagShift, (15 << 16) | 10);
  doubleClick.window = window;
  VNativeEvent left(doubleClick, Message(0, 0, 0));
  EXPECT_EQ(left.GetKind(), 1) << "a double click is a press";
  EXPECT_EQ(left.GetRecord().where.h, 210);
  EXPECT_EQ(left.GetRecord().where.v, 115);
  EXPECT_EQ(left.GetRecord().modifiers, 0x0200);
  MSG kept{};
  left.GetDoubleClickMessage(&kept);
  EXPECT_EQ(kept.message, kNativeLeftDoubleClick);
  // kept still holds the double click here, so the 0 shows that the getter overwrites it even when
  // there is no such copy.
  left.GetButtonDownMessage(&kept);
  EXPECT_EQ(kept.message, 0u);
  VNativeEvent right(Message(kNativeRightButtonDown, 0, 0), Message(0, 0, 0));
  EXPECT_EQ(right.GetKind(), 0) << "the right button makes no event";
  right.GetButtonDownMessage(&kept);
  EXPECT_EQ(kept.message, kNativeRightButtonDown) << "but its copy is kept";
  VNativeEvent typed(Message(kNativeKeyDown, 'A', 0), Message(kNativeChar, 'a', 0));
  typed.GetCharMessage(&kept);
  EXPECT_EQ(kept.wParam, uintptr_t('a'));
  typed.GetKeyDownMessage(&kept);
  EXPECT_EQ(kept.wParam, uintptr_t('A'));
  DisplayDestroyWindow(window);
}

TEST(NativeKeys, TheNavigationCharactersAreTheEightOfTheTable) {
  int count = 0;
  // The counter is an int because a uint8_t would wrap before reaching 256 and the loop would
  // never end.
  for (int c = 0; c < 256; ++c) count += IsNavigationCharacter(uint8_t(c));
  EXPECT_EQ(count, 8);
  EXPECT_TRUE(IsNavigationCharacter(1));
  EXPECT_TRUE(IsNavigationCharacter(31));
  EXPECT_FALSE(IsNavigationCharacter('a'));
  EXPECT_EQ(GetKeyCode(200), kUnknownKeyCode);
  EXPECT_EQ(GetKeyCode(0x70), 0x7A) << "F1";
}

}  // namespace
