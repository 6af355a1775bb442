/*
 * Packs and unpacks byte runs, working on local pointers and storing them back through the
 * caller's pointers at the end, so successive calls continue where the last one stopped.
 */
#include "platform/porting/TbPackBits.h"

namespace {

constexpr int32_t kLongestRun = 128;

}  // namespace

// AAABC packs as FE A, then 01 B C: the flag of a repeat is 1 - run, that of a literal stretch run
// - 1. Two equal bytes at the start of a packet also go out as a repeat.
void TbPackBits(TbPtr* source, TbPtr* destination, int16_t count) {
  auto* in = reinterpret_cast<uint8_t*>(*source);
  auto* out = reinterpret_cast<uint8_t*>(*destination);
  int32_t left = count;
  while (left > 0) {
    int32_t run = 1;
    while (run < left && run < kLongestRun && in[run] == in[0]) ++run;
    if (run >= 2) {
      *out++ = uint8_t(1 - run);
      *out++ = in[0];
    } else {
      // A literal stretch ends where a repeat of at least three bytes begins.
      run = 1;
      // The test of run + 2 against left comes first, so the look ahead stays within the source.
      while (run < left && run < kLongestRun &&
             !(run + 2 < left && in[run] == in[run + 1] && in[run] == in[run + 2]))
        ++run;
      *out++ = uint8_t(run - 1);
      for (int32_t i = 0; i < run; ++i) *out++ = in[i];
    }
    in += run;
    left -= run;
  }
  *source = reinterpret_cast<TbPtr>(in);
  *destination = reinterpret_cast<TbPtr>(out);
}

// Without sourceEnd only count stops the loop. A run longer than the space left is cut at count,
// and the rest of it is dropped.
void TbUnpackBits(TbPtr* source, TbPtr* destination, int16_t count, const char* sourceEnd) {
  auto* in = reinterpret_cast<const uint8_t*>(*source);
  auto* end = reinterpret_cast<const uint8_t*>(sourceEnd);
  auto* out = reinterpret_cast<uint8_t*>(*destination);
  int32_t left = count;
  while (left > 0 && (!end || in < end)) {
    auto flag = int8_t(*in++);
    if (flag >= 0) {
      int32_t n = flag + 1;
      for (int32_t i = 0; i < n && left > 0 && (!end || in < end); ++i, --left) *out++ = *in++;
    } else if (flag != -128) {
      if (end && in >= end) break;
      int32_t n = 1 - flag;
      uint8_t value = *in++;
      for (int32_t i = 0; i < n && left > 0; ++i, --left) *out++ = value;
    }
  }
  *source = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(in));
  *destination = reinterpret_cast<TbPtr>(out);
}
