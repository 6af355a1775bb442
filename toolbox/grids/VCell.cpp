// The cell holder's list: frames are compared by address and found for a pane view by their parent.
#include "toolbox/grids/VCell.h"

#include <algorithm>

#include "toolbox/views/VFrame.h"

// Null and already listed frames are ignored, so DeleteFrames cannot meet the same frame twice.
void VCell::AddFrame(VFrame* frame) {
  if (frame && !ContainsFrame(frame)) fFrames.push_back(frame);
}

bool VCell::ContainsFrame(const VFrame* frame) const {
  return std::find(fFrames.begin(), fFrames.end(), frame) != fFrames.end();
}

VFrame* VCell::FindFrameIn(const VFrame* paneView) const {
  for (VFrame* frame : fFrames)
    if (frame->GetParent() == paneView) return frame;
  return nullptr;
}

bool VCell::ForgetFrame(const VFrame* frame) {
  auto at = std::find(fFrames.begin(), fFrames.end(), frame);
  if (at == fFrames.end()) return false;
  fFrames.erase(at);
  return true;
}

void VCell::DeleteFrames() {
  while (!fFrames.empty()) {
    VFrame* frame = fFrames.back();
    // The frame leaves the list before it is closed and deleted, so a ForgetFrame call for it
    // meanwhile finds nothing and returns false.
    fFrames.pop_back();
    frame->PrepareToClose();
    delete frame;
  }
}

// Both hooks run while the frames are still listed and alive. The holder itself is not deleted
// here.
void VCell::DisposeHolder(VCellScrolledView* pane, int32_t column, int32_t row) {
  CellDetached(pane, column, row);
  CellDisposing(pane, column, row);
  DeleteFrames();
}
