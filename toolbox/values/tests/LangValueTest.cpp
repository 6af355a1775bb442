// A language value read as a number or as the characters of a text, by its tag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

TEST(LangValueReading, NumbersOfEveryNumericTag) {
  struct Case {
    const char* name;
    LangValue value;
    bool number;
    double expected;
  };
  // Sets the tag first and then lets the case's own lambda fill in the one member that belongs to
  // that tag, so each row of the table shows tag and payload side by side.
  auto make = [](uint8_t tag, auto set) {
    LangValue v;
    v.tag = tag;
    set(v);
    return v;
  };
  // A date has a payload but no single number, so it is refused just like the untagged default
  // value. The 64-bit case, 1 << 40, doesn't fit in 32 bits but is exact as a double, so the
  // comparison needs no tolerance.
  const Case cases[] = {
      {"real", make(kLangReal, [](LangValue& v) { v.real = -2.5; }), true, -2.5},
      {"16-bit", make(kLangInteger, [](LangValue& v) { v.integer = -32768; }), true, -32768},
      {"long", make(kLangLong, [](LangValue& v) { v.longValue = 2000000000; }), true, 2000000000},
      {"time", make(kLangTime, [](LangValue& v) { v.longValue = 86399; }), true, 86399},
      {"64-bit", make(kLangLong8, [](LangValue& v) { v.long8 = int64_t(1) << 40; }), true, double(int64_t(1) << 40)},
      {"Boolean", make(kLangBoolean, [](LangValue& v) { v.boolean = 1; }), true, 1},
      {"date", make(kLangDate, [](LangValue& v) { v.date = LangDatePayload{1, 2, 2003}; }), false, 0},
      {"undefined", LangValue{}, false, 0},
  };
  for (const Case& c : cases) {
    double x = 0;
    EXPECT_EQ(LangValueNumber(c.value, &x), c.number) << c.name;
    // For a refused value only the false answer is checked; what x then holds is left open.
    if (c.number) {
      EXPECT_EQ(x, c.expected) << c.name;
    }
  }
}

TEST(LangValueReading, TextsOfEveryTextTag) {
  LangValue shortString;
  shortString.tag = kLangShortString;
  // The literal is split because a hex escape takes in every hex digit after it, and a, b and c
  // are hex digits. The 4 bytes are the length byte and three characters.
  std::memcpy(shortString.string, "\x03" "abc", 4);
  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 10;
  std::memcpy(fixed.fixed.string, "\x02" "de", 3);
  const std::string long40000(40000, 'q');
  LangValue text;
  text.tag = kLangText;
  // The 16-bit length field stops at 32767 while the block holds 40000 characters. The expected
  // text has all 40000, so the reader has to take the length from the size of the handle here.
  text.text = LangTextPayload{32767, NewMemHandle(int32_t(long40000.size()))};
  std::memcpy(*text.text.handle, long40000.data(), long40000.size());
  LangValue empty;
  empty.tag = kLangText;
  // An empty text may have no block at all; it still counts as a text, of length 0.
  empty.text = LangTextPayload{0, nullptr};
  LangValue number;
  number.tag = kLangLong;
  struct Case {
    const char* name;
    const LangValue* value;
    bool text;
    std::string expected;
  };
  const Case cases[] = {
      {"short string", &shortString, true, "abc"},
      {"fixed string", &fixed, true, "de"},
      {"text longer than its 16-bit length tells", &text, true, long40000},
      {"empty text", &empty, true, ""},
      {"number", &number, false, ""},
  };
  for (const Case& c : cases) {
    const uint8_t* characters = nullptr;
    // If a successful call left the length unset, -1 would become a huge size_t and the
    // std::string constructor would throw, so the mistake can't pass unnoticed.
    int32_t length = -1;
    EXPECT_EQ(LangValueText(*c.value, &characters, &length), c.text) << c.name;
    if (!c.text) continue;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(characters), size_t(length)), c.expected) << c.name;
  }
  // Of the values built here only this one was given a memory block, so it is the only one to
  // dispose of.
  DisposeValue(text);
}

}  // namespace
