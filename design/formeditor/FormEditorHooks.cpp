#include "design/formeditor/FormEditorHooks.h"

#include "design/formeditor/FormDescriptions.h"
#include "language/callback/CallBackServices.h"

void InstallFormEditorHooks() {
  // The call-back's other services stay as installed.
  CallBackServices callBack = Installed<CallBackServices>();
  callBack.describeForms = DescribeTableForms;
  InstallHook<CallBackServices>(callBack);
}
