#include <cstring>

#include "toolbox/streams/tests/PseudoResFixture.h"
#include "toolbox/streams/PseudoResFormat.h"

namespace {

uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

bool UnitUsed(const std::vector<uint8_t>& b, int32_t bitmapAt, int32_t unit) {
  return (b[size_t(bitmapAt + unit / 8)] >> (unit % 8)) & 1;
}

using PseudoResNewFile = PseudoResFixture;

// Units and regions of the sizes and ends a file may name, up to the largest: none wraps.
TEST(PseudoResFormat, UnitsAndRegionsOfTheLargestSizes) {
  struct Case { int32_t bytes; int32_t units; int32_t regions; };
  const Case kCases[] = {{0, 0, 0},          {1, 1, 1},           {64, 1, 1},          {65, 2, 1},
                         {262144, 4096, 1},  {262145, 4097, 2},   {INT32_MAX - 64, 33554431, 8192},
                         {INT32_MAX, 33554432, 8192}};
  for (const Case& c : kCases) {
    EXPECT_EQ(PseudoResUnitsOf(c.bytes), c.units) << c.bytes;
    EXPECT_EQ(PseudoResRegionCount(c.bytes), c.regions) << c.bytes;
  }
}

TEST_F(PseudoResNewFile, IsExactlyTheFixedLayout) {
  CPseudoResFile* file = NewFile("new.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  file->Close(true);
  const std::vector<uint8_t> b = Bytes("new.q9b");
  ASSERT_EQ(b.size(), 5696u);

  std::vector<uint8_t> expected(5696, 0);
  const char header[] = "XUDD";  // 'DDUX' in host order
  std::memcpy(expected.data(), header, 4);
  const uint32_t numbers[] = {5696, 4672, 64, 2, 0};
  std::memcpy(expected.data() + 4, numbers, sizeof numbers);
  std::memcpy(expected.data() + 24, "cigM", 4);
  const uint32_t firstBitmap = 4160;
  std::memcpy(expected.data() + 64, &firstBitmap, 4);
  for (int unit = 0; unit < 89; ++unit) expected[size_t(4160 + unit / 8)] |= uint8_t(1 << (unit % 8));
  for (size_t k = 0; k < b.size(); ++k) ASSERT_EQ(b[k], expected[k]) << "byte " << k;
}

TEST_F(PseudoResNewFile, BuildsTheSameBytesInMemory) {
  std::vector<uint8_t> image(kPseudoResNewFileSize);
  BuildNewPseudoResFile(image.data());
  EXPECT_EQ(Long(image, 0), kPseudoResVersionCurrent);
  EXPECT_EQ(Long(image, 24), kPseudoResMagic);
  for (int unit = 0; unit < 4096; ++unit) {
    ASSERT_EQ(UnitUsed(image, 4160, unit), unit < 89) << "unit " << unit;
  }
}

TEST_F(PseudoResNewFile, OpensWithNoTypesOneRegionAndItsOwnEnd) {
  NewFile("new.q9b")->Close(true);
  CPseudoResFile* file = OpenFile("new.q9b");
  ASSERT_NE(file, nullptr) << PseudoResError;
  EXPECT_EQ(file->CountTypes(), 0);
  EXPECT_EQ(file->GetRegionCount(), 1);
  EXPECT_EQ(file->GetAllocationEnd(), 5696);
  EXPECT_EQ(file->GetIndexedType(0), kPseudoResUnknownType);
  EXPECT_EQ(file->GetIndexedType(1), kPseudoResUnknownType);
}

// Allocation: a table of requests on a fresh file, each with where it lands.
TEST_F(PseudoResNewFile, AllocationTakesWholeUnitsAfterTheEnd) {
  CPseudoResFile* file = NewFile("alloc.q9b");
  ASSERT_NE(file, nullptr);
  struct Case { int32_t bytes; int32_t position; int32_t endAfter; };
  const Case kCases[] = {{1, 5696, 5760}, {64, 5760, 5824}, {65, 5824, 5952}, {8, 5952, 6016}};
  for (const Case& c : kCases) {
    EXPECT_EQ(file->AllocateSpace(c.bytes), c.position) << c.bytes << " bytes";
    EXPECT_EQ(file->GetAllocationEnd(), c.endAfter) << c.bytes << " bytes";
  }
}

TEST_F(PseudoResNewFile, AFreedHoleIsReusedAndTheEndStays) {
  CPseudoResFile* file = NewFile("holes.q9b");
  ASSERT_NE(file, nullptr);
  const int32_t a = file->AllocateSpace(200);
  const int32_t b = file->AllocateSpace(300);
  const int32_t c = file->AllocateSpace(100);
  const int32_t end = file->GetAllocationEnd();
  file->FreeSpace(b, 300);
  EXPECT_EQ(file->GetAllocationEnd(), end);
  EXPECT_EQ(file->AllocateSpace(320), b) << "the hole of 5 units takes 320 bytes";
  EXPECT_EQ(file->AllocateSpace(1), end) << "no hole left before the end";
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

TEST_F(PseudoResNewFile, AShortRunAtTheEndOfTheLastRegionIsExtended) {
  CPseudoResFile* file = NewFile("tail.q9b");
  ASSERT_NE(file, nullptr);
  const int32_t big = file->AllocateSpace(200000);
  const int32_t hole = big + 190016;  // a unit boundary: 9,984 bytes free before the end
  file->FreeSpace(hole, 200000 - 190016);
  // From the hole to the end of region 0 there are 66,432 bytes: too few, but they reach the end
  // of the last region, so the allocation starts there and goes on into a new region.
  EXPECT_EQ(file->AllocateSpace(100000), hole);
  EXPECT_EQ(file->GetRegionCount(), 2);
}

TEST_F(PseudoResNewFile, CrossingTheFirstRegionAddsOneWithItsBitmapAfterTheEnd) {
  CPseudoResFile* file = NewFile("regions.q9b");
  ASSERT_NE(file, nullptr);
  const int32_t position = file->AllocateSpace(262144);
  EXPECT_EQ(position, 5696);
  EXPECT_EQ(file->GetRegionCount(), 2);
  const int32_t dataEnd = 5696 + 262144;
  const int32_t bitmap = (dataEnd + 511) / 512 * 512;
  EXPECT_EQ(file->GetAllocationEnd(), bitmap + 512);
  ASSERT_TRUE(file->UpdateFile()) << PseudoResError;
  const std::vector<uint8_t> b = Bytes("regions.q9b");
  EXPECT_EQ(Long(b, 64 + 4), uint32_t(bitmap)) << "region 1's entry in the region table";
  const int32_t region1Bitmap = bitmap;
  for (int32_t u = bitmap / 64; u < (bitmap + 512) / 64; ++u) {
    EXPECT_TRUE(UnitUsed(b, region1Bitmap, u - 4096)) << "the bitmap block's own unit " << u;
  }
  EXPECT_EQ(Long(b, 4), uint32_t(bitmap + 512)) << "the header's allocation end";
}

TEST_F(PseudoResNewFile, AnAllocationBeyondWhatTheTableHoldsIsRefused) {
  CPseudoResFile* file = NewFile("full.q9b");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->AllocateSpace(1024 * 262144), -1);
  EXPECT_EQ(PseudoResError, kPseudoResFileFull);
  EXPECT_EQ(file->GetAllocationEnd(), 5696) << "nothing changed";
  EXPECT_EQ(file->GetRegionCount(), 1);
}

}  // namespace
