// LanguageDialogServices: the dialog forms the interpreter asks for, run by the application shell, which
// owns the dialogs: the record-in-use dialog and the runtime-error dialog. The language core gathers what
// they show and acts on the answer; the shell only runs the form. The standard is a program with nobody
// at a desktop to answer a form: the record-in-use message goes out as the attention alert (itself a line
// on the standard error where no alert can be shown) and the runtime-error dialog answers as if closed,
// so that the error stays pending.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

// How the runtime-error dialog was left.
enum : int16_t {
  kErrorDialogClosed = 0,  // closed, or the process was stopped: the error stays
  kErrorDialogContinue = 1,
  kErrorDialogTrace = 2,
  kErrorDialogEdit = 3,
};

struct LanguageDialogServices {
  // The dialog "messdejaoccupe", modal until closed: the message in "mess0", the holder's user, station
  // and process name in "mess1" to "mess3" (length-prefixed, empty when unknown).
  void (*showRecordInUseDialog)(const unsigned char* message, const unsigned char* user, const unsigned char* station,
                                const unsigned char* process);
  // The dialog "s_mess", modal until a button: the message in "mess0", the method's line in "mess1" (null
  // for none, else shown read-only with the focus), Trace and Edit enabled as told; answers how it was left.
  int16_t (*runRuntimeErrorDialog)(const unsigned char* message, const unsigned char* line, bool mayTrace,
                                   bool mayEdit);
};
template <>
const LanguageDialogServices ServiceHook<LanguageDialogServices>::kStandard;
