#include "toolbox/views/VCursor.h"

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int32_t kWatchCursor = 4;
constexpr int32_t kStartCursor = -2;  // the watch, kept as 4 once applied
constexpr int32_t kKeepCursor = -1;

}  // namespace

// A 'CURS' resource keeps its words big-endian: 16 rows of data, 16 of mask, the hot spot (v, h).
bool ReadCursorResource(TbHandle resource, TbCursor* shape) {
  if (!resource || !*resource || TbGetHandleSize(resource) < int32_t(sizeof(TbCursor))) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(*resource);
  auto word = [data](int i) { return uint16_t(data[2 * i] << 8 | data[2 * i + 1]); };
  for (int i = 0; i < 16; ++i) {
    shape->data[i] = word(i);
    shape->mask[i] = word(16 + i);
  }
  shape->hotSpot.v = int16_t(word(32));
  shape->hotSpot.h = int16_t(word(33));
  return true;
}

VCursor::VCursor() { Apply(); }

// The screen keeps pointing at the shape it shows: it goes back to the arrow before the shape goes.
VCursor::~VCursor() {
  if (TbGetCurrentCursor() == &fShape) TbInitCursor();
  ReleaseHandle();
}

void VCursor::ReleaseHandle() {
  if (fHandle) TbReleaseResource(fHandle);
  fHandle = nullptr;
}

void VCursor::Apply() {
  ReleaseHandle();
  if (fCursorId == kStartCursor) fCursorId = kWatchCursor;
  const TbCursor* shape = nullptr;
  if (fCursorId >= 1 && fCursorId <= kWatchCursor) {
    shape = TbGetCursor(int16_t(fCursorId));
  } else if (fCursorId != 0 && fCursorId != kKeepCursor) {
    fHandle = TbGetResource(TbFourCC("CURS"), int16_t(fCursorId));
    // A resource shorter than a cursor record shows the arrow rather than reading past it.
    if (ReadCursorResource(fHandle, &fShape)) shape = &fShape;
  }
  if (shape) {
    TbSetCursor(shape);
  } else {
    TbInitCursor();
  }
}

void VCursor::SetCursorId(int32_t id) {
  if (id == fCursorId) return;
  fCursorId = id;
  if (id != kKeepCursor) Apply();
}
