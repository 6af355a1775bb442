#include "forms/runtime/VFormWindow.h"

#include "forms/runtime/RunningForms.h"

#include "forms/runtime/ExternalControls.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/FormsRuntimeState.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint16_t kCommandModifier = 0x0100, kShiftModifier = 0x0200;
constexpr int16_t kFormWindowProc = 0;  // document window: sizable, with a close box
constexpr int16_t kZoomFormWindowProc = 8;  // the same with a zoom box

}  // namespace

VFormView::VFormView(VFrame* parent, VFormContext* context) : VView(parent, nullptr), fContext(context) {}

void VFormView::Idle(bool mouseDown) {
  VView::Idle(mouseDown);
  for (VFormObject* object : fContext->CurrentObjects()) object->Idle(mouseDown);
  TbPoint mouse{};
  TbGetGlobalMouse(&mouse);
  int32_t x = 0, y = 0;
  GetScreenPosition(&x, &y);
  const int32_t v = mouse.v - y, h = mouse.h - x;
  const bool inside = v >= 0 && h >= 0 && v < GetHeight() && h < GetWidth();
  fContext->TrackMouse(int16_t(v), int16_t(h), inside);
  fContext->TimerIdle();
  fContext->UpdateObjects();
}

void VFormView::Activate(bool active) {
  VView::Activate(active);
  if (VFormObject* focus = fContext->GetFocusObject()) focus->DoActivate(active, true);
}

void VFormView::Draw(VPainter& painter) {
  painter.SetBackRGB(RGB(255, 255, 255));
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.SetLineRGB(RGB(255, 255, 255));
  painter.PaintRectCoords(0, 0, GetWidth(), GetHeight());
  fContext->DrawContent(painter);
}

bool VFormView::MouseDown(VClic& clic) {
  RequestFocus();
  // A press that drags a field or a variable is no click.
  if (StartFieldDrag(*this, clic)) return true;
  CurrentFormsRuntimeState().clickWithControl = clic.IsRight() || clic.IsCtrl();
  CurrentFormsRuntimeState().clickWithRightButton = clic.IsRight();
  CurrentFormsRuntimeState().clickModifiers =
      uint16_t((clic.IsShift() ? kTbShiftKey : 0) | (clic.IsAlt() ? kTbOptionKey : 0));
  fContext->Click(int16_t(clic.GetY()), int16_t(clic.GetX()), clic.GetClickCount() > 0 ? clic.GetClickCount() : 1);
  return true;
}

bool VFormView::RightMouseDown(VClic& clic) {
  VFormObject* object = fContext->ObjectAtPoint(int16_t(clic.GetY()), int16_t(clic.GetX()), true);
  if (!dynamic_cast<VFormObject_Plugin*>(object)) return false;
  return MouseDown(clic);
}

VFormObject* VFormView::MouseFollower() const {
  for (VFormObject* object : fContext->CurrentObjects())
    if (object->WantsMouseStillDown()) return object;
  return nullptr;
}

bool VFormView::WantsMouseStillDown() const { return MouseFollower() != nullptr; }

void VFormView::MouseStillDown(const VPoint& point) {
  VFormObject* object = MouseFollower();
  if (!object) return;
  // The window hands on where the mouse was before this move: a plug-in area follows where it is now.
  int32_t x = point.GetX(), y = point.GetY();
  if (dynamic_cast<VFormObject_Plugin*>(object)) GetMouseLocation(&x, &y);
  object->MouseStillDown(int16_t(y), int16_t(x));
}

bool VFormView::MouseUp(VClic& clic) {
  VFormObject* object = MouseFollower();
  if (!object) return false;
  object->MouseUp(int16_t(clic.GetY()), int16_t(clic.GetX()));
  return true;
}

void VFormView::HandleWheel(VClic& clic) {
  VFormObject* object = fContext->ObjectAtPoint(int16_t(clic.GetY()), int16_t(clic.GetX()), false);
  if (object) object->DoHandleWheel(clic.GetWheelDelta(), int16_t(clic.GetY()), int16_t(clic.GetX()));
}

intptr_t VFormView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgDropText && parameter && DropOnEntry(*reinterpret_cast<const FrameTextDrop*>(parameter))) return 1;
  return VView::SendMessage(sender, code, parameter);
}

