/*
 * Holds one shown form at run time: it takes a form record, hangs a run-time object on its object
 * records, and passes drawing, mouse, keys, timer and events to them. SetForm is the point where a
 * form comes in, whether loaded, reloaded or handed over, and it deletes the previous objects, so
 * object pointers do not outlive it. OpenForm then opens the objects, loads values, sends the load
 * event and sets the focus; CloseForm undoes this in turn. Events go through the entry context if
 * a parent supplies one, else to the object methods and then the form method. Page changes asked
 * for by a method wait in fPendingPage until ShowPendingPage.
 */
#include "forms/runtime/VFormContext.h"

#include <algorithm>
#include <utility>

#include "forms/runtime/ExternalControls.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/FormSizeRule.h"
#include "forms/runtime/FormSplitters.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "language/callback/PluginNotifiers.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "platform/porting/TbTime.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr uint8_t kKeyTab = 9;
constexpr uint16_t kShiftKey = 0x0200;
constexpr int16_t kFormMethodMissing = -1;

}  // namespace

VFormContext::VFormContext(VFormContext* parent) : fParent(parent) {}

// Table index 0 stands for the form's own table, so a field object without a table of its own
// follows fTable.
TbHandle VFormContext::GetFieldDescriptor(int16_t tableIndex) const {
  return GetTableDescriptor(tableIndex != 0 ? tableIndex : fTable);
}

// The objects hang on records inside fForm, so they are deleted here, while the form still exists;
// fForm itself is released after this body.
VFormContext::~VFormContext() {
  ForgetRunningForm(this);
  DisposeFormObjects();
  fMethodLines.DisposeCode(&fMethodCode, &fMethodCodeCount);
}

// The pointer is cleared after the delete because the object lists skip records with a null
// runtime, and because a second call then deletes nothing twice.
void VFormContext::DisposeFormObjects() {
  if (fForm)
    for (ObjectChain& chain : fForm->pages)
      for (auto& record : chain) {
        delete record->runtime;
        record->runtime = nullptr;
      }
}

// A form without a table, or with one that cannot be reached, gives kNoRecord and the table is not
// asked.
int32_t VFormContext::CurrentRecordNumber() const {
  return fTable > 0 && TableReachable(fTable) ? CurrentRecordOf(fTable) : kNoRecord;
}

// The base class has no entry context of its own, so the question climbs the parents. Null at the
// top tells the callers here to run the methods themselves.
FormEntry* VFormContext::GetEntryContext() { return fParent ? fParent->GetEntryContext() : nullptr; }

// GetFormSize adds fContentLeft to the width, and this takes it off again: a total of 500 with
// content starting at 80 gives a right edge of 420. A form narrower than the strip gives 0, not a
// negative width.
ObjectRect VFormContext::GetContentRect() const {
  int16_t width = 0, height = 0;
  GetFormSize(&width, &height);
  // The form's size holds the strip before the content (a navigation palette); the content does not.
  return ObjectRect{0, 0, height, int16_t(std::max<int32_t>(width - fContentLeft, 0))};
}

// Moves left and right alike, so the width stays: with fContentLeft 80, a rectangle from 10 to 50
// becomes 90 to 130. The row is of no use to a form that is not a list.
ObjectRect VFormContext::LocalToWindow(const ObjectRect& rect, int32_t) const {
  return ObjectRect{rect.top, int16_t(rect.left + fContentLeft), rect.bottom, int16_t(rect.right + fContentLeft)};
}

void VFormContext::UpdateView() {
  for (VFormObject* o : CurrentObjects()) o->Invalidate();
}

void VFormContext::UpdateObjects() {
  for (VFormObject* o : AllObjects()) o->UpdateIfNeeded();
}

// Objects are drawn in chain order, so a later one covers an earlier one; ObjectAtPoint picks the
// last hit for the same reason.
void VFormContext::DrawContent(VPainter& painter) {
  const std::vector<VFormObject*> objects = CurrentObjects();
  for (VFormObject* o : objects) o->Draw(painter);
  // An open list lies over the objects after its own.
  for (VFormObject* o : objects)
    if (o->IsPoppedUp()) o->Draw(painter);
}

