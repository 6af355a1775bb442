/*
 * Checks how a key event becomes a key switch with a character, a key type and modifiers, when two
 * switches count as the same key, and how a shortcut is written as text. Events are built by hand
 * in the toolbox's record format and the results compared with tables of cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbEvents.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VShortcut.h"

namespace {

TbEventRecord KeyEvent(uint8_t character, uint8_t keyCode, uint16_t modifiers) {
  TbEventRecord event{};
  event.what = kTbKeyDown;
  // The character fills the low byte and the key code the one above it: Tab, 9 with key code 48,
  // gives 0x3009.
  event.message = uint32_t(character) | (uint32_t(keyCode) << 8);
  event.modifiers = modifiers;
  return event;
}

std::string Ansi(const VString& text) {
  char buffer[256] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetAnsi);
  return buffer;
}

TEST(VKeySwitch, AKeyEventGivesTheCharacterTheKeyTypeAndTheModifiers) {
  struct Case {
    uint8_t character;
    uint8_t keyCode;
    uint16_t modifiers;
    char16_t expectedCharacter;
    int16_t expectedType;
    uint8_t expectedModifiers;
  };
  // The key type names the key, not what it typed: both a and its form with a diaeresis have type
  // 'A'. Keys such as Tab and F5 give character 0 and are known by their type alone.
  const Case cases[] = {
      {'a', 0, 0, u'a', 'A', 0},
      {'\t', 48, kTbShiftKey, 0, 9, kKeyShift},
      {127, 51, 0, 0, 149, kKeyCommand},  // Ctrl+Backspace: character 8 with the command key
      {0x8A, 0, kTbOptionKey, u'\u00E4', 'A', kKeyOption},  // the Macintosh a with diaeresis
      {0, 96, kTbCmdKey, 0, 162, kKeyCommand},               // F5
  };
  for (const Case& c : cases) {
    VKeySwitch key(KeyEvent(c.character, c.keyCode, c.modifiers), 0);
    EXPECT_TRUE(key.IsValid());
    EXPECT_EQ(key.GetCharacter(), c.expectedCharacter) << "key code " << int(c.keyCode);
    EXPECT_EQ(key.GetKeyType(), c.expectedType) << "key code " << int(c.keyCode);
    EXPECT_EQ(key.GetModifiers(), c.expectedModifiers) << "key code " << int(c.keyCode);
  }
  VKeySwitch backspace(KeyEvent(127, 51, 0), 0);
  TbEventRecord copy{};
  ASSERT_TRUE(backspace.GetEventRecord(&copy));
  // The translated character is 0 here, but the original byte stays available. A switch made
  // without an event has no record to give.
  EXPECT_EQ(backspace.GetMacChar(), 127) << "the event's own byte";
  VKeySwitch blank;
  EXPECT_FALSE(blank.GetEventRecord(&copy));
}

TEST(VKeySwitch, ModifiersCountOnlyWhereOneSideSaysTheyMatter) {
  VKeySwitch plain(u'f', 'F', false, false, false);
  VKeySwitch shifted(u'F', 'F', false, false, true);
  EXPECT_TRUE(plain.Matches(shifted)) << "Shift matters to neither";
  VKeySwitch strict(u'f', 'F', false, false, false);
  // One side asking for Shift is enough to make the comparison strict; the shifted switch itself
  // asks for nothing.
  strict.SetModifiers(kKeyShiftMatters);
  EXPECT_FALSE(strict.Matches(shifted));
  EXPECT_TRUE(strict.Differs(shifted));
  EXPECT_TRUE(strict.Matches(plain));
  VKeySwitch other(u'g', 'G', false, false, false);
  EXPECT_FALSE(plain.Matches(other)) << "the key types must be equal";
  // This constructor takes the modifier bits of an event instead of three separate flags.
  VKeySwitch fromEvent(u'f', 'F', uint16_t(kTbCmdKey | kTbOptionKey));
  EXPECT_TRUE(fromEvent.IsCommand());
  EXPECT_TRUE(fromEvent.IsOption());
  EXPECT_FALSE(fromEvent.IsShift());
}

TEST(VShortcut, ItsTextNamesTheModifiersAndTheKey) {
  struct Case {
    int16_t keyType;
    bool command;
    bool option;
    bool shift;
    const char* expected;
  };
  // Modifiers come before the key, with Ctrl ahead of Shift. Type 162 is written as F5 and 130 as
  // the digit 2.
  const Case cases[] = {
      {162, true, false, true, "Ctrl+Shift+F5"},
      {'S', true, false, false, "Ctrl+S"},
      {130, false, true, false, "Alt+2"},
      {9, false, false, false, "Tab"},
  };
  for (const Case& c : cases) {
    VShortcut shortcut(10, c.keyType, c.command, c.option, c.shift, 0);
    VStr<80> text;
    shortcut.GetShortcutText(text);
    EXPECT_EQ(Ansi(text), c.expected);
  }
  VShortcut a(10, 'A', false, false, false, 0), b(10, 'B', true, false, false, 0), c(11, 'A', false, false, false, 0);
  // Only the command number counts: a and b share 10 although their keys differ, while c has a's
  // key but number 11.
  EXPECT_TRUE(a.SameCommand(b));
  EXPECT_FALSE(a.SameCommand(c));
}

}  // namespace
