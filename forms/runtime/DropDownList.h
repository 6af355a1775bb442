// DropDownList: the list that a choice object opens under itself over the elements of its array
// variable, drawn in the form's look with a row per element (at most 120 pixels high; more rows
// scroll with the highlight). An element "-" is a separator, never highlighted nor chosen. Pop-up
// menus, drop-down lists and combo boxes hold one; it lives only while open.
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
  // Under the object, in window coordinates; above it when it would pass the bottom of the form's view.
  ObjectRect ListRect() const;
  bool OpensAbove() const;

  // Opens with the current element highlighted; false when there is nothing to show.
  bool Open(int32_t current);
  void Close();
  void Draw(VPainter& painter) const;
  // A click while open closes the list: the item under it, 0 for none.
  int32_t Click(int16_t v, int16_t h);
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

  VFormObject& fOwner;
  bool fOpen = false;
  int32_t fHighlighted = 0;
  int32_t fFirstVisible = 1;
};