// Takes ownership of the form; null leaves the context empty, on page 0. The focus is dropped
// without DoLoseFocus, so a value being typed is not checked here. A caller that needs the check
// moves the focus away first.
void VFormContext::SetForm(std::unique_ptr<FormRecord> form, int16_t table) {
  // The focus is an object of the form being replaced, gone with it.
  fFocus = nullptr;
  fFocusItem = -1;
  fMouseObject = nullptr;
  DisposeFormObjects();
  // Another form's method is not this one's.
  if (fMethodLoaded && !fMethodOwn && (!form || !fForm || form->methodNumber != fForm->methodNumber)) {
    // With fMethodLoaded cleared, the next event loads the new form's method. Code given through
    // SetFormMethodCode is kept across forms, as is code whose method number stays the same. The
    // comparison needs the old form, so it comes before fForm is replaced.
    fMethodLines.DisposeCode(&fMethodCode, &fMethodCodeCount);
    fMethodLoaded = false;
  }
  fForm = std::move(form);
  fTable = table;
  // A form of its own look shows in it; one without keeps the look its context was given.
  if (fForm && fForm->look != 0) fLook = fForm->look;
  // Pages count from 1; page 0 holds the objects shown with whichever page is current, and is all
  // there is when pageCount is 0.
  fCurrentPage = fForm && fForm->pageCount > 0 ? 1 : 0;
  // Comes last, so that the form, table, look and page are already set when NewFormObject receives
  // this context.
  CreateFormObjects();
}

// Overwrites record->runtime without deleting what was there, so the records must not have objects
// yet; SetForm calls it on a form just taken over.
void VFormContext::CreateFormObjects() {
  if (!fForm) return;
  for (size_t page = 0; page < fForm->pages.size(); ++page)
    for (auto& record : fForm->pages[page]) record->runtime = NewFormObject(this, record.get(), int32_t(page));
}

// Frees the code held before and marks the new code as the context's own, which exempts it from
// the resource check in RunFormMethodForEvent. The form's methodNumber must still be other than 0,
// or that method returns before running it.
void VFormContext::SetFormMethodCode(TbHandle code, int16_t lineCount) {
  fMethodLines.DisposeCode(&fMethodCode, &fMethodCodeCount);
  fMethodCode = code;
  fMethodCodeCount = lineCount;
  fMethodLoaded = true;
  fMethodOwn = true;
  fMethodError = 0;
}

// A stamp or form number of 0 means there is no resource to compare with, so such a form is not
// reloaded.
bool VFormContext::ReloadChangedForm() {
  if (!fForm || fForm->stamp == 0 || fForm->formNumber == 0) return false;
  // The check gets a copy, so the form in use keeps its stamp even if the reload then fails.
  uint32_t stamp = fForm->stamp;
  if (!HasFormResourceChanged(&stamp, fForm->formNumber)) return false;
  std::unique_ptr<FormRecord> form;
  // A form that can no longer be read stays as it is.
  if (LoadForm(fForm->formNumber, fTable, &form, fForm->userForm) != 0 || !form) return false;
  // Carrying the method number over makes SetForm see the same method and keep the code already
  // loaded.
  form->methodNumber = fForm->methodNumber;
  // SetForm goes back to page 1, so the page is remembered and restored if it still exists: page 5
  // of a form now cut to 3 pages ends on page 1.
  const int16_t page = fCurrentPage;
  SetForm(std::move(form), fTable);
  if (page >= 1 && page <= fForm->pageCount) fCurrentPage = page;
  UpdateView();
  return true;
}

bool VFormContext::LoadFormObjects(int16_t number, int16_t table, int16_t* error) {
  std::unique_ptr<FormRecord> form;
  *error = LoadForm(number, table, &form);
  // A load that reports no error but yields no form counts as not found, so success here means
  // that there is a form. On failure the form already shown is untouched.
  if (*error == 0 && !form) *error = kFormNotFound;
  if (*error != 0) return false;
  SetForm(std::move(form), table);
  return true;
}

bool VFormContext::LoadFormObjects(int16_t table, const std::string& name, int16_t* error) {
  std::unique_ptr<FormRecord> form;
  *error = LoadTableForm(table, name, &form);
  if (*error != 0) return false;
  SetForm(std::move(form), table);
  return true;
}

// Returns the page that was current before, also when the request is refused or changes nothing.
// Unlike ShowPage it accepts page 0, and it neither moves the focus, loads values nor redraws.
int16_t VFormContext::SetCurrentPage(int16_t page) {
  const int16_t previous = fCurrentPage;
  if (!fForm || page < 0 || page > fForm->pageCount || page == previous) return previous;
  TellPageLeft();
  fCurrentPage = page;
  TellPageShown();
  FollowPageWithControls();
  return previous;
}

