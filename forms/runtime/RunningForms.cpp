#include "forms/runtime/RunningForms.h"

#include <algorithm>
#include <map>
#include <vector>

#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "toolbox/system/ProcessTable.h"

namespace {

struct ProcessForms {
  std::vector<VFormContext*> shown;    // in the order their windows showed them
  std::vector<VFormContext*> running;  // innermost last
};

std::map<int16_t, ProcessForms>& Forms() {
  static std::map<int16_t, ProcessForms> forms;
  return forms;
}

void Forget(std::vector<VFormContext*>& list, VFormContext* context) { std::erase(list, context); }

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
  if (!form || areaData == 0) return false;
  for (VFormObject* o : form->AllObjects()) {
    auto* area = dynamic_cast<VFormObject_Plugin*>(o);
    if (area && area->IsActive() && area->AreaData() == areaData) return area->Send();
  }
  return false;
}

}  // namespace

void ShowRunningForm(VFormContext* context) {
  auto& shown = Forms()[CurrentProcessNumber()].shown;
  Forget(shown, context);
  shown.push_back(context);
}

void HideRunningForm(VFormContext* context) {
  for (auto& entry : Forms()) Forget(entry.second.shown, context);
}

void ForgetRunningForm(VFormContext* context) {
  for (auto it = Forms().begin(); it != Forms().end();) {
    Forget(it->second.shown, context);
    Forget(it->second.running, context);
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

RunningFormScope::RunningFormScope(VFormContext* context) : fProcess(CurrentProcessNumber()), fContext(context) {
  Forms()[fProcess].running.push_back(context);
}

// The context may have ended inside the scope (ForgetRunningForm took it out): only its own entry goes.
RunningFormScope::~RunningFormScope() {
  auto found = Forms().find(fProcess);
  if (found == Forms().end()) return;
  auto& running = found->second.running;
  auto last = std::find(running.rbegin(), running.rend(), fContext);
  if (last != running.rend()) running.erase(std::next(last).base());
  if (running.empty() && found->second.shown.empty()) Forms().erase(found);
}

void InstallRunningFormServices(CallBackServices& services) {
  services.dragDropRecordAt = DragDropRecordAt;
  services.runningFormWantsEvent = RunningFormWantsEvent;
  services.sendRunningFormAreaEvent = SendRunningFormAreaEvent;
}
