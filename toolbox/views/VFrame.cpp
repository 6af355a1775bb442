#include "toolbox/views/VFrame.h"

#include "toolbox/system/VMessage.h"
#include "toolbox/graphics/VRegion.h"

bool VFrame::SendMessage(VMessage* message) {
  if (!message) return false;
  for (VFrame* f = this; f; f = f->fParent)
    if (f->HandleMessage(message) || message->IsAnswered()) return true;
  return false;
}

void VFrame::GetScrollPosition(int32_t* x, int32_t* y) const { *x = *y = 0; }

void VFrame::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  fX = x;
  fY = y;
  fWidth = width;
  fHeight = height;
}

void VFrame::GetPosition(int32_t* x, int32_t* y) const {
  *x = fX;
  *y = fY;
}

void VFrame::GetWindowPosition(int32_t* x, int32_t* y) const {
  *x = *y = 0;
  for (const VFrame* f = this; f; f = f->fParent) {
    *x += f->fX;
    *y += f->fY;
  }
}

void VFrame::GetVisibleRegion(VRegion& region) const {
  int32_t x = 0;
  int32_t y = 0;
  GetWindowPosition(&x, &y);
  region.CopyFrom(x, y, fWidth, fHeight);
  for (const VFrame* f = this; f; f = f->fParent) {
    if (!f->IsVisible()) {
      region.SetEmpty();
      return;
    }
    if (f == this) continue;
    int32_t px = 0;
    int32_t py = 0;
    f->GetWindowPosition(&px, &py);
    region.Intersect(px, py, f->fWidth, f->fHeight);
  }
}

TbWindowPtr VFrame::GetMacWindow() const {
  const VFrame* root = this;
  while (root->fParent) root = root->fParent;
  return root->fMacWindow;
}
