// VFormGrid: the run-time object of a list box (record type 22), the frame of a VFormFrame: its grid,
// made once the form has a window, is a child view of the form's view over the object's rectangle,
// so the window draws it and hands it its clicks and keys like any view. The grid's definition is the
// record's stored block; its rows are the arrays the columns name, its row selection the Boolean array
// the record's variable names. The grid raises its events through IFrameOwner; they run at once
// through the form's dispatcher, with the column they concern kept for the methods to ask; an event
// of a column that has a method of its own runs that method first, then the list box's.
#pragma once

#include <memory>
#include <vector>

#include "forms/runtime/VFormFrame.h"
#include "language/commands/FormCommandServices.h"
#include "toolbox/grids/VFormGridView.h"

class VFormGrid : public VFormFrame {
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

  // An object command's change to the list box's columns (0: every column) or to a column's header.
  void ApplyChange(int32_t column, bool header, const FormObjectChange& change);
  // The column whose object name, or whose header's (header true), or whose variable (byName false)
  // the designation matches, from column `after` + 1; 0 when none.
  int32_t FindDesignatedColumn(const FormObjectDesignation& objects, int32_t after, bool* header) const;

  // IFrameOwner.
  bool TrackRowDrag(const VClic& clic, int32_t* dropRow, bool* movedInside) override;
  uint8_t GetKeystroke() const override;
  void SetKeystroke(uint8_t character) override;
  void NoteEntryChange() override;
  bool HoldsEntryFocus() const override;
  void FocusRequested() override;
  bool IsWindowActive() const override;
  void RedrawFormNow() override;
  int32_t GetColumnMethodResult(int16_t methodId) const override;
  void GridGone(const VFormGridView* grid) override { ForgetHostedFrame(grid); }
  // A long-integer value is kept in the form's entry context; the value object goes.
  void FrameValueChanged(bool byUser, std::unique_ptr<VValueSingle> value) override;

 protected:
  void FrameEventRaised(const VFrameScriptContext* context, int32_t event) override;

 private:
  void MakeGrid();
  void ReadDefinition();
  VFrameScriptContext fLastEvent;
  int32_t fDefinitionError = 0;
  uint8_t fKeystroke = 0;  // without an entry context
};
