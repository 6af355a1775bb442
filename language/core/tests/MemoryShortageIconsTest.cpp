/*
 * Caches two icons, releases one, runs the memory-shortage procedure and checks that the released
 * one alone lost its handle.
 */
#include <gtest/gtest.h>

#include "language/core/LanguageCoreHooks.h"
#include "language/core/MemoryShortage.h"
#include "toolbox/dialogs/ACachedResourceArray.h"
#include "toolbox/system/SystemState.h"

namespace {

// The memory-shortage procedure frees the icons of the icon list that are no longer in use.
TEST(MemoryShortageIcons, IconsNoLongerInUseAreFreed) {
  InstallLanguageCoreHooks();
  // Drops icons cached earlier, so the list holds just the two made here.
  DisposeIconList();
  AIconList* list = GetIconList();
  constexpr int16_t kUnused = 130, kInUse = 131;
  TbHandle unused = list->GetCachedBitmap(kUnused, nullptr);
  ASSERT_NE(unused, nullptr);
  list->ReleaseIcon(kUnused, unused);
  ASSERT_NE(list->GetCachedBitmap(kInUse, nullptr), nullptr);
  SetMemoryShortageReady(true);
  EXPECT_GT(FreeMemoryForShortage(1), 0);
  SetMemoryShortageReady(false);
  // The entry itself stays in the list with a null handle, so Find still answers it.
  EXPECT_EQ(list->Icons().Find(kUnused)->handle, nullptr);
  EXPECT_NE(list->Icons().Find(kInUse)->handle, nullptr) << "an icon in use stays";
  DisposeIconList();
  ResetSystemState();
}

}  // namespace
