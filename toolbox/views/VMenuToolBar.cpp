/*
 * Builds the menu bar drawn as a toolbar, follows the mouse across its menu buttons and lends its
 * menus to a native bar. A press on a menu button goes from HandleClick to TrackMenus, which pops
 * up one menu after another until an outcome names no next button. MakeMenuBar moves the menus
 * from the buttons into fLentMenus; DropMenuBar or the destructor moves them back, after
 * uninstalling the native bar. The overflow button is a child too, but ArrangeItems places it
 * separately.
 */
#include "toolbox/views/VMenuToolBar.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbNativeMenuTracking.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VTip.h"

namespace {

// 'XMBA' after the toolbar's head: the two names.
constexpr size_t kFirstNameAt = 42;
constexpr size_t kSecondNameAt = 74;
constexpr size_t kNameSize = 32;
constexpr uint8_t kFlagOverflow = 0x10;
constexpr int32_t kPressedValue = -100;

bool IsMenuButton(const VFrame* frame) { return frame->GetFrameKind() == TbFourCC("XMBU"); }

// The field holds a length byte and up to 31 characters. A head too short for the whole field, or
// a length of 0, leaves name as it was.
void ReadName(const std::vector<uint8_t>& head, size_t at, VStr<80>& name) {
  if (head.size() < at + kNameSize || head[at] == 0) return;
  uint8_t text[kNameSize];
  std::memcpy(text, head.data() + at, kNameSize);
  // A length above 31 would let the conversion read past the end of text, so 200 becomes 31.
  text[0] = std::min<uint8_t>(text[0], kNameSize - 1);
  name = VStr<80>::VStrFromPString(text);
}

// What the menu loop asks about the bar while one of its menus is open.
struct BarWatch {
  std::vector<VMenuButton*> buttons;
  VFrame* bar = nullptr;
};

bool ScreenRectContains(const VFrame* frame, TbPoint where) {
  int32_t x = 0, y = 0;
  frame->GetScreenPosition(&x, &y);
  return where.h >= x && where.h < x + frame->GetWidth() && where.v >= y && where.v < y + frame->GetHeight();
}

// The button under a global point, from 1; 0 over the bar between buttons, -1 off the bar.
int16_t ButtonAt(void* context, TbPoint where) {
  const auto* watch = static_cast<const BarWatch*>(context);
  for (size_t n = 0; n < watch->buttons.size(); ++n)
    if (ScreenRectContains(watch->buttons[n], where)) return int16_t(n + 1);
  return ScreenRectContains(watch->bar, where) ? 0 : -1;
}

void Redraw(VMenuButton* button, int32_t value) {
  if (VCommand* command = button->GetCommand()) command->SetLong(nullptr, value, kRedrawLater);
  button->Invalidate(kRedrawNow);
}

}  // namespace

VMenuToolBar::VMenuToolBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number)
    : VToolBar(dock, painter, file, number, kMenuToolBarResourceType) {
  std::vector<uint8_t> head;
  // The head is read again here: the base reads it before this bar's fields exist.
  if (file) {
    bool owned = false;
    if (TbHandle resource = file->GetResource(kMenuToolBarResourceType, number, &owned)) {
      const int32_t size = file->GetResourceSize(resource);
      if (const auto* data = static_cast<const uint8_t*>(file->LockResourceData(resource))) {
        // Keeps at most 106 bytes, up to the end of the second name. A negative size counts as 0;
        // a resource of 80 bytes yields the first name but not the second.
        head.assign(data, data + std::clamp<int32_t>(size, 0, int32_t(kSecondNameAt + kNameSize)));
        file->UnlockResourceData(resource);
      }
      file->ReleaseResourceHandle(resource);
    }
  }
  if (head.size() > 1) fOverflowFlag = head[1] & kFlagOverflow;
  ReadName(head, kFirstNameAt, fFirstName);
  ReadName(head, kSecondNameAt, fSecondName);
  // On a bar without children the flag stays set but no button is made, so fOverflowFlag does not
  // promise a non-null fOverflowButton.
  if (fOverflowFlag && CountChildren() > 0) MakeOverflowButton(painter);
  FinishFromResource();
}

VMenuToolBar::VMenuToolBar(VFrame* newParent, VPainter* painter, const VMenuToolBar& source, int16_t ownerProcess)
    : VToolBar(newParent, painter, source, ownerProcess),
      fOverflowFlag(source.fOverflowFlag),
      fFirstName(source.fFirstName),
      fSecondName(source.fSecondName) {
  // The source's pointer names the source's own child, so the copy takes its button from its own
  // last child. The cast gives null if another kind of frame stands there.
  if (source.fOverflowButton && CountChildren() > 0)
    fOverflowButton = dynamic_cast<VPushButton*>(GetChild(CountChildren()));
  ArrangeItems();
}

