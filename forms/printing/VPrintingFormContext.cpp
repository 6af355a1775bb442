/*
 * Moves, draws and sends events to a form's objects as its areas are printed one after another.
 * Areas are horizontal bands in form coordinates, and the print origin in force at the call
 * decides where a band lands on the page. Two things alter the layout: vertical shifts, which edit
 * object frames and can be undone or replayed from the places saved when a detail began, and
 * marker moves, after which the areas are computed again. Field objects get their values through
 * the nested entry, which owns what it read.
 */
#include "forms/printing/VPrintingFormContext.h"

#include <algorithm>

#include "language/commands/PrintMarkerNumbering.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "language/callback/PluginNotifiers.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/FieldReferences.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"

VPrintingFormContext::VPrintingFormContext() = default;
VPrintingFormContext::~VPrintingFormContext() = default;

// The origin is a plain offset: with an area whose top is 40 placed at 100, fOriginV is 60 and an
// object at 45 lands at 105. The row plays no part.
ObjectRect VPrintingFormContext::LocalToWindow(const ObjectRect& rect, int32_t) const {
  return ObjectRect{int16_t(rect.top + fOriginV), int16_t(rect.left + fOriginH), int16_t(rect.bottom + fOriginV),
                    int16_t(rect.right + fOriginH)};
}

void VPrintingFormContext::SendAreaEvent(int16_t event, int16_t top, int16_t bottom) {
  const ObjectRect band{top, -32768, bottom, 32767};
  // Both scopes last until the function returns, so they cover the form method as well as the
  // object methods.
  FormEventNotifierScope running;
  RunningFormScope form(this);
  for (VFormObject* o : CurrentObjects())
    if (o->GetRecord()->rect.Intersects(band)) o->CallObjectMethod(event);
  RunFormMethodForEvent(event);
}

void VPrintingFormContext::DrawFormArea(VPainter& painter, int16_t top, int16_t bottom,
                                       const std::vector<VFormObject*>& whole,
                                       const std::vector<VFormObject_Plugin*>& byPieces) {
  // Leaving before PushClip keeps the clip stack balanced for an empty or inverted band.
  if (bottom <= top) return;
  const ObjectRect band{top, -32768, bottom, 32767};
  const ObjectRect place = LocalToWindow(ObjectRect{top, 0, bottom, 0}, -1);
  painter.PushClip(false);
  painter.ClipRect(VRect::VRectFromEdges(-32768, place.top, 32767, place.bottom), true);
  for (VFormObject* o : CurrentObjects()) {
    const RuntimeObjectRecord& r = *o->GetRecord();
    if (r.IsHidden() || !r.rect.Intersects(band)) continue;
    if (std::any_of(byPieces.begin(), byPieces.end(), [o](VFormObject_Plugin* p) { return p == o; })) continue;
    // Most areas print no object whole: the type is asked only of those that do.
    auto* control = whole.empty() ? nullptr : dynamic_cast<VFormObject_Control*>(o);
    if (control && std::find(whole.begin(), whole.end(), o) != whole.end()) control->DrawWholeText(painter);
    else o->Draw(painter);
  }
  painter.PopClip();
}

// With position 50 and delta 12, a frame 60-70 becomes 72-82. A frame 40-55 becomes 40-67 if it
// grows, 52-67 if it moves, and otherwise stays. Growing wins when both bits are set, and a top
// exactly at the position counts as spanning.
void VPrintingFormContext::ShiftFormObjects(int16_t position, int16_t delta, bool record) {
  if (delta == 0) return;
  auto moved = [delta](int16_t v) { return int16_t(std::clamp<int32_t>(v + delta, -32000, 32000)); };
  for (VFormObject* o : AllObjects()) {
    RuntimeObjectRecord& r = *o->GetRecord();
    if (r.rect.top > position) {
      r.rect.top = moved(r.rect.top);
      r.rect.bottom = moved(r.rect.bottom);
    } else if (r.rect.bottom > position) {
      if (r.resizing & kResizeGrowV) {
        r.rect.bottom = moved(r.rect.bottom);
      } else if (r.resizing & kResizeMoveV) {
        r.rect.top = moved(r.rect.top);
        r.rect.bottom = moved(r.rect.bottom);
      }
    }
  }
  if (record) RecordVerticalShift(position, delta);
}