// Reads fCurrentPage, so it must run before the page changes, and TellPageShown after. Page 0 is
// not announced, as it is never left.
void VFormContext::TellPageLeft() {
  if (fCurrentPage > 0)
    for (VFormObject* o : AllObjects()) o->PageLeft(fCurrentPage);
}

void VFormContext::TellPageShown() {
  if (fCurrentPage > 0)
    for (VFormObject* o : AllObjects()) o->PageShown(fCurrentPage);
}

// Looks at this context's own window, not a parent's: a context without one leaves the external
// controls alone.
void VFormContext::FollowPageWithControls() {
  if (!fWindow) return;
  UpdateExternalControls(*fWindow, fCurrentPage);
  ShowExternalControls(*fWindow, fCurrentPage);
}

bool VFormContext::ShowPage(int16_t page) {
  if (!fForm || page < 1 || page > fForm->pageCount) return false;
  if (page == fCurrentPage) return true;
  // An object on page 0 stays visible on the new page, so it keeps the focus; one on a numbered
  // page gives it up.
  if (fFocus && fFocus->GetPage() != 0) SetFocusObject(nullptr, kFocusByCode);
  // Invalidates the old page's objects while CurrentObjects still returns them; the second call
  // below does the same for the new page.
  UpdateView();
  TellPageLeft();
  fCurrentPage = page;
  TellPageShown();
  // Page 0 objects were already showing their values, so just those of the new page load theirs.
  for (VFormObject* o : CurrentObjects())
    if (o->GetPage() == page) o->LoadValue(false);
  UpdateView();
  FollowPageWithControls();
  if (!fFocus) SetFocusObject(NextEnterableObject(nullptr, true), kFocusByCode);
  return true;
}

void VFormContext::ShowPendingPage() {
  const int16_t page = fPendingPage;
  // Cleared before the page is shown, so a nested call does not show it again and a page requested
  // meanwhile is kept for the next call.
  fPendingPage = 0;
  if (page) ShowPage(page);
}

// Gives a snapshot of pointers it does not own, page 0 first. That order decides drawing, tabbing
// and which of two equal names is found.
std::vector<VFormObject*> VFormContext::CurrentObjects() const {
  std::vector<VFormObject*> out;
  if (!fForm) return out;
  // Printing asks for them several times a record: one allocation each time, not one per doubling.
  const size_t current = fCurrentPage > 0 ? size_t(fCurrentPage) : 0;
  const auto size = [&](size_t page) { return page < fForm->pages.size() ? fForm->pages[page].size() : 0; };
  out.reserve(size(0) + (current > 0 ? size(current) : 0));
  auto add = [&](size_t page) {
    if (page >= fForm->pages.size()) return;
    for (const auto& record : fForm->pages[page])
      if (record->runtime) out.push_back(record->runtime);
  };
  add(0);
  if (current > 0) add(current);
  return out;
}

// Objects on pages not shown are not found, and if a name occurs twice, page 0 wins over the
// current page.
VFormObject* VFormContext::FindFormObjectByName(const std::string& name) const {
  for (VFormObject* o : CurrentObjects())
    if (o->GetRecord()->name == name) return o;
  return nullptr;
}

VFormObject* VFormContext::FindFormObjectByVariable(const std::string& variable) const {
  for (VFormObject* o : CurrentObjects())
    if (o->GetRecord()->type == kRecordActive && o->GetRecord()->variable == variable) return o;
  return nullptr;
}

// An open list comes first, as it is drawn over the rest, and it is returned even if enabledOnly
// is set. Otherwise the last hit wins: if the third and seventh objects both cover the point, the
// seventh is returned.
VFormObject* VFormContext::ObjectAtPoint(int16_t v, int16_t h, bool enabledOnly) const {
  for (VFormObject* o : CurrentObjects())
    if (o->IsPoppedUp() && o->HitTestVisible(v, h)) return o;
  VFormObject* found = nullptr;
  for (VFormObject* o : CurrentObjects())
    if (o->HitTestVisible(v, h) && (!enabledOnly || o->IsInteractive())) found = o;
  return found;
}