VMenuToolBar::~VMenuToolBar() {
  // The native bar goes first: its menus belong to the buttons.
  if (fMenuBar) fMenuBar->Uninstall();
  fMenuBar.reset();
  for (auto& [button, menu] : fLentMenus) button->GiveMenuBack(std::move(menu));
  fLentMenus.clear();
}

VFrame* VMenuToolBar::Clone(VFrame* newParent, int32_t) {
  return new VMenuToolBar(newParent, nullptr, *this, GetOwnerProcess());
}

bool VMenuToolBar::IsLeftOutOfMeasures(const VFrame* frame) const {
  // Without the null test, a null frame would match on a bar that has no overflow button.
  return frame != nullptr && frame == static_cast<const VFrame*>(fOverflowButton);
}

void VMenuToolBar::MakeOverflowButton(VPainter* painter) {
  auto* button = new VPushButton(this, painter, ProgramResourceFile(), kOverflowButtonTemplate, kOverflowCommand);
  button->SetToolbarStyle(true);
  fOverflowButton = button;
}

void VMenuToolBar::SetOverflowButton(bool wanted) {
  if (wanted == fOverflowFlag) return;
  fOverflowFlag = wanted;
  if (wanted) {
    VComputingPainter painter;
    MakeOverflowButton(&painter);
    ArrangeItems();
  } else if (fOverflowButton) {
    VPushButton* button = fOverflowButton;
    // Cleared before RemoveChild, so that a call back into this bar during the removal cannot
    // reach the button about to be deleted.
    fOverflowButton = nullptr;
    RemoveChild(button);
    delete button;
    ArrangeItems();
  }
}

void VMenuToolBar::ArrangeItems() {
  VToolBar::ArrangeItems();
  if (fOverflowButton) fOverflowButton->SetPosition(GetWidth() - fOverflowButton->GetWidth() - 4, 3, kRedrawNone);
}

void VMenuToolBar::SetDockSide(uint8_t side) {
  VToolBar::SetDockSide(side);
  if (CountChildren() == 0) return;
  const int32_t width = GetWidth();
  const bool across = side == kDockTop || side == kDockBottom;
  if (fOverflowButton) fOverflowButton->SetVisible(across);
  // This width applies only while the buttons are placed. A bar 300 wide going to the top of a
  // parent 800 wide is set to 800 for the SetPlacement calls and then back to 300.
  int32_t span = GetColumnWidth();
  if (across) span = GetParent() ? GetParent()->GetWidth() : width;
  // The buttons measure themselves against the width the bar has on that side.
  VView::SetSize(span, GetHeight(), kRedrawNone);
  for (VMenuButton* button : MenuButtons()) button->SetPlacement(side);
  VView::SetSize(width, GetHeight(), kRedrawNone);
}

std::vector<VMenuButton*> VMenuToolBar::MenuButtons() const {
  std::vector<VMenuButton*> buttons;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (IsMenuButton(child) && child->IsVisible()) buttons.push_back(static_cast<VMenuButton*>(child));
  }
  return buttons;
}

bool VMenuToolBar::HandleClick(VClic& clic) {
  if (clic.IsRight() || clic.IsUp()) return VToolBar::HandleClick(clic);
  VMenuButton* hit = nullptr;
  for (int32_t i = CountChildren(); i >= 1; --i) {
    VFrame* child = GetChild(i);
    if (!child->IsClickable() || !child->IsVisible() || !child->ContainsPoint(clic)) continue;
    if (!IsMenuButton(child)) {
      // The child works in its own coordinates; the shift is undone afterwards because clic
      // belongs to the caller.
      clic.Offset(-child->GetX(), -child->GetY());
      const bool handled = child->HandleClick(clic);
      clic.Offset(child->GetX(), child->GetY());
      return handled;
    }
    hit = static_cast<VMenuButton*>(child);
    break;
  }
  if (!hit) return VFrame::HandleClick(clic);
  // The menu loop takes the press that closes an open menu, so a press on the open menu's button
  // closes it without reaching the button again.
  TrackMenus(hit);
  return true;
}

