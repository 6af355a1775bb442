// VFormObject_Array: the scrollable area (active kind 6): the elements of its array variable one per
// line from the first shown line, the current element highlighted. A press on a line makes that element
// current (below the last line: none) and stores the array; a press that changes the choice is never a
// double click. The area keeps its first shown line across drawings and scrolls to show a line asked
// for. Lines are as high as the record's font makes them. The area never holds the entry focus.
// A vertical scroll bar along its right side, which its entry settings or a method ask for: its
// arrows scroll by a line, its track above or below the thumb by the lines shown, the wheel by a line
// a notch. The areas of one group are linked and share their line height; the one that asks for the
// bar drives the areas after it: they scroll with it, a choice in one is the choice of all, and the
// wheel over any of them scrolls the driving one. An area before every one that asks changes no
// choice; in a group where none asks, the first area drives.
#pragma once

#include <vector>

#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormObject.h"

class VFormObject_Array : public VFormObject {
 public:
  using VFormObject::VFormObject;

  void Draw(VPainter& painter) override;
  bool IsInteractive() const override { return true; }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  void Open() override;
  void Close() override;
  // Notches of the wheel, up positive.
  void HandleWheel(int32_t notches);
  void HandleWheel(int32_t notches, int16_t, int16_t) override { HandleWheel(notches); }

  // The line height: the one its group's areas share, else measured once with the record's font
  // (12 points without one).
  int16_t GetLineHeight(VPainter* painter = nullptr) const;
  int32_t GetFirstLine() const { return fFirstLine; }
  // Shows element line (negative: the current element); without force nothing happens when it is
  // already shown whole. A line outside 1 to the element count does nothing.
  void ScrollToLine(int32_t line, bool force);
  // Scrolls by a count of lines (positive towards the end), kept within the elements.
  void ScrollBy(int32_t lines);
  // Arrays scroll vertically only: the horizontal bar is not theirs. Asking for the bar notes it in
  // the record and shows it when the area is on the page shown; refusing it hides it, the record
  // keeping its wish for the next opening.
  void ShowScrollBars(bool horizontal, bool vertical);
  // The bar along the right side, when the record asks for one and the area has none yet, placed at
  // the first shown line within the elements.
  void CreateScrollBar();
  bool HasVerticalBar() const { return fVerticalBar; }
  // The bar's rectangle in window coordinates; empty without one.
  ObjectRect BarRect() const;
  // The area of this one's chain that drives it (the nearest at or before it that asks for the bar,
  // the first when none asks); null when this one comes before every area that asks.
  VFormObject_Array* FindDrivingArea() const;
  // Shows from the first line with that element current (stored when it changed), kept within the
  // elements.
  void SetFirstLineAndCurrent(int32_t firstLine, int32_t current);

 private:
  // The areas linked with this one, this one included, in their order; empty when it is alone.
  std::vector<VFormObject_Array*> LinkedAreas() const;
  // The driving area of this one's chain and the areas after it (none when nothing drives this one);
  // this one alone when it is not linked.
  std::vector<VFormObject_Array*> DrivenChain() const;
  static bool WantsVerticalBar(const RuntimeObjectRecord& record);
  // This area's first line and current element given to the areas its chain drives after it.
  void SyncLinkedAreas(bool keepCurrentVisible);
  int32_t WholeLines() const;
  int32_t ElementCount() const;
  // The first line kept within the elements (and, when asked, moved so the current element shows).
  void SyncScrollBar(bool keepCurrentVisible);
  BarPosition Position() const;

  mutable int16_t fLineHeight = -1;
  int32_t fFirstLine = 0;  // the elements scrolled past
  bool fVerticalBar = false;
};
