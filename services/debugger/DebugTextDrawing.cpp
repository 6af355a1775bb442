/*
 * Copies the text behind a length byte, whose range sets the limit, and moves the pen before
 * drawing.
 */
#include "services/debugger/DebugTextDrawing.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbQuickDraw.h"

void DrawDebugText(int16_t h, int16_t v, const std::string& text) {
  unsigned char p[256];
  const size_t n = std::min<size_t>(text.size(), 255);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, text.data(), n);
  TbMoveTo(h, v);
  TbDrawString(p);
}
