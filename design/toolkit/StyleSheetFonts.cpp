#include <algorithm>
#include <cstring>

#include "design/toolkit/StyleSheetTable.h"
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

// A port of its own while there is none, so that a style measures the same with or without a window;
// the port's text is put back afterwards.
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
    if (!fSaved) {
      TbSetPort(nullptr);
      TbClosePort(&fOwn);
    }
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

void ApplyStyleFontScaled(int16_t number, int16_t extraFace, double factor) {
  int16_t font = 1, size = 0;
  uint8_t face = 0;
  GetStyleFont(number, &font, &size, &face);
  TbTextFont(font);
  TbTextSize(int16_t(std::clamp(double(size) * factor, 0.0, 32000.0)));
  TbTextFace(uint8_t(face | extraFace));
}

void ApplyStyleFont(int16_t number, int16_t extraFace) { ApplyStyleFontScaled(number, extraFace, 1.0); }

int16_t StyleLineHeight(int16_t number) {
  MeasuringPort port;
  ApplyStyleFont(number, 0);
  TbFontInfo info{};
  TbGetFontInfo(&info);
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
