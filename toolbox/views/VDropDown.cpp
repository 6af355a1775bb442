/*
 * Runs the closed side of a drop-down: drawing, focus, mouse presses and teardown. MouseDown takes
 * the focus first, which may create the editor, then passes the press to that editor or to
 * OpenList. By default OpenList stays in the list's modal loop until the list closes, so the
 * methods here can run nested inside it. They end the loop by clearing fOpen, and they share
 * fDropWindow and fListPainter with it.
 */
#include "toolbox/views/VDropDown.h"

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VEditFrame.h"

namespace {

constexpr int32_t kMetricDropButtonWidth = 8;
// Both ends are included: 3 to 7 go to the editor, while 1 and 2 stay with the list control.
constexpr int32_t kFirstEditCommand = 3;
constexpr int32_t kLastEditCommand = 7;

}  // namespace

VDropDown::VDropDown(VFrame* parent, int32_t commandNumber) : VListControl(parent, commandNumber) {}

VDropDown::~VDropDown() {
  delete fDropWindow;
  fDropWindow = nullptr;
  DeleteEditor(nullptr);
}

// fEditor is cleared before the editor is told anything, so a call that comes back during the
// teardown finds no editor and cannot delete it twice.
void VDropDown::DeleteEditor(VFrame* newFocus) {
  if (!fEditor) return;
  VEditFrame* editor = fEditor;
  fEditor = nullptr;
  editor->LoseFocus(newFocus);
  editor->PrepareToClose();
  delete editor;
}

// The rectangle is left, top, width, height. With a width of 100 and m of 16, the button spans 84
// to 98 and the framed text area 2 to 84, so the two meet without overlapping; keep this in step
// with GetTextRect.
void VDropDown::GetButtonRect(VRect& rect) const {
  const VLookHandler* look = GetLookHandler();
  const int32_t m = look ? look->GetMetric(kMetricDropButtonWidth) : 0;
  if (fFramed)
    rect = VRect(GetWidth() - m, 2, m - 2, GetHeight() - 4);
  else
    rect = VRect(GetWidth() - m, 1, m - 2, GetHeight() - 2);
}

void VDropDown::GetTextRect(VRect& rect) const {
  const VLookHandler* look = GetLookHandler();
  const int32_t m = look ? look->GetMetric(kMetricDropButtonWidth) : 0;
  if (fFramed)
    rect = VRect(2, 2, GetWidth() - m - 2, GetHeight() - 4);
  else
    rect = VRect(1, 1, GetWidth() - m - 1, GetHeight() - 2);
}

void VDropDown::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, mode);
  if (!fEditor) return;
  VRect text;
  GetTextRect(text);
  fEditor->SetPosition(text.GetLeft(), text.GetTop(), mode);
  fEditor->SetSize(text.GetWidth(), text.GetHeight(), mode);
}

void VDropDown::Draw(VPainter& painter) {
  const uint8_t mode = GetDrawMode();
  if (mode > kDrawNeutral) return;
  VRect button;
  GetButtonRect(button);
  VRect text;
  GetTextRect(text);
  if (mode == kDrawNeutral) {
    DrawLookElement(painter, kElementTextField, kElementNormal, nullptr, nullptr, nullptr);
    DrawLookElement(painter, kElementDropDownArrow, kElementNormal, nullptr, &button, nullptr);
    DrawValue(painter, text);
    return;
  }
  const int32_t state = IsCommandEnabled() ? kElementNormal : kElementDisabled;
  if (fFramed) {
    DrawLookElement(painter, kElementTextField, state, nullptr, nullptr, nullptr);
  } else {
    // Unframed, the field is drawn one pixel larger on each side, so its border falls outside the
    // control's own bounds.
    const VRect grown(-1, -1, GetWidth() + 2, GetHeight() + 2);
    DrawLookElement(painter, kElementTextField, state, nullptr, &grown, nullptr);
  }
  DrawLookElement(painter, kElementDropDownArrow, state == kElementNormal ? fButtonState : state, nullptr, &button,
                  nullptr);
  // The editor shows the text itself while it exists.
  if (!fEditor) DrawValue(painter, text);
}

