/*
 * Sets the current port's text to the structure font and measures it for table boxes. Both
 * measuring functions first make a TbMeasuringPort and then go through UseStructureFont, because
 * widths and heights come from the port's current font, size and face.
 */
#include "design/structure/StructureFont.h"

#include <algorithm>

#include "platform/porting/TbMeasuringPort.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr unsigned char kTypeColumnSample[] = "\x03" "A88";
// The field types' names as the rows show them: the column is wide enough for the longest as well.
constexpr int16_t kTypeNamesList = 21, kTypeNameItems = 24;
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
  // The heights above are taken in the plain face. The type column is taken in bold, so the face
  // must change before any of its widths is measured.
  UseStructureFont(1);
  m.typeColumn = TbStringWidth(kTypeColumnSample);
  for (int16_t item = 1; item <= kTypeNameItems; ++item) {
    unsigned char name[256] = {0};
    GetIndexedString(name, kTypeNamesList, item);
    // An empty list entry is passed over, and the sample keeps the column from getting narrower
    // than itself.
    if (name[0]) m.typeColumn = std::max<int16_t>(m.typeColumn, TbStringWidth(name));
  }
  return m;
}

int16_t StructureNameWidth(const unsigned char* name, uint8_t face) {
  TbMeasuringPort port;
  UseStructureFont(face);
  return TbStringWidth(name);
}
