// The texts the development tools show for values, over the program's own string lists, and the
// reading back of a text into a value or an element.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/core/ACommandEnabler.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandCatalogue.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/ValueDisplayTexts.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Helpers turn values into std::string and back into the length-prefixed form the functions under
// test use. They are static, as they need nothing from the fixture's state.
class ValueDisplayTexts : public LanguageFixture {
 protected:
  static std::string Text(const LangValue& v, int32_t element = kWholeValue, uint16_t flags = 0) {
    unsigned char text[256];
    ValueToText(v, element, text, 255, flags);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
  static LangValue Long(int32_t n) {
    LangValue v;
    v.tag = kLangLong;
    v.longValue = n;
    return v;
  }
  // An empty string still gets a handle, of size 0, and the copying is skipped. The caller
  // disposes the value.
  static LangValue TextValue(const std::string& s) {
    LangValue v;
    v.tag = kLangText;
    v.text.handle = NewMemHandle(int32_t(s.size()));
    v.text.length = int16_t(s.size());
    if (!s.empty()) std::memcpy(*v.text.handle, s.data(), s.size());
    return v;
  }
  // Writes the length byte and the characters into the caller's buffer and returns that buffer, so
  // the result lasts until the buffer is used again. The text must fit in 255 characters.
  static unsigned char* P(const char* s, unsigned char* buffer) {
    buffer[0] = uint8_t(std::strlen(s));
    std::memcpy(buffer + 1, s, buffer[0]);
    return buffer;
  }
};

TEST_F(ValueDisplayTexts, ScalarsByTheirKind) {
  LangValue undefined;
  LangValue yes;
  yes.tag = kLangBoolean;
  yes.boolean = 1;
  LangValue real;
  real.tag = kLangReal;
  real.real = 2.5;
  LangValue blob;
  blob.tag = kLangBlob;
  // 20000 bytes are 19.5 times 1024, and the display drops the fraction: "19 KB". Bytes of a blob
  // count from 0, so index 20000 is the first one past its end and gives an empty text.
  blob.sized.handle = NewMemHandle(20000);
  blob.sized.size = 20000;
  (*blob.sized.handle)[3] = char(200);
  // The carriage return is shown as a space so that the text stays on one line; the raw flag keeps
  // it.
  LangValue text = TextValue("a\rb");
  const struct {
    const LangValue* value;
    int32_t element;
    uint16_t flags;
    const char* expected;
  } cases[] = {
      {&undefined, kWholeValue, 0, "Undefined"},
      {&yes, kWholeValue, 0, "True"},
      {&real, kWholeValue, 0, "2.5"},
      {&blob, kWholeValue, 0, "19 KB"},
      {&blob, 3, 0, "200"},
      {&blob, 3, kValueTextHexadecimal, "0x00C8"},
      {&blob, 20000, 0, ""},
      {&text, kWholeValue, 0, "a b"},
      {&text, kWholeValue, kValueTextRaw, "a\rb"},
      {&text, kWholeValue, kValueTextWithKind, "a b : Text"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(*c.value, c.element, c.flags), c.expected) << c.expected;
  EXPECT_EQ(Text(Long(31)), "31");
  // Hexadecimal numbers are padded to 4 digits, so 31 becomes 0x001F. A number that needs more
  // than 4 is padded to 8.
  EXPECT_EQ(Text(Long(31), kWholeValue, kValueTextHexadecimal), "0x001F");
  EXPECT_EQ(Text(Long(0x12345), kWholeValue, kValueTextHexadecimal), "0x00012345") << "8 digits past 4";
  DisposeValue(blob);
  DisposeValue(text);
}

// Array elements are numbered from 1 up to the count, and the element argument also takes two
// special values: the whole array, shown as its size, and the current element, shown as its index.
TEST_F(ValueDisplayTexts, ArraysAndTheirElements) {
  LangValue flags;
  ASSERT_TRUE(DeclareArray(flags, kLangBooleanArray, 5, true, 0, true));
  SetBooleanElement(flags, 3, true);
  // The current index differs from the count of 5, so a mix-up of the two would show in the
  // combined text "2 (5 elements)" checked below.
  flags.array.current = 2;
  EXPECT_EQ(Text(flags), "5 elements");
  EXPECT_EQ(Text(flags, 3), "True") << "a Boolean element that is set";
  EXPECT_EQ(Text(flags, 4), "False");
  EXPECT_EQ(Text(flags, 6), "") << "past the count";
  EXPECT_EQ(Text(flags, kCurrentElement), "2");
  EXPECT_EQ(Text(flags, kWholeValue, kValueTextCurrentOfCount), "2\xCA(5 elements)");

  LangValue longs;
  ASSERT_TRUE(DeclareArray(longs, kLangLongArray, 2, true, 0, true));
  unsigned char buffer[256];
  TextToValue(P("0x1F", buffer), longs, 1, -1);
  // Element 3 lies past the count of 2; the checks after it confirm that elements 1 and 2 still
  // hold 31 and 0.
  TextToValue(P("99", buffer), longs, 3, -1);
  EXPECT_EQ(Text(longs, 1), "31") << "hexadecimal text read into an element";
  EXPECT_EQ(Text(longs, 1, kValueTextHexadecimal), "0x001F");
  EXPECT_EQ(Text(longs, 2), "0");
  // With kCurrentElement the text sets the array's current index, not the content of an element.
  TextToValue(P("2", buffer), longs, kCurrentElement, -1);
  EXPECT_EQ(int16_t(longs.array.current), 2);

  LangValue texts;
  ASSERT_TRUE(DeclareArray(texts, kLangTextArray, 2, true, 0, true));
  TextToValue(P("hello", buffer), texts, 2, -1);
  EXPECT_EQ(Text(texts, 2), "hello");
  DisposeValue(flags);
  DisposeValue(longs);
  DisposeValue(texts);
}

// Reading back changes a value that already has its kind: the tag decides how the text is
// understood, so the same call parses a number, a Boolean or plain characters.
TEST_F(ValueDisplayTexts, TextReadBackIntoScalars) {
  unsigned char buffer[256];
  LangValue n = Long(5);
  TextToValue(P("0x1F", buffer), n, kWholeValue, -1);
  EXPECT_EQ(int32_t(n.longValue), 31);
  // Starts from the 31 just read, so a parser that fell back to 0 on bad input would be noticed.
  TextToValue(P("zz", buffer), n, kWholeValue, -1);
  EXPECT_EQ(int32_t(n.longValue), 31) << "an unreadable number leaves the value";
  LangValue b;
  b.tag = kLangBoolean;
  b.boolean = 0;
  // Lower case is accepted, although the display writes "True".
  TextToValue(P("true", buffer), b, kWholeValue, -1);
  EXPECT_EQ(b.boolean, 1);
  LangValue t = TextValue("old");
  // The new text is longer than the three characters held so far, so the value's handle has to
  // grow.
  TextToValue(P("a longer text", buffer), t, kWholeValue, -1);
  EXPECT_EQ(Text(t), "a longer text");
  LangValue blob;
  blob.tag = kLangBlob;
  blob.sized.handle = NewMemHandle(4);
  blob.sized.size = 4;
  std::memset(*blob.sized.handle, 0, 4);
  // 255 is the largest number a byte takes. 256 is refused rather than wrapped to 0 or cut to 255,
  // and index 9 lies outside the 4 bytes of the blob.
  TextToValue(P("255", buffer), blob, 1, -1);
  TextToValue(P("256", buffer), blob, 2, -1);
  TextToValue(P("7", buffer), blob, 9, -1);
  EXPECT_EQ(uint8_t((*blob.sized.handle)[1]), 255);
  EXPECT_EQ(uint8_t((*blob.sized.handle)[2]), 0) << "bytes take 0 to 255 only";
  DisposeValue(t);
  DisposeValue(blob);
}

TEST_F(ValueDisplayTexts, SizesPercentsAndKindNames) {
  unsigned char text[256];
  // Sizes stay in bytes below 10 x 1024: 10239 is still written out and 10240 turns into "10 KB".
  // There is no larger unit, so 1048576 bytes are "1024 KB".
  const struct {
    int32_t size;
    const char* expected;
  } sizes[] = {{0, "0 bytes"}, {10239, "10239 bytes"}, {10240, "10 KB"}, {1048576, "1024 KB"}};
  for (const auto& c : sizes) {
    FormatByteSize(c.size, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.expected) << c.size;
  }
  // A whole of 0 is answered with 0 instead of being divided by. The percentage is both returned
  // and written as text.
  EXPECT_EQ(Percent(1, 0, text), 0) << "a whole of 0";
  EXPECT_EQ(Percent(1, 3, text), 33);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "33");
  // The size is shown for the fixed string alone, as "Alpha(20)"; the kind without a display name
  // gives an empty text.
  const struct {
    uint8_t kind;
    int16_t size;
    const char* expected;
  } kinds[] = {{kLangReal, 0, "Real"}, {kLangFixedString, 20, "Alpha(20)"}, {kLangTime, 0, "Time"},
               {kLangPointer, 0, "Pointer"}, {kLangBlob, 0, "BLOB"}, {kLangPlainWord, 0, ""}};
  for (const auto& c : kinds) {
    KindName(c.kind, c.size, text, 255);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.expected) << int(c.kind);
  }
  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 12;
  int16_t size = 0;
  // The kind is the return value and the capacity comes back through the pointer.
  EXPECT_EQ(ValueCapacity(fixed, &size), kLangFixedString);
  EXPECT_EQ(size, 12);
}

