/*
 * Lists the installed font families, finds font records by face name and translates between font
 * names and numbers. The records live in one registry shared by the whole program, so a record
 * added through one call is found by later ones until the registry is released. Face names are
 * matched without regard to case throughout, and a lookup adds a missing face only when asked to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

namespace {

VText Text(const char* s) {
  VText t;
  t.FromCString(s, kCharSetAnsi);
  return t;
}

TEST(VSystemFonts, InstalledFamiliesAreListedSortedAndDescribed) {
  VSystem system;
  system.EnumerateFonts();
  const VArrayString& all = system.GetFontList(true);
  ASSERT_GT(all.GetCount(), 0);
  EXPECT_GT(all.FindString(Text("DejaVu Sans"), 1, true, 0), 0);
  // Elements are numbered from 1, so the loop starts at 2 and compares each name with the one
  // before it.
  for (int32_t n = 2; n <= all.GetCount(); ++n) {
    EXPECT_LE(all.GetElementString(n - 1)->CompareString(*all.GetElementString(n)), 0) << "at " << n;
  }
  EXPECT_LE(system.GetFontList(false).GetCount(), all.GetCount());
  ENUMLOGFONTA* found = VSystem::FindFontInfo(Text("dejavu sans"), false);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->elfLogFont.lfFaceName, "DejaVu Sans");
}

TEST(VSystemFonts, AnUnknownFaceIsAddedOnlyWhenAsked) {
  EXPECT_EQ(VSystem::FindFontInfo(Text("No Such Face Anywhere"), false), nullptr);
  ENUMLOGFONTA* added = VSystem::FindFontInfo(Text("No Such Face Anywhere"), true);
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->elfLogFont.lfFaceName, "No Such Face Anywhere");
  EXPECT_EQ(added->elfLogFont.lfHeight, 0);
  // The same pointer comes back, so the record belongs to the registry and the caller must not
  // free it.
  EXPECT_EQ(VSystem::FindFontInfo(Text("No Such Face Anywhere"), false), added);
}

TEST(VSystemFonts, FaceNamesDifferingInCaseAreOneRecordAndReleasingTwiceIsHarmless) {
  ENUMLOGFONTA* added = VSystem::FindFontInfo(Text("Case Face"), true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(VSystem::FindFontInfo(Text("CASE FACE"), false), added);
  auto a = std::make_unique<ENUMLOGFONTA>();
  auto b = std::make_unique<ENUMLOGFONTA>();
  std::strcpy(a->elfLogFont.lfFaceName, "Arial");
  std::strcpy(b->elfLogFont.lfFaceName, "ARIAL");
  // The comparison takes the addresses of the owning pointers, the form in which a sort over the
  // registry's elements would hand them over. 0 means the same face, so ARIAL cannot stand beside
  // Arial as a second record.
  EXPECT_EQ(CompareFontRecords(&a, &b), 0);
  std::strcpy(b->elfLogFont.lfFaceName, "Courier");
  EXPECT_LT(CompareFontRecords(&a, &b), 0);
  EXPECT_GT(CompareFontRecords(&b, &a), 0);
  // From here on the pointer in added refers to a record that is gone; only a new lookup may be
  // used.
  ReleaseFontRegistry();
  EXPECT_EQ(VSystem::FindFontInfo(Text("Case Face"), false), nullptr);
  ReleaseFontRegistry();
  VSystem system;
  system.EnumerateFonts();  // the registry as the start-up leaves it, for the tests after this one
}
}  // namespace

TEST(VSystemFonts, NumbersAndNamesOfThePortingLayerGoBothWays) {
  struct Case {
    const char* name;
    int16_t number;
  };
  for (const Case c : {Case{"Geneva", 1}, Case{"Helvetica", 21}, Case{"Courier", 22}}) {
    EXPECT_EQ(VSystem::GetFontNumber(Text(c.name)), c.number) << c.name;
    VText name;
    VSystem::GetFontName(c.number, name);
    EXPECT_EQ(name.CompareString(Text(c.name)), 0) << c.number;
  }
  int16_t arial = VSystem::GetFontNumber(Text("Arial"));
  EXPECT_NE(arial, 0) << "a mapped Windows name has a number";
  EXPECT_EQ(VSystem::GetFontNumber(Text("ARIAL")), arial) << "names match without regard to case";
  EXPECT_EQ(VSystem::GetFontNumber(Text("No Such Face Anywhere")), 0);
  // The text starts out filled, so a length of 0 shows that GetFontName cleared it and did not
  // just leave it untouched.
  VText unknown = Text("left over");
  VSystem::GetFontName(999, unknown);
  EXPECT_EQ(unknown.GetLength(), 0) << "an unknown number gives an empty name";
}
