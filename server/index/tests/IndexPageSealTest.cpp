/*
 * Pins the index page checksum to known values and probes which bytes it covers. Page builds a
 * predictable page from a table entry, SealIndexPage writes the sum into it, and
 * IndexPageSealHolds must then accept it. The second test damages copies of a sealed page, so each
 * check starts from an intact seal.
 */
#include "server/index/IndexPageSeal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "server/index/IndexKeys.h"

namespace {

// The sums stored in pages already on disk: the seal must give them unchanged.
struct SealCase {
  int32_t length;
  bool even;  // every byte 254, else the byte at i is i * 7 + 3
  uint16_t sum;
};
constexpr SealCase kStoredSums[] = {
    {16, false, 0xF7CB},   {16, true, 0x409B},   {47, false, 0x4680},    {47, true, 0x267C},
    {4096, false, 0x5B50}, {4096, true, 0x409B}, {4608, false, 0xF050},  {4608, true, 0x7499},
    {65536, false, 0x7950}, {65536, true, 0xB8AA},
};

std::vector<uint8_t> Page(const SealCase& c) {
  std::vector<uint8_t> page(size_t(c.length));
  for (int32_t i = 0; i < c.length; ++i) page[size_t(i)] = c.even ? 254 : uint8_t(i * 7 + 3);
  return page;
}

TEST(IndexPageSeal, TheSumOfAPageIsTheOneStoredPagesCarry) {
  for (const SealCase& c : kStoredSums) {
    std::vector<uint8_t> page = Page(c);
    SealIndexPage(page.data(), c.length);
    // The sum sits low byte first: 0xF7CB is stored as 0xCB at byte 14 and 0xF7 at byte 15.
    EXPECT_EQ(page[14] | page[15] << 8, c.sum) << c.length << (c.even ? " even" : " varied");
    EXPECT_TRUE(IndexPageSealHolds(page.data(), c.length)) << c.length;
  }
}

TEST(IndexPageSeal, AChangedOrMovedByteBreaksTheSealButTheCachesOwnBytesDoNot) {
  for (const SealCase& c : kStoredSums) {
    // Swapping bytes of an even page would change nothing, and the offsets below don't fit in 16
    // or 47 bytes.
    if (c.even || c.length < 64) continue;
    std::vector<uint8_t> sealed = Page(c);
    SealIndexPage(sealed.data(), c.length);
    for (int32_t at : {2, 16, 47, c.length / 2, c.length - 33, c.length - 1}) {
      std::vector<uint8_t> page = sealed;
      page[size_t(at)] ^= 0x10;
      EXPECT_FALSE(IndexPageSealHolds(page.data(), c.length)) << c.length << " byte " << at;
    }
    std::vector<uint8_t> swapped = sealed;
    // Before the swap these hold 27 and 34 (283 and 290 modulo 256), so the order really changes.
    std::swap(swapped[40], swapped[41]);
    EXPECT_FALSE(IndexPageSealHolds(swapped.data(), c.length)) << c.length;
    std::vector<uint8_t> used = sealed;
    used[0] = 9;
    used[13] = 1;
    EXPECT_TRUE(IndexPageSealHolds(used.data(), c.length)) << c.length;
  }
}

}  // namespace
