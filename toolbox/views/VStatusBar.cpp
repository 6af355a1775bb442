/*
 * Builds a bar of small controls from a resource, lays them out in two groups and can put a
 * progress gauge in place of the left one. The constructor creates the controls as children and
 * files each in fLeft or fRight, which ArrangeItems then places; a new size and the start or end
 * of a progress lead back to ArrangeItems. The lists keep plain pointers to the children, so
 * RemoveChild has to strike a child from them too. SaveState writes back one thing, whether the
 * bar is shown.
 */
#include "toolbox/views/VStatusBar.h"

#include <algorithm>
#include <cstring>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VColorChooser.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VIconControl.h"
#include "toolbox/views/VKeyListener.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VProgressIndicator.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VTextBox.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VToolBar.h"

namespace {

constexpr int32_t kFlagsAt = 1;
constexpr int32_t kCountAt = 42;
constexpr int32_t kItemsAt = 44;
// A four-byte type code, then a two-byte template number.
constexpr int32_t kItemSize = 6;
constexpr uint8_t kFlagShown = 0x80;
// Stands in for the tallest item's height when there is no resource or it is too short, so the bar
// then becomes 21 + 5 = 26 high.
constexpr int32_t kEmptyBarItems = 21;
constexpr int16_t kLineColour = 21;

}  // namespace

VStatusBar::VStatusBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number) : VView(dock, nullptr) {
  SetTemplateId(number);
  int32_t tallest = kEmptyBarItems;
  bool owned = false;
  TbHandle resource = file ? file->GetResource(kToolBarResourceType, number, &owned) : nullptr;
  if (resource) {
    const int32_t size = file->GetResourceSize(resource);
    const auto* data = static_cast<const uint8_t*>(file->LockResourceData(resource));
    if (data && size >= kItemsAt) {
      int16_t count;
      // With 62 bytes there is room for (62 - 44) / 6 = 3 items, so a count of 5 becomes 3 and a
      // negative count becomes 0.
      std::memcpy(&count, data + kCountAt, 2);
      // The count is bounded by the items the resource really holds.
      const int32_t n = std::clamp<int32_t>(count, 0, (size - kItemsAt) / kItemSize);
      // The items are copied out first, so the loop does not read the locked data while the
      // controls' constructors work with the same file.
      std::vector<uint8_t> items(data + kItemsAt, data + kItemsAt + size_t(n) * kItemSize);
      const bool visible = data[kFlagsAt] & kFlagShown;
      tallest = 0;
      bool right = false;
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* item = items.data() + size_t(i) * kItemSize;
        TbTypeCode code;
        std::memcpy(&code, item, 4);
        uint16_t itemNumber;
        std::memcpy(&itemNumber, item + 4, 2);
        const auto id = int16_t(itemNumber);
        VFrame* made = nullptr;
        switch (code) {
          case TbFourCC("XBUT"): {
            auto* button = new VPushButton(this, painter, file, id, 0);
            button->SetToolbarStyle(true);
            made = button;
            break;
          }
          case TbFourCC("XCCH"): made = new VColorChooser(this, painter, file, id, 0); break;
          case TbFourCC("XCHK"): made = new VCheckBox(this, painter, file, id, 0); break;
          case TbFourCC("XDRP"): made = new VTextDropDown(this, painter, file, id, 0); break;
          case TbFourCC("XEDT"): made = new VEditBox(this, painter, file, id, 0); break;
          case TbFourCC("XICO"): made = new VIconControl(this, painter, file, id, 0); break;
          case TbFourCC("XKLI"): made = new VKeyListener(this, painter, file, id, 0); break;
          case TbFourCC("XMBU"): made = new VMenuButton(this, painter, file, id, 0); break;
          case TbFourCC("XSPC"): made = new VSpace(this, true); break;
          case TbFourCC("XTSP"): made = new VSpace(this, false); break;
          case TbFourCC("XTXT"): made = new VTextBox(this, painter, file, id, 0); break;
          // Makes no control: the items after it go to the right group. Unknown codes are passed
          // over in the same way, without a child.
          case TbFourCC("XTAB"): right = true; break;
          default: break;
        }
        if (!made) continue;
        (right ? fRight : fLeft).push_back(made);
        tallest = std::max(tallest, made->GetHeight());
      }
      SetVisible(visible);
    }
    if (data) file->UnlockResourceData(resource);
    file->ReleaseResourceHandle(resource);
  }
  // The five pixels leave room above and below the items, which ArrangeItems starts at 3. The dock
  // gets the bar last, when its height and items are settled.
  VView::SetSize(dock ? dock->GetWidth() : GetWidth(), tallest + 5, kRedrawLater);
  ArrangeItems();
  if (dock) dock->SetStatusBar(this);
}

VStatusBar::~VStatusBar() { fProgress = nullptr; }

