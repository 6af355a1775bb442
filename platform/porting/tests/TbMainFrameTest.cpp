/*
 * Installs main frame records one after another and checks that the layer option holds an id which
 * leads back to the current record alone.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbOptions.h"

namespace {

TEST(TbMainFrame, OptionHoldsTheIdOfTheCurrentRecordOnly) {
  TbMainFrameRecord first{nullptr, nullptr, GetModuleHandleA(nullptr)};
  TbSetMainFrame(&first);
  int32_t firstId = TbGetLayerOption(kTbMainFrameOption);
  EXPECT_NE(firstId, 0);
  EXPECT_EQ(TbMainFrameFromId(firstId), &first);
  EXPECT_NE(first.instance, nullptr) << "the program's own module";

  TbMainFrameRecord second{};
  TbSetMainFrame(&second);
  int32_t secondId = TbGetLayerOption(kTbMainFrameOption);
  EXPECT_NE(secondId, firstId) << "a new frame gets a new id";
  EXPECT_EQ(TbMainFrameFromId(firstId), nullptr) << "the old id names nothing any more";
  EXPECT_EQ(TbMainFrameFromId(secondId), &second);

  // Both records live on this stack frame and the layer hands out their addresses, so the last one
  // is taken out before the test returns.
  TbSetMainFrame(nullptr);
  EXPECT_EQ(TbGetLayerOption(kTbMainFrameOption), 0);
  EXPECT_EQ(TbMainFrameFromId(secondId), nullptr);
  EXPECT_EQ(TbMainFrameFromId(0), nullptr);
}

}  // namespace
