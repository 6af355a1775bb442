// VFormObject_Subform: the subform object (record type 11): the rows of a list form inside the
// parent form, the subrecords of a subtable field or the records of a related table. The list
// context of the rows comes from data entry (SubformServices) when the form opens; the object
// places it in its rectangle, gives it bars (VFormScroller) and passes it clicks, keys, the wheel,
// the focus and the edit commands. Without a context it draws nothing and takes no input.
#pragma once

#include <cstdint>
#include <memory>

#include "forms/runtime/VFormObject.h"

class VFormListContext;

class VFormObject_Subform : public VFormObject {
 public:
  VFormObject_Subform(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
  ~VFormObject_Subform() override;

  VFormListContext* GetSubformContext() const { return fRows.get(); }
  const SubformSettings& Settings() const { return GetRecord()->subform; }

  int16_t GetVerticalBarSpace() const;
  int16_t GetHorizontalBarSpace() const;
  // The window rectangle grown by the bars and the border.
  ObjectRect GetOuterRect() const;
  void SetEnterable(bool enterable);
  // Replaces the scroller when the bars asked for differ from those shown; the flags follow.
  void SetScrollBars(bool horizontal, bool vertical);
  // The row (from 1; 0 or less the selected one) brought into view at the next update pass; force
  // scrolls it to the top.
  void ScrollToLine(int32_t line, bool force);
  // The update pass: the scroll asked for is carried out; never a redraw of its own.
  bool RefreshValue(bool force) override;
  // The bars hide and show with the object.
  void HiddenChanged(bool hidden) override;
  bool CanSelectAll() const { return fRows != nullptr; }
  bool CanClear() const;
  // Deletes the selected rows after the confirmation; how many were.
  int32_t EditClear();
  void EditSelectAll();
  // Notches of the wheel, up positive; flag 2 horizontal.
  void HandleWheel(int32_t notches, int16_t flags);
  void HandleWheel(int32_t notches, int16_t, int16_t) override { HandleWheel(notches, int16_t(0)); }
  // The object moved or was resized: the rows follow its rectangle, the bars their rows.
  void Moved(const ObjectRect& last, const ObjectRect& current) override;
  // Whether the subform is shown now: not hidden and on page 0 or the current page.
  bool IsShownNow() const;

  void Draw(VPainter& painter) override;
  bool IsInteractive() const override { return true; }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool WantsMouseStillDown() const override;
  void MouseStillDown(int16_t v, int16_t h) override;
  void MouseUp(int16_t v, int16_t h) override;
  void Idle(bool mouseDown) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  bool HandlesTab() const override;
  void GainFocus(int16_t how) override;
  // The entered row's record validated (false keeps the focus in the row); losing the focus then
  // ends the row.
  bool Validate(int16_t reason) override;
  bool LoseFocus(bool validate) override;
  void LoadValue(bool) override;
  void Open() override;
  void Close() override;
  bool HitTestVisible(int16_t v, int16_t h) const override;

 private:
  void PlaceRows();
  void InvalidateOuterRect() const;
  void MakeScroller(bool horizontal, bool vertical);
  bool EnteredRowKey(uint8_t character, int16_t keyType, uint16_t modifiers);

  std::unique_ptr<VFormListContext> fRows;
  bool fOpened = true;
};
