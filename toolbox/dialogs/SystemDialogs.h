// SystemDialogs: the system's own dialog forms (the alerts, the confirmation, the request, the error
// dialogs) run through a dialog context until they close. They run only inside a language process,
// where the modal step can wait, and only when the forms runtime can open the form; the callers keep
// the porting layer's dialogs for the other cases.
#pragma once

#include <functional>
#include <optional>

#include "toolbox/dialogs/DialogContexts.h"

struct SystemDialogRun {
  std::function<void(DialogContext*)> fill;  // sets the variables before the form opens
  std::function<void(DialogContext*)> opened;  // changes the objects (their titles) once it is open
  std::function<void(DialogContext*)> read;  // reads them back before the form closes
  std::function<void(DialogContext*, const unsigned char*)> object;  // a step ended on an object without an action
  bool stopWhenAborted = true;               // the process being ended closes the dialog
};

// Whether the accept (true) or the cancel (false) closed the form; nothing when it could not be opened.
std::optional<bool> RunSystemDialog(const char* formName, const SystemDialogRun& run);
// Sets a button's title by its variable's name; an empty or null title keeps the form's.
void SetSystemDialogButtonTitle(DialogContext* context, const char* name, const unsigned char* title);
