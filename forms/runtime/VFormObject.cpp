/*
 * Gives every object on a form its shared behaviour: drawing, redraw tracking, reading and writing
 * the field or variable behind it, focus, events and its method. The design record holds an
 * object's state and the context places it, supplies its values and takes its invalid areas.
 * Changes mostly set a pending mark or invalidate a rectangle; UpdateIfNeeded later compares value
 * stamps and decides what is drawn again. The Do... methods wrap the overridable operations with
 * port, clip or event handling, so callers go through them. NewFormObject picks the class for a
 * record, and the last part caches a picture's bitmap per object.
 */
#include "forms/runtime/VFormObject.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/ObjectCommandSteps.h"
#include "forms/runtime/ObjectFilter.h"
#include "forms/runtime/TextReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Array.h"
#include "forms/runtime/VFormObject_BevelButton.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_ComboBox.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Indicator.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormObject_PictureButton.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/PointerValues.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCalls.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/graphics/StPortSetter.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/views/ClipSaver.h"

namespace {

// The form's window port current, and its clip saved (and narrowed to the object's clip rectangle
// when asked), for the time of one operation on an object; nothing without a window.
class ObjectOperationScope {
 public:
  // The port is set before the clip rectangle is asked for and the clip is saved, so the saved
  // clip belongs to this window. Without a window both members stay empty and the operation still
  // runs, merely without port or clip changes.
  ObjectOperationScope(const VFormObject& object, bool clip) {
    VFormWindow* window = object.GetContext()->FindWindow();
    TbWindowPtr mac = window ? window->GetMacWindow() : nullptr;
    if (!mac) return;
    fPort.emplace(&mac->port);
    ObjectRect area{};
    if (clip) object.GetClipRect(&area);
    const TbRect& port = mac->port.portRect;
    // TbRect takes its sides as top, left, bottom, right. Without clipping the whole port
    // rectangle is used, so drawing can reach beyond the object's area.
    fClip.emplace(clip ? TbRect{area.top, area.left, area.bottom, area.right} : port);
  }

 private:
  std::optional<StPortSetter> fPort;
  std::optional<ClipSaver> fClip;  // ends before the port is given back
};

}  // namespace

