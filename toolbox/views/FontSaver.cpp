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
  if (TbGetPort() == fPort) {
    int16_t font = 0;
    int16_t size = 0;
    uint8_t face = 0;
    TbGetPortText(fPort, &font, &size, &face);
    if (fFont != font) SetPortTextFont(fFont);
    if (fSize != size) TbTextSize(fSize);
    if (uint8_t(fFace) != face) TbTextFace(uint8_t(fFace));
  }
  fPort = nullptr;
}
