// SelectionResizer: when one selected object is resized, the other selected objects follow: those
// beyond its right (bottom) edge move by what that edge moved, those reaching across its left (top)
// edge or past its right (bottom) one stretch their right (bottom) edge by as much; those lying
// within it on an axis keep their extent there. An output marker dragged stretches the area above it:
// the selected objects reaching down to the marker's area follow the marker's line.
#pragma once

#include "design/formobjects/LayoutObjects.h"

class CSelectionResizer {
 public:
  // The anchor is the object being resized, which the resizer leaves alone.
  explicit CSelectionResizer(LayoutObject* anchor) : fAnchor(anchor) {}
  // For a marker dragged from its line `line`, the marker above it (or the form's top) at `limit`.
  CSelectionResizer(int16_t limit, int16_t line) : fAnchor(nullptr), fLimit(limit), fLine(line) {}

  // The selected top-level objects of the chain follow the anchor's change from `from` to `to`.
  void ResizeRect(LayoutObject* first, const TbRect& from, const TbRect& to);
  // The marker's line now at `line`: each selected top-level object whose bottom is at or below the
  // limit moves with it when it starts at or below the marker's first line, else its bottom stretches
  // by as much. The objects are taken as they stood before the drag. True when one changed.
  bool ResizeVertically(LayoutObject* first, int16_t line);

 private:
  LayoutObject* fAnchor;
  int16_t fLimit = 0, fLine = 0;
};