// The object works on the record and context it is given and its destructor frees neither, so both
// must stay alive while it is in use. Page 0 stands for an object that belongs to whichever page
// is showing.
VFormObject::VFormObject(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : fRecord(record), fContext(context), fPage(page) {}

VFormObject::~VFormObject() { ReleaseMethodCode(); }

void VFormObject::ReleaseMethodCode() { fMethodLines.DisposeCode(&fMethodCode, &fMethodCodeCount); }

// Texts holding references are drawn with the references' values; the record keeps its text as
// designed, the template that each computation starts from.
void VFormObject::Draw(VPainter& painter) {
  if (!HasTextTemplate()) {
    DrawStaticObject(painter, *fRecord, GetWindowRect());
    return;
  }
  bool changed = false;
  RecomputeText(&changed);
  // DrawStaticObject reads the text from the record, so the computed text is put there for the one
  // call and the template moved back right after. Leaving the computed text in place would lose
  // the references, and later value changes could no longer show.
  std::string stored = std::move(fRecord->text);
  fRecord->text = fComputedText;
  DrawStaticObject(painter, *fRecord, GetWindowRect());
  fRecord->text = std::move(stored);
}

bool VFormObject::HasTextTemplate() const {
  return (fRecord->type == kRecordText || fRecord->type == kRecordGroupBox) && TextHasReference(fRecord->text);
}

void VFormObject::RecomputeText(bool* changed) {
  *changed = false;
  if (!HasTextTemplate()) return;
  std::string computed = ExpandTextReferences(fRecord->text, FormTextSources(*fContext));
  *changed = !fTextComputed || computed != fComputedText;
  fComputedText = std::move(computed);
  fTextComputed = true;
}

// Only sets the mark; nothing is invalidated until UpdateIfNeeded runs. A hidden object is skipped
// unless the caller insists.
void VFormObject::MarkForRedraw(bool evenIfHidden) {
  if (evenIfHidden || !fRecord->IsHidden()) fRedrawPending = true;
}

// An object of another page keeps its pending mark, so it is handled once its page shows.
// WhileOffPage is called for it instead, except in a list's detail area.
void VFormObject::UpdateIfNeeded() {
  if (fPage != 0 && fPage != fContext->GetCurrentPage()) {
    if (!IsInDetailArea(false)) WhileOffPage();
    return;
  }
  const bool pending = fRedrawPending;
  // Cleared before the refresh, so a mark set while the value is being refreshed survives for the
  // next update.
  fRedrawPending = false;
  // A list's rows are drawn from their records; only the row being entered has values of its own.
  if (!(IsInDetailArea(false) && !IsFocusObject()) && RefreshValue(pending)) return;
  if (pending) Invalidate();
}

// Answers true when it has invalidated the object, which spares UpdateIfNeeded a second
// Invalidate. For a text with references force is not looked at: an unchanged text answers false,
// and a pending mark is then served by the caller.
bool VFormObject::RefreshValue(bool force) {
  if (HasTextTemplate()) {
    bool changed = false;
    RecomputeText(&changed);
    if (changed) Invalidate();
    return changed;
  }
  // HasValueChanged stands first so that it runs, and remembers the new stamp, even when force is
  // set. The other way round, a forced redraw would leave the old stamp and the next update would
  // redraw again.
  if (!HasValueChanged(true) && !force) return false;
  Invalidate();
  return true;
}

// Yields a number that differs when the value behind the object has changed. False means there is
// nothing to compare, as for a static object, an active object without a variable, or a field that
// cannot be read.
bool VFormObject::ValueStamp(int64_t* stamp) const {
  if (fRecord->type == kRecordField) {
    FormEntry* entry = fContext->GetEntryContext();
    LangValue value;
    if (!entry || fRecord->fieldNumber < 1 || !entry->ReadFieldValue(*fRecord, value)) return false;
    // Fields keep no stamp of their own here: their value's text stands for it.
    std::string text;
    FormatForDisplay(value, std::string(), &text, nullptr);
    // The value's type is mixed into the start of the hash, so the same text under another type
    // gives another stamp. A change that does not alter the displayed text gives the same stamp
    // and so causes no redraw.
    uint32_t hash = 2166136261u ^ value.tag;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    *stamp = hash;
    return true;
  }
  if (fRecord->type != kRecordActive || fRecord->variable.empty()) return false;
  unsigned char name[32];
  LangValue value;
  uint32_t found = 0;
  bool exists = false;
  // The context's own variables come first; the running task's are read only when the context has
  // no table for this scope. Without either, the variable counts as not existing.
  if (VQ9Variables* table = fContext->GetObjectVariables(VariableScope()))
    exists = table->GetVariable(VariableName(name), value, nullptr, nullptr, &found);
  else if (CurrentLanguageTask())
    exists = ReadVariable(nullptr, VariableScope(), VariableName(name), value, nullptr, nullptr, &found);
  // A variable made or removed counts as a change, whatever its stamp.
  *stamp = exists ? int64_t(found) : -2;
  return true;
}

// With remember false this is a pure question and can be repeated; with true the change is
// reported once, since the new stamp becomes the one compared against.
bool VFormObject::HasValueChanged(bool remember) {
  int64_t stamp = 0;
  if (!ValueStamp(&stamp)) return false;
  const bool changed = stamp != fValueStamp;
  if (remember) fValueStamp = stamp;
  return changed;
}

void VFormObject::CheckMoved() {
  const ObjectRect current = GetWindowRect();
  const ObjectRect last = fLastWindowRect;
  const bool seen = fRectSeen;
  // The new rectangle is stored before Moved is called, so a CheckMoved made from inside Moved
  // compares with the current place and does not report the same move twice. The first check only
  // records the place, unless DoOpen has done so already.
  fLastWindowRect = current;
  fRectSeen = true;
  if (seen && last != current) Moved(last, current);
}

bool VFormObject::IsInDetailArea(bool overlapping) const {
  ListFormMarkers markers;
  return fContext->GetListMarkers(&markers) && RectInDetailArea(fRecord->rect, markers, overlapping);
}

bool VFormObject::IsInBreakArea(bool overlapping) const {
  ListFormMarkers markers;
  return fContext->GetListMarkers(&markers) && RectInBreakArea(fRecord->rect, markers, overlapping);
}

bool VFormObject::IsInHeaderArea(bool byTop) const {
  ListFormMarkers markers;
  return fContext->GetListMarkers(&markers) && RectInHeaderArea(fRecord->rect, markers, byTop);
}

bool VFormObject::IsInFooterArea(bool byBottom, bool ignoreEnd) const {
  ListFormMarkers markers;
  return fContext->GetListMarkers(&markers) && RectInFooterArea(fRecord->rect, markers, byBottom, ignoreEnd);
}

bool VFormObject::IsOpaque() const { return IsOpaqueRecord(*fRecord); }

bool VFormObject::IsSplitter(bool* tallerThanWide) const {
  if (!IsSplitterRecord(*fRecord)) return false;
  const ObjectRect& r = fRecord->rect;
  // A bar 8 wide and 200 high gives true; a square one gives false. The output is left untouched
  // when the object is no splitter.
  if (tallerThanWide) *tallerThanWide = r.right - r.left < r.bottom - r.top;
  return true;
}

void VFormObject::ScrollObjectIntoView() {
  // Inside a subform, the subform itself is first brought into view in the parent form, then this
  // object within the subform. The search stops at the first subform whose context is this one.
  if (VFormContext* parent = fContext->GetParent())
    for (VFormObject* o : parent->CurrentObjects())
      if (auto* subform = dynamic_cast<VFormObject_Subform*>(o); subform && subform->GetSubformContext() == fContext) {
        subform->ScrollObjectIntoView();
        break;
      }
  fContext->ScrollIntoView(fRecord->rect);
}

// A subform's rows clip to their own content; a list form's areas to the rows shown between the
// header and the footer, found where the context places the marker lines.
void VFormObject::GetClipRect(ObjectRect* out) const {
  const auto* rows = dynamic_cast<const VFormListContext*>(fContext);
  *out = rows ? rows->GetContentRect() : fContext->LocalToWindow(fContext->GetContentRect(), -1);
  ListFormMarkers markers;
  if (rows || !fContext->GetListMarkers(&markers)) return;
  const int16_t rowsTop = fContext->LocalToWindow(ObjectRect{markers.header, 0, markers.header, 0}, -1).top;
  // The first line below the break marker is the footer's, placed after the rows shown.
  const int16_t below = int16_t(std::max(markers.breakArea, markers.detail) + 1);
  const int16_t rowsBottom = int16_t(fContext->LocalToWindow(ObjectRect{below, 0, below, 0}, -1).top - 1);
  if (IsInHeaderArea(false)) {
    out->bottom = std::min(out->bottom, rowsTop);
  } else if (IsInDetailArea(false) || IsInBreakArea(false)) {
    out->top = std::max(out->top, rowsTop);
    out->bottom = std::min(out->bottom, rowsBottom);
  } else if (IsInFooterArea(false, true)) {
    // The footer starts where the rows end, so its objects cannot draw over the last rows. An
    // object in none of the areas keeps the whole content rectangle.
    out->top = std::max(out->top, rowsBottom);
  }
}

bool VFormObject::IsEntryObject() const {
  FormEntry* entry = fContext->GetEntryContext();
  return entry && entry->CurrentObject() == fRecord;
}

// In a list's detail area just the entered row has live objects; the other rows are drawn from
// their records. With row 3 entered, row 3 is judged by IsInteractive, while row 5, and -1 for no
// particular row, are judged by IsEnterableInList.
bool VFormObject::IsActiveInRow(int32_t row) const {
  if (fRecord->IsHidden() || (fPage != 0 && fPage != fContext->GetCurrentPage())) return false;
  const auto* rows = dynamic_cast<const VFormListContext*>(fContext);
  if (!rows || !IsInDetailArea(false)) return IsInteractive();
  if (row == -1 || row != rows->EnteredRow()) return IsEnterableInList(row);
  return IsInteractive();
}

bool VFormObject::CanTakeFocusInRow(int16_t how, int32_t row) const {
  if (!IsActiveInRow(row)) return false;
  const auto* rows = dynamic_cast<const VFormListContext*>(fContext);
  // A row other than the entered one is asked through AcceptsFocusBy with its row number, because
  // CanTakeFocus takes no row. A row of -1 goes to CanTakeFocus.
  if (rows && IsInDetailArea(false) && row != -1 && row != rows->EnteredRow()) return AcceptsFocusBy(how, row);
  return CanTakeFocus(how);
}

// Keeps a stored style within 0 to 7, so a record holding 9 gives 7 and one holding -1 gives 0.
int16_t VFormObject::GetBorderStyle() const { return int16_t(std::clamp<int16_t>(fRecord->borderStyle, 0, 7)); }

// Only fields and active objects have entry settings; others give null even with create set. The
// pointer leads into the record's own optional, so it is valid only as long as the record keeps
// those settings.
EntryControls* VFormObject::GetEntrySettings(bool create) {
  if (fRecord->type != kRecordField && fRecord->type != kRecordActive) return nullptr;
  if (!fRecord->entry && create) fRecord->entry.emplace();
  return fRecord->entry ? &*fRecord->entry : nullptr;
}

bool VFormObject::GetFieldBinding(TbHandle* descriptor, int16_t* field, int16_t* table) const {
  *descriptor = nullptr;
  *field = 0;
  *table = 0;
  if (fRecord->type != kRecordField) return false;
  *table = fRecord->tableIndex != 0 ? fRecord->tableIndex : fContext->GetTable();
  *descriptor = fContext->GetFieldDescriptor(fRecord->tableIndex);
  *field = fRecord->fieldNumber;
  return true;
}

void VFormObject::SetHidden(bool hidden, bool noRedraw) {
  if (fRecord->IsHidden() == hidden) return;
  // What lay under a shown object is drawn again; a shown one draws itself.
  if (hidden && !noRedraw) RedrawUnderObject(*fRecord);
  fRecord->flags = uint8_t(hidden ? fRecord->flags | kRecordFlagHidden : fRecord->flags & ~kRecordFlagHidden);
  // Takes effect only when the object is being shown. When hiding, the flag is already set and
  // MarkForRedraw leaves hidden objects alone.
  if (!noRedraw) MarkForRedraw();
  HiddenChanged(hidden);
}

// Acts on static texts and group boxes alone. Unlike the font setters it does not compare first,
// so setting the same alignment again still marks a redraw.
void VFormObject::SetAlignment(int16_t code) {
  if (fRecord->type != kRecordText && fRecord->type != kRecordGroupBox) return;
  fRecord->alignment = code;
  MarkForRedraw();
}

void VFormObject::SetFont(int16_t font) {
  if (fRecord->font == font) return;
  fRecord->font = font;
  MarkForRedraw();
}

void VFormObject::SetFontStyle(uint8_t style) {
  if (fRecord->style == style) return;
  fRecord->style = style;
  MarkForRedraw();
}

void VFormObject::SetFontSize(int16_t size) {
  if (fRecord->size == size) return;
  fRecord->size = size;
  MarkForRedraw();
}

// The two functions returned hold the context by reference, so the sources must not be used after
// the context is gone. RecomputeText uses them for a single expansion only.
ReferenceSources FormTextSources(VFormContext& context) {
  ReferenceSources sources;
  sources.formTable = context.GetTable();
  sources.variable = [&context](const unsigned char* name, bool interprocess, LangValue& value) {
    const uint8_t scope = interprocess ? kScopeInterprocess : kScopeProcess;
    if (VQ9Variables* table = context.GetObjectVariables(scope)) return table->GetVariable(name, value);
    return CurrentLanguageTask() && ReadVariable(nullptr, scope, name, value);
  };
  sources.field = [&context](int16_t table, int16_t field, LangValue& value) {
    FormEntry* entry = context.GetEntryContext();
    if (!entry) return false;
    RuntimeObjectRecord record;
    record.type = kRecordField;
    // Records name the form's own table by 0, so a reference to that table is translated back. On
    // a form of table 4, a reference to field 2 of table 4 becomes index 0, field 2; one to table
    // 7 keeps 7.
    record.tableIndex = table == context.GetTable() ? 0 : table;
    record.fieldNumber = field;
    return entry->ReadFieldValue(record, value);
  };
  return sources;
}

bool VFormObject::IsInteractive() const {
  return fRecord->type == kRecordField || fRecord->type == kRecordActive || fRecord->type == kRecordSubform ||
         fRecord->type >= kRecordListBox;
}

bool VFormObject::CanTakeFocus(int16_t) const { return false; }
void VFormObject::HandleMouseDown(int32_t, int16_t, int16_t) {}
bool VFormObject::HandleKey(uint8_t, int16_t, uint16_t) { return false; }
void VFormObject::GainFocus(int16_t) { PostFormEvent(kEventGettingFocus, 0); }

bool VFormObject::LoseFocus(bool validate) {
  if (validate) PostFormEvent(kEventLosingFocus, 2);
  return true;
}

// These keys are the form's by default rather than the object's. The set is emptied first, so an
// override can call this and then add or remove keys.
void VFormObject::GetFormKeys(FormKeySet* keys) const {
  keys->reset();
  keys->set(kFormKeyEnter);
  keys->set(kFormKeyTab);
  keys->set(kFormKeyReturn);
}

bool VFormObject::IsFormKey(uint8_t character) const {
  FormKeySet keys;
  GetFormKeys(&keys);
  return keys.test(character);
}

bool VFormObject::DoHandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) {
  ObjectOperationScope scope(*this, true);
  return HandleKey(character, keyType, modifiers);
}

