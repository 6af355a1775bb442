#include "server/index/IndexPageSeal.h"

#include "server/index/IndexKeys.h"

namespace {

enum : int32_t {
  kSealMarkOffset = 3,
  kChangedOffset = 13,
  kSealSumOffset = 14,
};
constexpr uint8_t kSealMark = 0xA5;

// Fletcher's sum over the page but the bytes the cache changes and the sum itself: unlike an
// exclusive or, it sees bytes that changed places.
uint16_t PageSum(const uint8_t* page, int32_t length) {
  uint32_t a = 0, b = 0;
  for (int32_t i = 2; i < length; ++i) {
    if (i == kChangedOffset || i == kSealSumOffset || i == kSealSumOffset + 1) continue;
    a = (a + page[i]) % 255;
    b = (b + a) % 255;
  }
  return uint16_t(b << 8 | a);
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
