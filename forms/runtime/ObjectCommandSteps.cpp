/*
 * Carries out object commands on the form objects that a designation picks out. The walker passes
 * the same data block and output to every call of a step, so results build up across objects:
 * bounds widen, a title or selection comes from the first object that supplies one, and a change
 * flag stays set once raised. The steps work on the object's runtime record or on its control, and
 * the colour conversion at the end stands apart from the walk.
 */
#include "forms/runtime/ObjectCommandSteps.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormObject_Control.h"
#include "toolbox/values/PStrings.h"

int32_t ForEachMatchingFormObject(VFormContext* context, const FormObjectDesignation& target, ObjectCommandStep step,
                                  void* data, bool newValue, int32_t* output) {
  if (!context) return 0;
  int32_t matched = 0;
  for (VFormObject* o : ObjectsDesignatedBy(context, target)) {
    step(*o, data, newValue, output);
    ++matched;
  }
  return matched;
}

// The caller must seed the rectangle, since it is only ever widened: 10, 10, 20, 20 joined with an
// object at 5, 12, 18, 30 becomes 5, 10, 20, 30.
void UnionObjectBounds(VFormObject& object, void* data, bool, int32_t*) {
  auto* rect = static_cast<int32_t*>(data);
  const ObjectRect& r = object.GetRecord()->rect;
  rect[0] = std::min<int32_t>(rect[0], r.left);
  rect[1] = std::min<int32_t>(rect[1], r.top);
  rect[2] = std::max<int32_t>(rect[2], r.right);
  rect[3] = std::max<int32_t>(rect[3], r.bottom);
}

void GetObjectFormatStep(VFormObject& object, void* data, bool, int32_t* output) {
  // The output is read before it is written, so it must be non-null and start at 0, or no title is
  // taken.
  if (*output) return;
  auto* title = static_cast<unsigned char*>(data);
  const RuntimeObjectRecord& r = *object.GetRecord();
  const std::string& text = r.type == kRecordActive ? r.format : r.text;
  ToPString(text, title);
  *output = 1;
}

void GetObjectAlignmentStep(VFormObject& object, void*, bool, int32_t* output) {
  // Nothing stops at the first object here: among several, the last one with a listed code
  // decides.
  switch (object.GetRecord()->alignment) {
    case 0: *output = 1; break;
    case 8: *output = 2; break;
    case 11: *output = 3; break;
    case 9: *output = 4; break;
    default: break;
  }
}

// Texts are single-byte here, so byte offsets are character positions.
void GetObjectSelectionStep(VFormObject& object, void* data, bool, int32_t* output) {
  if (*output) return;
  auto* control = dynamic_cast<VFormObject_Control*>(&object);
  auto* selection = static_cast<int32_t*>(data);
  int32_t start = 0, end = 0;
  if (!control || !control->HasEntryArea() || !control->GetEntrySelection(&start, &end)) return;
  selection[0] = start + 1;
  selection[1] = end + 1;
  *output = 1;
}

void RedrawObjectStep(VFormObject& object, void*, bool, int32_t*) { object.Invalidate(); }

void InvalidateObjectStep(VFormObject& object, void*, bool newValue, int32_t*) {
  if (newValue) object.Invalidate();
}

void SpellCheckObjectStep(VFormObject& object, void*, bool, int32_t* output) {
  auto* control = dynamic_cast<VFormObject_Control*>(&object);
  // The check runs before output is tested, so a null output still gets the spelling done.
  if (control && control->CheckSpellingNow() && output) *output = 1;
}

void MoveObjectStep(VFormObject& object, void* data, bool newValue, int32_t* output) {
  const FormObjectChange& change = *static_cast<const FormObjectChange*>(data);
  RuntimeObjectRecord& r = *object.GetRecord();
  ObjectRect rect = r.rect;
  // Limits the value before narrowing it, so that a large coordinate cannot wrap to the opposite
  // sign.
  auto clamp16 = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32000, 32000)); };
  if (newValue) {
    rect.left = clamp16(change.values[0]);
    rect.top = clamp16(change.values[1]);
    if (change.resize) rect.right = clamp16(change.values[2]), rect.bottom = clamp16(change.values[3]);
    else rect.right = clamp16(rect.left + (r.rect.right - r.rect.left)), rect.bottom = clamp16(rect.top + (r.rect.bottom - r.rect.top));
  } else {
    rect.left = clamp16(rect.left + change.values[0]);
    rect.top = clamp16(rect.top + change.values[1]);
    // The far edge takes the offset plus any growth: right 60 with offset 5 and growth 20 becomes
    // 85.
    rect.right = clamp16(rect.right + change.values[0] + (change.resize ? change.values[2] : 0));
    rect.bottom = clamp16(rect.bottom + change.values[1] + (change.resize ? change.values[3] : 0));
  }
  // A rectangle turned inside out collapses to no width or height at its left or top edge.
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  const bool changed = rect.left != r.rect.left || rect.top != r.rect.top || rect.right != r.rect.right ||
                       rect.bottom != r.rect.bottom;
  // Must come before the record takes the new rectangle, because it works from the place being
  // left; the later Invalidate covers the new one.
  RedrawUnderObject(r);
  // The place it had is the one the move is measured from, when the object has not noted one yet.
  object.CheckMoved();
  r.rect = rect;
  object.CheckMoved();
  object.Invalidate();
  if (changed && output) *output = 1;
}

namespace {

int32_t IndexRGB(int32_t index, int32_t none) {
  COLORREF color;
  // The range is tested before the cast, which would otherwise turn 65541 into index 5.
  if (index < INT16_MIN || index > INT16_MAX || !ColorNumberToRGB(int16_t(index), &color)) return none;
  return (int32_t(GetRValue(color)) << 16) | (int32_t(GetGValue(color)) << 8) | int32_t(GetBValue(color));
}

}  // namespace

// An index without a colour in the palette gives the same -1 or -2 as asking for none.
void PaletteIndexToRGB(int32_t foreIndex, int32_t backIndex, int32_t* foreRGB, int32_t* backRGB) {
  *foreRGB = foreIndex == kNoForeColor ? -1 : IndexRGB(foreIndex, -1);
  const int32_t back = backIndex == 0 ? 1 : backIndex == 1 ? 0 : backIndex;
  *backRGB = backIndex == kNoBackColor ? -2 : IndexRGB(back, -2);
}
