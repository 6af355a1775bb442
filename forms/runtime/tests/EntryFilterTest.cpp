/*
 * These tests follow an entry filter from its text to its effect on typing. A CompiledFilter
 * breaks the text into slots, literal or input, and derives a template with placeholders, and the
 * remaining routines work from those two. Typed keys change a text and a caret that the caller
 * owns, while whole values are merged into the template and taken out again. A filter without
 * input positions, such as "&9", only restricts characters: it has an empty template and an input
 * count of -1, and an absent filter leaves text as it is.
 */
#include <gtest/gtest.h>

#include "forms/runtime/EntryFilter.h"

namespace {

// AcceptsCharacter may change the character it is given, as "~a" does when it turns "abc" into
// "ABC". It therefore works on a local copy, and the copy is what goes into the result.
std::string Accepted(const CompiledFilter& f, const std::string& tried) {
  std::string out;
  for (char c : tried) {
    uint8_t k = uint8_t(c);
    if (f.AcceptsCharacter(k)) out.push_back(char(k));
  }
  return out;
}

// Literal runs count as slots too: "~A##-&9####" has three, the two inputs, the dash and the four
// inputs. That gives the template "__-____" with 2 + 4 = 6 input positions.
TEST(CompiledFilter, FiltersCompileToSlotsAndTemplates) {
  struct Case { const char* filter; size_t slots; const char* shown; int32_t inputs; };
  const Case kCases[] = {
      {"(###) ###-####", 6, "(___) ___-____", 10},
      {"~A##-&9####", 3, "__-____", 6},
      {"!*##", 1, "**", 2},
      {"##!", 1, "__", 2},  // a "!" at the end does nothing
      {"&9", 1, "", -1},    // a character filter
      {"", 0, "", -1},
  };
  for (const Case& c : kCases) {
    const CompiledFilter f(c.filter);
    EXPECT_EQ(f.Slots().size(), c.slots) << c.filter;
    EXPECT_EQ(f.Template(), c.shown) << c.filter;
    EXPECT_EQ(FilterInputCount(&f), c.inputs) << c.filter;
  }
  const CompiledFilter phone("(###) ###-####");
  // Even slots of this filter are literals and odd ones inputs. Positions count from 0 and last is
  // inclusive, so the final slot covers 10 to 13.
  EXPECT_EQ(phone.Slots()[1].first, 1);
  EXPECT_EQ(phone.Slots()[3].first, 6);
  EXPECT_EQ(phone.Slots()[5].last, 13);
}

// A quoted list holds single characters and ranges parted by semicolons. A dash standing first is
// taken as itself, and a range without an end, "0-", takes only its first character.
TEST(CompiledFilter, ClassesAndListsGiveTheCharactersAPositionTakes) {
  struct Case { const char* filter; const char* tried; const char* taken; };
  const Case kCases[] = {
      {"&9", "a1-2Z", "12"},
      {"&A", "aBc", "B"},
      {"&a", "aB1", "aB"},
      {"&@", "a1-", "a1"},
      {"&\"a-c;x\"", "abcdxy", "abcx"},
      {"&\"-;0-9\"", "-5a", "-5"},
      {"&\"0-\"", "0-1", "0"},
      {"~a", "abc", "ABC"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Accepted(CompiledFilter(c.filter), c.tried), c.taken) << c.filter;
}

// This is the state a text area would hold between keys. Only the answer to the final key is kept
// in last, so a test that cares about an earlier key has to type in separate steps.
struct Typing {
  std::string text;
  int32_t caret;
  int16_t last = kFilterKeyTaken;
  void Keys(const CompiledFilter& f, const std::string& keys) {
    for (char k : keys) last = f.Key(uint8_t(k), text, caret, 1);
  }
};

TEST(CompiledFilter, TypingKeepsTheCaretOnInputPositions) {
  const CompiledFilter three("###");
  Typing t{three.Template(), three.FirstInput()};
  t.Keys(three, "12");
  EXPECT_EQ(t.last, kFilterKeyTaken);
  t.Keys(three, "3");
  EXPECT_EQ(t.last, kFilterKeyFilled) << "the third key fills the area";
  EXPECT_EQ(t.caret, 3);
  // The third and the fourth key give the same answer, so the unchanged text is what shows that
  // the fourth was refused.
  t.Keys(three, "4");
  EXPECT_EQ(t.last, kFilterKeyFilled) << "a fourth key is refused";
  EXPECT_EQ(t.text, "123");

  const CompiledFilter phone("(###) ###-####");
  Typing p{phone.Template(), phone.FirstInput()};
  EXPECT_EQ(p.caret, 1);
  p.Keys(phone, "415");
  EXPECT_EQ(p.caret, 6) << "the literal is skipped";
  // The caret stands at 6, right after the literal at 4 and 5. Backspace there only steps back to
  // 3 and keeps the 5, which the x typed next replaces.
  p.Keys(phone, "\b");
  EXPECT_EQ(p.text, "(415) ___-____");
  EXPECT_EQ(p.caret, 3) << "back to the first slot's last position";
  p.Keys(phone, "x");
  EXPECT_EQ(p.last, kFilterKeyTaken) << "the full set takes x";
  EXPECT_EQ(p.text, "(41x) ___-____");
  const CompiledFilter digits("&9###");
  Typing d{digits.Template(), 0};
  d.Keys(digits, "x");
  EXPECT_EQ(d.last, kFilterKeyRefused) << "x is no digit";
  EXPECT_EQ(d.caret, 0);
  Typing home{phone.Template(), 1};
  home.Keys(phone, "\x1c");
  EXPECT_EQ(home.caret, 1) << "left arrow on the first position stays";
  // On the first input position there is nothing to step back to, so backspace clears the
  // character under the caret and the caret stays at 1.
  home.text = "(9__) ___-____";
  home.Keys(phone, "\b");
  EXPECT_EQ(home.text, "(___) ___-____") << "backspace writes the placeholder";
  EXPECT_EQ(home.caret, 1);

  const CompiledFilter upper("~a###");
  Typing u{upper.Template(), 0};
  u.Keys(upper, "ab1");
  EXPECT_EQ(u.text, "AB_") << "1 is no letter";
}

TEST(CompiledFilter, AClickLeavesTheCaretOnAnInputPosition) {
  // (___) ___-____: literal 0, input 1-3, literal 4-5, input 6-8, literal 9, input 10-13.
  const CompiledFilter phone("(###) ###-####");
  const int32_t length = int32_t(phone.Template().size());
  struct Case { int32_t clicked; int32_t caret; const char* where; };
  const Case kCases[] = {{2, 2, "an input position keeps it"}, {0, 1, "a literal gives the next input"},
                         {5, 6, "the literal between slots gives the next one"}, {12, 12, "the last slot keeps it"},
                         {14, 13, "past every slot: the last input position"}};
  for (const Case& c : kCases) EXPECT_EQ(FilterClickInTextEdit(c.clicked, length, &phone), c.caret) << c.where;
  const CompiledFilter trailing("##/");
  EXPECT_EQ(FilterClickInTextEdit(2, 3, &trailing), 1) << "a literal with no input after it: the last input position";
  const CompiledFilter digits("&9");
  EXPECT_EQ(FilterClickInTextEdit(4, 9, &digits), 4) << "a character filter leaves the click where it is";
  EXPECT_EQ(FilterClickInTextEdit(4, 9, nullptr), 4);
}

TEST(CompiledFilter, ACharacterFilterLimitsTheLengthWithNoSelection) {
  // The last argument of Key tells whether a selection is there to be replaced. Five characters
  // are at the limit of 5, so a sixth is refused without a selection and taken over one.
  CompiledFilter digits("&9");
  digits.SetMaximumLength(5);
  std::string text = "12345";
  int32_t caret = 5;
  EXPECT_EQ(digits.Key('6', text, caret, 0), kFilterKeyRefused);
  EXPECT_EQ(digits.Key('6', text, caret, 1), kFilterKeyTaken) << "over a selection";
  EXPECT_EQ(digits.Key(8, text, caret, 0), kFilterKeyTaken) << "backspace passes";
}

// Characters that a position does not take are dropped and the next ones move up: "12ab34" through
// "&9###-###" gives 1, 2, 3, then 4, shown as "123-4__". The raw value loses the literal but keeps
// the placeholders of unfilled positions, hence "1234__".
TEST(CompiledFilter, FillingTheTemplateAndTheRawValue) {
  struct Case { const char* filter; const char* given; const char* shown; const char* raw; };
  const Case kCases[] = {
      {"&9###-###", "12ab34", "123-4__", "1234__"},
      {"###-###", "12ab34", "12a-b34", "12ab34"},
      {"(###) ###-####", "4155550123", "(415) 555-0123", "4155550123"},
      {"&9", "12ab", "12ab", "12ab"},
  };
  for (const Case& c : kCases) {
    const CompiledFilter f(c.filter);
    int32_t caret = -1;
    const std::string shown = MergeIntoTemplate(c.given, std::string(), &f, &caret);
    EXPECT_EQ(shown, c.shown) << c.filter;
    std::string raw;
    UnfilterText(shown, &raw, &f);
    EXPECT_EQ(raw, c.raw) << c.filter;
    EXPECT_EQ(ShowValueThroughFilter(c.given, &f, &caret), shown) << c.filter;
  }
}

TEST(CompiledFilter, WithoutAFilterEveryRoutineKeepsTheText) {
  std::string shownTemplate = "x";
  // The template starts as "x" to show that an empty filter clears the string it is given and does
  // not merely leave it alone.
  const CompiledFilter none = CompileEntryFilter("", &shownTemplate);
  EXPECT_EQ(shownTemplate, "");
  EXPECT_EQ(FilterInputCount(nullptr), -1);
  int32_t caret = -1;
  EXPECT_EQ(MergeIntoTemplate("abc", std::string(), nullptr, &caret), "abc");
  EXPECT_EQ(caret, 3) << "the caret after the text";
  std::string raw;
  UnfilterText("a-b", &raw, &none);
  EXPECT_EQ(raw, "a-b");
  CompileEntryFilter("(###) ###-####", &shownTemplate);
  EXPECT_EQ(shownTemplate, "(___) ___-____");
}

// A filter with input positions decides by their number: eight in "##/##/####" give 7, six in
// "##/##/##" give 4. With no input positions the format decides, which is why "&9" with a
// seven-character format gives 7.
TEST(CompiledFilter, TheDateStyleFollowsTheInputPositionsOrTheFormat) {
  struct Case { const char* filter; std::string format; int16_t style; };
  const Case kCases[] = {
      {"##/##/####", "", 7},     {"##/##/##", "", 4},         {"", std::string(1, '\x07'), 7},
      {"", std::string(1, '\x0F'), 7}, {"", "dd/mm/y", 7},  {"", "dd/mm", 4},
      {"", "", 4},               {"&9", "1234567", 7},
  };
  for (const Case& c : kCases) {
    const CompiledFilter f(c.filter);
    EXPECT_EQ(EntryDateStyle(&f, c.format), c.style) << c.filter << " / " << c.format.size();
  }
}

}  // namespace
