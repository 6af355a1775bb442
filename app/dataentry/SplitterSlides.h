// SplitterSlides: the splitter moves a method asks for by giving a splitter's variable an offset. The
// entry notes each splitter's value as its objects are shown again after an event (`CollectSlides`),
// a changed value becoming a pending move of that offset, and applies the moves at the end of the
// event (`ApplyPendingSlides`), from the last noted to the first, each limited like a drag.
#pragma once

#include <cstdint>
#include <map>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/values/VArray.h"

class VFormContext;

class ASlidesArray : public VArray {
 public:
  struct Slide {
    RuntimeObjectRecord* object;
    int32_t offset;
  };
  ASlidesArray() : VArray(int16_t(sizeof(Slide)), 5, 0) {}
  // Replaces the object's pending move by this one.
  void AddSlide(RuntimeObjectRecord* object, int32_t offset);
  // Every splitter of the current page whose value is not the one last noted gets a pending move.
  void CollectSlides(VFormContext& context);
  // The value the splitter holds now is its own (a drag set it): no move is made of it.
  void NoteValue(RuntimeObjectRecord* object, int32_t value) { fNoted[object] = value; }
  // Moves every pending splitter by its offset and forgets the moves.
  void ApplyPendingSlides(VFormContext& context);

 private:
  std::map<const RuntimeObjectRecord*, int32_t> fNoted;
};
