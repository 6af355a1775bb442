// DropFrameLocatorQ9: the drop locator of drags of the design environment. A toolbox frame under the
// mouse that takes the drag is the answer, as for the plain locator; otherwise a design window whose
// record takes drops is stood in for by a FrameQ9Struct. The locator keeps the frames it made (one per
// window, so that the dragger sees the same target while the mouse stays over it) and deletes them
// with itself, at the end of the drag.
#pragma once

#include <memory>
#include <vector>

#include "toolbox/views/FrameQ9.h"
#include "toolbox/views/VDropFrameLocator.h"

class DropFrameLocatorQ9 : public VDropFrameLocator {
 public:
  DropFrameLocatorQ9() = default;
  ~DropFrameLocatorQ9() override;
  DropFrameLocatorQ9(const DropFrameLocatorQ9&) = delete;
  DropFrameLocatorQ9& operator=(const DropFrameLocatorQ9&) = delete;

  VFrame* LocateDropTarget(VDragger* drag, HWND window, const VPoint& point) override;

 private:
  FrameQ9Struct* FrameFor(DesignWindowDropRecord* record);

  std::vector<std::unique_ptr<FrameQ9>> fFrames;
};
