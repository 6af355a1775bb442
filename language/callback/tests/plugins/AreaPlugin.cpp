// AreaPlugin: a plug-in whose one area answers the events of its window: it accepts the
// initialisation with area data 4711 unless told to refuse, leaves the key "x" unconsumed, can
// refuse its closing, answers the engine's call (kind 100) with twice its message, and writes down
// each event's kind and point.
#include <cstdint>

#include "language/callback/AreaEngineCall.h"
#include "platform/porting/TbTypes.h"

namespace {

constexpr int32_t kAreaData = 4711;
int16_t gKinds[64];
TbPoint gPoints[64];
int32_t gCount = 0;
int32_t gRefuseOpening = 0, gRefuseClosing = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void* parameters, int32_t*, void* result) {
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  auto* areaData = static_cast<int32_t*>(block[3]);
  if (gCount < 64) {
    gKinds[gCount] = event->what;
    gPoints[gCount++] = event->where;
  }
  if (event->what == 16 && !gRefuseOpening) *areaData = kAreaData;
  if (event->what == 17 && gRefuseClosing) event->message = 122;
  if (event->what == 3 && (event->message & 0xFF) == 'x') event->modifiers = 112;
  if (event->what == kAreaEngineCall && block[4]) {
    auto* call = static_cast<AreaEngineCall*>(block[4]);
    call->answer = call->message * 2;
  }
  *static_cast<int32_t*>(result) = 0;
}

extern "C" __attribute__((visibility("default"))) int32_t AreaEvents(int16_t* kinds, TbPoint* points) {
  for (int32_t i = 0; i < gCount; ++i) {
    kinds[i] = gKinds[i];
    points[i] = gPoints[i];
  }
  const int32_t n = gCount;
  gCount = 0;
  return n;
}

extern "C" __attribute__((visibility("default"))) void AreaRefusals(int32_t opening, int32_t closing) {
  gRefuseOpening = opening;
  gRefuseClosing = closing;
}

namespace {
int32_t gNotifiedIds[64];
int32_t gNotifiedCount = 0, gNotifyCalls = 0, gNotifiedArea = 0;
}  // namespace

// The notification procedure a test registers: each call's area and ids written down.
extern "C" __attribute__((visibility("default"))) void AreaNotify(int32_t areaData, int32_t* ids, int32_t count) {
  ++gNotifyCalls;
  gNotifiedArea = areaData;
  for (int32_t i = 0; i < count && gNotifiedCount < 64; ++i) gNotifiedIds[gNotifiedCount++] = ids[i];
}

// The calls since the last question, the last call's area and every id they gave.
extern "C" __attribute__((visibility("default"))) int32_t AreaNotifications(int32_t* ids, int32_t* count,
                                                                            int32_t* area) {
  for (int32_t i = 0; i < gNotifiedCount; ++i) ids[i] = gNotifiedIds[i];
  *count = gNotifiedCount;
  *area = gNotifiedArea;
  const int32_t calls = gNotifyCalls;
  gNotifyCalls = gNotifiedCount = gNotifiedArea = 0;
  return calls;
}
