#include "EngineCallBacks.h"

#include "TimeTexts.h"
#include "VString.h"

namespace {
constexpr int32_t kTimeTextBytes = 82;
}  // namespace

int32_t ConvertTextToTime(const VString& text) {
  unsigned char block[kTimeTextBytes];
  text.ToPString(block, kTimeTextBytes - 1, kCharSetMac);
  int32_t seconds = 0;
  PStringToTime(block, &seconds);
  return seconds;
}
