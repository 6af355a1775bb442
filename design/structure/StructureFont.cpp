#include "design/structure/StructureFont.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

constexpr unsigned char kTypeColumnSample[] = "\x03" "A88";
constexpr unsigned char kFontName[] = "\x06" "Geneva";

// A port of its own while there is no current one, so that measuring never depends on a window; the
// current port's text is put back afterwards.
class MeasuringPort {
 public:
  MeasuringPort() : fSaved(TbGetPort()) {
    if (!fSaved) {
      TbOpenPort(&fOwn);
      TbSetPort(&fOwn);
    }
    TbGetPortText(TbGetPort(), &fFont, &fSize, &fFace);
  }
  ~MeasuringPort() {
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
    if (!fSaved) TbClosePort(&fOwn);
  }
  MeasuringPort(const MeasuringPort&) = delete;
  MeasuringPort& operator=(const MeasuringPort&) = delete;

 private:
  TbPort* fSaved;
  TbPort fOwn{};
  int16_t fFont = 0, fSize = 0;
  uint8_t fFace = 0;
};

}  // namespace

void UseStructureFont(uint8_t face) {
  int16_t font = 0;
  TbGetFontNumber(kFontName, &font);
  TbTextFont(font);
  TbTextSize(kStructureFontSize);
  TbTextFace(face);
}

StructureMetrics MeasureStructure() {
  MeasuringPort port;
  UseStructureFont(0);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  StructureMetrics m;
  m.ascent = info.ascent;
  m.fontHeight = int16_t(info.ascent + info.descent + info.leading);
  m.widestCharacter = info.widMax;
  m.titleHeight = int16_t(m.fontHeight + 4);
  m.rowHeight = int16_t(m.fontHeight + 6);
  UseStructureFont(1);
  m.typeColumn = TbStringWidth(kTypeColumnSample);
  return m;
}

int16_t StructureNameWidth(const unsigned char* name, uint8_t face) {
  MeasuringPort port;
  UseStructureFont(face);
  return TbStringWidth(name);
}
