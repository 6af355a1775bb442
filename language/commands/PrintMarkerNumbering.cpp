#include "language/commands/PrintMarkerNumbering.h"

namespace {

enum : int32_t { kFooter = 0, kHeader = 1, kDetail = 2, kFirstBreak = 3, kFirstHeaderLevel = 13 };
enum : int32_t { kDetailCode = 0, kFooterCode = 100, kHeaderCode = 200, kFirstBreakCode = 300 };

}  // namespace

int32_t MarkerIndexOfCode(int32_t code, int32_t a, int32_t b) {
  if (code == kDetailCode) return kDetail;
  if (code == kFooterCode) return kFooter;
  if (code == kHeaderCode) return kHeader;
  if (code > kHeaderCode && code <= kHeaderCode + b) return code - 188;
  if (code >= kFirstBreakCode && code <= kFirstBreakCode + a - 1) return a - code + 302;
  return -1;
}

int32_t MarkerCodeOfIndex(int32_t index, int32_t a, int32_t b) {
  if (index == kFooter) return a > 0 ? a + 2 : kDetail;
  if (index == kFirstBreak) return kDetail;
  if (index == kHeader) return -1;
  if (index == kDetail) return b > 0 ? b + 12 : kHeader;
  if (index == kFirstHeaderLevel) return kHeader;
  if ((index >= 4 && index <= a + 2) || (index >= 14 && index <= b + 12)) return index - 1;
  return -1;
}

// The inverse of MarkerCodeOfIndex, so that walking down the chain meets every marker: each break
// and header level but the last is followed by the next one.
int32_t NextMarkerIndex(int32_t index, int32_t a, int32_t b) {
  if (index == kFooter) return -1;
  if (index == kHeader) return b > 0 ? kFirstHeaderLevel : kDetail;
  if (index == kDetail) return a > 0 ? kFirstBreak : kFooter;
  if (a > 0 && index >= kFirstBreak && index < a + 2) return index + 1;
  if (a > 0 && index == a + 2) return kFooter;
  if (b > 0 && index >= kFirstHeaderLevel && index < b + 12) return index + 1;
  if (b > 0 && index == b + 12) return kDetail;
  return -1;
}
