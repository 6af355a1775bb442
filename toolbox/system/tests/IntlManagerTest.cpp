/*
 * Exercises the international managers through comparison, case mapping, line breaking, character
 * conversion and locale lookup, against the tables that a fresh set of managers finds. The fixture
 * makes the managers before a test body runs and drops them after it, so settings changed in one
 * test do not reach the next. Managers that a test asks for or creates itself are counted
 * references and are released by that test, while fMgr is only borrowed. The resource test at the
 * end builds its own managers, because its resource file has to be open before they start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/system/tests/IntlTestSupport.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"

namespace {

class IntlManager : public ::testing::Test {
 protected:
  // Start runs here and not in a constructor so that a missing current manager fails as an
  // assertion, which also keeps the test body from using a null fMgr.
  void SetUp() override {
    fManagers.Start();
    fMgr = gCurrentIntlMgr;
    ASSERT_NE(fMgr, nullptr);
  }
  FreshIntlManagers fManagers;
  // Borrowed from the global and not released here; the destructor of fManagers deletes the
  // managers.
  VIntlMgr* fMgr = nullptr;
};

// The expected value is the sign of a against b: -1 when a sorts first, 1 when it sorts last.
struct TextCase {
  const char16_t* a;
  const char16_t* b;
  bool strict;
  int16_t expected;
};

TEST_F(IntlManager, TextsCompareByWeightThenByTheLocale) {
  // The wildcard counts in the second text, where it ends a prefix: "Paris" against "Pa@" agrees
  // on "Pa" and the rest is ignored, giving 0. Strict comparison only separates texts that are
  // otherwise equal, and its sign is not uniform: lower case sorts after upper case for "abc" but
  // before it for the accented pair.
  const TextCase cases[] = {
      {u"abc", u"ABD", false, -1},
      {u"abc", u"ABC", false, 0},
      {u"abc", u"ABC", true, 1},
      {u"ab", u"abc", false, -1},
      {u"abc", u"ab", false, 1},
      {u"Paris", u"Pa@", false, 0},
      {u"P", u"Pa@", false, -1},    // shorter than the prefix: compared as text
      {u"", u"@", false, 0},        // the wildcard alone matches everything
      {u"xyz", u"@", false, 0},
      {u"\u00E9t\u00E9", u"\u00C9T\u00C9", false, 0},
      {u"\u00E9t\u00E9", u"\u00C9T\u00C9", true, -1},
      {u"\u00E9", u"f", false, -1},  // accented letters sort with their letter
      {u"\u00E9", u"", false, 1},
      {u"", u"\u00E9", false, -1},
      {u"\u0416", u"\u0436", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fMgr->CompareUniText(c.a, c.b, c.strict), c.expected)
        << std::u16string(c.a).size() << "-unit text vs " << std::u16string(c.b).size() << "-unit text, strict "
        << c.strict;
  }
}

// Null is distinct from the empty text and sorts before it, so callers cannot use the two
// interchangeably when ordering.
TEST_F(IntlManager, NullTextsSortFirst) {
  EXPECT_EQ(fMgr->CompareUniText(nullptr, nullptr, false), 0);
  EXPECT_EQ(fMgr->CompareUniText(nullptr, u"", false), -1);
  EXPECT_EQ(fMgr->CompareUniText(u"", nullptr, false), 1);
}

// Once '@' is no longer the wildcard it is compared as a plain character, and "Paris" comes out
// greater because 'r' outweighs '@' at the third position.
TEST_F(IntlManager, WildcardCanBeSwitchedOffAndChanged) {
  fMgr->SetWildcardEnabled(false);
  EXPECT_EQ(fMgr->CompareUniText(u"Paris", u"Pa@", false), 1);
  fMgr->SetWildcardEnabled(true);
  fMgr->SetWildcardChar(u'*');
  EXPECT_EQ(fMgr->CompareUniText(u"Paris", u"Pa*", false), 0);
  EXPECT_EQ(fMgr->CompareUniText(u"Paris", u"Pa@", false), 1);
}

TEST_F(IntlManager, CharactersUpToC0HaveWeights) {
  EXPECT_EQ(fMgr->CompareUniChars(0xC0, u'Z', false), 1) << "U+00C0 weighs 256";
  EXPECT_EQ(fMgr->CompareUniChars(u'a', u'A', false), 0);
  EXPECT_EQ(fMgr->CompareUniChars(u'a', u'A', true), 1);
  EXPECT_EQ(fMgr->CompareUniChars(u'[', u'a', false), 1) << "a weighs as A, below [";
  // U+3042 is the hiragana and U+30A2 the katakana form of the same syllable; U+FF21 below is the
  // full-width A.
  EXPECT_EQ(fMgr->CompareUniChars(0x3042, 0x30A2, false), 0) << "kana type is ignored";
  EXPECT_EQ(fMgr->CompareUniChars(0xFF21, u'A', false), 0) << "width is ignored";
}

TEST_F(IntlManager, CaseMappingThroughTheRangeTables) {
  // The text mixes accented Latin, Greek and Cyrillic letters with a sharp s and a digit, which
  // have to come through unchanged. Mapping is done in place on a fixed number of units, so no
  // letter may grow into two.
  std::u16string text = u"\u00E9t\u00E9 \u03B1\u0436 \u00DF1z";
  fMgr->ToUpper(text.data(), int32_t(text.size()), 1);
  EXPECT_EQ(text, u"\u00C9T\u00C9 \u0391\u0416 \u00DF1Z");
  fMgr->ToLower(text.data(), int32_t(text.size()), 1);
  EXPECT_EQ(text, u"\u00E9t\u00E9 \u03B1\u0436 \u00DF1z");
  std::u16string latin = u"\u00E9\u03B1";
  fMgr->ToUpper(latin.data(), int32_t(latin.size()), 0);
  EXPECT_EQ(latin, u"\u00C9\u03B1") << "mode 0 maps the Latin letters only";
}

TEST_F(IntlManager, LineBreakCharacters) {
  EXPECT_TRUE(fMgr->IsBreakChar(u' '));
  EXPECT_TRUE(fMgr->IsBreakChar(u'-'));
  EXPECT_TRUE(fMgr->IsBreakChar(0x4E00));
  EXPECT_FALSE(fMgr->IsBreakChar(u'a'));
  EXPECT_FALSE(fMgr->IsBreakChar(0xFFFF));
}

// Both calls return the same object, yet each one takes its own reference, hence two releases.
TEST_F(IntlManager, NegativeLocalesShareTheDefaultManager) {
  VIntlMgr* system = GetIntlManager(-1);
  VIntlMgr* user = GetIntlManager(0);
  EXPECT_EQ(system, user);
  EXPECT_EQ(user, fMgr);
  EXPECT_EQ(fMgr->GetLCID(), 0x0409);
  system->Release();
  user->Release();
}

TEST_F(IntlManager, ManagersOfOneSetShareItsConverterData) {
  VIntlMgr* french = GetIntlManager(0x040C);
  VIntlMgr* german = GetIntlManager(0x0407);
  ASSERT_NE(french, german);
  VIntlConverterData* data = french->GetConverterData();
  EXPECT_EQ(data, german->GetConverterData());
  french->Release();
  // Counted after the French manager is released, so that the manager made next is the only thing
  // that can change the number.
  int32_t references = data->GetRefCount();
  // Set up directly instead of through GetIntlManager, so its single Release ends it and must give
  // back exactly the one reference it took on the shared data.
  VIntlMgr* passing = new VIntlMgr;
  ASSERT_EQ(passing->SetUp(0x0410), 0);
  EXPECT_EQ(passing->GetConverterData(), data);
  EXPECT_EQ(data->GetRefCount(), references + 1);
  passing->Release();
  EXPECT_EQ(data->GetRefCount(), references);
  EXPECT_EQ(german->MacCharToUni(0x8E), u'\u00E9');
  german->Release();
}

TEST_F(IntlManager, ALocaleWithoutTablesFallsBackToTheDefaultLocale) {
  VIntlMgr* russian = GetIntlManager(0x0419);
  EXPECT_EQ(russian->GetLCID(), 0x0409) << "set 8 has no tables here";
  // Byte 0xE9 is an e with acute in the Western code page but a Cyrillic letter in the Russian
  // one, so this shows whose tables are in use.
  EXPECT_EQ(russian->AnsiCharToUni(0xE9), u'\u00E9');
  russian->Release();
  // The manager is filed under the locale that was asked for, 0x0419, although it reports 0x0409.
  // It is still found after the release above, and a locale that was not asked for gives null
  // instead of a new manager.
  VIntlMgr* found = gIntlManagerRoot->FindManager(0x0419);
  EXPECT_EQ(found, russian);
  found->Release();
  EXPECT_EQ(gIntlManagerRoot->FindManager(0x0410), nullptr);
}

TEST_F(IntlManager, LocaleFlagsAndScripts) {
  EXPECT_FALSE(IsDoubleByteLocale(0x0409));
  EXPECT_FALSE(IsRightToLeftLocale(0x0409));
  VIntlMgr* manager = new VIntlMgr;
  manager->SetUp(0x040D);  // Hebrew: no tables here, but the flags come from the language
  EXPECT_TRUE(manager->IsRightToLeft());
  EXPECT_TRUE(manager->IsComplexScript());
  EXPECT_EQ(manager->GetScriptCode(), 5);
  manager->Release();

  // 77 is a marker that shows whether the lookup wrote anything: 0x0C0C has primary language 0x0C
  // and yields 0, while a failed lookup must leave the variable alone.
  int16_t script = 77;
  EXPECT_TRUE(LookUpScriptCode(0x0C0C, &script)) << "through the primary language";
  EXPECT_EQ(script, 0);
  script = 77;
  EXPECT_FALSE(LookUpScriptCode(0x0439, &script));
  EXPECT_EQ(script, 77);
}

// The keys are primary language numbers, not full locale numbers: Russian is 25, the low part of
// 0x0419.
TEST(IntlFontCharSets, ByPrimaryLanguage) {
  const std::pair<int32_t, int32_t> cases[] = {{7, 0}, {23, 1}, {1, 178}, {25, 204}, {17, 128}, {101, 0},
                                               {102, 1}, {42, 163}};
  for (auto [language, charSet] : cases) EXPECT_EQ(GetFontCharSetForLanguage(language), charSet) << language;
}

TEST_F(IntlManager, PlugInsKeepTheTablesTheyWereHanded) {
  ConverterDescriptor descriptor{};
  ASSERT_TRUE(gIntlManagerRoot->GetConverterDescriptor(0, &descriptor));
  EXPECT_EQ(descriptor.loaded, 0);
  EXPECT_EQ(descriptor.macToUni, fMgr->GetConverterData()->GetMacToUni());
  EXPECT_FALSE(gIntlManagerRoot->GetConverterDescriptor(8, &descriptor)) << "set 8 has no tables";
  EXPECT_FALSE(gIntlManagerRoot->GetConverterDescriptor(17, &descriptor));
  // The five calls outnumber the one descriptor taken, and the manager's own hold on the data must
  // survive them.
  for (int i = 0; i < 5; ++i) gIntlManagerRoot->ReleaseConverterData(0);  // more than it took
  EXPECT_EQ(fMgr->MacCharToUni(0xDB), u'\u20AC') << "the tables are still there";
}

}  // namespace

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

namespace {

// A case table in an open resource file takes the place of the built-in one.
TEST(IntlResources, TablesOfTheResourceChainComeFirst) {
  TempFolder folder;
  int16_t refNum = CreateOpenResFile(folder / "intl.rsr");
  ASSERT_NE(refNum, -1);
  const uint16_t upper[] = {1, u'a', u'b', u'X', u'Y'};  // a -> X, b -> Y
  TbHandle h = TbNewHandle(sizeof upper);
  std::memcpy(*h, upper, sizeof upper);
  // The resource number is the locale, so it has to match the locale the managers are started with
  // below.
  TbAddResource(h, TbFourCC("upra"), 0x040C, nullptr);
  {
    // The inner block makes the managers go away before the resource file is closed.
    FreshIntlManagers managers(0x040C);
    managers.Start();
    std::u16string text = u"abc";
    // Only a and b are covered by the resource, so c stays as it is until mode 0 maps it with the
    // built-in table.
    gCurrentIntlMgr->ToUpper(text.data(), 3, 1);
    EXPECT_EQ(text, u"XYc") << "the locale's own table from the resource file";
    gCurrentIntlMgr->ToUpper(text.data(), 3, 0);
    EXPECT_EQ(text, u"XYC") << "the built-in table of mode 0";
  }
  TbCloseResFile(refNum);
}

}  // namespace
