#include <gtest/gtest.h>

#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"

namespace {

TEST(TbScrap, DataOfATypeIsKeptUntilTheScrapIsEmptied) {
  const int16_t before = TbGetScrapCount();
  ASSERT_EQ(TbZeroScrap(), kTbNoErr);
  EXPECT_EQ(TbGetScrapCount(), int16_t(before + 1)) << "every emptying counts";
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("TEXT"), nullptr), kTbNoTypeErr);
  ASSERT_EQ(TbPutScrap(5, TbFourCC("TEXT"), "hello"), kTbNoErr);
  ASSERT_EQ(TbPutScrap(2, TbFourCC("TEXT"), "hi"), kTbNoErr);
  ASSERT_EQ(TbPutScrap(0, TbFourCC("PICT"), nullptr), kTbNoErr);
  int32_t offset = -1;
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("TEXT"), &offset), 2) << "a second put of a type replaces the first";
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("PICT"), nullptr), 0) << "empty data is still data";
  TbHandle h = TbNewHandle(0);
  ASSERT_EQ(TbGetScrap(h, TbFourCC("TEXT"), nullptr), 2);
  EXPECT_EQ(TbGetHandleSize(h), 2);
  EXPECT_EQ(std::memcmp(*h, "hi", 2), 0);
  TbDisposeHandle(h);
  EXPECT_EQ(TbPutScrap(-1, TbFourCC("TEXT"), "x"), kTbParamErr);
  TbZeroScrap();
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("TEXT"), nullptr), kTbNoTypeErr);
}

}  // namespace
