// What the strings do without the system's international managers: the built-in tables of Mac Roman
// and code page 1252, case through the built-in tables, the characters above U+00C0 by their codes.
#include <gtest/gtest.h>

#include <string>

#include "tests/StringTestUtil.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

TEST(IntlServices, WithoutTheSystemTheBuiltInTablesConvert) {
  struct Case {
    const char* bytes;
    int32_t charSet;
    std::u16string text;
  };
  // The same character has a different code in either set: U+00E9 is 0x8E in Mac Roman and 0xE9 in
  // code page 1252, and the euro sign is 0xDB and 0x80.
  const Case kCases[] = {{"caf\x8E", kCharSetMac, u"caf\u00e9"},     {"\xDB", kCharSetMac, u"\u20ac"},
                         {"caf\xE9", kCharSetAnsi, u"caf\u00e9"},    {"\x80", kCharSetAnsi, u"\u20ac"},
                         {"\xA5", kCharSetMac, u"\u2022"},           {"\x95", kCharSetAnsi, u"\u2022"}};
  for (const Case& c : kCases) {
    VText text;
    text.FromCString(c.bytes, c.charSet);
    EXPECT_EQ(U(text), c.text) << c.bytes;
  }
  VMacStr<8> mac;
  mac.FromUniCString(u"a\u2028b");
  EXPECT_EQ(Bytes(mac), "a\rb") << "a line separator is CR in the Mac set";
  VAnsiStr<8> ansi;
  ansi.FromUniCString(u"a\u2029b");
  // One character can become two bytes, so a converted text may be longer than its source.
  EXPECT_EQ(Bytes(ansi), "a\r\nb") << "and CR LF in ANSI";
}

TEST(IntlServices, WithoutTheSystemCaseGoesThroughTheBuiltInTables) {
  // U+0142 lies beyond both U+00FF and the two byte sets, so the case tables must reach further
  // than the conversion tables.
  VText text = Make<VText>(u"caf\u00e9 \u0142");
  text.ToUpperCase(false);
  EXPECT_EQ(U(text), u"CAF\u00c9 \u0141");
  text.ToLowerCase(true);
  EXPECT_EQ(U(text), u"caf\u00e9 \u0142");
}

TEST(IntlServices, WithoutTheSystemCharactersAboveC0CompareByTheirCodes) {
  VStr<20> abc = Make<VStr<20>>(u"abc");
  EXPECT_EQ(abc.CompareString(Make<VStr<20>>(u"ABC"), 0), 0) << "a-z weigh as A-Z";
  // Without folding, a (0x61) comes after A (0x41), hence 1.
  EXPECT_EQ(abc.CompareString(Make<VStr<20>>(u"ABC"), 1), 1) << "strictly by code";
  // Option 0 folds only a to z here, so U+00E9 stays above U+00C9.
  EXPECT_EQ(Make<VStr<20>>(u"\u00e9").CompareString(Make<VStr<20>>(u"\u00c9"), 0), 1) << "no locale folds them";
  // The @ is compared as an ordinary character, so it does not stand for the rest of the longer
  // string.
  EXPECT_NE(Make<VStr<20>>(u"abcdef").CompareString(Make<VStr<20>>(u"abc@")), 0) << "no wildcard";
  VStr<8> null;
  null.SetNull(true);
  EXPECT_EQ(null.CompareString(abc), -1) << "a null string sorts first";
}

TEST(IntlServices, WithoutTheSystemAStringHoldsNoConverter) {
  VStr<8> s;
  // With no international manager there is nothing to make a converter from, so the string still
  // has none after this call.
  s.SetConverter(0);
  EXPECT_EQ(s.GetConverter(), nullptr);
  EXPECT_EQ(gCurrentIntlMgr, nullptr);
  // 0xE9 is turned into U+00E9 although the string has no converter.
  s.AppendCString("\xE9", kCharSetAnsi);
  EXPECT_EQ(U(s), u"\u00e9") << "the built-in tables convert without one";
}

}  // namespace