// A running progress is ended first, which shows the left items again and keeps the gauge single.
// Without a painter nothing is hidden and no gauge appears.
void VStatusBar::BeginProgress(VResourceFile* file, int16_t list, int16_t index, int32_t maximum) {
  if (fProgress) EndProgress();
  VPainter* painter = GetPainter();
  if (!painter) return;
  for (VFrame* item : fLeft) item->SetVisible(false);
  auto* gauge = new VProgressIndicator(this, painter, file, list, index, maximum);
  // Pairs with GetPainter above; the gauge needs the painter during its construction.
  ReleasePainter();
  gauge->SetSize(gauge->GetWidth(), std::max(0, GetHeight() - 5), kRedrawNone);
  fProgress = gauge;
  // In front of the others the gauge lands at the left edge. It joins the list after the loop that
  // hides the items, so it stays visible itself.
  fLeft.insert(fLeft.begin(), gauge);
  ArrangeItems();
}

void VStatusBar::UpdateProgress(int32_t amount) {
  if (fProgress) fProgress->Advance(amount);
}

// The pointer is cleared and the gauge taken out of fLeft before it is deleted, so neither still
// refers to it when the remaining items are shown and arranged.
void VStatusBar::EndProgress() {
  if (!fProgress) return;
  fProgress->Finish();
  VProgressIndicator* gauge = fProgress;
  fProgress = nullptr;
  fLeft.erase(std::remove(fLeft.begin(), fLeft.end(), gauge), fLeft.end());
  for (VFrame* item : fLeft) item->SetVisible(true);
  delete gauge;
  ArrangeItems();
  Invalidate(kRedrawLater);
}

void VStatusBar::SetSize(int32_t width, int32_t height, int16_t mode) {
  // No redraw yet: the items move first, then the whole bar is redrawn once in the caller's mode.
  VView::SetSize(width, height, kRedrawNone);
  ArrangeItems();
  Invalidate(mode);
}

// The right group is placed from the right edge inwards, its first item outermost, then the left
// group from 4 up to what remains. In a bar 400 wide away from the window corner, a right item of
// 50 goes to 396 - 50 = 346, leaving 342 as the limit for the left group. An item that does not
// fit ends its group, and it and the later ones keep their old positions. Hidden items take up
// room as well.
void VStatusBar::ArrangeItems() {
  const int32_t W = GetWidth();
  int32_t n = ReachesWindowCorner() ? W - 20 : W - 4;
  int32_t tallest = 0;
  for (const auto* list : {&fLeft, &fRight})
    for (VFrame* item : *list) tallest = std::max(tallest, item->GetHeight());
  for (VFrame* item : fRight) {
    n -= item->GetWidth();
    if (n < 4) break;
    item->SetPosition(n, (tallest - item->GetHeight()) / 2 + 3, kRedrawNone);
    n -= 4;
  }
  int32_t d = 4;
  for (VFrame* item : fLeft) {
    if (n < d + item->GetWidth()) break;
    // With a tallest item of 20, one of 16 gets top (20 - 16) / 2 + 3 = 5, which centres it on the
    // tallest.
    item->SetPosition(d, (tallest - item->GetHeight()) / 2 + 3, kRedrawNone);
    d += item->GetWidth() + 4;
  }
}

void VStatusBar::Draw(VPainter& painter) {
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &whole, nullptr);
  painter.SetLineColor(kLineColour);
  painter.DrawLineCoords(-1, 0, GetWidth() + 1, 0);
}

// Answers true whatever VView says, so a click between the items counts as handled.
bool VStatusBar::HandleClick(VClic& clic) {
  VView::HandleClick(clic);
  return true;
}

void VStatusBar::RemoveChild(VFrame* child) {
  if (child == fProgress) fProgress = nullptr;
  fLeft.erase(std::remove(fLeft.begin(), fLeft.end(), child), fLeft.end());
  fRight.erase(std::remove(fRight.begin(), fRight.end(), child), fRight.end());
  VView::RemoveChild(child);
}

void VStatusBar::SaveState(VResourceFile* file) {
  if (!file) return;
  bool owned = false;
  TbHandle resource = file->GetResource(kToolBarResourceType, GetTemplateId(), &owned);
  if (!resource) return;
  auto* data = static_cast<uint8_t*>(file->LockResourceData(resource));
  // Changes the shown bit alone and keeps the other flags: 0x85 becomes 0x05 for a hidden bar.
  if (data && file->GetResourceSize(resource) > kFlagsAt)
    data[kFlagsAt] = uint8_t((data[kFlagsAt] & ~kFlagShown) | (GetVisibleFlag() ? kFlagShown : 0));
  if (data) {
    file->UnlockResourceData(resource);
    file->WriteResourceHandle(resource);
  }
  file->ReleaseResourceHandle(resource);
}

void VStatusBar::SetDrawMode(uint8_t mode) {
  fDrawMode = mode;
  for (const auto* list : {&fLeft, &fRight})
    for (VFrame* item : *list)
      if (item->IsControl()) static_cast<VControl*>(item)->SetDrawMode(mode);
}
