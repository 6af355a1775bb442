/*
 * Walks a view's child list in either direction, keeping the current node and, inside a child
 * view, a nested iterator for that view. Next and Previous first use up the nested iterator, then
 * Step moves along the list and Enter decides what each node yields. The current node must stay in
 * the list between steps, because its links lead to the next one.
 */
#include "toolbox/views/VFrameIterator.h"

#include "toolbox/views/VView.h"

VFrameIterator::VFrameIterator(VView* view, bool recursive) : fView(view), fRecursive(recursive) {}

VFrameIterator::~VFrameIterator() = default;

VFrame* VFrameIterator::Current() const {
  if (fNested) return fNested->Current();
  return fNode ? static_cast<VFrame*>(fNode->item) : nullptr;
}

// A null answer makes Step go on to the next node. A view without children counts as a plain
// frame. For A, V holding B and C, then D, a recursive forward walk gives A, B, C, D.
VFrame* VFrameIterator::Enter(Node* node, bool forward) {
  auto* frame = static_cast<VFrame*>(node->item);
  if (fRecursive && frame->IsView() && static_cast<VView*>(frame)->CountChildren() > 0) {
    fNested = std::make_unique<VFrameIterator>(static_cast<VView*>(frame), true);
    if (VFrame* found = forward ? fNested->First() : fNested->Last()) return found;
    fNested.reset();
    return nullptr;
  }
  return Accept(frame) ? frame : nullptr;
}

VFrame* VFrameIterator::Step(Node* from, bool forward) {
  VChainListOf<VObject*>& list = fView->GetChildList();
  for (Node* node = from ? (forward ? from->next : from->previous)
                         : (forward ? list.GetFirstNode() : list.GetLastNode());
       node; node = forward ? node->next : node->previous) {
    fNode = node;
    if (VFrame* found = Enter(node, forward)) return found;
  }
  fNode = nullptr;
  // Tells a finished walk from one not yet begun, since fNode is null in both; without it, Next
  // after the end would start over.
  fEnded = true;
  return nullptr;
}

VFrame* VFrameIterator::First() {
  fNested.reset();
  fEnded = false;
  return fView ? Step(nullptr, true) : nullptr;
}

VFrame* VFrameIterator::Last() {
  fNested.reset();
  fEnded = false;
  return fView ? Step(nullptr, false) : nullptr;
}

VFrame* VFrameIterator::Next() {
  if (fNested) {
    if (VFrame* found = fNested->Next()) return found;
    fNested.reset();
  }
  return fView && !fEnded ? Step(fNode, true) : nullptr;
}

VFrame* VFrameIterator::Previous() {
  if (fNested) {
    if (VFrame* found = fNested->Previous()) return found;
    fNested.reset();
  }
  return fView && !fEnded ? Step(fNode, false) : nullptr;
}
