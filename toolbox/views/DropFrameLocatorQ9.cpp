#include "toolbox/views/DropFrameLocatorQ9.h"

DropFrameLocatorQ9::~DropFrameLocatorQ9() {
  // The newest first: a made host window goes with the last of its frames.
  while (!fFrames.empty()) fFrames.pop_back();
}

FrameQ9Struct* DropFrameLocatorQ9::FrameFor(DesignWindowDropRecord* record) {
  for (const auto& frame : fFrames)
    if (auto* made = dynamic_cast<FrameQ9Struct*>(frame.get()); made && made->GetRecord() == record) return made;
  fFrames.push_back(std::make_unique<FrameQ9Struct>(record));
  return static_cast<FrameQ9Struct*>(fFrames.back().get());
}

VFrame* DropFrameLocatorQ9::LocateDropTarget(VDragger* drag, HWND window, const VPoint& point) {
  DesignWindowDropRecord* record = DesignWindowDropRecordOf(window);
  const bool designWindow = record && record->window && record->procedure && record->allowsDrops;
  // A frame made earlier in this drag is found by the plain search too: the window decides alone.
  if (!designWindow)
    if (VFrame* frame = VDropFrameLocator::LocateDropTarget(drag, window, point)) return frame;
  if (!designWindow) return nullptr;
  FrameQ9Struct* frame = FrameFor(record);
  return frame->AcceptsDrop(drag, point) ? frame : nullptr;
}