void VFormObject::DoHandleWheel(int32_t lines, int16_t v, int16_t h) {
  ObjectOperationScope scope(*this, true);
  HandleWheel(lines, v, h);
}

void VFormObject::DoPress() {
  ObjectOperationScope scope(*this, true);
  Press();
}

void VFormObject::DoActivate(bool active, bool windowChange) {
  ObjectOperationScope scope(*this, true);
  Activate(active, windowChange);
}

bool VFormObject::DoValidate(int16_t reason) {
  ObjectOperationScope scope(*this, true);
  return Validate(reason);
}

// A detail object of a list with no current row has no row to take the focus in.
void VFormObject::DoGainFocus(int16_t how) {
  // Both conditions are needed: with rows present but none entered, the object may still gain the
  // focus.
  if (const auto* rows = dynamic_cast<const VFormListContext*>(fContext);
      rows && IsInDetailArea(false) && rows->EnteredRow() < 0 && rows->RowCount() == 0)
    return;
  ObjectOperationScope scope(*this, true);
  GainFocus(how);
}

bool VFormObject::DoLoseFocus(bool validate) {
  // Validation comes first and can refuse; LoseFocus is then not called and the object keeps the
  // focus. DoValidate sets up and ends its own port and clip before the scope below begins.
  if (validate && !DoValidate(kValidateLeaving)) return false;
  ObjectOperationScope scope(*this, true);
  return LoseFocus(validate);
}

