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

// A text of printable ASCII with nothing to escape goes out as itself in Latin-1 and UTF-8, but
// through the tables of a set that has its own; any character to escape still is.
TEST(WebEncodeText, KeepsPlainAsciiAsItIsOnlyWhereTheSetDoes) {
  WebCharacterSet latin;
  WebCharacterSet utf8;
  utf8.utf8 = true;
  WebCharacterSet shifted = OwnSet();
  shifted.outgoing[uint8_t('a')] = uint8_t('b');
  struct Case {
    const char* what;
    const WebCharacterSet* set;
    std::string text;
    int16_t mode;
    std::string expected;
  } const kCases[] = {
      {"Latin-1 name", &latin, "Hopper Instruments", kWebEncodeHtml, "Hopper Instruments"},
      {"UTF-8 name", &utf8, "Hopper Instruments", kWebEncodeHtml, "Hopper Instruments"},
      {"an apostrophe in HTML", &latin, "O'Neil", kWebEncodeHtml, "O&#39;Neil"},
      {"an apostrophe in a URL", &latin, "O'Neil", kWebEncodeUrl, "O'Neil"},
      {"a space in a URL", &utf8, "a b", kWebEncodeUrl, "a%20b"},
      {"a tab", &latin, "a\tb", kWebEncodeUrl, "a%09b"},
      {"the set's own tables", &shifted, "cab", kWebEncodeHtml, "cbb"},
  };
  for (const Case& c : kCases) EXPECT_EQ(EncodeWebText(c.text, c.mode, *c.set, false), c.expected) << c.what;
}

}  // namespace

namespace {

WebCharacterSet Utf8Set() {
  WebCharacterSet set;
  set.number = -1;
  set.name = "UTF-8";
  set.utf8 = true;
  return set;
}

// Under UTF-8, what the program's characters hold goes in and out as itself; what they cannot hold
// (東京) is kept as its numeric reference and goes out as the character again; bytes that are no
// UTF-8 are read as Latin-1.
TEST(WebUtf8Set, KeepsWhatTheProgramCannotHoldAndGivesItBack) {
  UseWebCharacterSet(Utf8Set());
  struct Case {
    const char* what;
    std::string web, program;
  } const kCases[] = {
      {"ASCII", "plain <text>", "plain <text>"},
      {"é the program holds", "caf\xC3\xA9", "caf\x8E"},
      {"東京 it cannot hold", "\xE6\x9D\xB1\xE4\xBA\xAC!", "&#26481;&#20140;!"},
      {"a character past the 16-bit plane", "\xF0\x9F\x98\x80", "&#128512;"},
      {"both", "\xC3\xA9\xE6\x9D\xB1", "\x8E&#26481;"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ConvertIncoming(c.web), c.program) << c.what;
    EXPECT_EQ(ConvertToWebCharset(c.program), c.web) << c.what;
  }
  EXPECT_EQ(ConvertIncoming("caf\xE9"), "caf\x8E") << "Latin-1 where the bytes are no UTF-8";
  struct Out {
    const char* what;
    std::string program, web;
  } const kOut[] = {
      {"a reference to a character the program holds is text", "&#233;", "&#233;"},
      {"an unfinished reference", "&#26481", "&#26481"},
      {"a reference past Unicode", "&#1114112;", "&#1114112;"},
      {"a surrogate", "&#55296;", "&#55296;"},
  };
  for (const Out& c : kOut) EXPECT_EQ(ConvertToWebCharset(c.program), c.web) << c.what;
  UseWebCharacterSet(WebCharacterSet{});
}

TEST(WebUtf8Set, EscapesCodePointsForHtmlAndBytesForUrls) {
  const WebCharacterSet utf8 = Utf8Set();
  UseWebCharacterSet(utf8);
  struct Case {
    std::string text;
    int16_t mode;
    bool extendedAsIs;
    std::string expected;
  } const kCases[] = {
      {"a<\x8E", kWebEncodeHtml, false, "a&#60;&#233;"},
      {"a<\x8E", kWebEncodeHtml, true, "a&#60;\xC3\xA9"},
      {"&#26481;", kWebEncodeHtml, false, "&#26481;"},
      {"&#26481;", kWebEncodeHtml, true, "\xE6\x9D\xB1"},
      {"\x8E &#26481;", kWebEncodeUrl, false, "%C3%A9%20%E6%9D%B1"},
      {"\x8E<", kWebEncodePlain, false, "\xC3\xA9<"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(EncodeWebText(c.text, c.mode, utf8, c.extendedAsIs), c.expected) << c.text << " mode " << c.mode;
  // Escaped inside a page that is converted whole afterwards: a kept character's reference stays a
  // reference, a reference the program holds is text.
  EXPECT_EQ(ConvertToWebCharset(EscapeHtmlInPage("&#26481; &#233; <\x8E", true)), "\xE6\x9D\xB1 &#38;#233; &#60;\xC3\xA9");
  EXPECT_EQ(ConvertToWebCharset(EscapeHtmlInPage("\x8E", false)), "&#233;");
  UseWebCharacterSet(WebCharacterSet{});
}

}  // namespace
