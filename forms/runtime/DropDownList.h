// DropDownList: the list that a choice object opens under itself over the elements of its array
// variable, drawn in the form's look with a row per element (at most 120 pixels high; more rows
// scroll with the highlight and by the list's own scroll bar at its right, and its wheel). An element
// "-" is a separator, never highlighted nor chosen. The list is as wide as the object, or as its
// widest item needs. Pop-up menus, drop-down lists and combo boxes hold one; it lives only while open.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"

class VFormObject;
class VPainter;

class DropDownList {
 public:
  explicit DropDownList(VFormObject& owner) : fOwner(owner) {}

  bool IsOpen() const { return fOpen; }
  int32_t Highlighted() const { return fHighlighted; }
  int32_t ItemCount() const;
  std::string GetArrayItemText(int32_t item) const;
  bool IsSelectableItem(int32_t item) const;
  // The selectable item after (step 1) or before (-1) from; from itself when there is none.
  int32_t NextSelectableItem(int32_t from, int32_t step) const;
  int16_t GetItemRowHeight() const;
  int32_t VisibleRows() const;
  int32_t FirstVisible() const { return fFirstVisible; }
  // The width of the widest item that is no separator, in the object's font, with its margin.
  int32_t GetWidestItemWidth() const;
  // Whether the list has a scroll bar (more items than rows), and its width.
  bool ListScrollBarWidth(int16_t* width) const;
  ObjectRect ScrollBarRect() const;
  // Under the object, in window coordinates; above it when it would pass the bottom of the form's view.
  ObjectRect ListRect() const;
  bool OpensAbove() const;

  // Opens with the current element highlighted; false when there is nothing to show.
  bool Open(int32_t current);
  void Close();
  void Draw(VPainter& painter) const;
  // A click while open closes the list: the item under it, 0 for none. A click on the scroll bar
  // scrolls the list, which stays open.
  int32_t Click(int16_t v, int16_t h);
  // A part of the scroll bar pressed: a row or a page up or down, within the items.
  void ScrollListAction(int16_t part);
  // The wheel over the open list: a row for one notch, a page for more; false when closed.
  bool HandleWheel(int32_t delta);
  // A key while open: the item chosen (Return, Enter), -1 when it closed unchanged (Escape), else 0.
  // Arrows and typed characters move the highlight.
  int32_t Key(uint8_t character);
  // The character added to the type-ahead that open and closed lists share (emptied after 45 ticks
  // without a key, at most 10 characters): the selectable item whose text comes first among those
  // that sort after what was typed; 0 when none.
  int32_t FindItemByTypedText(uint8_t character) const;

 private:
  void InvalidateList() const;
  void Highlight(int32_t item);
  // Scrolls so that the highlighted item is shown; false when it already was.
  bool ScrollListToHighlight();
  void DrawListRow(VPainter& painter, int32_t item, const ObjectRect& list) const;
  void DrawListRows(VPainter& painter, const ObjectRect& list) const;

  VFormObject& fOwner;
  bool fOpen = false;
  int32_t fHighlighted = 0;
  int32_t fFirstVisible = 1;
};