void VFormObject::DoOpen() {
  ObjectOperationScope scope(*this, false);
  // Recording the place before Open makes the first CheckMoved report any move that happens from
  // here on, instead of merely noting where the object is.
  fLastWindowRect = GetWindowRect();
  fRectSeen = true;
  Open();
}

void VFormObject::DoClose() {
  ObjectOperationScope scope(*this, false);
  Close();
}

int16_t VFormObject::GetMethodId() const {
  return fRecord->type == kRecordField || fRecord->type == kRecordActive ? fRecord->methodNumber : 0;
}

// The words are filled for a field or active object even when it has no method, but the answer is
// then false. Callers that want only usable events must look at the answer, as IsEventEnabled
// does.
bool VFormObject::GetEventMask(uint32_t words[kStoredEventWords]) const {
  if (fRecord->type != kRecordField && fRecord->type != kRecordActive) {
    words[0] = words[1] = 0;
    return false;
  }
  words[0] = fRecord->eventWords[0];
  words[1] = fRecord->eventWords[1];
  return fRecord->methodNumber != 0;
}

bool VFormObject::IsFocusObject() const { return fContext && fContext->GetFocusObject() == this; }

bool VFormObject::IsEventEnabled(int32_t event, int32_t* effective) const {
  uint32_t words[kStoredEventWords] = {0, 0};
  // An object without a method has only the events every object has.
  if (!GetEventMask(words)) words[0] = words[1] = 0;
  return FormEventEnabled(FormEventMask::FromStored(words[0], words[1]), event, effective);
}

