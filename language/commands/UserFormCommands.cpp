// UserFormCommands: the table and form are read as the form commands read them; the form is found by
// name through the forms' own loader (FormWindowServices), so a form that does not load has no variants.
#include "language/commands/UserFormCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FormWindowServices.h"
#include "language/commands/UserFormEditorServices.h"
#include "language/commands/UserFormsFile.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/WindowTable.h"

namespace {

enum : int16_t {
  kCmdEditUserForm = 807,
  kCmdCreateUserForm = 808,
  kCmdListUserForms = 809,
  kCmdDeleteUserForm = 810,
};

// The message of a refused user-form command.
constexpr int16_t kMessageUserForm = 1;

// The form's number from the optional table and the form name; n then indexes what follows.
int16_t FormOfCall(CommandCall& call, int16_t* n, int16_t* formNumber, int16_t* tableOut = nullptr) {
  SetOK(false);
  *n = 1;
  unsigned char name[256];
  const int16_t table = TakeTableAndFormName(call, *n, name);
  if (tableOut) *tableOut = table;
  if (table == 0) return kUserFormNoForm;
  FormWindowFacts facts;
  if (name[0] == 0) return kUserFormNoForm;
  if (!Installed<FormWindowServices>().describeForm(table, name, &facts))
    return facts.accessRefused ? kUserFormAccessDenied : kUserFormNoForm;
  *formNumber = facts.formNumber;
  return 0;
}

// One name more at the end of the text array being built.
void AppendNameToTextArray(const std::string& name) {
  unsigned char text[256];
  text[0] = uint8_t(std::min<size_t>(name.size(), 255));
  name.copy(reinterpret_cast<char*>(text + 1), text[0]);
  AppendFetchedTextArrayElement(text);
}

void Answer(int16_t err) {
  if (err != 0) ReportError(kMessageUserForm, err);
  SetOK(err == 0);
}

void CmdCreateUserForm(CommandCall& call) {
  int16_t n = 0, form = 0;
  int16_t err = FormOfCall(call, &n, &form);
  if (err == 0) {
    unsigned char name[256];
    GetParamText(call, n, name);
    err = CreateUserForm(form, name);
  }
  Answer(err);
}

void CmdDeleteUserForm(CommandCall& call) {
  int16_t n = 0, form = 0;
  int16_t err = FormOfCall(call, &n, &form);
  if (err == 0) {
    unsigned char name[256];
    GetParamText(call, n, name);
    err = DeleteUserForm(form, name);
  }
  Answer(err);
}

void CmdListUserForms(CommandCall& call) {
  int16_t n = 0, form = 0;
  int16_t err = FormOfCall(call, &n, &form);
  std::vector<std::string> names;
  if (err == 0) {
    PrepareTextArrayParameter(call, n, 0);
    err = ListUserForms(form, &names);
    for (const std::string& name : names) AppendNameToTextArray(name);
    StoreTextArrayParameter(call, n);
  }
  Answer(err);
}

// The editor cannot take the screen from a window that lies above documents, nor from a process
// that shows forms of its own (the editor would run inside one of its methods).
bool EditorRefusedHere() {
  if (ProgramIsServer()) return true;
  if (TbWindowPtr front = TbFrontWindow(); front && FindWindowEntry(front) > kLayerFloating) return true;
  return Installed<FormWindowServices>().currentFormWindow() != nullptr;
}

void CmdEditUserForm(CommandCall& call) {
  int16_t n = 0, form = 0, table = 0;
  int16_t err = FormOfCall(call, &n, &form, &table);
  if (err == 0 && EditorRefusedHere()) err = kUserFormRefusedHere;
  if (err == 0) {
    unsigned char userForm[256] = {0}, library[256] = {0};
    GetOptionalParamText(call, n, userForm);
    GetOptionalParamText(call, int16_t(n + 1), library);
    err = Installed<UserFormEditorServices>().openUserFormEditor(table, form, userForm, library);
  }
  Answer(err);
}

}  // namespace

void RegisterUserFormCommands() {
  RegisterCommandRoutine(kCmdEditUserForm, CmdEditUserForm);
  RegisterCommandRoutine(kCmdCreateUserForm, CmdCreateUserForm);
  RegisterCommandRoutine(kCmdListUserForms, CmdListUserForms);
  RegisterCommandRoutine(kCmdDeleteUserForm, CmdDeleteUserForm);
}
