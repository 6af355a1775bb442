// ME_TextSelDragger: the selection following the mouse after a press in an editor view, by characters,
// words or lines as the press's click count said, until the button is released. Outside the view the
// drag scrolls it, at most once every four ticks, and the press moves with the scrolled text.
#pragma once

#include <cstdint>

#include "toolbox/views/VClic.h"
#include "toolbox/views/VDragger.h"

class ME_EditorView;

class ME_TextSelDragger : public VDragger {
 public:
  // The press in the view's content coordinates.
  ME_TextSelDragger(ME_EditorView& view, const VClic& press);

  // In the dragger's slot order: the press's selection, each move's, no end feedback, no drawn
  // feedback, the auto-scroll.
  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy, int32_t* result) override;
  void EndFeedback(VPainter&, VFrame*, int32_t*) override {}
  void DrawFeedback(VPainter&, bool) override {}
  void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy) override;

  void Start();
  using VDragger::Track;
  // The selection extended to a content point.
  void Track(int32_t x, int32_t y);
  // One scroll by (dx, dy), waiting first when the last one is less than four ticks old; false when
  // the view could not scroll.
  bool AutoScrollStep(int32_t dx, int32_t dy);
  const VClic& Press() const { return fPress; }

 private:
  static VClic InFrame(const ME_EditorView& view, const VClic& press);

  ME_EditorView& fView;
  VClic fPress;  // content coordinates, moved by every scroll
  uint32_t fNextScroll = 0;
};