void VPrintingFormContext::BeginDetailShifts() {
  fShifts.clear();
  fPlaces.clear();
  for (VFormObject* o : AllObjects()) fPlaces[o->GetRecord()] = o->GetRecord()->rect;
}

void VPrintingFormContext::PutObjectsBack() {
  // Only the objects still there: a method may have changed the form meanwhile.
  for (VFormObject* o : AllObjects())
    if (auto at = fPlaces.find(o->GetRecord()); at != fPlaces.end()) o->GetRecord()->rect = at->second;
}

// Replay order matters because each position refers to the frames left by the shift before. Shifts
// (50, +12) then (70, +5) take a top of 60 to 72, then 77.
void VPrintingFormContext::ReapplyVerticalShifts() {
  PutObjectsBack();
  // Passing false keeps the replay from appending to fShifts while this loop walks it.
  for (const Shift& s : fShifts) ShiftFormObjects(s.position, s.delta, false);
}

void VPrintingFormContext::EndDetailShifts() {
  PutObjectsBack();
  fShifts.clear();
  fPlaces.clear();
}

void VPrintingFormContext::SetMarkers(const TableFormEntry& form) {
  fMarkers = form.markers;
  // Counts are clamped first, since the area computation below uses them.
  fBreakCount = int16_t(std::clamp<int32_t>(form.breakCount, 0, kMostBreakMarkers));
  fHeaderCount = int16_t(std::clamp<int32_t>(form.headerCount, 0, kMostHeaderMarkers));
  fAreas = AreasOfMarkers(fMarkers, fHeaderCount, fBreakCount);
}

void VPrintingFormContext::MoveMarker(int32_t index, int16_t position, bool following) {
  if (index < 0 || index >= kFormMarkerCount) return;
  const int16_t old = fMarkers[size_t(index)];
  const int16_t shift = int16_t(position - old);
  fMarkers[size_t(index)] = position;
  if (following && shift != 0) {
    // The walk starts after index, whose marker already has its new position and must not shift
    // twice.
    for (int32_t i = NextMarkerIndex(index, fBreakCount, fHeaderCount); i >= 0;
         i = NextMarkerIndex(i, fBreakCount, fHeaderCount))
      fMarkers[size_t(i)] = int16_t(fMarkers[size_t(i)] + shift);
    for (VFormObject* o : AllObjects()) {
      ObjectRect& r = o->GetRecord()->rect;
      // Compared with the old position: moving a marker from 60 to 75 leaves an object at 50-65
      // untouched.
      if (r.top < old) continue;
      r.top = int16_t(r.top + shift);
      r.bottom = int16_t(r.bottom + shift);
    }
  }
  fAreas = AreasOfMarkers(fMarkers, fHeaderCount, fBreakCount);
}

int32_t VPrintingFormContext::PrintEntry::SendFormEvent(VFormObject* object, int16_t event, int16_t) {
  if (object) return object->CallObjectMethod(event);
  return fContext.RunFormMethodForEvent(event);
}

bool VPrintingFormContext::PrintEntry::ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) {
  if (fContext.fSubrecord) {
    if (object.fieldNumber < 1 || !ReadFieldOf(fContext.fSubtable, fContext.fSubrecord, object.fieldNumber, value) ||
        value.tag == kLangUndefined)
      return false;
  } else {
    // A table index of 0 stands for the form's own table.
    const int16_t table = object.tableIndex != 0 ? object.tableIndex : fContext.GetTable();
    if (object.fieldNumber < 1 || !HasCurrentRecord(table)) return false;
    ValueReference field;
    field.kind = kReferenceField;
    field.field.field = object.fieldNumber;
    field.field.table = table;
    if (GetFieldReferenceValue(field, value) != 0 || value.tag == kLangUndefined) return false;
  }
  // Reached only after a successful read, so a failed one leaves the object's previous value
  // alive. The caller's value shares these handles and must not dispose of them.
  LangValue& kept = fLastRead[&object];
  DisposeValue(kept);
  kept = value;
  return true;
}

// Frees each object's last value, which no later read will replace.
VPrintingFormContext::PrintEntry::~PrintEntry() {
  for (auto& [object, value] : fLastRead) DisposeValue(value);
}
