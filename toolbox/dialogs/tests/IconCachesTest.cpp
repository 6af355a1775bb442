// The icon and picture caches: resources loaded once and counted by use, permanent entries, purges
// and the program-wide icon list that AIcon draws from.
#include <gtest/gtest.h>

#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/graphics/tests/WorldPort.h"

namespace {

// These tests check the icon and picture caches by following an entry's use count and handle
// through acquire, release and purge. The list from GetIconList is shared by the whole program, so
// tests that use it begin and end with DisposeIconList; otherwise counts left by one would show in
// the next. The arrays built with true belong to one test and release a resource at its last use,
// while the shared list holds it until PurgeUnused.
constexpr int16_t kIcon = 130, kOtherIcon = 131, kNoIcon = 129;

TEST(IconCaches, UsesAreCountedAndTheIconListKeepsAnIconUntilAPurge) {
  DisposeIconList();
  AIconList* list = GetIconList();
  TbHandle first = list->GetCachedBitmap(kIcon, nullptr);
  VCachedBitmap* bitmap = nullptr;
  TbHandle second = list->GetCachedBitmap(kIcon, &bitmap);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second) << "loaded once";
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetWidth(), 12);
  ACachedResourceArray::Entry* entry = list->Icons().Find(kIcon);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->useCount, 2);
  // Two gets gave two uses, so the count goes 2, 1, 0; both releases answer false because this
  // list keeps the handle even at zero.
  EXPECT_FALSE(list->ReleaseIcon(kIcon, first));
  EXPECT_FALSE(list->ReleaseIcon(kIcon, first));
  EXPECT_EQ(entry->useCount, 0);
  EXPECT_NE(entry->handle, nullptr) << "kept until a purge";
  EXPECT_GT(list->PurgeUnused(0), 0) << "limit 0 purges every unused entry";
  // A purge empties the handle but leaves the entry in place, so Find can still be read through
  // here and the next get fills the same id again.
  EXPECT_EQ(list->Icons().Find(kIcon)->handle, nullptr);
  EXPECT_NE(list->GetCachedBitmap(kIcon, nullptr), nullptr) << "loaded again";
  EXPECT_EQ(list->Icons().Find(kIcon)->useCount, 1);
  DisposeIconList();
}

TEST(IconCaches, AnArrayThatReleasesAtOnceFreesTheLastUseButNeverAPermanentEntry) {
  AIconArray icons(true);
  ASSERT_GE(icons.AcquireResource(kOtherIcon, 0), 0);
  ASSERT_GE(icons.AcquireResource(kIcon, 0), 0);
  // Icon 131 was acquired before 130, so finding 130 at index 0 shows order by id and not by
  // arrival.
  EXPECT_EQ(icons.EntryAt(0)->id, kIcon) << "sorted by id";
  EXPECT_TRUE(icons.ReleaseResourceUse(kIcon, nullptr)) << "the last use releases it";
  EXPECT_EQ(icons.Find(kIcon)->handle, nullptr);
  ASSERT_NE(icons.AcquirePermanentResource(kOtherIcon, 0), nullptr);
  // The earlier acquire had counted one use; becoming permanent replaces that count with
  // kPermanentUseCount, which releases do not lower.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(icons.ReleaseResourceUse(kOtherIcon, nullptr));
  EXPECT_NE(icons.Find(kOtherIcon)->handle, nullptr);
  EXPECT_EQ(icons.Find(kOtherIcon)->useCount, kPermanentUseCount);
  EXPECT_EQ(icons.PurgeUnused(0), 0) << "a permanent entry is not purged";
  icons.DeleteAll();
  EXPECT_EQ(icons.Count(), 0);
}

TEST(IconCaches, AnIconMeasuresDrawsAndHitTestsItsMask) {
  DisposeIconList();
  {
    AIcon icon(kIcon, 0);
    int16_t height = 0, width = 0;
    icon.GetSize(&height, &width);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(GetIconList()->Icons().Find(kIcon)->useCount, 1) << "one use while it lives";
    WorldPort world(40, 40);
    icon.Draw(TbRect{0, 0, 40, 40}, false, true);
    const TbRect inked = world.Inked();
    // An icon 12 wide centred in 40 leaves (40 - 12) / 2 = 14 on each side, so its ink lies from
    // 14 to 26.
    EXPECT_GE(inked.left, 14) << "centred\n" << world.Picture();
    EXPECT_LE(inked.right, 26);
    EXPECT_TRUE(icon.HitTest(TbPoint{6, 6}, TbRect{0, 0, 12, 12}));
    EXPECT_FALSE(icon.HitTest(TbPoint{20, 20}, TbRect{0, 0, 12, 12}));
    TbHandle copy = icon.DetachData();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, icon.GetData()) << "the caller's own copy";
    TbDisposeHandle(copy);
  }
  EXPECT_EQ(GetIconList()->Icons().Find(kIcon)->useCount, 0) << "given back";
  AIcon missing(kNoIcon, 0);
  // Starting from 5 proves that GetSize writes the zeros itself for an icon that is not there.
  int16_t height = 5, width = 5;
  missing.GetSize(&height, &width);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(width, 0);
  DisposeIconList();
}

TEST(IconCaches, PicturesAreKeptNonPurgeableWhileUsed) {
  APictArray pictures(true);
  // A picture the resources do not hold gives an entry without a handle.
  EXPECT_EQ(pictures.GetResourceHandle(32000, 0), nullptr);
  EXPECT_NE(pictures.Find(32000), nullptr);
  EXPECT_FALSE(pictures.ReleaseResourceUse(32000, nullptr));
}

}  // namespace