bool VDropDown::MouseDown(VClic& clic) {
  if (IsHidden() || !GetVisibleFlag() || !IsCommandEnabled()) return true;
  fCommitted = false;
  // RequestFocus can succeed without leaving the focus here, hence the second test.
  if (!IsFocused() && (!RequestFocus() || !IsFocused())) return true;
  if (fEditor) {
    if (fEditor->ContainsPoint(clic)) {
      // The editor expects its own coordinates: with the editor at (2, 2), a press at (10, 5)
      // becomes (8, 3).
      VClic inEditor(clic);
      inEditor.Offset(-fEditor->GetX(), -fEditor->GetY());
      return fEditor->MouseDown(inEditor);
    }
    VRect button;
    GetButtonRect(button);
    if (button.ContainsPoint(clic) && HasList()) OpenList(clic);
    return true;
  }
  // Without an editor a press anywhere on the control opens the list, not just one on the button.
  if (HasList()) OpenList(clic);
  return true;
}

void VDropDown::MarkChanged() {
  if (fEditor) fEditor->MarkChanged();
}

void VDropDown::LoseFocus(VFrame* newFocus) {
  VListControl::LoseFocus(newFocus);
  DeleteEditor(newFocus);
  if (GetVisibleFlag() && !IsHidden()) Invalidate(kRedrawLater);
}

void VDropDown::TakeFocus() {
  VListControl::TakeFocus();
  if (IsEditable()) {
    // An editor that is already there keeps its text. CreateEditor may return null, and then the
    // control works without one.
    if (!fEditor) fEditor = CreateEditor();
    if (fEditor) fEditor->TakeFocus();
  }
  fCancelled = false;
  fCommitted = false;
}

intptr_t VDropDown::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // The choice is shown at once, but fOpen is left alone, so taking a choice does not by itself
  // close the list.
  if (code == kMsgTakeChoice) {
    TakeCurrentChoice();
    RepaintNow();
    return true;
  }
  if (code == kMsgCloseRequest) {
    fOpen = false;
    return true;
  }
  // A message sent by the editor itself goes up the chain instead, as forwarding it would hand it
  // straight back to its sender.
  if (code >= kFirstEditCommand && code <= kLastEditCommand && fEditor && sender != fEditor)
    return fEditor->SendMessage(sender, code, parameter);
  return VListControl::SendMessage(sender, code, parameter);
}

void VDropDown::Activate(bool) { fOpen = false; }

// Closing while the list is open ends its loop too.
void VDropDown::PrepareToClose() {
  fOpen = false;
  if (fDropWindow) {
    VDropWindow* window = fDropWindow;
    // DropList tests this field once its loop ends, so clearing it here keeps the window from
    // being deleted twice.
    fDropWindow = nullptr;
    window->PrepareToClose();
    delete window;
  }
  // This comes after the window is closed, because closing it can request the focus again and so
  // create a new editor.
  DeleteEditor(nullptr);
  VListControl::PrepareToClose();
}

bool VDropDown::AcceptsScrapKind(TbTypeCode kind) { return fEditor && fEditor->AcceptsScrapKind(kind); }

int32_t VDropDown::GetEditState() { return fEditor ? fEditor->GetEditState() : 0; }

// Drawn through the list's painter while the list is open, since the window lends one at a time.
void VDropDown::RepaintNow() {
  VPainter* painter = fListPainter;
  const bool borrowed = !painter;
  if (borrowed) painter = GetPainter();
  if (!painter) return;
  VRegion visible;
  GetVisibleRegion(visible);
  painter->PushClip(false);
  painter->SetClipRegion(visible, false);
  painter->BeginFrame(this);
  Paint(*painter);
  painter->FlushAll(false);
  painter->PopClip();
  // A painter lent by the open list is released by DropList, not here.
  if (borrowed) ReleasePainter();
}

void VDropDown::DrawButtonNow(int32_t state) {
  fButtonState = state;
  RepaintNow();
}
