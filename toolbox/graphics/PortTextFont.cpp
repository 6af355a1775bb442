/*
 * Reads the port's font, size and face once, before any setter runs, and then sets the ones that
 * do not match.
 */
#include "toolbox/graphics/PortTextFont.h"

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/ToolboxText.h"

void RestorePortText(int16_t font, int16_t size, uint8_t face) {
  int16_t nowFont = 0;
  int16_t nowSize = 0;
  uint8_t nowFace = 0;
  TbGetPortText(TbGetPort(), &nowFont, &nowSize, &nowFace);
  if (nowFont != font) SetPortTextFont(font);
  if (nowSize != size) TbTextSize(size);
  if (nowFace != face) TbTextFace(face);
}
