// VFormGrid: the run-time object of a list box (record type 22). It owns the list box's
// grid, made once the form has a window: a child view of the form's view over the object's rectangle,
// so the window draws it and hands it its clicks and keys like any view. The grid's definition is the
// record's stored block; its rows are the arrays the columns name, its row selection the Boolean array
// the record's variable names. The grid reports its events through VFormGridOwner; they run at once
// through the form's dispatcher, with the column they concern kept for the methods to ask; an event
// of a column that has a method of its own runs that method first, then the list box's.
#pragma once

#include <memory>
#include <vector>

#include "forms/runtime/VFormObject.h"
#include "language/commands/FormCommandServices.h"
#include "toolbox/grids/VFormGridView.h"

class VFormGrid : public VFormObject, public VFormGridOwner {
 public:
  VFormGrid(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
  ~VFormGrid() override;

  void Draw(VPainter& painter) override;
  bool IsInteractive() const override { return true; }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  void GainFocus(int16_t how) override;
  bool LoseFocus(bool validate) override;
  void LoadValue(bool applyDefaults) override;
  int16_t GetMethodId() const override { return GetRecord()->methodNumber; }
  bool GetEventMask(uint32_t words[kStoredEventWords]) const override;

  // The grid, made when the form got its window; null before (and after the window went).
  VFormGridView* GetGrid() const;
  // The event being run, or the last one: its code and the column it concerned (0 the list box).
  const VFrameScriptContext& GetLastGridEvent() const { return fLastEvent; }
  // The grid's definition could not be read: the stream's error (0 when it was read or absent).
  int32_t GetDefinitionError() const { return fDefinitionError; }

  // Puts the grid over the record's rectangle again, after the object moved.
  void PlaceGrid();
  // An object command's change to the list box's columns (0: every column) or to a column's header.
  void ApplyChange(int32_t column, bool header, const FormObjectChange& change);
  // The column whose object name, or whose header's (header true), or whose variable (byName false)
  // the designation matches, from column `after` + 1; 0 when none.
  int32_t FindDesignatedColumn(const FormObjectDesignation& objects, int32_t after, bool* header) const;

  // VFormGridOwner.
  int32_t RunGridEvent(const VFrameScriptContext& context) override;
  bool TrackRowDrag(const VClic& clic, int32_t* dropRow, bool* movedInside) override;
  uint8_t GetKeystroke() const override;
  void SetKeystroke(uint8_t character) override;
  void NoteEntryChange() override;
  bool HoldsEntryFocus() const override;
  void FocusRequested() override;
  bool IsWindowActive() const override;
  void RedrawFormNow() override;
  int32_t GetColumnMethodResult(int16_t methodId) const override;
  void GridGone(const VFormGridView* grid) override {
    if (grid == fGrid) fGrid = nullptr;
  }

 private:
  void MakeGrid();
  void ReadDefinition();
  // Runs the column's own method for the event, when the list box's event set asks for it.
  void RunColumnMethod(int16_t methodId, int32_t event);

  struct ColumnMethod {
    int16_t id = 0;
    TbHandle code = nullptr;
    int16_t lineCount = 0;
  };
  std::vector<ColumnMethod> fColumnMethods;  // loaded when first run, kept with the object

  VFormGridView* fGrid = nullptr;  // a child of the form's view, which deletes it with the window: it says so
  VFrameScriptContext fLastEvent;
  int32_t fDefinitionError = 0;
  uint8_t fKeystroke = 0;  // without an entry context
};
