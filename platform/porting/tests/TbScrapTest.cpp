#include "platform/porting/TbScrap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbMemory.h"

namespace {

TEST(TbScrap, EntriesAreKeptByTypeUntilTheScrapIsZeroedWhichChangesItsCount) {
  TbZeroScrap();
  const int16_t count = TbInfoScrap()->scrapCount;
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("TEXT"), nullptr), kTbNoTypeErr);
  ASSERT_EQ(TbPutScrap(5, TbFourCC("TEXT"), "hello"), 0);
  ASSERT_EQ(TbPutScrap(3, TbFourCC("PICT"), "abc"), 0);
  ASSERT_EQ(TbPutScrap(2, TbFourCC("TEXT"), "hi"), 0) << "a second entry of a type replaces the first";
  EXPECT_EQ(TbInfoScrap()->scrapSize, 5);
  EXPECT_EQ(TbInfoScrap()->scrapCount, count) << "adding entries keeps the count";
  TbHandle data = TbNewHandle(0);
  int32_t offset = -1;
  EXPECT_EQ(TbGetScrap(data, TbFourCC("PICT"), &offset), 3);
  EXPECT_EQ(TbGetHandleSize(data), 3);
  EXPECT_EQ(std::string(*data, 3), "abc");
  EXPECT_EQ(offset, 8 + 2 + 8) << "after the text entry and its type and length";
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("TEXT"), nullptr), 2);
  TbZeroScrap();
  EXPECT_NE(TbInfoScrap()->scrapCount, count);
  EXPECT_EQ(TbInfoScrap()->scrapSize, 0);
  EXPECT_EQ(TbGetScrap(data, TbFourCC("PICT"), nullptr), kTbNoTypeErr);
  EXPECT_EQ(TbPutScrap(-1, TbFourCC("TEXT"), "x"), -50);
  TbDisposeHandle(data);
}

}  // namespace
