#include <gtest/gtest.h>

#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/FileCodes.h"

namespace {

class PseudoResChanges : public ::testing::Test {
 protected:
  void SetUp() override { ResetResourceChanges(); }
  void TearDown() override { ResetResourceChanges(); }
};

TEST_F(PseudoResChanges, CountsEachTypeAndIdApart) {
  NoteResourceChange(kTypeForm, 3);
  NoteResourceChange(kTypeForm, 3);
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 3), 2);
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 4), 0);
  EXPECT_EQ(ResourceChangeCount(kTypeMethodCode, 3), 0) << "the same id under another type";
  NoteResourceChange(kTypeMethodCode, 3);
  EXPECT_EQ(ResourceChangeCount(kTypeMethodCode, 3), 1);
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 3), 2);
}

TEST_F(PseudoResChanges, ACallerSeesAChangeOnceAfterEachChange) {
  uint16_t seen = ResourceChangeCount(kTypeForm, 7);
  auto changedSinceLastLook = [&seen] {
    const uint16_t now = ResourceChangeCount(kTypeForm, 7);
    const bool changed = now != seen;
    seen = now;
    return changed;
  };
  EXPECT_FALSE(changedSinceLastLook());
  NoteResourceChange(kTypeForm, 7);
  EXPECT_TRUE(changedSinceLastLook());
  EXPECT_FALSE(changedSinceLastLook());
  NoteResourceChange(kTypeForm, 7);
  EXPECT_TRUE(changedSinceLastLook());
}

TEST_F(PseudoResChanges, ManyKeysInOrderAndOutOfOrderAreAllFound) {
  // Ascending ids make the tree a list, negative ids and unsigned types test the key order.
  const TbTypeCode types[] = {kTypeForm, kTypeMethodCode, 0xFFFFFFF0u};
  for (int id = -100; id < 900; ++id) {
    for (TbTypeCode type : types) NoteResourceChange(type, int16_t(id));
  }
  for (int id = 899; id >= -100; id -= 7) {
    for (TbTypeCode type : types) ASSERT_EQ(ResourceChangeCount(type, int16_t(id)), 1) << id;
  }
  EXPECT_EQ(ResourceChangeCount(kTypeForm, 900), 0);
}

}  // namespace
