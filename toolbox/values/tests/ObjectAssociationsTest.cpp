/*
 * Keeps an object associated with a key pointer and looks it up again. Nesting is the caller's
 * job: it reads the current object, associates its own and puts the saved one back when done.
 */
#include <gtest/gtest.h>

#include "toolbox/values/ObjectAssociations.h"

namespace {

TEST(ToolboxCalls, AssociationsNestLastInFirstOut) {
  int control = 0, outer = 0, inner = 0, other = 0;
  EXPECT_EQ(FindAssociatedObject(&control), nullptr);
  AssociateObject(&control, &outer);
  AssociateObject(&other, &other);
  EXPECT_EQ(FindAssociatedObject(&control), &outer);
  void* saved = FindAssociatedObject(&control);  // a nested tracking call
  AssociateObject(&control, &inner);
  EXPECT_EQ(FindAssociatedObject(&control), &inner);
  AssociateObject(&control, saved);
  EXPECT_EQ(FindAssociatedObject(&control), &outer);
  // Associating null removes the entry. Each key is cleared by itself, and both then answer null.
  AssociateObject(&other, nullptr);
  AssociateObject(&control, nullptr);
  EXPECT_EQ(FindAssociatedObject(&control), nullptr);
  EXPECT_EQ(FindAssociatedObject(&other), nullptr);
}

}  // namespace
