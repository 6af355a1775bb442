// PrintAreaPlugin: a plug-in area as a printed form sees it. It writes down each event (kind,
// message, the height of the rectangle it was given) and, when the test gave it a height, answers
// the start of printing with 104, each height question with what it has left and takes each piece's
// height off it.
#include <cstdint>

#include "platform/porting/TbTypes.h"

namespace {

struct Event {
  int16_t kind;
  uint32_t message;
  int16_t height;
  uint16_t modifiers;
};
Event gEvents[256];
int32_t gCount = 0;
int32_t gHeight = 0;  // what a record's area reports; 0 reports nothing
int32_t gLeft = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void* parameters, int32_t*, void* result) {
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  const auto* rect = static_cast<const TbRect*>(block[1]);
  const int16_t height = rect ? int16_t(rect->bottom - rect->top) : 0;
  if (gCount < 256) gEvents[gCount++] = {event->what, event->message, height, event->modifiers};
  if (event->what == 27) {
    gLeft = gHeight;
    event->message = gHeight > 0 ? 104 : 0;
  } else if (event->what == 28) {
    event->message = uint32_t(gLeft);
  } else if (event->what == 29) {
    gLeft = gLeft > height ? gLeft - height : 0;
  }
  *static_cast<int32_t*>(result) = 0;
}

extern "C" __attribute__((visibility("default"))) void SetPrintHeight(int32_t height) {
  gHeight = height;
  gCount = 0;
}

// The events since the last call: kinds, messages, heights and modifiers side by side.
extern "C" __attribute__((visibility("default"))) int32_t PrintEvents(int16_t* kinds, uint32_t* messages,
                                                                      int16_t* heights, uint16_t* modifiers) {
  for (int32_t i = 0; i < gCount; ++i) {
    kinds[i] = gEvents[i].kind;
    messages[i] = gEvents[i].message;
    heights[i] = gEvents[i].height;
    modifiers[i] = gEvents[i].modifiers;
  }
  const int32_t n = gCount;
  gCount = 0;
  return n;
}
