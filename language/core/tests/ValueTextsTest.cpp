/*
 * Checks the strings that text, long and real values write through GetString, with and without a
 * display format. The fixture installs the language core's hooks before the base set-up, and each
 * test compares one output text, reused from call to call, with the exact characters expected.
 */
#include <gtest/gtest.h>

#include "language/core/LanguageCoreHooks.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/tests/AppStringsFixture.h"

namespace {

// The values' texts with the language core's real texts and display formats installed.
class StringTexts : public AppStringsFixture {
 protected:
  void SetUp() override {
    InstallLanguageCoreHooks();
    AppStringsFixture::SetUp();
  }
};

using TextValues = StringTexts;

TEST_F(StringTexts, AlphaFormatOfTheTextForm) {
  VText number = Make<VText>(u"5551234");
  VText out;
  VText format = Make<VText>(u"(###) ###-####");
  // Characters fill the placeholders from the right: the seven digits take the last seven of ten,
  // the three in brackets vanish and the brackets stay.
  number.GetString(out, &format);
  EXPECT_EQ(U(out), u"() 555-1234");
  VText five = Make<VText>(u"#####");
  Make<VText>(u"abc").GetString(out, &five);
  EXPECT_EQ(U(out), u"abc") << "the first two placeholders are dropped";
  Make<VText>(u"abcdef").GetString(out, &five);
  EXPECT_EQ(U(out), u"bcdef");
  VText none;
  Make<VText>(u"keep").GetString(out, &none);
  EXPECT_EQ(U(out), u"keep");
  VText one = Make<VText>(u"#");
  Make<VText>(u"keep").GetString(out, &one);
  EXPECT_EQ(U(out), u"keep") << "a format of one character is no format";
}

TEST_F(TextValues, TheLanguageWritesRealsAndNumberFormats) {
  VText out;
  VReal(1e15).GetString(out);
  EXPECT_EQ(U(out), u"1000000000000000") << "fixed up to the exponent 15";
  VReal(1e-5).GetString(out);
  EXPECT_EQ(U(out), u"0.00001");
  VText format = Make<VText>(u"#,##0.00");
  VLong(1234).GetString(out, &format);
  EXPECT_EQ(U(out), u"1,234.00");
}

}  // namespace