// The area under the drop is focused as a click would focus it (its editor opens); a drop on an area
// that cannot take the focus, or whose editor refuses it (read-only), is not taken.
bool VFormView::DropOnEntry(const FrameTextDrop& drop) {
  if (auto* area = dynamic_cast<VFormObject_Plugin*>(fContext->ObjectAtPoint(int16_t(drop.y), int16_t(drop.x), true))) {
    AreaDroppedData given;
    given.kind = drop.file ? kAreaDroppedFile : kAreaDroppedText;
    given.utf8 = TbUtf16ToUtf8(drop.text);
    given.copy = drop.copy;
    return area->TakeDrop(given);
  }
  auto* control = dynamic_cast<VFormObject_Control*>(fContext->ObjectAtPoint(int16_t(drop.y), int16_t(drop.x), true));
  if (!control || !control->CanTakeFocus(kFocusByClick)) return false;
  if (fContext->GetFocusObject() != control && !fContext->SetFocusObject(control, kFocusByClick)) return false;
  VFrameTextEdit* editor = control->GetTextEditor();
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
  // A plug-in area gets the key besides the character.
  TbEventRecord event{};
  int16_t& keyCode = CurrentFormsRuntimeState().keyCode;
  const int16_t outer = keyCode;
  keyCode = key.GetEventRecord(&event) ? int16_t((event.message >> 8) & 0xFF) : -1;
  const bool handled = fContext->Key(character, modifiers, key.GetKeyType());
  keyCode = outer;
  return handled ? kKeyHandled : kKeyNotHandled;
}

// A sizable document window with a close box (and a zoom box when asked), made hidden in front of
// the windows of its layer at the form's size.
FormMacWindow::FormMacWindow(VFormContext* context, int32_t x, int32_t y, bool zoomBox) {
  int16_t width = 0, height = 0;
  context->GetFormSize(&width, &height);
  const TbRect bounds{int16_t(y), int16_t(x), int16_t(y + height), int16_t(x + width)};
  static const unsigned char kNoTitle[1] = {0};
  fMade = TbNewCWindow(nullptr, &bounds, kNoTitle, false, zoomBox ? kZoomFormWindowProc : kFormWindowProc,
                       kTbInFrontOfAll, true, 0);
  // At the place asked, even under a shown toolbar (which moves new windows down).
  if (fMade) TbMoveWindow(fMade, int16_t(x), int16_t(y), false);
}

int16_t FormMacWindow::TitleHeight() { return TbWindowTitleHeight(kFormWindowProc); }

FormMacWindow::~FormMacWindow() {
  if (fMade) TbDisposeWindow(fMade);
}

// Shown through the window traps, the window comes to the front of its layer and takes the
// activation, so that keys go to its process by the activated window.
VFormWindow::VFormWindow(VTask_Root* task, VFormContext* context, int32_t x, int32_t y, const char* title,
                         bool zoomBox)
    : FormMacWindow(context, x, y, zoomBox), VWindow(nullptr, fMade), fContext(context) {
  SetOwnerTask(task);
  if (title) SetTextFromCString(title);
  MakeView();
  ShowRunningForm(context);
  if (fMade) TbShowWindow(fMade);
  TakeFocus();
  fView->RequestFocus();
}

VFormWindow::VFormWindow(TbWindowPtr window, VFormContext* context)
    : FormMacWindow(), VWindow(nullptr, window), fContext(context) {
  MakeView();
  ShowRunningForm(context);
  fView->RequestFocus();
}

void VFormWindow::SetPosition(int32_t x, int32_t y, int16_t mode) {
  if (fMade) TbMoveWindow(fMade, int16_t(x), int16_t(y), false);
  VWindow::SetPosition(x, y, mode);  // read back from the window
}

void VFormWindow::SetSize(int32_t width, int32_t height, int16_t mode) {
  if (fMade) TbSizeWindow(fMade, int16_t(width), int16_t(height), false);
  VWindow::SetSize(width, height, mode);
  // The form's view fills the window, so that what the window gained is the form's background.
  if (fView) fView->SetSize(GetWidth(), GetHeight(), mode);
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
  DisposeExternalControls(*this);
  HideRunningForm(fContext);
  if (fContext->FindWindow() == this) fContext->SetFormWindow(nullptr);
  // A wrapping window leaves its task's list only when told.
  SetOwnerTask(nullptr);
}

void VFormWindow::InvalidateFormRect(const ObjectRect& rect) {
  fView->InvalidateRect(rect.left - 3, rect.top - 3, rect.right - rect.left + 6, rect.bottom - rect.top + 6,
                        kRedrawLater);
}
