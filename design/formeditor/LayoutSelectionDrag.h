// LayoutSelectionDrag: the selection dragged inside its own layout window. While the button is held
// the outline of the objects it carries follows the mouse, drawn and erased by inversion: kept inside
// the form's top-left corner, along one axis while Shift is held, pulled onto the other objects' lines
// when magnetism is on (`MagneticAnchors.h`), with those lines shown as guides. The objects take the
// outline's last place when the button comes up; the editor moves them as one step. The cursor shows
// four arrows ('CURS' 300) while the objects are dragged.
#pragma once

#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/MagneticAnchors.h"
#include "platform/porting/TbCursor.h"

// The objects a press at the form point drags: the object under it and, when it is selected (or Shift
// adds it), the rest of the selection; none over a knob, the form's ground or with another tool.
std::vector<LayoutObject*> CarriedObjects(LayoutEditor& editor, TbPoint at, bool shift);
// Their union; empty without objects.
TbRect CarriedBounds(const std::vector<LayoutObject*>& carried);

// The outline (form units) and the shown guides drawn, or erased when drawn before, by inversion in
// the editor's window, the current port; cut to the form's view.
void InvertOutline(const LayoutEditor& editor, const TbRect& outline, const MagneticAnchor* guides);
// The move cursor ('CURS' 300) shown into the record, or the arrow back.
void ShowMoveCursor(TbCursor* shape, bool shown);

class SelectionMoveFeedback {
 public:
  // `down` is the press in form coordinates; the window's port is the current one throughout.
  SelectionMoveFeedback(LayoutEditor& editor, std::vector<LayoutObject*> carried, TbPoint down);
  ~SelectionMoveFeedback();
  SelectionMoveFeedback(const SelectionMoveFeedback&) = delete;
  SelectionMoveFeedback& operator=(const SelectionMoveFeedback&) = delete;

  // One look at the mouse (window coordinates): `moved` once it went past the drag threshold, `shown`
  // false while the outline is not to be seen here (over another editor's form, or released).
  void Follow(TbPoint local, bool moved, bool shown);
  // The move the outline has made from the objects' place, in form units.
  int16_t MoveH() const { return fMoveH; }
  int16_t MoveV() const { return fMoveV; }

 private:
  void Compute(TbPoint local);
  void ShowCursor(bool shown);
  void Show(bool shown);
  void Invert() const;

  LayoutEditor& fEditor;
  std::vector<LayoutObject*> fCarried;
  TbCursor fCursor{};  // the move cursor while the drag lasts
  bool fCursorShown = false;
  TbPoint fDown;
  TbRect fOutline;  // where the carried objects are, form units
  int16_t fMoveH = 0, fMoveV = 0;
  MagneticAnchor fGuides[kMagneticAnchorCount];
  // What is drawn now: the outline's move and its guides.
  bool fDrawn = false;
  int16_t fDrawnH = 0, fDrawnV = 0;
  MagneticAnchor fDrawnGuides[kMagneticAnchorCount];
};
