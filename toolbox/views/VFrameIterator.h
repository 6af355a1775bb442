// VFrameIterator: walks the frames of a view, forward or backward, skipping the frames that Accept
// refuses. A recursive walk answers, in place of a child view that has children, the frames of
// that view, and comes back to the parent's list when they are done.
#pragma once

#include <memory>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"

class VFrame;
class VView;

class VFrameIterator : public VObject {
 public:
  VFrameIterator(VView* view, bool recursive);
  ~VFrameIterator() override;
  VFrameIterator(const VFrameIterator&) = delete;
  VFrameIterator& operator=(const VFrameIterator&) = delete;

  virtual bool Accept(VFrame*) { return true; }

  VFrame* First();
  VFrame* Next();
  VFrame* Last();
  VFrame* Previous();
  VFrame* Current() const;  // the innermost current frame; null before the first step and after the last

 private:
  using Node = VChainListOf<VObject*>::Node;
  // Moves on from the node (null: from the end where the walk starts) and answers the frame found.
  VFrame* Step(Node* from, bool forward);
  VFrame* Enter(Node* node, bool forward);  // the node's frame, or the frames of its view

  VView* fView;
  bool fRecursive;
  Node* fNode = nullptr;  // null before the first step and after the last
  bool fEnded = false;
  std::unique_ptr<VFrameIterator> fNested;
};
