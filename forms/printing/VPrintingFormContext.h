// VPrintingFormContext: the form context of a form being printed. Its objects stand where the print
// origin puts the area being drawn on the page (form coordinates less the area's top, plus the
// place on the page), and its field objects show the fields of the table's current record, which
// the printing loop moves from record to record. It has no window: form events go to the objects
// of the area being printed and then to the form method.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/printing/FormPrinting.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormContext.h"

class VPainter;
class VFormObject_Plugin;

class VPrintingFormContext : public VFormContext {
 public:
  VPrintingFormContext();
  ~VPrintingFormContext() override;

  FormEntry* GetEntryContext() override { return &fEntry; }
  ObjectRect LocalToWindow(const ObjectRect& rect, int32_t row) const override;

  void SetPrintOrigin(int16_t h, int16_t v) {
    fOriginH = h;
    fOriginV = v;
  }
  // The event to the objects of the band [top, bottom) of the form, then to the form method.
  void SendAreaEvent(int16_t event, int16_t top, int16_t bottom);
  // Draws every shown object whose frame meets the band, clipped to the band's place on the page;
  // the objects listed as whole print their whole text.
  // Objects in `whole` show their whole text; those in `byPieces` are drawn by the caller instead.
  void DrawFormArea(VPainter& painter, int16_t top, int16_t bottom, const std::vector<VFormObject*>& whole = {},
                    const std::vector<VFormObject_Plugin*>& byPieces = {});

  // An expanded object makes room below it: objects below the position move down by the delta, one
  // spanning it grows when marked to grow vertically, or else moves when marked to move; with
  // record, the shift is kept so that objects put back where they were get it again.
  void ShiftFormObjects(int16_t position, int16_t delta, bool record);
  void RecordVerticalShift(int16_t position, int16_t delta) { fShifts.push_back({position, delta}); }
  void ReapplyVerticalShifts();
  void PutObjectsBack();
  // A record's detail starts from the objects' places as they are, and puts them back after.
  void BeginDetailShifts();
  void EndDetailShifts();

  // The form's marker table while it prints, and the areas it cuts; the print-marker commands of
  // the form's methods move the markers, and the areas printed after follow them.
  void SetMarkers(const TableFormEntry& form);
  const FormAreas& Areas() const { return fAreas; }
  int16_t MarkerPosition(int32_t index) const { return fMarkers[size_t(index)]; }
  int16_t BreakMarkerCount() const { return fBreakCount; }
  int16_t HeaderMarkerCount() const { return fHeaderCount; }
  // The marker at index to position; with following, the markers below it and the objects at or
  // below its old place move by as much.
  void MoveMarker(int32_t index, int16_t position, bool following);
  // The field objects show this subrecord of the subtable (a subform's row) instead of a record.
  void SetSubrecord(TbHandle subtable, TbHandle subrecord) {
    fSubtable = subtable;
    fSubrecord = subrecord;
  }

 private:
  // Field objects read the current record of their table.
  class PrintEntry : public FormEntryCells {
   public:
    explicit PrintEntry(VPrintingFormContext& context) : fContext(context) {}
    ~PrintEntry() override;
    PrintEntry(const PrintEntry&) = delete;
    PrintEntry& operator=(const PrintEntry&) = delete;
    int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override;
    bool InEntry() const override { return false; }
    void RequestEnd(int16_t) override {}
    bool ReadFieldValue(const RuntimeObjectRecord& object, LangValue& value) override;

   private:
    VPrintingFormContext& fContext;
    // A field's value is read into handles of its own, which the objects reading it borrow as they
    // borrow a variable's: each object's last one is kept here and freed at its next read.
    std::map<const RuntimeObjectRecord*, LangValue> fLastRead;
  };

  struct Shift {
    int16_t position, delta;
  };
  std::vector<Shift> fShifts;
  std::map<const RuntimeObjectRecord*, ObjectRect> fPlaces;  // the objects' places when the detail began
  PrintEntry fEntry{*this};
  int16_t fOriginH = 0, fOriginV = 0;
  std::array<int16_t, kFormMarkerCount> fMarkers{};
  int16_t fBreakCount = 0, fHeaderCount = 0;
  FormAreas fAreas;
  TbHandle fSubtable = nullptr, fSubrecord = nullptr;
};
