#include "forms/runtime/VFormObject_Plugin.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/FormsRuntimeState.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginNotifiers.h"
#include "language/callback/PluginWindows.h"
#include "platform/host/HostBlit.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kAreaMouseDown = 1, kAreaKeyDown = 3;
constexpr uint32_t kAnswerTakesClicks = 101;
constexpr uint32_t kAnswerKeepsFocus = 103;  // the answer to a deselection that refuses it
constexpr uint32_t kCharacterOnly = 0x80000000u;
constexpr uint8_t kTabCharacter = 9;
// The answers by which an area hands a Tab back to the form.
constexpr uint32_t kAnswerTabNext = 110, kAnswerTabPrevious = 111, kAnswerNotHandled = 112;
// The per-record notices and their answers (in the modifiers).
constexpr int16_t kAreaRecordChanged = 69, kAreaSelection = 70, kAreaAskRefresh = 72;
constexpr uint16_t kAnswerAcknowledged = 1, kAnswerRedraw = 1;
constexpr uint16_t kUpdateWhole = 2;
// The events of printing a record's detail and the answer of an area that reports its height.
constexpr int16_t kAreaPrintStart = 27, kAreaPrintHeight = 28, kAreaPrintPiece = 29;
constexpr uint32_t kAnswerReportsHeight = 104;
// The page the form shows, told to the area.
constexpr int16_t kAreaPageChanged = 71;
constexpr uint32_t kAnswerDropTaken = 1;  // the answer to a drop the area took  // the update's modifiers when the record changed since the last drawing

}  // namespace

VFormObject_Plugin::~VFormObject_Plugin() { DeinitArea(); }

void VFormObject_Plugin::SetEvent(int16_t what, uint32_t message, TbPoint where, uint16_t modifiers, int64_t when) {
  TbEventRecord& e = ThePluginWindows().areaEvent;
  e = TbEventRecord{};
  e.what = what;
  e.message = message;
  e.when = when >= 0 ? uint32_t(when) : TbTickCount();
  e.where = where;
  e.modifiers = modifiers;
}

bool IsPluginAreaRecord(const RuntimeObjectRecord* record) {
  return record && record->type == kRecordActive && (record->kind == kActiveGraph || record->kind == kActivePluginArea);
}

bool VFormObject_Plugin::SendAreaEvent(void* extra) { return SendAreaEventIn(GetWindowRect(), extra); }

bool VFormObject_Plugin::SendAreaEventIn(const ObjectRect& place, void* extra) {
  if (fCommand == 0 && !fBound.IsBound()) return false;
  TbRect rect{place.top, place.left, place.bottom, place.right};
  if (fBound.IsBound()) {
    SendToBoundPluginArea(fBound, GetContext(), ThePluginWindows().areaEvent, rect);
    return true;
  }
  CallPluginArea(fCommand, GetContext(), *GetRecord(), rect, &fAreaData, extra);
  return true;
}

void CallPluginArea(int16_t command, VFormContext* context, const RuntimeObjectRecord& record, const TbRect& rect,
                    int32_t* areaData, void* extra) {
  unsigned char name[32];
  ToPString(record.format, name, 31);
  // What the plug-in asks of "the current form" while it handles the event is this area's form.
  RunningFormScope running(context);
  TbRect place = rect;
  PluginWindowState& windows = ThePluginWindows();
  const int16_t savedTable = windows.areaTable;
  unsigned char savedObject[32], savedVariable[32];
  std::memcpy(savedObject, windows.areaObjectName, sizeof savedObject);
  std::memcpy(savedVariable, windows.areaVariableName, sizeof savedVariable);
  windows.areaTable = context ? context->GetTable() : 0;
  ToPString(record.name, windows.areaObjectName, 31);
  ToPString(record.variable, windows.areaVariableName, 31);
  SendPluginAreaEvent(command, &place, name, areaData, extra);
  windows.areaTable = savedTable;
  std::memcpy(windows.areaObjectName, savedObject, sizeof savedObject);
  std::memcpy(windows.areaVariableName, savedVariable, sizeof savedVariable);
}

void VFormObject_Plugin::RecordChanged() {
  if (!fActive || GetContext()->GetTable() <= 0) return;
  const int32_t record = GetContext()->CurrentRecordNumber();
  if (record == fAckedRecord) return;
  SetEvent(kAreaRecordChanged, uint32_t(GetContext()->GetCurrentPage()), TbPoint{}, 0, GetPage());
  SendAreaEvent();
  if (ThePluginWindows().areaEvent.modifiers == kAnswerAcknowledged) {
    fAckedRecord = record;
    fRecordChanged = false;
  }
}

