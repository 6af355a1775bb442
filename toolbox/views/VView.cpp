// VView: the child list and the operations that walk it.
#include "toolbox/views/VView.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

VView::VView(VFrame* parent, const VShape* shape) : VFrame(parent, shape) { fChildren.SetUnique(true); }

VView::~VView() {
  // Starts again from the first node each time, because the node just used is gone after the
  // removal. The child leaves the list before it is deleted, so the list holds no pointer to a
  // destroyed frame.
  while (Node* node = FirstChildNode()) {
    VFrame* child = FrameOf(node);
    fChildren.DeleteItem(child, true);
    delete child;
  }
}

void VView::UpdateGlobalPosition(bool parentScrolled) {
  VFrame::UpdateGlobalPosition(parentScrolled);
  // Children are told whether this view itself has a scroll origin, not the flag this view
  // received from its own parent.
  const bool scrolled = HasScrollOrigin();
  for (Node* node = FirstChildNode(); node; node = node->next) FrameOf(node)->UpdateGlobalPosition(scrolled);
}

VPoint VView::PointInChild(const VFrame& child, const VPoint& point) {
  // With a child at (30, 10), the point (50, 40) becomes (20, 30).
  return VPoint(point.GetX() - child.GetX(), point.GetY() - child.GetY());
}

VFrame* VView::HitTest(const VPoint& point) {
  if (!IsVisible()) return nullptr;
  for (Node* node = LastChildNode(); node; node = node->previous) {
    VFrame* child = FrameOf(node);
    if (!child->IsVisible()) continue;
    // The child is asked without a bounds test here, so its own HitTest must turn down points
    // outside it.
    if (VFrame* found = child->HitTest(PointInChild(*child, point))) return found;
  }
  return VFrame::HitTest(point);
}

VFrame* VView::FindDropTarget(VDragger* drag, const VPoint& point) {
  if (!IsVisible()) return nullptr;
  for (Node* node = LastChildNode(); node; node = node->previous) {
    VFrame* child = FrameOf(node);
    if (!child->IsVisible()) continue;
    if (VFrame* found = child->FindDropTarget(drag, PointInChild(*child, point))) return found;
  }
  return VFrame::FindDropTarget(drag, point);
}

VFrame* VView::FindClickTarget(const VPoint& point, bool needClickable) {
  if (!IsVisible()) return nullptr;
  for (Node* node = LastChildNode(); node; node = node->previous) {
    VFrame* child = FrameOf(node);
    // ContainsPoint takes the point in this view's coordinates, so it is tested before the
    // conversion for the child.
    if (!child->IsVisible() || !child->ContainsPoint(point)) continue;
    if (VFrame* found = child->FindClickTarget(PointInChild(*child, point), needClickable)) return found;
  }
  // When a clickable frame is needed and this view is not one, null lets the parent's loop go on
  // to the siblings beneath.
  return needClickable && !IsClickable() ? nullptr : this;
}

void VView::PrepareToClose() {
  while (Node* node = FirstChildNode()) {
    VFrame* child = FrameOf(node);
    // The child prepares while it is still in the list and this view is intact; only then is it
    // removed and deleted.
    child->PrepareToClose();
    fChildren.DeleteItem(child, true);
    delete child;
  }
  VFrame::PrepareToClose();
}

void VView::ActivateAll(bool active) {
  Activate(active);
  for (Node* node = FirstChildNode(); node; node = node->next) FrameOf(node)->ActivateAll(active);
}

void VView::Paint(VPainter& painter) {
  if (!IsVisible() || !painter.IsFrameVisible(*this)) return;
  painter.PushClip(false);
  painter.ClipToFrame(*this, nullptr, true);
  // A look kind below -1 means the view has none of its own and takes over the look the painter
  // arrives with.
  const int16_t own = GetLookKind() < -1 ? painter.GetLook() : GetLookKind();
  painter.SetLook(own);
  Draw(painter);
  for (Node* node = FirstChildNode(); node; node = node->next) {
    VFrame* child = FrameOf(node);
    if (!child->IsVisible()) continue;
    painter.PushOrigin(child->GetX(), child->GetY());
    // Set again for each child, since the sibling painted before may have left another look in the
    // painter.
    painter.SetLook(own);
    child->Paint(painter);
    painter.PopOrigin();
  }
  painter.SetLook(own);
  painter.PopClip();
}

void VView::IdleAll(bool mouseDown) {
  Idle(mouseDown);
  for (Node* node = FirstChildNode(); node; node = node->next) FrameOf(node)->IdleAll(mouseDown);
}

bool VView::HandleClick(VClic& clic) {
  for (Node* node = LastChildNode(); node; node = node->previous) {
    VFrame* child = FrameOf(node);
    if (!child->IsClickable() || !child->IsVisible() || !child->ContainsPoint(clic)) continue;
    // The click is shifted in place and shifted back only if the child refuses it, so that the
    // next sibling and this view see their own coordinates. A click that was taken comes back
    // still in shifted coordinates.
    clic.Offset(-child->GetX(), -child->GetY());
    if (child->HandleClick(clic)) return true;
    clic.Offset(child->GetX(), child->GetY());
  }
  return VFrame::HandleClick(clic);
}

void VView::RouteWheel(VClic& clic) {
  if (!RouteWheelToChild(clic)) HandleWheel(clic);
}

bool VView::RouteWheelToChild(VClic& clic) {
  for (Node* node = LastChildNode(); node; node = node->previous) {
    VFrame* child = FrameOf(node);
    if (!child->IsVisible() || !child->ContainsPoint(clic)) continue;
    clic.Offset(-child->GetX(), -child->GetY());
    child->RouteWheel(clic);
    // The topmost visible child under the mouse ends the search whether or not it used the wheel;
    // siblings beneath it are not tried.
    return true;
  }
  return false;
}

VFrame* VView::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VView(newParent, nullptr);
  if (copy) copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VView::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VFrame::CopyGeometry(parent, source, value);
  if (!source.IsView()) return;
  const auto& view = static_cast<const VView&>(source);
  // Each child is cloned with this view as its new parent. A child that is a view comes back here
  // through its own Clone, so the whole subtree is copied.
  for (Node* node = view.FirstChildNode(); node; node = node->next) FrameOf(node)->Clone(this, value);
}

void VView::SetHidden(bool hidden) {
  VFrame::SetHidden(hidden);
  for (Node* node = FirstChildNode(); node; node = node->next) FrameOf(node)->SetHidden(hidden);
}

void VView::SetShown(bool shown) {
  VFrame::SetShown(shown);
  Invalidate(kRedrawLater);
  for (Node* node = FirstChildNode(); node; node = node->next) FrameOf(node)->SetShown(shown);
}

void VView::AddChild(VFrame* child) {
  if (child) fChildren.Add(child);
}

void VView::RemoveChild(VFrame* child) {
  if (child) fChildren.DeleteItem(child, true);
}

void VView::SubtractLaterSiblings(const VFrame* child, VRegion& region) const {
  // For children A, B, C and the child B, only C is subtracted. A frame that is not in the list
  // leaves the region as it was.
  Node* node = FirstChildNode();
  while (node && FrameOf(node) != child) node = node->next;
  for (node = node ? node->next : nullptr; node && !region.IsEmpty(); node = node->next) {
    const VFrame* later = FrameOf(node);
    if (later->IsVisible()) region.Subtract(later->GetWindowX(), later->GetWindowY(), later->GetWidth(), later->GetHeight());
  }
}

VFrame* VView::GetChild(int32_t n) const { return static_cast<VFrame*>(fChildren.GetNth(n)); }