void VFormObject::GetBoundReference(PointerRecord* out) const {
  *out = NilPointerRecord();
  if (fRecord->type == kRecordField && fRecord->fieldNumber > 0) {
    *out = TablePointerRecord(fRecord->tableIndex > 0 ? fRecord->tableIndex : fContext->GetTable(), fRecord->fieldNumber, 0);
  } else if (fRecord->type == kRecordActive && !fRecord->variable.empty()) {
    unsigned char name[32];
    *out = VariablePointerRecord(VariableScope(), VariableName(name), -1);
  }
}

// Runs the object's method for an event and gives its result as a long. The answer is 0 when there
// is no method, the event is not enabled, the code cannot be loaded, no task is running or the
// event takes no result. The loaded code is kept for later events until ReleaseMethodCode.
int32_t VFormObject::CallObjectMethod(int32_t event) {
  const int16_t number = GetMethodId();
  if (number == 0) return 0;
  int32_t effective = event;
  if (!IsEventEnabled(event, &effective)) return 0;
  if (!fMethodCode) {
    int32_t header[2];
    fMethodCode = LoadMethodCode(number, &fMethodCodeCount, header);
    if (!fMethodCode) return 0;
  }
  LanguageTask* task = CurrentLanguageTask();
  if (!task) return 0;
  ++fMethodNesting;
  // The method's reference to the current object is this object's, for the time it runs.
  PointerRecord self;
  GetBoundReference(&self);
  void* const savedSelf = task->selfObject;
  // The task holds the address of a local record, so the previous pointer has to be put back
  // before this method returns. Saving it also lets methods nest: an inner object's method ends
  // and the outer one finds its own self again.
  task->selfObject = &self;
  // The count's sign tells the runner the code's form (negative: structured), so it passes as is.
  int32_t answer = 0;
  const TbHandle code = fMethodCode;
  const int16_t count = fMethodCodeCount;
  // The lines are borrowed for this run and must be given back on the way out, with the same
  // pointer, after either kind of run.
  MethodLines* lines = fMethodLines.Lend(code, count);
  // The effective event, which IsEventEnabled may have replaced, decides both this choice and what
  // the method is told, not the event passed in.
  if (FormEventRunsWithoutResult(effective)) {
    RunObjectMethod(code, count, fContext, uint8_t(effective), 0, nullptr, number, lines);
  } else if (TbHandle result = NewParameterBlock(nullptr, 0)) {
    // A fresh undefined result: what the method leaves in it, as a long, is the answer.
    RunObjectMethod(code, count, fContext, uint8_t(effective), 0, result, number, lines);
    answer = ValueToLong(*reinterpret_cast<LangValue*>(*result));
    DisposeParameterBlock(result, 0);
  }
  fMethodLines.GiveBack(lines);
  task->selfObject = savedSelf;
  --fMethodNesting;
  return answer;
}

// With an entry context the event goes through it, along with the mode; otherwise the context
// delivers it directly and the mode is not used. The validating state is on only while a
// losing-focus event is being sent.
int32_t VFormObject::PostFormEvent(int16_t event, int16_t mode) {
  if (FormEntry* entry = fContext->GetEntryContext()) {
    if (event == kEventLosingFocus) entry->SetValidating(true);
    const int32_t result = entry->SendFormEvent(this, event, mode);
    if (event == kEventLosingFocus) entry->SetValidating(false);
    return result;
  }
  return fContext->DeliverObjectEvent(this, event);
}

// The mouse's events come at every move: only to an object or form that asks for them.
bool VFormObject::WantsMouseEvent(int16_t event) const {
  int32_t effective = event;
  return IsEventEnabled(event, &effective) || fContext->FormWantsEvent(event);
}