void VFormObject_Plugin::NotifySelection(bool selected) {
  // A record the area has not acknowledged yet is no record to tell it about.
  if (!fActive || fRecordChanged || GetContext()->CurrentRecordNumber() != fAckedRecord) return;
  SetEvent(kAreaSelection, 0, TbPoint{}, 0, selected ? 1 : 0);
  SendAreaEvent();
}

void TellPluginAreasBeforeClosing(VFormContext& context) {
  for (VFormObject* o : context.AllObjects())
    if (auto* area = dynamic_cast<VFormObject_Plugin*>(o)) area->NotifySelection(area->IsSelected());
}

bool VFormObject_Plugin::AskRefresh() {
  if (!fActive) return false;
  const TbEventRecord saved = ThePluginWindows().areaEvent;
  SetEvent(kAreaAskRefresh, uint32_t(GetContext()->GetCurrentPage()), TbPoint{}, 0, GetPage());
  SendAreaEvent();
  const bool redraw = ThePluginWindows().areaEvent.modifiers == kAnswerRedraw;
  ThePluginWindows().areaEvent = saved;
  return redraw;
}

bool VFormObject_Plugin::RefreshValue(bool force) {
  if (!fActive) return VFormObject::RefreshValue(force);
  const TbEventRecord saved = ThePluginWindows().areaEvent;
  const bool valueChanged = HasValueChanged(true);
  RecordChanged();
  const int32_t record = GetContext()->CurrentRecordNumber();
  const bool recordChanged = GetContext()->GetTable() > 0 && record != fAckedRecord;
  if (recordChanged) {
    fAckedRecord = record;
    fRecordChanged = true;
  }
  const bool asked = AskRefresh();
  ThePluginWindows().areaEvent = saved;
  if (!valueChanged && !recordChanged && !asked && !force) return false;
  Invalidate();
  return true;
}

void VFormObject_Plugin::WhileOffPage() {
  RecordChanged();
  AskRefresh();
}

AreaWebAnswer VFormObject_Plugin::Publish() {
  AreaWebAnswer answer;
  if (!fActive) return answer;
  SetEvent(kAreaWebPublish, uint32_t(kAreaWebNone), TbPoint{}, 0);
  SendAreaEvent(&answer);
  const uint32_t form = ThePluginWindows().areaEvent.message;
  answer.form = form <= uint32_t(kAreaWebClickableImage) ? int32_t(form) : kAreaWebNone;
  return answer;
}

AreaWebAnswer VFormObject_Plugin::AskPicture(int32_t* kind) {
  AreaWebAnswer answer;
  *kind = 0;
  if (!fActive) return answer;
  SetEvent(kAreaWebPicture, 0, TbPoint{}, 0);
  SendAreaEvent(&answer);
  *kind = int32_t(ThePluginWindows().areaEvent.message);
  answer.form = kAreaWebImage;
  return answer;
}

void VFormObject_Plugin::Release(const AreaWebAnswer& given) {
  // Nothing to give back when the plug-in left nothing.
  if (!fActive || !given.bytes) return;
  AreaWebAnswer answer = given;
  SetEvent(kAreaWebRelease, uint32_t(given.form), TbPoint{}, 0);
  SendAreaEvent(&answer);
}

void VFormObject_Plugin::ClickPicture(int32_t v, int32_t h) {
  if (!fActive) return;
  const ObjectRect place = GetWindowRect();
  const int32_t height = std::max(0, place.bottom - place.top - 1), width = std::max(0, place.right - place.left - 1);
  const TbPoint where{int16_t(place.top + std::clamp(v, 0, height)), int16_t(place.left + std::clamp(h, 0, width))};
  AreaWebAnswer answer;
  answer.form = kAreaWebClickableImage;
  SetEvent(kAreaWebClick, uint32_t(kAreaWebClickableImage), where, 0);
  SendAreaEvent(&answer);
}

