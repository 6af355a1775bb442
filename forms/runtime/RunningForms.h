// RunningForms: the form a process runs, which the call-back's selectors ask about on behalf of a
// plug-in: the innermost form context delivering an event in the process, else the form its form
// windows showed last (a dialog's form above the window it was opened from). Form windows and
// event deliveries tell it; nothing is kept after they end.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "language/callback/CallBackServices.h"

class VFormContext;
class VPlugIn;

// A form window shows the context in the current process, and stops showing it; the context ends.
void ShowRunningForm(VFormContext* context);
void HideRunningForm(VFormContext* context);
void ForgetRunningForm(VFormContext* context);
// The current process's running form, null when it runs none.
VFormContext* RunningForm();
// The variables plug-ins asked the form to keep (their names and scopes), in the order asked, each once.
std::vector<std::pair<std::string, uint8_t>> FormVariableReferences(const VFormContext* context);

// Held while a context delivers an event in the current process.
class RunningFormScope {
 public:
  explicit RunningFormScope(VFormContext* context);
  ~RunningFormScope();
  RunningFormScope(const RunningFormScope&) = delete;
  RunningFormScope& operator=(const RunningFormScope&) = delete;

 private:
  int16_t fProcess;
  VFormContext* fContext;
};

// The plug-in area of the current process's forms that shows the view gets the form event (its
// object method, then the form method, as any object's); false when no form of the process shows it.
bool PostPluginViewFormEvent(const VPlugIn* view, int16_t event);

// The call-back's view of the running form (its window's port, its objects' drag-and-drop records,
// its event set, its plug-in areas by their data words or redrawn by their names, its fields redrawn
// by the field they show), installed with the forms runtime's hooks.
void InstallRunningFormServices(CallBackServices& services);