void VFormObject::DoMouseEnter() {
  // The object's own reaction comes before the method's or form's event and happens whether or not
  // anyone asked for that event. Leaving and moving follow the same order.
  MouseEnter();
  if (WantsMouseEvent(kEventMouseEnter)) PostFormEvent(kEventMouseEnter, 0);
}

void VFormObject::DoMouseLeave() {
  MouseLeave();
  if (WantsMouseEvent(kEventMouseLeave)) PostFormEvent(kEventMouseLeave, 0);
}

void VFormObject::DoMouseMove(int16_t v, int16_t h) {
  MouseMove(v, h);
  if (WantsMouseEvent(kEventMouseMove)) PostFormEvent(kEventMouseMove, 0);
}

bool VFormObject::HitTestVisible(int16_t v, int16_t h) const {
  return !fRecord->IsHidden() && GetWindowRect().Contains(v, h);
}

const AreaDragDropRecord* VFormObject::GetDragDropProperties() const {
  const uint8_t type = fRecord->type;
  if (!fRecord->dragDrop || (type != kRecordField && type != kRecordActive && type != kRecordListBox)) return nullptr;
  return &*fRecord->dragDrop;
}

ObjectRect VFormObject::GetWindowRect() const { return fContext->LocalToWindow(fRecord->rect, -1); }

// Does not look at the hidden flag, since its purpose is to repaint the place of an object that is
// disappearing. A record without a runtime object has no context to tell, so nothing happens.
void RedrawUnderObject(const RuntimeObjectRecord& record) {
  if (record.runtime) record.runtime->GetContext()->InvalidateFormRect(record.rect);
}

// Answers false, with the painter's colours untouched, for record types that take no colours from
// here.
bool VFormObject::PrepareColors(VPainter& painter) const {
  switch (fRecord->type) {
    case kRecordField:
    case kRecordRect:
    case kRecordRoundRect:
    case kRecordOval:
    case kRecordLine:
    case kRecordText:
    case kRecordGroupBox:
    case kRecordActive:
    case kRecordMatrix: break;
    default: return false;
  }
  // Colour numbers read as the palette does, black and white exchanged for the background: a record
  // that names colour 0 for both shows black on white. A colour a method gave as RGB comes first.
  int32_t fore = -1, back = -1;
  PaletteIndexToRGB(fRecord->foreColor, fRecord->backColor, &fore, &back);
  if (fRecord->foreRGB >= 0) fore = fRecord->foreRGB;
  if (fRecord->backRGB >= 0) back = fRecord->backRGB;
  // A colour is held as red, green, blue from the high byte down and a negative number means none.
  // So 0xFF8000 becomes RGB(255, 128, 0), and -1 gives the fallback: black for text, white for the
  // background.
  const auto color = [](int32_t rgb, COLORREF none) {
    return rgb < 0 ? none : RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
  };
  painter.SetTextRGB(color(fore, RGB(0, 0, 0)));
  painter.SetBackRGB(color(back, RGB(255, 255, 255)));
  return true;
}

void VFormObject::Invalidate() {
  if (!fRecord->IsHidden()) fContext->InvalidateFormRect(fRecord->rect);
}

// Fields and active objects are disabled only by code. Of the other types, those up to
// kRecordPicture2 always count as disabled and those after it do not, so this test depends on the
// order of the type constants.
bool VFormObject::IsDisabled() const {
  if (fDisabledByCode) return true;
  if (fRecord->type != kRecordActive) return fRecord->type != kRecordField && fRecord->type <= kRecordPicture2;
  return false;
}

// False means that nothing was drawn, because the look has no handler or the object no counterpart
// in it, and the caller has to draw the object another way. A negative state keeps the one that
// VIObj worked out.
bool VFormObject::DrawInFormLook(VPainter& painter, int16_t margin, int32_t state) {
  VI_Handler* handler = FormLookHandler(*fContext, fRecord->look);
  if (!handler) return false;
  VIObj object(this);
  if (object.data.objectType == kNoObjectType) return false;
  if (state >= 0) object.hiliteState = state;
  if (fRecord->type == kRecordActive && fRecord->kind == kActiveDefaultButton) object.data.flags |= kIObjDefaultRing;
  DrawInterfaceObject(painter, object, handler, margin);
  return true;
}

// The result points to a buffer inside the object, so the next call overwrites it.
const unsigned char* VFormObject::FormatPString() const {
  ToPString(fRecord->format, fFormatP);
  return fFormatP;
}

// The buffer holds a length byte and up to 31 characters, hence the 31 for 32 bytes: a name of 40
// characters is cut to its first 31. The caller's buffer is returned so that the call can stand as
// an argument.
const unsigned char* VFormObject::VariableName(unsigned char buffer[32]) const {
  ToPString(fRecord->variable, buffer, 31);
  return buffer;
}

