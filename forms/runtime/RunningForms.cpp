/*
 * Keeps two lists of form contexts per process number: those delivering an event, innermost last,
 * and those shown, latest last. RunningForm takes the back of the first list, or of the second
 * when nothing is being delivered, and the plug-in services in the unnamed namespace start from
 * its answer at each call. InstallRunningFormServices hands those services over as callbacks. The
 * lists hold plain pointers and own no context, so ForgetRunningForm has to be called when a
 * context ends; it also drops the variable references kept under that context.
 */
#include "forms/runtime/RunningForms.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormsRuntimeState.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/system/NameComparison.h"
#include "language/core/LanguageTask.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/views/FrameMessages.h"

namespace {

std::map<int16_t, ProcessForms>& Forms() { return CurrentFormsRuntimeState().forms; }

void Forget(std::vector<VFormContext*>& list, VFormContext* context) { std::erase(list, context); }

// A null result with found true means that an object lies under the point but gave no record; with
// found false there is no running form or no object there other than plug-in areas. The first hit
// in AllObjects order decides.
const AreaDragDropRecord* DragDropRecordAt(int16_t v, int16_t h, bool* found) {
  *found = false;
  VFormContext* form = RunningForm();
  if (!form) return nullptr;
  for (VFormObject* o : form->AllObjects()) {
    if (o->IsPluginArea() || !o->GetWindowRect().Contains(v, h)) continue;
    *found = true;
    return o->GetDragDropProperties();
  }
  return nullptr;
}

bool RunningFormWantsEvent(int16_t event) {
  VFormContext* form = RunningForm();
  return form && form->GetForm() && form->GetForm()->events.Has(event);
}

bool SendRunningFormAreaEvent(int32_t areaData) {
  VFormContext* form = RunningForm();
  // A data word of 0 is refused before the search, so it cannot match an active area whose own
  // word is 0.
  if (!form || areaData == 0) return false;
  for (VFormObject* o : form->AllObjects()) {
    auto* area = dynamic_cast<VFormObject_Plugin*>(o);
    if (area && area->IsActive() && area->AreaData() == areaData) return area->SendAreaEvent();
  }
  return false;
}

TbPort* RunningFormPort() {
  VFormContext* form = RunningForm();
  VFormWindow* window = form ? form->FindWindow() : nullptr;
  TbWindowPtr mac = window ? window->GetMacWindow() : nullptr;
  // The port lies inside the window's record, so the pointer is good only as long as that window.
  return mac ? &mac->port : nullptr;
}

// Marks the objects the test picks for redrawing; a form without objects is marked whole.
template <typename Picks>
void RedrawRunningFormObjects(const Picks& picks) {
  VFormContext* form = RunningForm();
  if (!form) return;
  const std::vector<VFormObject*> objects = form->AllObjects();
  if (objects.empty()) {
    if (VFormWindow* window = form->FindWindow()) window->GetView()->Invalidate(kRedrawLater);
    return;
  }
  for (VFormObject* o : objects)
    if (picks(*o)) o->Invalidate();
}

void RedrawNamedAreas(const unsigned char* name) {
  RedrawRunningFormObjects([name](const VFormObject& o) {
    if (!o.IsPluginArea() || o.GetRecord()->IsHidden()) return false;
    unsigned char own[32];
    // The buffer takes a length byte and 31 characters, hence the limit.
    ToPString(o.GetRecord()->name, own, 31);
    return CompareNames(own, name) == 0;
  });
}

void RedrawFieldsOf(int16_t table, int16_t field) {
  const VFormContext* form = RunningForm();
  const int16_t formTable = form ? form->GetTable() : int16_t(0);
  RedrawRunningFormObjects([=](const VFormObject& o) {
    const RuntimeObjectRecord& r = *o.GetRecord();
    if (r.type != kRecordField || r.IsHidden()) return false;
    // A record with table 0 belongs to the form's own table: on a form of table 3, a field record
    // with table 0 and field 2 is picked for table 3, field 2.
    return (r.tableIndex != 0 ? r.tableIndex : formTable) == table && r.fieldNumber == field;
  });
}

// Every object that shows a variable is drawn again from it, and the form gets the event that says so.
void ShowVariablesAgain(VFormContext* form) {
  for (VFormObject* o : form->AllObjects())
    if (!o->GetRecord()->variable.empty()) o->MarkForRedraw();
  // With an entry context the event goes through it, for no particular object; without one the
  // form method is run directly.
  if (FormEntry* entry = form->GetEntryContext()) entry->SendFormEvent(nullptr, kEventShowAgain, 0);
  else form->RunFormMethodForEvent(kEventShowAgain);
}

bool AddVariableReference(const unsigned char* name, bool interprocess) {
  VFormContext* form = RunningForm();
  if (!form || name[0] == 0) return false;
  FormObjectDesignation target;
  // The length is cut to what the designation can hold beside its length byte, and only that many
  // characters are copied.
  target.name[0] = uint8_t(std::min<size_t>(name[0], sizeof target.name - 1));
  std::memcpy(target.name + 1, name + 1, target.name[0]);
  const uint8_t scope = interprocess ? kScopeInterprocess : kScopeProcess;
  std::vector<FormVariableReference>& kept = CurrentFormsRuntimeState().variableReferences[form];
  VFormObjectRef* reference = VFormObjectRef::Make(target);
  // Name and scope together make a duplicate, so one name may be kept twice, once as a process and
  // once as an interprocess variable.
  const bool known = std::any_of(kept.begin(), kept.end(), [&](const FormVariableReference& r) {
    return r.scope == scope && r.reference->GetName() == reference->GetName();
  });
  // The new reference is owned here: a duplicate is released at once, while a new one passes to
  // the kept list, whose deleter releases it later.
  if (known) reference->Release();
  else kept.push_back(FormVariableReference{std::unique_ptr<VFormObjectRef, FormObjectRefRelease>(reference), scope});
  ShowVariablesAgain(form);
  return true;
}

}  // namespace

