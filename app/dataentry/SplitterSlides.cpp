/*
 * Turns changed splitter values into queued moves, at most one per splitter; a value is noted as
 * it is queued, so showing the objects again queues nothing new.
 */
#include "app/dataentry/SplitterSlides.h"

#include <algorithm>

#include "forms/runtime/FormSplitters.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"

void ASlidesArray::AddSlide(RuntimeObjectRecord* object, int32_t offset) {
  // Backwards, so a deletion does not shift the entries still to be checked.
  for (int32_t i = fCount - 1; i >= 0; --i) {
    Slide slide{};
    GetAt(i, &slide);
    if (slide.object == object) DeleteAt(i);
  }
  const Slide slide{object, offset};
  Add(&slide);
}

void ASlidesArray::CollectSlides(VFormContext& context) {
  for (VFormObject* o : context.CurrentObjects()) {
    RuntimeObjectRecord* record = o->GetRecord();
    if (!IsSplitterRecord(*record)) continue;
    const int32_t value = o->GetLongValue();
    auto noted = fNoted.find(record);
    if (noted == fNoted.end()) {
      fNoted[record] = value;  // the value it was shown with
      continue;
    }
    if (noted->second == value) continue;
    noted->second = value;
    // The new value itself is the offset, not the difference: 20 changed to 30 queues 30.
    AddSlide(record, value);
  }
}

void ASlidesArray::ApplyPendingSlides(VFormContext& context) {
  for (int32_t i = fCount - 1; i >= 0; --i) {
    Slide slide{};
    GetAt(i, &slide);
    DeleteAt(i);
    if (slide.offset == 0) continue;
    // Clamped before narrowing: 40000 becomes 32000, where the bare cast would give -25536.
    MoveSplitterBy(context, *slide.object, int16_t(std::clamp(slide.offset, -32000, 32000)));
  }
}
