// What the values read without the system: the resource chain's string lists through the porting
// layer, a plain byte search, the locale defaults and no Boolean words of the system object.
#include <gtest/gtest.h>

#include <string>

#include "tests/StringTestUtil.h"
#include "toolbox/values/StringLocale.h"
#include "toolbox/values/SystemTextServices.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/tests/AppStringsFixture.h"

namespace {

// Reads a Pascal string, whose first byte is the length; no terminating zero is relied on.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class SystemTextServicesTest : public AppStringsFixture {};

TEST_F(SystemTextServicesTest, WithoutTheSystemTheListsAreTheResourceChains) {
  unsigned char text[256] = {0xFF};
  ServiceHook<SystemTextServices>::kStandard.getIndexedString(text, 149, 7);
  EXPECT_EQ(Text(text), ":");
  // The buffer still holds the colon from the call before, so an empty result proves that a miss
  // writes length 0 and does not leave the text alone.
  ServiceHook<SystemTextServices>::kStandard.getIndexedString(text, 149, 11);
  EXPECT_EQ(Text(text), "") << "an item past the end";
  ServiceHook<SystemTextServices>::kStandard.getIndexedString(text, 150, 1);
  EXPECT_EQ(Text(text), "") << "a missing list";
}

// Positions count from 1, so PM is found at 6 in 5:30 PM. Zero stands for no match and also for an
// empty pattern.
TEST(SystemTextServices, WithoutTheSystemASearchComparesBytes) {
  struct Case {
    const char* pattern;
    const char* text;
    int16_t position;
  };
  // The literals are split after the length byte because a hex escape would otherwise swallow a
  // following letter such as a.
  const Case kCases[] = {{"\x02" "PM", "\x07" "5:30 PM", 6}, {"\x01" "a", "\x03" "abc", 1},
                         {"\x01" "x", "\x03" "abc", 0},      {"", "\x03" "abc", 0}};
  for (const Case& c : kCases) {
    EXPECT_EQ(ServiceHook<SystemTextServices>::kStandard.findPStringInPString(
                  reinterpret_cast<const unsigned char*>(c.pattern), reinterpret_cast<const unsigned char*>(c.text)),
              c.position)
        << c.text + 1;
  }
}

TEST(SystemTextServices, WithoutTheSystemTheLocaleDefaultsAndNoBooleanWords) {
  const StringLocale locale = CurrentStringLocale();
  EXPECT_EQ(locale.decimalSeparator, u'.');
  EXPECT_EQ(locale.dateSeparator, u'/');
  EXPECT_EQ(locale.timeSeparator, u':');
  EXPECT_EQ(locale.dateOrder, 0);
  VText text;
  // Without words the text is empty but not null. Reading does not depend on them: true and 1 are
  // still understood.
  text.FromBoolean(true);
  EXPECT_EQ(U(text), u"") << "the words are the system object's";
  EXPECT_FALSE(text.IsNull());
  EXPECT_TRUE(Make<VText>(u"true").GetBoolean());
  EXPECT_TRUE(Make<VText>(u"1").GetBoolean());
  EXPECT_FALSE(Make<VText>(u"yes").GetBoolean());
}

}  // namespace