VFormObject* VFormContext::NextEnterableObject(VFormObject* from, bool forward) const {
  std::vector<VFormObject*> order = CurrentObjects();
  if (!forward) std::reverse(order.begin(), order.end());
  auto start = std::find(order.begin(), order.end(), from);
  const size_t n = order.size();
  // Starts just after the given object and goes once round: from index 1 of 5 the order is 2, 3,
  // 4, 0, 1. The given object comes last, so it is returned if no other can take the focus. An
  // unknown or null object starts at index 0.
  const size_t first = start == order.end() ? 0 : size_t(start - order.begin()) + 1;
  for (size_t i = 0; i < n; ++i) {
    VFormObject* o = order[(first + i) % n];
    if (o->CanTakeFocusInRow(kFocusByTab, -1)) return o;
  }
  return nullptr;
}

// False means the old object refused to let go, and it is still the focus. Asking for the object
// that already has it succeeds without any event.
bool VFormContext::SetFocusObject(VFormObject* object, int16_t how) {
  if (object == fFocus) return true;
  FormEntry* entry = GetEntryContext();
  // Reset before the objects are told, so an item set by a method that runs during the change is
  // not wiped afterwards.
  fFocusItem = -1;
  if (VFormObject* old = fFocus) {
    if (!old->DoLoseFocus(true)) return false;
    fFocus = nullptr;
    if (entry) entry->SetCurrentObject(nullptr);
  }
  // Set before DoGainFocus, so code run from there already sees the new focus, as does the entry
  // context.
  fFocus = object;
  if (object) {
    if (entry) entry->SetCurrentObject(object->GetRecord());
    object->DoGainFocus(how);
  }
  if (entry) entry->SetUpdateFlags();
  return true;
}

// Measures page 0 and the current page, so the result can differ from page to page. The strip is
// added in 32 bits and then capped: 32760 plus 80 gives 32767 rather than a negative width.
void VFormContext::GetFormSize(int16_t* width, int16_t* height) const {
  if (!fForm) {
    // Nothing to measure: the margins of a new form alone.
    *width = int16_t(-kNewFormMargin + fContentLeft);
    *height = std::max<int16_t>(-kNewFormMargin, fMinimumHeight);
    return;
  }
  std::vector<const RuntimeObjectRecord*> records;
  for (VFormObject* o : CurrentObjects()) records.push_back(o->GetRecord());
  MeasureForm(*fForm, records, width, height);
  *width = int16_t(std::min<int32_t>(*width + fContentLeft, 32767));
  *height = std::max(*height, fMinimumHeight);
}

bool VFormContext::FormWantsEvent(int16_t event) const {
  return IsFormEventEnabled(fForm.get(), event);
}

// The result is 0 on every path. The method is loaded at the first event the form wants and kept
// for later ones.
int32_t VFormContext::RunFormMethodForEvent(int16_t event) {
  if (!fForm || fForm->methodNumber == 0) return 0;
  int32_t effective = event;
  if (!FormEventEnabled(fForm->events, event, &effective)) return 0;
  // Code read from the structure is read again once its resource changed.
  if (fMethodLoaded && !fMethodOwn && HasMethodResourceChanged(&fMethodStamp, fForm->methodNumber)) {
    fMethodLines.DisposeCode(&fMethodCode, &fMethodCodeCount);
    fMethodLoaded = false;
  }
  if (!fMethodLoaded) {
    // Set before the load, so a method that cannot be read is not tried again at each event; it
    // takes a changed resource or another form to clear it.
    fMethodLoaded = true;
    fMethodError = 0;
    int32_t header[2];
    fMethodCode = LoadMethodCode(fForm->methodNumber, &fMethodCodeCount, header);
    fMethodStamp = GetPseudoResourceStamp(kMethodCodeType, fForm->methodNumber, true);
    if (!fMethodCode) fMethodError = kFormMethodMissing;
  }
  if (!fMethodCode || !CurrentLanguageTask()) return 0;
  // The count's sign tells the runner the code's form (negative: structured), so it passes as is.
  const TbHandle code = fMethodCode;
  const int16_t count = fMethodCodeCount;
  // The kept lines are lent for the run and given back after it, so the two calls must stay
  // paired.
  MethodLines* lines = fMethodLines.Lend(code, count);
  RunObjectMethod(code, count, this, uint8_t(effective), 0, nullptr, fForm->methodNumber, lines);
  fMethodLines.GiveBack(lines);
  return 0;
}

