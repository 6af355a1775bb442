/*
 * Checks two guards that change a setting of the resource calls for the length of a scope: one
 * makes another file current, the other stops lookups from loading data. Both tests look inside
 * the scope and again after it, where the former state must be back.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/ResourceFileGuards.h"

namespace {

constexpr TbTypeCode kData = TbFourCC("DATA");

class ResourceFileGuards : public ResourceFilesFixture {};

TEST_F(ResourceFileGuards, TheFileThatWasCurrentIsPutBack) {
  const int16_t first = CreateAndOpen("first.rsr");
  const int16_t second = CreateAndOpen("second.rsr");
  ASSERT_EQ(TbCurResFile(), second);
  {
    CurrentFileGuard guard(first);
    EXPECT_EQ(TbCurResFile(), first);
  }
  EXPECT_EQ(TbCurResFile(), second);
}

TEST_F(ResourceFileGuards, ALookUpWithoutLoadingLeavesTheDataOutAndLoadingOnAfterwards) {
  int16_t file = CreateOpenResFile(fFolder / "data.rsr");
  ASSERT_NE(file, -1);
  TbAddResource(MakeStringList({"kept"}), kData, 5, nullptr);
  // Closing and reopening makes the later lookup find the resource in the file, not a handle still
  // held from adding it.
  TbCloseResFile(file);
  file = CreateAndOpen("data.rsr");
  {
    LoadingOff off;
    TbHandle resource = TbGet1Resource(kData, 5);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(*resource, nullptr) << "the data stays in the file";
  }
  TbHandle loaded = TbGet1Resource(kData, 5);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(*loaded, nullptr) << "loading is on again";
}

}  // namespace
