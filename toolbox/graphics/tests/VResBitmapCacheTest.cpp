/*
 * Checks that a second creation returns the existing bitmap cache and that deletion clears the
 * global pointer, also tolerating no cache.
 */
#include <gtest/gtest.h>

#include "toolbox/graphics/VResBitmapCache.h"

namespace {

TEST(ToolboxCalls, DeleteResBitmapCacheDeletesTheSingleCache) {
  DeleteResBitmapCache();  // none: nothing happens
  ASSERT_NE(CreateResBitmapCache(), nullptr);
  VResBitmapCache* cache = gResBitmapCache;
  EXPECT_EQ(CreateResBitmapCache(), cache);
  DeleteResBitmapCache();
  EXPECT_EQ(gResBitmapCache, nullptr);
}

}  // namespace
