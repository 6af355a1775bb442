// LayoutRubberBand: a press on the form's ground dragged draws a band from the press to the mouse,
// inverted, while the button is held; released, the objects it touches are selected (with Option only
// those wholly inside it, with Shift their selection is switched). The same band shows the frame of a
// new object while a creation tool is dragged, its moving corner pulled by magnetism with its guides.
#pragma once

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/MagneticAnchors.h"

class RubberBandFeedback {
 public:
  // `down` is the press in form coordinates; `shown` false makes a band that draws nothing; a
  // `magnetic` band (a new object's) has its moving corner pulled onto the other objects' lines.
  RubberBandFeedback(LayoutEditor& editor, TbPoint down, bool shown, bool magnetic = false);
  ~RubberBandFeedback();
  RubberBandFeedback(const RubberBandFeedback&) = delete;
  RubberBandFeedback& operator=(const RubberBandFeedback&) = delete;

  // One look at the mouse (window coordinates), as SelectionMoveFeedback::Follow.
  void Follow(TbPoint local, bool moved, bool shown);
  // The band in form units, from the press to the mouse's last place inside the view.
  const TbRect& Band() const { return fBand; }
  bool Shown() const { return fEnabled; }

 private:
  void Show(bool shown);

  LayoutEditor& fEditor;
  TbPoint fDown;
  bool fEnabled, fMagnetic;
  TbRect fBand;
  MagneticAnchor fGuides[kMagneticAnchorCount];
  bool fDrawn = false;
  TbRect fDrawnBand{};
  MagneticAnchor fDrawnGuides[kMagneticAnchorCount];
};