// The area's command found (or, in a dialog, the call-back bound to its name) and the area started
// with event 16 as given; false when it has neither.
bool VFormObject_Plugin::BeginArea(TbPoint where, uint16_t modifiers, int64_t when) {
  std::string name = GetRecord()->format;
  if (name.empty() || name[0] != '%') name.insert(0, "%");
  unsigned char p[32];
  ToPString(name, p, 31);
  fCommand = FindPluginAreaCommand(p);
  if (fCommand == 0) fBound = FindBoundPluginArea(GetContext(), GetRecord()->variable, GetRecord()->name);
  if (fCommand == 0 && !fBound.IsBound()) return false;
  if (fCommand != 0) GetRecord()->format = name;
  fAreaData = 0;
  // The record shown as the area starts is the one it knows.
  fAckedRecord = GetContext()->CurrentRecordNumber();
  fRecordChanged = false;
  SetEvent(kAreaInit, 0, where, modifiers, when);
  SendAreaEvent();
  fActive = true;
  return true;
}

void VFormObject_Plugin::RegisterArea() {
  if (const PluginCommand* c = PluginCommandAt(fCommand))
    AddFormPluginArea(fAreaData, c->routine.plugin, CurrentProcessNumber());
}

void VFormObject_Plugin::InitArea() {
  // The start names the form's table (the first one for a form of none) as the area's reference, and
  // the area's page, by which a view of its own follows the pages.
  const int16_t table = GetContext()->GetTable();
  if (fActive || !BeginArea(TbPoint{0, int16_t(GetPage())}, 1, table > 0 ? table : 1)) return;
  fTakesClicks = fTakesKeys = false;
  SetEvent(kAreaAfterOpening, 0, TbPoint{}, 0);
  SendAreaEvent();
  const uint32_t answer = ThePluginWindows().areaEvent.message;
  fTakesClicks = (answer & 0xFF) == kAnswerTakesClicks;
  fTakesKeys = ((answer >> 8) & 0xFF) == 1;
  RegisterArea();
}

void VFormObject_Plugin::DeinitArea() {
  if (!fActive) return;
  fActive = false;
  fSelected = false;
  fHeld = false;
  SetEvent(kAreaDeinit, kAreaForcedClose, TbPoint{}, 0);
  SendAreaEvent();
  RemoveFormPluginArea(fAreaData);
  fAreaData = 0;
  fBound = BoundPluginArea();
}

void VFormObject_Plugin::TellPage(int16_t shown, int16_t other) {
  // The rows of a list form show no page of their own; a printed area is only drawn.
  if (!fActive || fPrinting || shown <= 0 || IsInDetailArea(true)) return;
  // Hiding may come from a method run inside another exchange with the area.
  const TbEventRecord saved = ThePluginWindows().areaEvent;
  SetEvent(kAreaPageChanged, 0, TbPoint{0, other}, 0, GetRecord()->IsHidden() ? 0 : shown);
  SendAreaEvent();
  ThePluginWindows().areaEvent = saved;
}

void VFormObject_Plugin::PageShown(int16_t page) { TellPage(GetContext()->GetCurrentPage(), page); }

void VFormObject_Plugin::PageLeft(int16_t page) { TellPage(page, GetContext()->GetCurrentPage()); }

void VFormObject_Plugin::HiddenChanged(bool) {
  const int16_t page = GetContext()->GetCurrentPage();
  TellPage(page, page);
}

// Taking the focus selects the area, then tells it it is active.
void VFormObject_Plugin::GainFocus(int16_t how) {
  VFormObject::GainFocus(how);
  if (!fActive || fSelected) return;
  fSelected = true;
  SetEvent(kAreaSelected, 0, TbPoint{}, 0, 0);
  SendAreaEvent();
  SetEvent(kAreaActivated, 0, TbPoint{}, 0);
  SendAreaEvent();
}

// The focus leaving deselects the area, which may refuse it and keep the focus while the leave is
// checked; once it went, the area is told it is no longer active.
bool VFormObject_Plugin::LoseFocus(bool validate) {
  if (fActive && fSelected) {
    SetEvent(kAreaDeselected, 0, TbPoint{}, 0, 0);
    SendAreaEvent();
    fSelected = false;
    if (validate && ThePluginWindows().areaEvent.message == kAnswerKeepsFocus) return false;
    SetEvent(kAreaDeactivated, 0, TbPoint{}, 0);
    SendAreaEvent();
  }
  return VFormObject::LoseFocus(validate);
}

void VFormObject_Plugin::WindowActivated(bool active) {
  if (!fActive || !IsFocusObject()) return;
  // A window change is always told, with its flag in the event's time.
  SetEvent(active ? kAreaSelected : kAreaDeselected, 0, TbPoint{}, 0, 1);
  SendAreaEvent();
  fSelected = active;
}

