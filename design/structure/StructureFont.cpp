#include "design/structure/StructureFont.h"

#include "platform/porting/TbMeasuringPort.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

constexpr unsigned char kTypeColumnSample[] = "\x03" "A88";
constexpr unsigned char kFontName[] = "\x06" "Geneva";

}  // namespace

void UseStructureFont(uint8_t face) {
  int16_t font = 0;
  TbGetFontNumber(kFontName, &font);
  TbTextFont(font);
  TbTextSize(kStructureFontSize);
  TbTextFace(face);
}

StructureMetrics MeasureStructure() {
  TbMeasuringPort port;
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
  TbMeasuringPort port;
  UseStructureFont(face);
  return TbStringWidth(name);
}