uint8_t VFormObject::VariableScope() const {
  return (fRecord->flags & kRecordFlagInterprocess) ? kScopeInterprocess : kScopeProcess;
}

bool VFormObject::GetValue(LangValue& value) const {
  // Reset first, so a failed read leaves an undefined value rather than the caller's old one.
  value = LangValue();
  if (fRecord->type == kRecordField) {
    FormEntry* entry = fContext->GetEntryContext();
    return entry && entry->ReadFieldValue(*fRecord, value);
  }
  if (fRecord->type != kRecordActive || fRecord->variable.empty()) return false;
  unsigned char name[32];
  if (VQ9Variables* table = fContext->GetObjectVariables(VariableScope()))
    return table->GetVariable(VariableName(name), value);
  if (!CurrentLanguageTask()) return false;
  return ReadVariable(nullptr, VariableScope(), VariableName(name), value);
}

// False is given only when the entry refused the last field write. Having nowhere to store, such
// as no entry context, no variable name or no running task, counts as true, so true does not prove
// that a value was stored.
bool VFormObject::SetValue(const LangValue& value) {
  if (fRecord->type == kRecordField) {
    FormEntry* entry = fContext->GetEntryContext();
    if (!entry) return true;
    // A field is redrawn only when the write reports success, while a variable is redrawn after
    // each store, even of an equal value.
    if (entry->WriteFieldValue(*fRecord, value)) Invalidate();
    return !entry->LastWriteRefused();
  }
  if (fRecord->type != kRecordActive || fRecord->variable.empty()) return true;
  unsigned char name[32];
  if (VQ9Variables* table = fContext->GetObjectVariables(VariableScope())) {
    table->SetVariableConverting(VariableName(name), value, true, false);
  } else {
    if (!CurrentLanguageTask()) return true;
    StoreVariableConverting(nullptr, VariableScope(), VariableName(name), value, true, false);
  }
  Invalidate();
  return true;
}

// Changes which element of the array is current, not the elements themselves: the array's value is
// read, its current index replaced and the value put back in the same entry. False means no
// variable table, no such variable or a variable that is not a choice array.
bool VFormObject::StoreArrayCurrentElement(int32_t item) {
  unsigned char name[32];
  VariableName(name);
  VQ9Variables* table = fContext->GetObjectVariables(VariableScope());
  if (!table && CurrentLanguageTask()) table = GetVariableTable(nullptr, VariableScope());
  TbHandle entry = table ? table->GetEntry(name) : nullptr;
  LangValue array;
  if (!entry || !table->GetVariable(name, array) || !IsChoiceArray(array.tag)) return false;
  array.array.current = int16_t(item);
  table->StoreEntry(entry, &array, true);
  Invalidate();
  return true;
}

uint8_t VFormObject::GetValueType() const {
  LangValue value;
  return GetValue(value) ? value.tag : kLangUndefined;
}

double VFormObject::GetRealValue() const {
  LangValue value;
  if (!GetValue(value)) return 0;
  double number = 0;
  // Eight-byte integers are left out on purpose of the test and read as 0, like texts without a
  // number or a missing value.
  const bool numeric = value.tag != kLangLong8 && LangValueNumber(value, &number);
  return numeric ? number : 0;
}

// Goes through the real value, so fractions are cut toward zero: 3.9 gives 3 and -3.9 gives -3.
int32_t VFormObject::GetLongValue() const { return int32_t(GetRealValue()); }

void VFormObject::SetRealValue(double number) {
  LangValue value;
  value.tag = kLangReal;
  value.real = number;
  SetValue(value);
}

bool VFormObject::SetTextValue(const std::string& text) {
  LangValue value;
  value.tag = kLangText;
  // The length is a signed 16-bit number, so a longer text is cut at 32767 bytes: of 40000 bytes
  // the first 32767 are stored.
  value.text.length = int16_t(std::min<size_t>(text.size(), INT16_MAX));
  value.text.handle = nullptr;
  if (value.text.length > 0) {
    value.text.handle = NewMemHandle(value.text.length);
    if (!value.text.handle) return false;
    std::memcpy(*value.text.handle, text.data(), size_t(value.text.length));
  }
  const bool stored = SetValue(value);
  // The handle made above belongs to this method and is disposed of here whether or not SetValue
  // accepted the text. An empty text has no handle at all and is still stored.
  DisposeValue(value);
  return stored;
}

// Only the three text types count; a number is not converted and gives false. An empty text gives
// true with an empty string, so the answer tells it apart from no text.
bool VFormObject::GetValueString(std::string* out) const {
  out->clear();
  LangValue value;
  if (!GetValue(value)) return false;
  if (value.tag != kLangShortString && value.tag != kLangText && value.tag != kLangFixedString) return false;
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (!LangValueText(value, &chars, &length)) return false;
  out->assign(reinterpret_cast<const char*>(chars), size_t(length));
  return true;
}

