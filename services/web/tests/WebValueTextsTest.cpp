// Texts of the web read as values of the type a value has, and the decoding of incoming URLs.
#include <gtest/gtest.h>

#include <string>

#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "services/web/WebMethods.h"
#include "services/web/WebText.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

TEST(WebTextToValue, TakesTheTypeTheValueHas) {
  LangValue integer;
  integer.tag = kLangInteger;
  TextToLangValue("-12", integer);
  EXPECT_EQ(integer.tag, kLangInteger);
  EXPECT_EQ(integer.integer, -12);

  LangValue longValue;
  longValue.tag = kLangLong;
  TextToLangValue("70000", longValue);
  EXPECT_EQ(+longValue.longValue, 70000);

  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 3;
  TextToLangValue("abcdef", fixed);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed.fixed.string + 1), fixed.fixed.string[0]), "abc")
      << "cut to the string's length";

  LangValue blob;
  blob.tag = kLangBlob;
  TextToLangValue(std::string("a\0b", 3), blob);
  ASSERT_EQ(+blob.sized.size, 3);
  EXPECT_EQ(std::string(*blob.sized.handle, 3), std::string("a\0b", 3));
  DisposeValue(blob);

  LangValue none;
  TextToLangValue(std::string(40000, 'x'), none);
  EXPECT_EQ(none.tag, kLangText) << "a value of no type becomes a text";
  EXPECT_EQ(+none.text.length, 32767);
  DisposeValue(none);
}

TEST(WebUrlDecodeIncoming, DecodesThenTranslatesFromTheWebSet) {
  UseWebCharacterSet(WebCharacterSet{});
  EXPECT_EQ(UrlDecode("a+b%41"), "a bA");
  EXPECT_EQ(UrlDecodeIncoming("caf%E9+x"), "caf\x8E x") << "Latin-1's e acute is the program's 0x8E";
  EXPECT_EQ(UrlDecodeIncoming("a+b", false), "a+b") << "a path keeps its plus signs";
}

}  // namespace

namespace {

// A set with its own tables that maps every byte to its own value, except 0x8E (é in the program's
// characters) to 0xE9.
WebCharacterSet OwnSet() {
  WebCharacterSet set;
  set.number = 7;
  set.tables = true;
  for (int b = 0; b < 256; ++b) set.incoming[b] = set.outgoing[b] = uint8_t(b);
  set.outgoing[0x8E] = 0xE9;
  return set;
}

TEST(WebEncodeText, EscapesForTheModeInTheSetItIsGiven) {
  const WebCharacterSet own = OwnSet();
  struct Case {
    std::string text;
    int16_t mode;
    bool extendedAsIs;
    std::string expected;
  } const kCases[] = {
      {"a<b=c", kWebEncodeHtml, false, "a&#60;b&#61;c"},
      {"x y", kWebEncodeUrl, false, "x%20y"},
      {"\x8E", kWebEncodeUrl, false, "%E9"},
      {"\x8E", kWebEncodeHtml, false, "&#233;"},
      {"\x8E", kWebEncodeHtml, true, "\xE9"},
      {"\x8E<", kWebEncodePlain, false, "\xE9<"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(EncodeWebText(c.text, c.mode, own, c.extendedAsIs), c.expected) << c.text << " mode " << c.mode;
  // The set in force is not the one given: the default encoder does not see the own tables.
  EXPECT_EQ(EncodeWebTextDefault("a<", kWebEncodeHtml), "a&#60;");
}

}  // namespace
