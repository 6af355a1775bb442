#include "forms/runtime/VFormWindow.h"

#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint16_t kCommandModifier = 0x0100, kShiftModifier = 0x0200;

}  // namespace

VFormView::VFormView(VFrame* parent, VFormContext* context) : VView(parent, nullptr), fContext(context) {}

void VFormView::Draw(VPainter& painter) {
  painter.SetBackRGB(RGB(255, 255, 255));
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.SetLineRGB(RGB(255, 255, 255));
  painter.PaintRectCoords(0, 0, GetWidth(), GetHeight());
  fContext->DrawContent(painter);
}

bool VFormView::MouseDown(VClic& clic) {
  RequestFocus();
  fContext->Click(int16_t(clic.GetY()), int16_t(clic.GetX()), clic.GetClickCount() > 0 ? clic.GetClickCount() : 1);
  return true;
}

void VFormView::HandleWheel(VClic& clic) {
  VFormObject* object = fContext->ObjectAtPoint(int16_t(clic.GetY()), int16_t(clic.GetX()), false);
  if (auto* subform = dynamic_cast<VFormObject_Subform*>(object)) subform->HandleWheel(clic.GetWheelDelta(), 0);
}

intptr_t VFormView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgDropText && parameter && DropOnEntry(*reinterpret_cast<const FrameTextDrop*>(parameter))) return 1;
  return VView::SendMessage(sender, code, parameter);
}

// The area under the drop is focused as a click would focus it (its editor opens); a drop on an area
// that cannot take the focus, or whose editor refuses it (read-only), is not taken.
bool VFormView::DropOnEntry(const FrameTextDrop& drop) {
  auto* control = dynamic_cast<VFormObject_Control*>(fContext->ObjectAtPoint(int16_t(drop.y), int16_t(drop.x), true));
  if (!control || !control->CanTakeFocus(kFocusByClick)) return false;
  if (fContext->GetFocusObject() != control && !fContext->SetFocusObject(control, kFocusByClick)) return false;
  VFrameTextEdit* editor = control->GetEditor();
  if (!editor) return false;
  int32_t viewX = 0, viewY = 0, editorX = 0, editorY = 0;
  GetScreenPosition(&viewX, &viewY);
  editor->GetScreenPosition(&editorX, &editorY);
  FrameTextDrop inEditor = drop;
  inEditor.x = drop.x + viewX - editorX;
  inEditor.y = drop.y + viewY - editorY;
  return editor->SendMessage(nullptr, kMsgDropText, reinterpret_cast<intptr_t>(&inEditor)) == 1;
}

int16_t VFormView::HandleKey(VKeySwitch& key) {
  const uint8_t character = key.GetMacChar();
  // The command key goes on with the key: the entry area's editor takes it for its copy, cut, paste and
  // select-all, instead of a plain character.
  const uint16_t modifiers = uint16_t((key.IsShift() ? kShiftModifier : 0) | (key.IsCommand() ? kCommandModifier : 0));
  return fContext->Key(character, modifiers, key.GetKeyType()) ? kKeyHandled : kKeyNotHandled;
}

VFormWindow::VFormWindow(VTask_Root* task, VFormContext* context, int32_t x, int32_t y, const char* title)
    : VWindow(task, kWindowDocument, false, false, true), fContext(context) {
  int16_t width = 0, height = 0;
  context->GetFormSize(&width, &height);
  SetPosition(x, y, kRedrawNone);
  SetSize(width, height, kRedrawNone);
  if (title) SetTextFromCString(title);
  MakeView();
  SetVisible(true);
  fView->RequestFocus();
}

VFormWindow::VFormWindow(TbWindowPtr window, VFormContext* context) : VWindow(nullptr, window), fContext(context) {
  MakeView();
  fView->RequestFocus();
}

void VFormWindow::MakeView() {
  int16_t width = 0, height = 0;
  fContext->GetFormSize(&width, &height);
  fView = new VFormView(this, fContext);
  fView->SetPosition(0, 0, kRedrawNone);
  fView->SetSize(width, height, kRedrawNone);
  fContext->SetFormWindow(this);
}

VFormWindow::~VFormWindow() {
  if (fContext->FindWindow() == this) fContext->SetFormWindow(nullptr);
}

void VFormWindow::InvalidateFormRect(const ObjectRect& rect) {
  fView->InvalidateRect(rect.left - 3, rect.top - 3, rect.right - rect.left + 6, rect.bottom - rect.top + 6,
                        kRedrawLater);
}
