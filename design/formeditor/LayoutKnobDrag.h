// LayoutKnobDrag: a knob of a selected object dragged. While the button is held the outline of the
// object's new bounds follows the mouse (the edges the knob moves only; with Shift a box keeps a
// square on the dragged corner's side and a line turns level, upright or diagonal), its moving edges
// pulled onto the other objects' lines when magnetism is on, those lines shown as guides. The object
// takes the outline's bounds when the button comes up.
#pragma once

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/MagneticAnchors.h"

// The selected object whose knob is at the form point (its number into `knob`); null for none.
LayoutObject* KnobObjectAt(LayoutEditor& editor, TbPoint at, int16_t* knob);

class KnobDragFeedback {
 public:
  // `down` is the press in form coordinates; the window's port is the current one throughout.
  KnobDragFeedback(LayoutEditor& editor, LayoutObject* object, int16_t knob, TbPoint down);
  ~KnobDragFeedback();
  KnobDragFeedback(const KnobDragFeedback&) = delete;
  KnobDragFeedback& operator=(const KnobDragFeedback&) = delete;

  // One look at the mouse (window coordinates), as SelectionMoveFeedback::Follow.
  void Follow(TbPoint local, bool moved, bool shown);
  // How far the knob's corner or edge has gone, in form units, for LayoutEditor::ResizeObject.
  int16_t MoveH() const { return fMoveH; }
  int16_t MoveV() const { return fMoveV; }

 private:
  void Compute(TbPoint local);
  void Constrain(int32_t* dh, int32_t* dv) const;
  void Show(bool shown);

  LayoutEditor& fEditor;
  LayoutObject* fObject;
  int16_t fKnob;
  TbPoint fDown;
  bool fTop = false, fLeft = false, fBottom = false, fRight = false;
  int16_t fMoveH = 0, fMoveV = 0;
  MagneticAnchor fGuides[kMagneticAnchorCount];
  bool fDrawn = false;
  TbRect fDrawnOutline{};
  MagneticAnchor fDrawnGuides[kMagneticAnchorCount];
};
