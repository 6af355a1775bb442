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
  EXPECT_EQ(longValue.longValue, 70000);

  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 3;
  TextToLangValue("abcdef", fixed);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed.fixed.string + 1), fixed.fixed.string[0]), "abc")
      << "cut to the string's length";

  LangValue blob;
  blob.tag = kLangBlob;
  TextToLangValue(std::string("a\0b", 3), blob);
  ASSERT_EQ(blob.sized.size, 3);
  EXPECT_EQ(std::string(*blob.sized.handle, 3), std::string("a\0b", 3));
  DisposeValue(blob);

  LangValue none;
  TextToLangValue(std::string(40000, 'x'), none);
  EXPECT_EQ(none.tag, kLangText) << "a value of no type becomes a text";
  EXPECT_EQ(none.text.length, 32767);
  DisposeValue(none);
}

TEST(WebUrlDecodeIncoming, DecodesThenTranslatesFromTheWebSet) {
  UseWebCharacterSet(WebCharacterSet{});
  EXPECT_EQ(UrlDecode("a+b%41"), "a bA");
  EXPECT_EQ(UrlDecodeIncoming("caf%E9+x"), "caf\x8E x") << "Latin-1's e acute is the program's 0x8E";
  EXPECT_EQ(UrlDecodeIncoming("a+b", false), "a+b") << "a path keeps its plus signs";
}

}  // namespace
