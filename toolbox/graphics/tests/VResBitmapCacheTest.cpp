#include <gtest/gtest.h>

#include "toolbox/graphics/VResBitmapCache.h"

namespace {

TEST(ToolboxCalls, DisposeResBitmapCacheDeletesTheSingleCache) {
  DisposeResBitmapCache();  // none: nothing happens
  ASSERT_NE(CreateResBitmapCache(), nullptr);
  VResBitmapCache* cache = gResBitmapCache;
  EXPECT_EQ(CreateResBitmapCache(), cache);
  DisposeResBitmapCache();
  EXPECT_EQ(gResBitmapCache, nullptr);
}

}  // namespace
