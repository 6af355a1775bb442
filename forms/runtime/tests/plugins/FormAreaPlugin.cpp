// FormAreaPlugin: a plug-in whose one area writes down each event it gets (kind, point, message,
// the area rectangle's corner) and answers the opening with what the test set: 101 for clicks,
// with a second byte of 1 for the keyboard. The engine's call (kind 100) is written down with its
// sub-code as the message, and answered with its message plus its extra value and the area data.
#include <cstdint>

#include "language/callback/AreaEngineCall.h"
#include "platform/porting/TbTypes.h"

namespace {

constexpr int32_t kAreaData = 99;
int16_t gKinds[64];
TbPoint gPoints[64];
uint32_t gMessages[64];
int32_t gCount = 0;
uint32_t gOpeningAnswer = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void* parameters, int32_t*, void* result) {
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  auto* areaData = static_cast<int32_t*>(block[3]);
  auto* call = static_cast<AreaEngineCall*>(block[4]);
  if (gCount < 64) {
    gKinds[gCount] = event->what;
    gPoints[gCount] = event->where;
    gMessages[gCount++] = event->what == kAreaEngineCall ? event->modifiers : event->message;
  }
  if (event->what == kAreaEngineCall && call) call->answer = call->message + call->extra + *areaData;
  if (event->what == 16) *areaData = kAreaData;
  if (event->what == 20) event->message = gOpeningAnswer;
  *static_cast<int32_t*>(result) = 0;
}

extern "C" __attribute__((visibility("default"))) int32_t AreaEvents(int16_t* kinds, TbPoint* points,
                                                                     uint32_t* messages) {
  for (int32_t i = 0; i < gCount; ++i) {
    kinds[i] = gKinds[i];
    points[i] = gPoints[i];
    messages[i] = gMessages[i];
  }
  const int32_t n = gCount;
  gCount = 0;
  return n;
}

extern "C" __attribute__((visibility("default"))) void SetOpeningAnswer(uint32_t answer) { gOpeningAnswer = answer; }
