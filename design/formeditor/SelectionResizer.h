// SelectionResizer: when one selected object is resized, the other selected objects follow: those
// beyond its right (bottom) edge move by what that edge moved, those reaching across its left (top)
// edge or past its right (bottom) one stretch their right (bottom) edge by as much; those lying
// within it on an axis keep their extent there.
#pragma once

#include "design/formobjects/LayoutObjects.h"

class CSelectionResizer {
 public:
  // The anchor is the object being resized, which the resizer leaves alone.
  explicit CSelectionResizer(LayoutObject* anchor) : fAnchor(anchor) {}

  // The selected top-level objects of the chain follow the anchor's change from `from` to `to`.
  void ResizeRect(LayoutObject* first, const TbRect& from, const TbRect& to);

 private:
  LayoutObject* fAnchor;
};
