/*
 * Sets the current font from a style and translates between style numbers and rows of the style
 * list. The list functions walk the table in order and pass over styles that IsStyleListed
 * refuses, so a row means the same style in each of them. They read the table anew at each call,
 * so a row number kept by a caller is good only while the table and the listing rights stay
 * unchanged.
 */
#include <algorithm>
#include <cstring>

#include "design/toolkit/StyleSheetTable.h"
#include "platform/porting/TbMeasuringPort.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

int16_t NumberOf(const uint8_t* entry) {
  int16_t w;
  std::memcpy(&w, entry + kStyleNumberAt, 2);
  return w;
}

// The numbers of the listed styles, in table order.
std::vector<int16_t> ListedStyles() {
  std::vector<int16_t> numbers;
  TbHandle table = LoadStyleSheets();
  for (int32_t n = 0; n < StyleEntryCount(table); ++n) {
    const int16_t number = NumberOf(StyleEntry(table, n));
    if (IsStyleListed(number)) numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

void ApplyStyleFontScaled(int16_t number, int16_t extraFace, double factor) {
  int16_t font = 1, size = 0;
  uint8_t face = 0;
  GetStyleFont(number, &font, &size, &face);
  TbTextFont(font);
  // The fraction is dropped: size 9 at factor 1.5 gives 13.
  TbTextSize(int16_t(std::clamp(double(size) * factor, 0.0, 32000.0)));
  TbTextFace(uint8_t(face | extraFace));
}

void ApplyStyleFont(int16_t number, int16_t extraFace) { ApplyStyleFontScaled(number, extraFace, 1.0); }

int16_t StyleLineHeight(int16_t number) {
  TbMeasuringPort port;
  ApplyStyleFont(number, 0);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  // Ascent 10, descent 3 and leading 1 give a line of 15, one pixel more than the font's own.
  return int16_t(info.ascent + info.descent + info.leading + 1);
}

int32_t StyleListPosition(int16_t number) {
  const std::vector<int16_t> listed = ListedStyles();
  const auto found = std::find(listed.begin(), listed.end(), number);
  return found == listed.end() ? -1 : int32_t(found - listed.begin());
}

int16_t StyleIdAtListPosition(int32_t position) {
  const std::vector<int16_t> listed = ListedStyles();
  return position >= 0 && position < int32_t(listed.size()) ? listed[size_t(position)] : int16_t(-1);
}

void ListStyleNames(std::vector<std::string>* names) {
  names->clear();
  TbHandle table = LoadStyleSheets();
  for (int32_t n = 0; n < StyleEntryCount(table); ++n) {
    const uint8_t* entry = StyleEntry(table, n);
    if (IsStyleListed(NumberOf(entry))) names->push_back(StyleEntryName(entry));
  }
}