// The answer is the object method's; the form method runs second and its result is dropped. A null
// object runs the form method alone.
int32_t VFormContext::DeliverObjectEvent(VFormObject* object, int16_t event) {
  // Neither the object nor the form has a method: nothing would run inside the scopes.
  if ((!object || object->GetMethodId() == 0) && (!fForm || fForm->methodNumber == 0)) return 0;
  FormEventNotifierScope running;
  RunningFormScope form(this);
  const int32_t result = object ? object->CallObjectMethod(event) : 0;
  RunFormMethodForEvent(event);
  return result;
}

void VFormContext::TrackMouse(int16_t v, int16_t h, bool inside) {
  VFormObject* under = inside ? ObjectAtPoint(v, h, false) : nullptr;
  // The first pass after the mouse comes in counts as a move even at the old coordinates, since
  // fMouseKnown was false.
  const bool moved = inside && (!fMouseKnown || v != fMouseV || h != fMouseH);
  fMouseKnown = inside;
  fMouseV = v;
  fMouseH = h;
  if (under != fMouseObject) {
    VFormObject* left = fMouseObject;
    // Recorded before either object is told, so the check after DoMouseLeave can notice that a
    // method changed it.
    fMouseObject = under;
    if (left) left->DoMouseLeave();
    // A method run by the event may have replaced the form, and its objects with it.
    if (fMouseObject != under) return;
    if (under) under->DoMouseEnter();
    // A pass that changes objects sends leave and enter but no move; moves start with the next
    // pass.
    return;
  }
  if (!moved) return;
  if (under) {
    under->DoMouseMove(v, h);
  } else if (!FormWantsEvent(kEventMouseMove)) {
    return;
  } else if (FormEntry* entry = GetEntryContext()) {
    entry->SendFormEvent(nullptr, kEventMouseMove, 0);
  } else {
    RunFormMethodForEvent(kEventMouseMove);
  }
}

void VFormContext::SetFormTimer(int32_t ticks) {
  // Setting a timer also restarts its count, even with the same period.
  fTimerPeriod = ticks;
  fTimerStart = TbTickCount();
}

// The period must be exceeded, not just reached: 60 ticks set at 1000 is not due at 1060 but is at
// 1061. A period of -1 is due on each pass, other negative ones are not due at all.
void VFormContext::TimerIdle() {
  if (fTimerPeriod == 0 || !fForm) return;
  const uint32_t now = TbTickCount();
  // Ticks are compared by their difference, which survives their wrap.
  if (fTimerPeriod != -1 && (fTimerPeriod < 0 || now - fTimerStart <= uint32_t(fTimerPeriod))) return;
  // Restarts from now, so periods missed during a long pause are not made up. It comes before the
  // event, so a timer set by the method that runs is not overwritten.
  fTimerStart = now;
  if (FormEntry* entry = GetEntryContext()) entry->SendFormEvent(nullptr, kEventTimer, 0);
  else RunFormMethodForEvent(kEventTimer);
}

// The form's own event setting gates the whole broadcast: if it is off, the objects are not told
// either.
void VFormContext::BroadcastFormEvent(int16_t event) {
  if (!FormWantsEvent(event)) return;
  FormEventNotifierScope running;
  RunningFormScope form(this);
  // Calls the object methods directly, since DeliverObjectEvent would run the form method once per
  // object; here it runs once, at the end.
  for (VFormObject* o : CurrentObjects()) o->CallObjectMethod(event);
  RunFormMethodForEvent(event);
}

void VFormContext::OpenForm() {
  // Must come first, as it may replace the objects that the steps below open.
  ReloadChangedForm();
  {
    // Puts the flag back when the block ends, however it ends. The load event is sent after that,
    // so FormOpening gives 0 to the methods it runs.
    struct OpeningScope {
      bool& flag;
      const bool was = std::exchange(flag, true);
      ~OpeningScope() { flag = was; }
    } opening{fOpeningForm};
    // Skips 0 when the counter wraps, because FormOpening uses 0 for no opening.
    if (++fOpenings == 0) fOpenings = 1;
    // Objects on hidden pages are opened too, but load no value here; ShowPage loads theirs when
    // their page comes up.
    for (VFormObject* o : AllObjects()) {
      o->DoOpen();
      o->CheckMoved();
    }
    TellPageShown();
    for (VFormObject* o : CurrentObjects()) o->LoadValue(true);
  }
  if (FormEntry* entry = GetEntryContext()) {
    for (VFormObject* o : CurrentObjects()) entry->SendFormEvent(o, kEventLoad, 0);
    entry->SendFormEvent(nullptr, kEventLoad, 0);
  } else {
    BroadcastFormEvent(kEventLoad);
  }
  UpdateView();
  SetFocusObject(NextEnterableObject(nullptr, true), kFocusByCode);
  // Shows a page that a load method asked for, after the focus is set, so ShowPage can move it on
  // to the new page.
  ShowPendingPage();
}

