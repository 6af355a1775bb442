/*
 * Brackets drawing within a scope; the destructor flushes before popping, while the frame's clip
 * is still set.
 */
#include "toolbox/views/VClipSaver.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VFrame.h"

VClipSaver::VClipSaver(VPainter& painter, VFrame& frame) : fPainter(painter) {
  fPainter.PushClip(false);
  fPainter.ClipToFrame(frame, nullptr, true);
}

VClipSaver::~VClipSaver() {
  fPainter.FlushAll(false);
  fPainter.PopClip();
}
