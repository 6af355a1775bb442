// DropDownList: the list that a choice object opens under itself over the elements of its array
// variable, in a window of its own in front of every other, drawn in the form's look with a row per
// element (at most 120 pixels high; more rows scroll with the highlight and by the list's own scroll
// bar at its right, and its wheel). While it is open it runs its own event loop: the program's loop
// sees nothing until an item is chosen or the list is dismissed, and a press outside the list only
// dismisses it. An element "-" is a separator, never highlighted nor chosen. The list is as wide as
// the object, or as its widest item needs. Pop-up menus, drop-down lists and combo boxes hold one.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/TextScrollBars.h"
#include "platform/porting/TbWindows.h"

class VFormObject;
class VPainter;

class DropDownList {
 public:
  explicit DropDownList(VFormObject& owner) : fOwner(owner) {}

  bool IsOpen() const { return fWindow != nullptr; }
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
  // Where the list window lies, in the coordinates of the object's form window: under the object,
  // or above it when the list would pass the bottom of the main screen.
  ObjectRect ListRect() const;
  ObjectRect ScrollBarRect() const;
  bool OpensAbove() const;
  // The list window while it is open, null else.
  TbWindowPtr GetListWindow() const { return fWindow; }

  // Opens the list window with the item highlighted (0 for none) and runs it until the list is
  // accepted or dismissed: the item chosen, 0 for none. Nothing opens without a row to show.
  int32_t TrackDropDownList(int32_t highlighted);
  // The form is closing: an open list's window goes, and its loop, which other processes run during,
  // leaves at its next wake choosing nothing.
  void CloseOpenList() { CloseListWindow(); }
  // The same choice through a native pop-up menu under the object, its items the elements (at most
  // 255, the current one checked): the item chosen, 0 for none.
  int32_t TrackNativePopUpMenu(int32_t current);
  // The list state a closed pop-up's wheel steps from, as the list would open: the item highlighted
  // and scrolled into its rows.
  void PrepareListForWheel(int32_t current);
  // A part of the scroll bar pressed: a row or a page up or down, within the items.
  void ScrollListAction(int16_t part);
  // The wheel over the open list: a row for one notch, a page for more.
  void HandleWheel(int32_t delta);
  // A key while open: the item chosen (Return, Enter), -1 when the list is dismissed (Escape, or
  // Return with nothing highlighted), else 0. Arrows and typed characters move the highlight.
  int32_t Key(uint8_t character);
  // The character added to the type-ahead that open and closed lists share (emptied after 45 ticks
  // without a key, at most 10 characters): the selectable item whose text comes first among those
  // that sort after what was typed; 0 when none.
  int32_t FindItemByTypedText(uint8_t character) const;
  // The item of the row at a point of the list window (its own coordinates), 0 outside the rows or
  // on one that cannot be chosen.
  int32_t SelectableItemAt(int16_t v, int16_t h) const;
  // The item highlighted and scrolled into view (0: none highlighted); the window redrawn.
  void Highlight(int32_t item);
  // The whole list drawn again in its window.
  void DrawListWindow() const;

 private:
  class ListLoop;

  bool OpenListWindow();
  void CloseListWindow();
  // The list in its window's own coordinates.
  ObjectRect LocalListRect() const;
  // Where the scroll bar stands: the first row shown, the last first row and the rows a page holds.
  BarPosition ListBarPosition() const;
  // Scrolls so that the highlighted item is shown; false when it already was.
  bool ScrollListToHighlight();
  void DrawListRow(VPainter& painter, int32_t item, const ObjectRect& list) const;
  void DrawListRows(VPainter& painter, const ObjectRect& list) const;

  VFormObject& fOwner;
  TbWindowPtr fWindow = nullptr;
  int32_t fHighlighted = 0;
  int32_t fFirstVisible = 1;
};