bool VFormObject_Plugin::CanTakeFocus(int16_t how) const {
  return fActive && fTakesClicks && (fTakesKeys || how != kFocusByTab);
}

// The plug-in draws into the current port: an offscreen world over what the painter drew, at the
// window's coordinates, copied back into the painter's buffer.
void VFormObject_Plugin::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  const ObjectRect place = GetWindowRect();
  if (!fActive) {
    DrawLookElementIn(painter, kElementEtchedFrame, kElementNormal, std::string(), place);
    return;
  }
  VFormWindow* window = GetContext()->FindWindow();
  SetEvent(kAreaUpdate, window ? TbWindowToMessage(window->GetMacWindow()) : 0, TbPoint{},
           fRecordChanged ? kUpdateWhole : 0);
  fRecordChanged = false;
  DrawThroughArea(painter, place);
}

void VFormObject_Plugin::DrawThroughArea(VPainter& painter, const ObjectRect& place) {
  const TbRect area{place.top, place.left, place.bottom, place.right};
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  HDC target = painter.GetDC();
  TbGWorldPtr world = nullptr;
  if (!target || width <= 0 || height <= 0 || TbNewGWorld(&world, 32, &area, nullptr, nullptr, 0) != 0) return;
  BitBlt(TbGetPortHDCOf(&world->port), area.left, area.top, width, height, target, area.left, area.top, SRCCOPY);
  TbPort* saved = TbGetPort();
  TbSetPort(&world->port);
  SendAreaEventIn(place);
  TbSetPort(saved);
  BitBlt(target, area.left, area.top, width, height, TbGetPortHDCOf(&world->port), area.left, area.top, SRCCOPY);
  TbDisposeGWorld(world);
}

bool VFormObject_Plugin::StartPrinting() {
  EndPrinting();
  // No modifiers: the area is one of a printed form, which is only drawn; its time is the form's table.
  if (!BeginArea(TbPoint{}, 0, uint16_t(GetContext()->GetTable()))) return false;
  fPrinting = true;
  RegisterArea();
  SetEvent(kAreaPrintStart, 0, TbPoint{}, 0);
  SendAreaEvent();
  fReportsHeight = ThePluginWindows().areaEvent.message == kAnswerReportsHeight;
  return fReportsHeight;
}

int32_t VFormObject_Plugin::RemainingPrintHeight() {
  if (!ReportsPrintHeight()) return 0;
  SetEvent(kAreaPrintHeight, 0, TbPoint{}, 0);
  SendAreaEvent();
  return std::clamp<int32_t>(int32_t(ThePluginWindows().areaEvent.message), 0, 32000);
}

void VFormObject_Plugin::PrintPiece(VPainter& painter, const ObjectRect& piece) {
  if (!ReportsPrintHeight()) return;
  SetEvent(kAreaPrintPiece, 0, TbPoint{}, 0);
  DrawThroughArea(painter, piece);
}

void VFormObject_Plugin::EndPrinting() {
  if (!fPrinting) return;
  fPrinting = false;
  fReportsHeight = false;
  DeinitArea();
}

void VFormObject_Plugin::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  if (!fActive) return;
  // A right click comes as a click with the Control key, as the screen gives it.
  const FormsRuntimeState& state = CurrentFormsRuntimeState();
  SetEvent(kAreaMouseDown, 0, TbPoint{v, h},
           uint16_t(state.clickModifiers | (state.clickWithControl ? kTbControlKey : 0)));
  SendAreaEvent();
  fHeld = fActive && fTakesClicks;
  if (!fTakesClicks) PostFormEvent(clickCount > 1 ? kEventDoubleClicked : kEventClicked, 0);
  Invalidate();
}

bool VFormObject_Plugin::TakeDrop(const AreaDroppedData& drop) {
  if (!fActive) return false;
  AreaDroppedData given = drop;
  SetEvent(kAreaPaste, 0, TbPoint{}, drop.copy ? kTbControlKey : 0);
  SendAreaEvent(&given);
  Invalidate();
  return ThePluginWindows().areaEvent.message == kAnswerDropTaken;
}

uint32_t VFormObject_Plugin::SendDragEvent(int16_t what, uint32_t message, int16_t v, int16_t h) {
  if (!fActive) return 0;
  SetEvent(what, message, TbPoint{v, h}, 0);
  if (!SendAreaEvent()) return 0;
  const uint32_t answer = ThePluginWindows().areaEvent.message;
  if (what == kAreaDragDropped) Invalidate();
  return answer;
}