void VFormObject::SetLongValue(int32_t number) {
  LangValue value;
  value.tag = kLangLong;
  value.longValue = number;
  SetValue(value);
}

// Gives null when memory runs out, so the result has to be checked. Active kinds not named here
// become plain controls, and other record types become the base class, which only draws itself.
VFormObject* NewFormObject(VFormContext* context, RuntimeObjectRecord* record, int32_t page) {
  // Graph areas are plug-in areas: drawn by the plug-in their format names, a frame without it.
  if (IsPluginAreaRecord(record)) return new (std::nothrow) VFormObject_Plugin(context, record, page);
  switch (record->type) {
    case kRecordField: return new (std::nothrow) VFormObject_Control(context, record, page);
    case kRecordActive:
      switch (record->kind) {
        case kActiveList: return new (std::nothrow) VFormObject_List(context, record, page);
        case kActiveScrollArea: return new (std::nothrow) VFormObject_Array(context, record, page);
        case kActivePictureMenu: return new (std::nothrow) VFormObject_PictureMenu(context, record, page);
        case kActivePictureButton: return new (std::nothrow) VFormObject_PictureButton(context, record, page);
        case kActivePopUp: case kActiveDropDownList: case kActivePopUpList:
          return new (std::nothrow) VFormObject_ChoiceList(context, record, page);
        case kActiveBevelButton: case kActiveBevelCheck: case kActiveBevelRadio:
          return new (std::nothrow) VFormObject_BevelButton(context, record, page);
        case kActiveThermometer: case kActiveRuler: case kActiveDial: case kActiveButtonGrid:
          return new (std::nothrow) VFormObject_Indicator(context, record, page);
        case kActiveTabControl: return new (std::nothrow) VFormObject_TabControl(context, record, page);
        case kActiveComboBox: return new (std::nothrow) VFormObject_ComboBox(context, record, page);
        default: return new (std::nothrow) VFormObject_Control(context, record, page);
      }
    case kRecordListBox: return new (std::nothrow) VFormGrid(context, record, page);
    case kRecordSubform: return new (std::nothrow) VFormObject_Subform(context, record, page);
    default: return new (std::nothrow) VFormObject(context, record, page);
  }
}

// The owned object of a picture: its bitmap and what it was made from, so that a picture whose
// bytes and size stay the same is played once, however often the object is drawn.
struct VFormObject::CachedPicture {
  std::unique_ptr<VCachedBitmap> bitmap;
  uint64_t source = 0;  // hash of the picture's and the mask's bytes
  int32_t width = 0;
  int32_t height = 0;
};

namespace {

// FNV-1a over the handle's bytes; a null handle counts as none.
uint64_t HashHandle(TbHandle handle, uint64_t hash) {
  constexpr uint64_t kPrime = 1099511628211ull;
  // A missing handle still changes the hash, by one multiplication, so the mask's step takes part
  // in the result even when there is no mask.
  if (!handle || !*handle) return hash * kPrime;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*handle);
  for (int32_t i = 0, n = TbGetHandleSize(handle); i < n; ++i) hash = (hash ^ bytes[i]) * kPrime;
  return hash;
}

}  // namespace

void VFormObject::ReleaseOwnedObject() { fOwnedObject.reset(); }

void VFormObject::DrawCachedPicture(const VPainter& painter, TbHandle picture, TbHandle mask, const TbRect& rect,
                                    bool fresh) const {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!picture || width <= 0 || height <= 0) return;
  // Printers and recordings get the picture itself, not a bitmap made at screen size. The cache is
  // neither used nor changed.
  if (painter.IsPrinting() || painter.IsRecording()) {
    TbDrawPicture(picture, &rect);
    return;
  }
  // The picture's hash is the starting value for the mask's, so one number covers both in order,
  // and changing either one makes a new bitmap.
  const uint64_t source = HashHandle(mask, HashHandle(picture, 14695981039346656037ull));
  // Only the size counts, not the place: a 100 by 50 picture that moves keeps its bitmap, while
  // widening it to 120 makes a new one. A missing bitmap is also tried again here at the next
  // draw. The caller can force a new one with fresh.
  if (fresh || !fOwnedObject || !fOwnedObject->bitmap || fOwnedObject->source != source ||
      fOwnedObject->width != width || fOwnedObject->height != height) {
    fOwnedObject.reset(new (std::nothrow) CachedPicture);
    if (fOwnedObject) {
      fOwnedObject->bitmap.reset(VCachedBitmap::VCachedBitmapFromPictures(picture, mask, width, height));
      fOwnedObject->source = source;
      fOwnedObject->width = width;
      fOwnedObject->height = height;
    }
  }
  VCachedBitmap* bitmap = fOwnedObject ? fOwnedObject->bitmap.get() : nullptr;
  if (!bitmap || !bitmap->GetBitmap()) {
    TbDrawPicture(picture, &rect);  // no memory for the bitmap
    return;
  }
  bitmap->DrawStretched(rect, false, kRGBWhite);
}