void VFormContext::CloseForm() {
  // The unload event goes out first, while the objects are still open and the focus is in place.
  if (FormEntry* entry = GetEntryContext()) {
    entry->SendFormEvent(nullptr, kEventUnload, 0);
  } else {
    BroadcastFormEvent(kEventUnload);
  }
  if (!SetFocusObject(nullptr, kFocusByCode)) {
    // A value the entry refuses does not hold a closing form open: its focus goes without the check.
    fFocus->DoLoseFocus(false);
    fFocus = nullptr;
    if (FormEntry* entry = GetEntryContext()) entry->SetCurrentObject(nullptr);
  }
  // The objects hear that their page is left before they are closed, the reverse of opening.
  TellPageLeft();
  for (VFormObject* o : AllObjects()) o->DoClose();
}

std::vector<VFormObject*> VFormContext::AllObjects() const {
  std::vector<VFormObject*> out;
  if (!fForm) return out;
  size_t count = 0;
  for (const ObjectChain& chain : fForm->pages) count += chain.size();
  out.reserve(count);
  for (const ObjectChain& chain : fForm->pages)
    for (const auto& record : chain)
      if (record->runtime) out.push_back(record->runtime);
  return out;
}

// Starts with this context, so its own window wins over a parent's; null means that no window
// shows it.
VFormWindow* VFormContext::FindWindow() const {
  for (const VFormContext* c = this; c; c = c->fParent)
    if (c->fWindow) return c->fWindow;
  return nullptr;
}

// Empty or inverted rectangles are dropped, and without a window there is nothing to redraw. The
// -1 stands for no row.
void VFormContext::InvalidateFormRect(const ObjectRect& rect) {
  if (rect.bottom <= rect.top || rect.right <= rect.left) return;
  if (VFormWindow* window = FindWindow()) window->InvalidateFormRect(LocalToWindow(rect, -1));
}

void VFormContext::Click(int16_t v, int16_t h, int32_t clickCount) {
  // Asks for interactive objects, so a click passes through a disabled object to an enabled one
  // below it.
  VFormObject* object = ObjectAtPoint(v, h, true);
  if (!object) return;
  if (FormEntry* entry = GetEntryContext(); entry && !entry->AcceptClick(object)) return;
  // A splitter follows the mouse, moving and resizing the objects around it, rather than taking the click.
  if (object->IsSplitter(nullptr)) {
    DragSplitter(*this, *object);
    return;
  }
  // A button that cancels takes no focus: the area being typed in is dropped with the entry, not checked.
  const RuntimeObjectRecord& r = *object->GetRecord();
  const bool cancels = r.type == kRecordActive && r.action == kActionCancel;
  if (!cancels && object->CanTakeFocus(kFocusByClick) && object != fFocus && object->ClickTakesFocus(v, h))
    SetFocusObject(object, kFocusByClick);
  object->HandleMouseDown(clickCount, v, h);
  // Waits until the object has handled the click, as the page change may move the focus and
  // redraw.
  ShowPendingPage();
}

bool VFormContext::Key(uint8_t character, uint16_t modifiers, int16_t keyType) {
  if (character == kKeyTab) {
    // An object that uses Tab itself gets it first; if it declines, Tab moves the focus as usual.
    if (fFocus && fFocus->HandlesTab() && fFocus->DoHandleKey(character, keyType, modifiers)) return true;
    // Shift reverses the direction. If the focus object is the sole candidate it is found again,
    // and SetFocusObject then does nothing.
    SetFocusObject(NextEnterableObject(fFocus, (modifiers & kShiftKey) == 0), kFocusByTab);
    return true;
  }
  const bool handled = fFocus && fFocus->DoHandleKey(character, keyType, modifiers);
  ShowPendingPage();
  return handled;
}

// One limit is enough, such as a minWidth of 300 with the rest open; a context without a form has
// none.
bool HasSizeLimits(const VFormContext& context) {
  const FormRecord* form = context.GetForm();
  return form && (form->minWidth > 0 || form->minHeight > 0 || form->maxWidth < kFormSizeUnlimited ||
                  form->maxHeight < kFormSizeUnlimited);
}
