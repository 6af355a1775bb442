/*
 * Text measuring and drawing in the current port, for plain buffers and for strings whose first
 * byte is their length. The length-prefixed form strips that byte and joins the plain one.
 */
#include "toolbox/graphics/ToolboxText.h"

#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

const unsigned char kEllipsis[] = {3, '.', '.', '.'};

}  // namespace

void DrawTruncatedText(const void* text, int16_t length, int16_t maxWidth) {
  if (!text || length <= 0 || maxWidth <= 0) return;
  if (TbTextWidth(text, 0, length) < maxWidth) {
    TbDrawText(text, 0, length);
    return;
  }
  // With a maximum of 50 and an ellipsis 9 wide, the text keeps 41. A negative room lets no prefix
  // fit, so nothing is drawn.
  int16_t room = int16_t(maxWidth - TbStringWidth(kEllipsis));
  int16_t kept = length;
  while (kept > 0 && TbTextWidth(text, 0, kept) > room) --kept;
  if (kept == 0) return;
  TbDrawText(text, 0, kept);
  TbDrawString(kEllipsis);
}

void DrawTruncatedPString(const unsigned char* text, int16_t maxWidth) {
  if (text) DrawTruncatedText(text + 1, text[0], maxWidth);
}

int16_t CountReturns(const unsigned char* text) {
  int16_t count = 0;
  for (int32_t i = 1; text && i <= text[0]; ++i) count += text[i] == 13;
  return count;
}

void SetPortTextFont(int16_t font) { TbTextFont(font); }

int16_t GetVerticalScrollBarWidth() { return int16_t(GetSystemMetrics(SM_CXVSCROLL)); }
