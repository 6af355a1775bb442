// SpreadsheetPlugin: a stand-in for the outside spreadsheet plug-in: its one area ("%_Q9 View", its
// command 1) takes the initialisation with area data 5150 each time, and its command 2000 writes
// down the area it was given and the text of the memory block.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/porting/TbTypes.h"

namespace {

constexpr int32_t kAreaData = 5150;
int32_t gAreas = 0;
int32_t gTexts = 0;
int32_t gLastArea = 0;
std::string gLastText;

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t selector, void* parameters, int32_t*,
                                                              void* result) {
  auto** block = static_cast<void**>(parameters);
  if (selector == 1) {
    auto* event = static_cast<TbEventRecord*>(block[0]);
    auto* areaData = static_cast<int32_t*>(block[3]);
    if (event->what == 16) *areaData = kAreaData + gAreas++;
  } else if (selector == 2000) {
    ++gTexts;
    gLastArea = *static_cast<int32_t*>(block[0]);
    // The block has no end mark of its own: the text is read up to its end record, a record "E"
    // (the only one that is a lone letter), and never past it.
    const char* text = **static_cast<char***>(block[1]);
    size_t n = 0;
    while (!(n >= 2 && text[n - 2] == '\r' && text[n - 1] == 'E' && text[n] == '\r')) ++n;
    gLastText.assign(text, n + 1);
  }
  *static_cast<int32_t*>(result) = 0;
}

// The text calls since the last question, the last one's area and text.
extern "C" __attribute__((visibility("default"))) int32_t SheetTexts(int32_t* area, char* text, int32_t room) {
  *area = gLastArea;
  std::strncpy(text, gLastText.c_str(), size_t(room - 1));
  text[room - 1] = 0;
  const int32_t n = gTexts;
  gTexts = 0;
  gLastText.clear();
  return n;
}
