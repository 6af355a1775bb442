/*
 * Connects the form editor's functions to the service tables through which other parts of the
 * program call them.
 */
#include "design/formeditor/FormEditorHooks.h"

#include "design/formeditor/FormDescriptions.h"
#include "design/formeditor/FormSearchEntries.h"
#include "design/formeditor/LayoutPluginAreas.h"
#include "design/formeditor/UserFormEditor.h"
#include "language/callback/CallBackServices.h"
#include "language/commands/UserFormEditorServices.h"

void InstallFormEditorHooks() {
  // The call-back's other services stay as installed.
  CallBackServices callBack = Installed<CallBackServices>();
  // One member of the installed set is replaced and the set put back whole, so a later
  // installation of a complete CallBackServices would have to carry describeForms along.
  callBack.describeForms = DescribeTableForms;
  InstallHook<CallBackServices>(callBack);
  InstallHook<FormSearchServices>(FormSearchServices{
      .descriptorForms = FormsOfDescriptor, .chunkedForm = FormInChunks, .openFormAt = OpenFormAtObject});
  InstallHook<UserFormEditorServices>(UserFormEditorServices{.openUserFormEditor = OpenUserFormEditor});
  InstallLayoutPluginAreaHooks();
}