void VFormObject_Plugin::HandleWheel(int32_t lines, int16_t v, int16_t h) {
  if (!fActive || lines == 0) return;
  SetEvent(kTbWheelEvent, uint32_t(lines), TbPoint{v, h}, 0);
  SendAreaEvent();
}

void VFormObject_Plugin::Moved(const ObjectRect&, const ObjectRect&) {
  if (fActive) SendCode(kAreaSizeChanged);
}

void VFormObject_Plugin::Idle(bool mouseDown) {
  if (!fActive) return;
  SetEvent(kAreaIdle, 0, TbPoint{}, 0);
  SendAreaEvent();
  // A dialog's window hands on no moves of the mouse: its idle passes follow a press instead.
  if (!fHeld) return;
  VFormWindow* window = GetContext()->FindWindow();
  TbWindowPtr mac = window ? window->GetMacWindow() : nullptr;
  if (!mac) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&mac->port);
  TbPoint where{};
  TbGetMouse(&where);
  TbSetPort(saved);
  if (mouseDown) MouseStillDown(where.v, where.h);
  else MouseUp(where.v, where.h);
}

void VFormObject_Plugin::MouseStillDown(int16_t v, int16_t h) {
  if (!fHeld || !fActive) return;
  SetEvent(kAreaCursorMoved, 0, TbPoint{v, h}, 0);
  SendAreaEvent();
}

void VFormObject_Plugin::MouseUp(int16_t v, int16_t h) {
  if (!std::exchange(fHeld, false) || !fActive) return;
  SetEvent(kAreaCursorMoved, 0, TbPoint{v, h}, kTbBtnState);
  SendAreaEvent();
}

void VFormObject_Plugin::MouseMove(int16_t v, int16_t h) {
  if (!fActive) return;
  SetEvent(kAreaCursorMoved, 0, TbPoint{v, h}, 0);
  SendAreaEvent();
}

bool VFormObject_Plugin::SendCode(int16_t code) {
  SetEvent(code, 0, TbPoint{}, 0);
  return SendAreaEvent();
}

int32_t VFormObject_Plugin::GetEditState() const {
  if (!fActive || !fTakesKeys) return 0;
  return kObjectCanUndo | kObjectCanRedo | kObjectCanCut | kObjectCanCopy | kObjectCanPaste | kObjectCanClear |
         kObjectCanSelectAll;
}

bool VFormObject_Plugin::DoEditCommand(int16_t item) {
  if (!fActive || !fTakesKeys) return false;
  switch (item) {
    case kEntryEditUndo: EditUndo(); break;
    case kEntryEditRedo: EditRedo(); break;
    case kEntryEditCut: EditCut(); break;
    case kEntryEditCopy: EditCopy(); break;
    case kEntryEditPaste: EditPaste(); break;
    case kEntryEditClear: EditClear(); break;
    case kEntryEditSelectAll: EditSelectAll(); break;
    default: return false;
  }
  Invalidate();
  return true;
}

void VFormObject_Plugin::EditUndo() { SendCode(kAreaUndo); }
void VFormObject_Plugin::EditRedo() { SendCode(kAreaRedo); }
void VFormObject_Plugin::EditCut() { SendCode(kAreaCut); }
void VFormObject_Plugin::EditCopy() { SendCode(kAreaCopy); }
void VFormObject_Plugin::EditPaste() { SendCode(kAreaPaste); }
void VFormObject_Plugin::EditClear() { SendCode(kAreaClear); }
void VFormObject_Plugin::EditSelectAll() { SendCode(kAreaSelectAll); }

bool VFormObject_Plugin::HandleKey(uint8_t character, int16_t, uint16_t modifiers) {
  if (!fActive || !fTakesKeys) return false;
  const int16_t keyCode = CurrentFormsRuntimeState().keyCode;
  // The area matches its shortcuts by the key: the character alone does not tell it under Ctrl.
  const uint32_t message = uint32_t(character) | (keyCode > 0 ? uint32_t(keyCode) << 8 : kCharacterOnly);
  SetEvent(kAreaKeyDown, message, TbPoint{}, modifiers);
  SendAreaEvent();
  Invalidate();
  const uint32_t answer = ThePluginWindows().areaEvent.message;
  if (character == kTabCharacter && (answer == kAnswerTabNext || answer == kAnswerTabPrevious || answer == kAnswerNotHandled))
    return false;
  return answer != 0;
}
