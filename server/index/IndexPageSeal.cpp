#include "server/index/IndexPageSeal.h"

#include <cstdint>

#include "server/index/IndexKeys.h"

namespace {

enum : int32_t {
  kSealMarkOffset = 3,
  kChangedOffset = 13,
  kSealSumOffset = 14,
};
constexpr uint8_t kSealMark = 0xA5;

// Adds a run of bytes to Fletcher's two sums (a gains each byte, b gains a after each), kept whole
// and reduced once at the end. Lanes of 32 bytes carry each lane's sum and the sum of its running
// sums, from which the weighted sum follows: the compiler keeps the lanes in vector registers, so
// the sum costs about a tenth of a byte-at-a-time loop on every page read or written.
void AddToSums(const uint8_t* p, int32_t n, uint64_t& a, uint64_t& b) {
  constexpr int32_t kLanes = 32;
  constexpr int32_t kMostBlocks = 128;  // keeps each lane's running sum within 32 bits
  while (n >= kLanes) {
    const int32_t blocks = n / kLanes < kMostBlocks ? n / kLanes : kMostBlocks;
    uint32_t lane[kLanes] = {}, running[kLanes] = {};
    for (int32_t k = 0; k < blocks; ++k, p += kLanes)
      for (int32_t j = 0; j < kLanes; ++j) {
        lane[j] += p[j];
        running[j] += lane[j];
      }
    uint64_t sum = 0, runningSum = 0, weighted = 0;
    for (int32_t j = 0; j < kLanes; ++j) {
      sum += lane[j];
      runningSum += running[j];
      weighted += uint64_t(j) * lane[j];
    }
    const uint64_t bytes = uint64_t(blocks) * kLanes;
    b += bytes * a + kLanes * runningSum - weighted;
    a += sum;
    n -= int32_t(bytes);
  }
  for (int32_t i = 0; i < n; ++i) {
    a += p[i];
    b += a;
  }
}

// Fletcher's sum over the page but its first two bytes, the byte the cache changes and the sum
// itself: unlike an exclusive or, it sees bytes that changed places.
uint16_t PageSum(const uint8_t* page, int32_t length) {
  uint64_t a = 0, b = 0;
  AddToSums(page + 2, (length < kChangedOffset ? length : kChangedOffset) - 2, a, b);
  if (length > kSealSumOffset + 2) AddToSums(page + kSealSumOffset + 2, length - kSealSumOffset - 2, a, b);
  return uint16_t((b % 255) << 8 | (a % 255));
}

}  // namespace

void SealIndexPage(uint8_t* page, int32_t length) {
  if (length < kIndexPageHead) return;
  page[kSealMarkOffset] = kSealMark;
  const uint16_t sum = PageSum(page, length);
  page[kSealSumOffset] = uint8_t(sum);
  page[kSealSumOffset + 1] = uint8_t(sum >> 8);
}

void UnsealIndexPage(uint8_t* page) { page[kSealMarkOffset] = 0; }

bool IndexPageSealHolds(const uint8_t* page, int32_t length) {
  if (length < kIndexPageHead || page[kSealMarkOffset] != kSealMark) return true;
  const uint16_t sum = PageSum(page, length);
  return page[kSealSumOffset] == uint8_t(sum) && page[kSealSumOffset + 1] == uint8_t(sum >> 8);
}
