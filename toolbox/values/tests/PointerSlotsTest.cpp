/*
 * A null slot takes the first pointer offered, and a later offer gets that one back.
 */
#include <gtest/gtest.h>

#include "toolbox/values/PointerSlots.h"

namespace {

TEST(ToolboxCalls, SetIfNullFillsOnce) {
  int a = 0, b = 0;
  void* slot = nullptr;
  EXPECT_EQ(SetIfNull(&a, &slot), &a);
  EXPECT_EQ(SetIfNull(&b, &slot), &a);
}

}  // namespace
