/*
 * Drives a one-line edit field by keys, clicks and the clock, and checks its text, selection and
 * return values. The fixture supplies a window whose port the fields are built on. Key tests send
 * strokes made of a character, a key code and modifiers; the mouse test asks the field itself
 * where its characters lie, so it does not depend on the font's widths. Cut and paste go through
 * the shared scrap, which the paste test empties and fills first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/porting/TbEditField.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/tests/PortingScreen.h"

namespace {

// Key codes for strokes that carry no character; the field has to tell them apart by the code
// alone.
enum : uint8_t { kLeft = 0x7B, kRight = 0x7C, kHome = 0x73, kEnd = 0x77, kDelete = 0x75 };

struct Stroke {
  char16_t character;
  uint8_t keyCode;
  uint16_t modifiers;
};

Stroke Char(char16_t c) { return {c, 0, 0}; }
Stroke Code(uint8_t code, uint16_t modifiers = 0) { return {0, code, modifiers}; }

class TbEditFieldTest : public PortingScreen {
 protected:
  void SetUp() override {
    PortingScreen::SetUp();
    window = Window(100, 100, 300, 100);
    TbSetPort(&window->port);
  }
  TbWindowPtr window = nullptr;
};

// The selection is reported with its lower end first, whichever way it was made: two shift-lefts
// from offset 2 give 0 to 2.
TEST_F(TbEditFieldTest, KeysTypeMoveSelectAndDelete) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    std::u16string text;
    int32_t start, end;
  };
  // In the select-all case the third plain 'a' is typed, giving "aba", while the same character
  // with the command key selects 0 to 3 and inserts nothing.
  const Case cases[] = {
      {"typing", {Char('a'), Char('b'), Char('c')}, u"abc", 3, 3},
      {"backspace", {Char('a'), Char('b'), Char(8)}, u"a", 1, 1},
      {"left and insert", {Char('a'), Char('c'), Code(kLeft), Char('b')}, u"abc", 2, 2},
      {"home and delete", {Char('x'), Char('y'), Code(kHome), Code(kDelete)}, u"y", 0, 0},
      {"shift-left selects", {Char('a'), Char('b'), Code(kLeft, kTbShiftKey), Code(kLeft, kTbShiftKey)}, u"ab", 0, 2},
      {"typing replaces the selection", {Char('a'), Char('b'), Code(kHome, kTbShiftKey), Char('z')}, u"z", 1, 1},
      {"select all", {Char('a'), Char('b'), Char('a' | 0), {u'a', 0, kTbCmdKey}}, u"aba", 0, 3},
      {"a plain arrow ends a selection", {Char('a'), Char('b'), {u'a', 0, kTbCmdKey}, Code(kRight)}, u"ab", 2, 2},
      {"end after home", {Char('a'), Char('b'), Code(kHome), Code(kEnd)}, u"ab", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new field for each case, so that no text or selection carries over.
    TbEditField field(&window->port, TbRect{10, 10, 30, 200});
    for (const Stroke& s : c.strokes) field.Key(s.character, s.keyCode, s.modifiers);
    EXPECT_TRUE(field.GetText() == c.text);
    EXPECT_EQ(field.GetSelectionStart(), c.start);
    EXPECT_EQ(field.GetSelectionEnd(), c.end);
    EXPECT_TRUE(field.IsChanged());
  }
}

// Return, Enter, Tab and Escape come back as false, which tells the owner that the key is still
// its own to handle.
TEST_F(TbEditFieldTest, TheFieldLeavesConfirmingKeysToItsOwner) {
  TbEditField field(&window->port, TbRect{10, 10, 30, 200});
  for (char16_t c : {char16_t(13), char16_t(3), char16_t(9), char16_t(27)}) EXPECT_FALSE(field.Key(c, 0, 0)) << int(c);
  EXPECT_FALSE(field.IsChanged());
}

bool DigitsOnly(void*, const std::u16string&, int32_t, char16_t c) { return c >= '0' && c <= '9'; }

TEST_F(TbEditFieldTest, AFilterRefusesCharactersAndPasteKeepsOneLine) {
  TbEditField field(&window->port, TbRect{10, 10, 30, 200});
  field.SetFilter(DigitsOnly, nullptr);
  EXPECT_TRUE(field.Key('4', 0, 0));
  EXPECT_FALSE(field.Key('x', 0, 0)) << "refused";
  EXPECT_TRUE(field.GetText() == u"4");

  const std::u16string clip = u"12a3\r99";
  TbZeroScrap();
  // The scrap counts bytes, not characters: 7 characters of 2 bytes make 14. Pasting them after
  // "4" drops the 'a', which the filter refuses, and stops at the line break, so only "123" goes
  // in.
  TbPutScrap(int32_t(clip.size() * 2), kTbScrapUnicodeText, clip.data());
  field.Key('v', 0, kTbCmdKey);
  EXPECT_TRUE(field.GetText() == u"4123") << "filtered, and cut at the line break";

  field.SetSelection(1, 3);
  // The filter refuses a typed 'x', yet with the command key it cuts, so commands must be
  // recognised before the filter is asked. Offsets 1 to 3 of "4123" are "12", which now replaces
  // the earlier scrap.
  field.Key('x', 0, kTbCmdKey);
  EXPECT_TRUE(field.GetText() == u"43");
  field.SetSelection(2, 2);
  field.Key('v', 0, kTbCmdKey);
  EXPECT_TRUE(field.GetText() == u"4312") << "the cut text pasted back";
}

TEST_F(TbEditFieldTest, ClicksPlaceTheCaretAndDragsSelect) {
  TbEditField field(&window->port, TbRect{10, 10, 30, 200});
  field.SetText(u"hello world");
  const int16_t x5 = field.XOfOffset(5);
  EXPECT_GT(x5, field.XOfOffset(4));
  field.Click(TbPoint{20, x5}, false);
  EXPECT_EQ(field.GetSelectionStart(), 5);
  EXPECT_EQ(field.GetSelectionEnd(), 5);
  // The press at 5 stays as the fixed end, so dragging left to 2 selects 2 to 5, and the later
  // shift-click at 8 turns it into 5 to 8.
  field.Drag(TbPoint{20, field.XOfOffset(2)});
  EXPECT_EQ(field.GetSelectionStart(), 2);
  EXPECT_EQ(field.GetSelectionEnd(), 5);
  field.Click(TbPoint{20, field.XOfOffset(8)}, true);
  EXPECT_EQ(field.GetSelectionStart(), 5) << "Shift keeps the press's end";
  EXPECT_EQ(field.GetSelectionEnd(), 8);
  // Points beyond the text are held to its ends: far right gives the length, 11, and left of the
  // field gives 0.
  EXPECT_EQ(field.OffsetAt(TbPoint{20, 500}), 11);
  EXPECT_EQ(field.OffsetAt(TbPoint{20, 0}), 0);
}

TEST_F(TbEditFieldTest, TheCaretBlinksWhileActive) {
  TbEditField field(&window->port, TbRect{10, 10, 30, 200});
  field.SetText(u"ab");
  EXPECT_FALSE(field.Idle()) << "not active";
  field.Activate(true);
  field.Draw();
  EXPECT_FALSE(field.Idle()) << "before the caret time";
  // The host clock is moved forward by the test itself, so the caret's time passes without a real
  // wait.
  HostClockAdvance(2000000000ull);
  EXPECT_TRUE(field.Idle());
}

}  // namespace
