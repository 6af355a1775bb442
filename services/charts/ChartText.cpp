/*
 * Converts chart texts to length-prefixed strings on the stack for the port's measuring and
 * drawing calls.
 */
#include "services/charts/ChartText.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbQuickDraw.h"

namespace {

void PString(const std::string& text, unsigned char* out) {
  // The length must fit one byte, hence 255; out needs room for 256 bytes.
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

}  // namespace

int16_t ChartTextWidth(const std::string& text) {
  unsigned char p[256];
  PString(text, p);
  return TbStringWidth(p);
}

void DrawChartText(const std::string& text, int16_t h, int16_t v) {
  unsigned char p[256];
  PString(text, p);
  TbMoveTo(h, v);
  TbDrawString(p);
}
