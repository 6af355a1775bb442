/*
 * Remembers the current port with its text font, size and face; a null fPort means nothing is
 * saved, so Restore then does nothing.
 */
#include "toolbox/views/FontSaver.h"

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/PortTextFont.h"

FontSaver::FontSaver(bool save) {
  if (save) Save();
}

void FontSaver::Save() {
  fPort = TbGetPort();
  if (!fPort) return;
  uint8_t face = 0;
  TbGetPortText(fPort, &fFont, &fSize, &face);
  fFace = face;
}

void FontSaver::Restore() {
  if (!fPort) return;
  if (TbGetPort() == fPort) RestorePortText(fFont, fSize, uint8_t(fFace));
  fPort = nullptr;
}