void VMenuToolBar::TrackMenus(VMenuButton* pressed) {
  // The list is taken once for the whole run, so the numbers from ButtonAt, bar.title and the
  // outcome keep meaning the same entries while the menus switch.
  BarWatch watch;
  watch.bar = this;
  watch.buttons = MenuButtons();
  VMenuButton* button = pressed;
  for (;;) {
    const auto at = std::find(watch.buttons.begin(), watch.buttons.end(), button);
    if (at == watch.buttons.end()) break;
    TbMenuBarTracking bar;
    bar.context = &watch;
    bar.titleAt = ButtonAt;
    bar.title = int16_t(at - watch.buttons.begin() + 1);
    Redraw(button, kPressedValue);
    int32_t x = 0, y = 0;
    button->GetScreenPosition(&x, &y);
    const uint8_t side = GetDockSide();
    // The menu opens below the button on a top or bottom side and to its right otherwise,
    // overlapping the button's edge by 1.
    if (side == kDockTop || side == kDockBottom)
      y += button->GetHeight() - 1;
    else
      x += button->GetWidth() - 1;
    // Kept while shown, should the choice delete the button.
    const std::shared_ptr<VMenu> menu = button->SharedMenu();
    const int32_t outcome = menu ? menu->PopUpInBar(x, y, bar) : 0;
    // The choice may have closed the bar's window: only a button still listed is drawn again.
    const std::vector<VMenuButton*> now = MenuButtons();
    if (std::find(now.begin(), now.end(), button) == now.end()) return;
    Redraw(button, 0);
    // The outcome picks the next button. kTbTrackTitle + 2 is the second title, entry 1. Left and
    // right wrap: with 4 buttons, left from entry 0 gives (0 + 4 - 1) % 4 = 3, and right from
    // entry 3 gives 0. The count is not 0 here, since the current button was found in the list.
    const int32_t count = int32_t(watch.buttons.size());
    const int32_t index = bar.title - 1;
    if (outcome >= kTbTrackTitle && outcome - kTbTrackTitle <= count)
      button = watch.buttons[size_t(outcome - kTbTrackTitle - 1)];
    else if (outcome == kTbTrackLeft)
      button = watch.buttons[size_t((index + count - 1) % count)];
    else if (outcome == kTbTrackRight)
      button = watch.buttons[size_t((index + 1) % count)];
    else
      break;
  }
  if (gVTip) gVTip->SetDelay(true);
  VFrame* under = nullptr;
  if (VFrame* parent = GetParent()) parent->SendMessage(this, kMsgGetMouseFrame, reinterpret_cast<intptr_t>(&under));
  if (under) under->MouseLeft();
}

VMenuBar* VMenuToolBar::MakeMenuBar() {
  if (fMenuBar) return fMenuBar.get();
  fMenuBar = std::make_unique<VMenuBar>(this, nullptr, 0);
  std::vector<VMenuButton*> buttons;
  int32_t others = 0;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (!child->IsVisible() || !child->IsControl()) continue;
    if (IsMenuButton(child))
      buttons.push_back(static_cast<VMenuButton*>(child));
    else if (child != fOverflowButton && child != GetGrip())
      ++others;
  }
  // Other visible controls keep the toolbar on screen, so only the menu buttons and the overflow
  // button hide. A non-null fHiddenButtons, even with an empty list, tells DropMenuBar that this
  // way was taken.
  if (others > 0) {
    if (fOverflowButton) fOverflowButton->SetVisible(false);
    fHiddenButtons = std::make_unique<std::vector<VMenuButton*>>();
  } else {
    SetVisible(false);
  }
  // The native menus follow the buttons' positions, not the child order, which only settles ties.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const VMenuButton* a, const VMenuButton* b) { return VFrame::CompareByPosition(*a, *b) < 0; });
  for (VMenuButton* button : buttons) {
    if (fHiddenButtons) {
      fHiddenButtons->push_back(button);
      button->SetVisible(false);
    }
    // AddMenu gets a plain pointer; the shared pointer in fLentMenus keeps the menu alive and
    // remembers its button. A button without a menu adds nothing but still hides with the rest.
    std::shared_ptr<VMenu> menu = button->TakeMenu();
    if (!menu) continue;
    fMenuBar->AddMenu(menu.get(), false);
    fLentMenus.emplace_back(button, std::move(menu));
  }
  fMenuBar->Install();
  return fMenuBar.get();
}

void VMenuToolBar::DropMenuBar() {
  if (!fMenuBar) return;
  fMenuBar->Uninstall();
  fMenuBar.reset();
  // Undoes the way MakeMenuBar took: only the menu buttons it hid are shown, so one that was
  // already invisible stays so.
  if (fHiddenButtons) {
    for (VMenuButton* button : *fHiddenButtons) button->SetVisible(true);
    fHiddenButtons.reset();
    if (fOverflowButton) fOverflowButton->SetVisible(true);
  } else {
    SetVisible(true);
  }
  for (auto& [button, menu] : fLentMenus) button->GiveMenuBack(std::move(menu));
  fLentMenus.clear();
}
