#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VSystem.h"
#include "VText.h"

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
  EXPECT_EQ(VSystem::FindFontInfo(Text("No Such Face Anywhere"), false), added);
}

}  // namespace