// Works on the program's own catalogue, so the expected answers are worked out from it rather than
// written down here.
TEST_F(ValueDisplayTexts, ThemesOfferedByTheirEnabledCommands) {
  ResetLanguageCoreState();
  const CommandCatalogue& catalogue = TheCommandCatalogue();
  ASSERT_FALSE(catalogue.themeOrder.empty()) << "the program's theme order";
  ACommandEnabler* enabler = GetCommandEnabler();
  ASSERT_NE(enabler, nullptr);
  // Positions count from 1, so 0 and one past the last are both outside the order and must answer
  // false.
  EXPECT_FALSE(enabler->ThemeHasEnabledCommand(0));
  EXPECT_FALSE(enabler->ThemeHasEnabledCommand(int16_t(catalogue.themeOrder.size() + 1)));
  for (int16_t p = 1; p <= int16_t(catalogue.themeOrder.size()); ++p) {
    // A position is a place in the display order and not a theme number. The number found there is
    // checked against the list of themes before its commands are looked up.
    const int16_t theme = ThemeAtPosition(p);
    ASSERT_TRUE(theme >= 1 && size_t(theme) <= catalogue.themeCommands.size()) << "position " << p << ": " << theme;
    const std::vector<int16_t>& commands = ThemeCommands(theme);
    EXPECT_FALSE(commands.empty()) << "theme " << theme;
    bool any = false;
    // The expected answer is gathered command by command: a theme is offered as soon as one of its
    // commands is enabled.
    for (int16_t c : commands) any = any || enabler->IsCommandEnabled(c);
    EXPECT_EQ(enabler->ThemeHasEnabledCommand(p), any) << "position " << p;
  }
}

}  // namespace