std::vector<std::pair<std::string, uint8_t>> FormVariableReferences(const VFormContext* context) {
  std::vector<std::pair<std::string, uint8_t>> names;
  const auto& all = CurrentFormsRuntimeState().variableReferences;
  // A lookup with find adds no empty entry for a context that has no references.
  if (auto found = all.find(context); found != all.end())
    for (const FormVariableReference& r : found->second) names.emplace_back(r.reference->GetName(), r.scope);
  return names;
}

void ShowRunningForm(VFormContext* context) {
  auto& shown = Forms()[CurrentProcessNumber()].shown;
  // Taken out first, so a context shown again moves to the end instead of standing in the list
  // twice.
  Forget(shown, context);
  shown.push_back(context);
}

void HideRunningForm(VFormContext* context) {
  // Every process is searched, since the call does not say which one showed the context. A process
  // entry left empty here stays, and RunningForm answers null for it.
  for (auto& entry : Forms()) Forget(entry.second.shown, context);
}

void ForgetRunningForm(VFormContext* context) {
  CurrentFormsRuntimeState().variableReferences.erase(context);
  for (auto it = Forms().begin(); it != Forms().end();) {
    Forget(it->second.shown, context);
    Forget(it->second.running, context);
    // Erasing gives the next valid iterator, which lets the loop drop entries with both lists
    // empty as it goes.
    it = it->second.shown.empty() && it->second.running.empty() ? Forms().erase(it) : std::next(it);
  }
}

VFormContext* RunningForm() {
  auto found = Forms().find(CurrentProcessNumber());
  if (found == Forms().end()) return nullptr;
  const ProcessForms& p = found->second;
  if (!p.running.empty()) return p.running.back();
  return p.shown.empty() ? nullptr : p.shown.back();
}

// The process number is kept so that the destructor looks in the list this pushed to, whichever
// process is current by then.
RunningFormScope::RunningFormScope(VFormContext* context) : fProcess(CurrentProcessNumber()), fContext(context) {
  Forms()[fProcess].running.push_back(context);
}

// The context may have ended inside the scope (ForgetRunningForm took it out): only its own entry goes.
RunningFormScope::~RunningFormScope() {
  auto found = Forms().find(fProcess);
  if (found == Forms().end()) return;
  auto& running = found->second.running;
  auto last = std::find(running.rbegin(), running.rend(), fContext);
  // Searching from the back removes the innermost entry: with A, B, A running, the scope of the
  // last A leaves A, B for the scopes around it. The step by one before base() is needed because
  // base() points one past the element found.
  if (last != running.rend()) running.erase(std::next(last).base());
  if (running.empty() && found->second.shown.empty()) Forms().erase(found);
}

bool PostPluginViewFormEvent(const VPlugIn* view, int16_t event) {
  if (!view) return false;
  const auto found = Forms().find(CurrentProcessNumber());
  if (found == Forms().end()) return false;
  // A copy: the method may close a form, which takes it out of the lists.
  std::vector<VFormContext*> forms = found->second.running;
  // Contexts delivering events are searched before shown ones, and a context in both lists is
  // simply met twice.
  forms.insert(forms.end(), found->second.shown.begin(), found->second.shown.end());
  for (VFormContext* form : forms)
    for (VFormObject* o : form->AllObjects()) {
      auto* area = dynamic_cast<VFormObject_Plugin*>(o);
      if (!area || area->BoundView() != view) continue;
      // Makes this form the running one while its methods run, so that services called from them
      // act on it even when another form is in front.
      RunningFormScope running(form);
      area->PostFormEvent(event, 0);
      // Leaving at once means that neither the object nor its form is used by the loops after a
      // method that may have closed it.
      return true;
    }
  return false;
}

void InstallRunningFormServices(CallBackServices& services) {
  services.dragDropRecordAt = DragDropRecordAt;
  services.runningFormWantsEvent = RunningFormWantsEvent;
  services.sendRunningFormAreaEvent = SendRunningFormAreaEvent;
  services.formWindowPort = RunningFormPort;
  services.redrawNamedObjects = RedrawNamedAreas;
  services.redrawFieldObjects = RedrawFieldsOf;
  services.addRunningFormVariableReference = AddVariableReference;
}
