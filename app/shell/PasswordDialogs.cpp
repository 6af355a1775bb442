// The login's password dialogs run through the dialog contexts of the toolbox: the form is opened by
// name, its steps are run in the calling process, and its variables are read by name. A wrong
// password keeps the dialog open as long as the user likes; each failure is already slowed and
// logged by the server that checks it.
#include "app/shell/PasswordDialogs.h"

#include <cstring>
#include <vector>

#include "app/connection/ConnectionState.h"
#include "app/network/PasswordScrambler.h"
#include "app/shell/AppShellState.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureTables.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr unsigned char kListForm[] = "\x0C" "PassBootList";
constexpr unsigned char kTypedNameForm[] = "\x0E" "PassBootNoList";
constexpr unsigned char kSaveForm[] = "\x0B" "PassbootAsk";
constexpr int16_t kFailedBeepTicks = 8;
constexpr int16_t kUserItemKind = 1;
// Structure header: options byte 2 (value 2 allows saving the password), dialog kind byte 7, sort byte 70.
constexpr size_t kOptionsAt = 2, kDialogKindAt = 7, kSortAt = 70, kHeaderBytesRead = 71;
constexpr uint8_t kPasswordSavingOption = 2;
constexpr int16_t kConnectionPromptList = 303;
constexpr int16_t kConnectionFileMessage = 85;
constexpr int16_t kNoDialog = -128;

DialogContext*& OpenDialogSlot() { return CurrentAppShellState().openPasswordDialog; }

std::string TextOf(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

bool Is(const unsigned char* object, const char* name) { return MatchPascalName(object, name); }

// The names of every live user of both lists, each item referring to its user's number.
HierList* FillUserNameList(bool sorted) {
  auto* list = new HierList;
  InitHierList(list, false, 31);
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  auto add = [&](const UserList& from, bool designers) {
    for (size_t i = 0; i < from.users.size(); ++i) {
      if (from.users[i].Deleted()) continue;
      const int16_t user = designers ? int16_t(i + 1) : int16_t(-11 - int16_t(i));
      HierItem item = AppendHierListTopItem(list, from.users[i].name, kUserItemKind);
      if (item) SetHierListItemReference(item, user);
    }
  };
  add(lists.designer, true);
  add(lists.administrator, false);
  if (sorted) SortHierList(list, true);
  return list;
}

std::string SelectedListName(DialogContext* context) {
  int32_t user = 0, line = 0;
  unsigned char text[kDialogListTextLimit + 1] = {0};
  if (!GetDialogListSelection(context, reinterpret_cast<const unsigned char*>("\x08" "listpass"), &user, &line, text))
    return {};
  return TextOf(text);
}

// The form by name, or null (the context freed) when it cannot open.
DialogContext* Open(const unsigned char* form, DialogContext* context) {
  DialogContext* opened = OpenDialog(form, kDialogModal, 5, context);
  if (!opened) {
    DiscardDialogContext(context);
    return nullptr;
  }
  if (opened->closed) {
    CloseDialog(opened, false);
    return nullptr;
  }
  return opened;
}

bool ProcessBeingAborted() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

// A button the structure does not offer is not shown at all, so that nobody is led to it.
void ShowOnlyWhenOffered(DialogContext* context, const char* button, bool offered) {
  unsigned char name[32] = {0};
  name[0] = uint8_t(std::strlen(button));
  std::memcpy(name + 1, button, name[0]);
  SetDialogObjectVisible(context, name, offered);
}

}  // namespace

DialogContext* OpenPasswordDialog() { return OpenDialogSlot(); }

VSecurityToken* TypedPasswordToken(int16_t user) {
  DialogContext* dialog = OpenDialogSlot();
  if (!dialog) return nullptr;
  const std::string typed = DialogVariableString(dialog, "password");
  return VSecurityManager::FindUserToken(user, &typed, false);
}

LoginOptions ReadLoginOptions() {
  LoginOptions options;
  uint8_t header[kHeaderBytesRead] = {};
  if (ReadResourceData(kBaseParametersType, 0, header, int32_t(sizeof header), true) != 0) return options;
  options.passwordSaving = header[kOptionsAt] == kPasswordSavingOption;
  options.listForm = header[kDialogKindAt] == 0;
  options.sortedList = header[kSortAt] != 0;
  return options;
}

VSecurityToken* RunPasswordDialog(const std::string* name, bool nameEnterable, bool listForm) {
  const LoginOptions options = ReadLoginOptions();
  DialogContext* context = NewDialogContext(true);
  SetDialogVariableString(context, "password", "");
  HierList* users = nullptr;
  if (listForm) {
    users = FillUserNameList(options.sortedList);
    SetDialogVariableLong(context, "listpass", int32_t(HierListReference(users)));
    context = Open(kListForm, context);
  } else {
    SetDialogVariableString(context, "username", name ? *name : std::string());
    context = Open(kTypedNameForm, context);
    if (context) {
      SetDialogObjectEnterable(context, reinterpret_cast<const unsigned char*>("\x08" "username"), nameEnterable);
      if (name) FocusDialogObject(context, reinterpret_cast<const unsigned char*>("\x08" "password"));
    }
  }
  if (!context) {
    if (users) DisposeHierList(users);
    delete users;
    return nullptr;
  }
  ShowOnlyWhenOffered(context, "bChange", options.passwordSaving);
  OpenDialogSlot() = context;
  VSecurityToken* token = nullptr;
  bool cancelled = false;
  for (bool done = false; !done;) {
    unsigned char object[32] = {0};
    done = RunDialogStep(context, object, &cancelled);
    if (ProcessBeingAborted()) done = true;
    const std::string typed = listForm ? SelectedListName(context) : DialogVariableString(context, "username");
    const std::string password = DialogVariableString(context, "password");
    const bool accepted = done && !cancelled;
    const bool save = Is(object, "bSave");
    if (save || accepted) {
      const int16_t user = FindUserIDByName(CurrentUsersAndGroups(), typed);
      token = user == -1 ? nullptr : VSecurityManager::FindUserToken(user, &password, false);
      if (accepted && !token && !ProcessBeingAborted()) {
        TbSysBeep(kFailedBeepTicks);
        if (DialogFormFields* fields = DialogFields(context)) fields->closing = fields->endKind = 0;
        done = false;
      }
    }
    if (save && token) PasswordSaveDialog(token->GetUserID(), password);
  }
  if (cancelled) token = nullptr;
  if (users) DisposeHierList(users);
  delete users;
  CloseDialog(context, false);
  OpenDialogSlot() = nullptr;
  return token;
}

DialogContext* OpenPasswordSaveForm() {
  DialogContext* context = Open(kSaveForm, NewDialogContext(true));
  if (context) ShowOnlyWhenOffered(context, "bWithPass", ReadLoginOptions().passwordSaving);
  return context;
}

void PasswordSaveDialog(int16_t user, const std::string& clearPassword) {
  const std::string password = clearPassword.substr(0, size_t(kMostPasswordCharacters));
  DialogContext* context = OpenPasswordSaveForm();
  if (!context) return;
  bool cancelled = false;
  unsigned char object[32] = {0};
  while (!RunDialogStep(context, object, &cancelled) && !Is(object, "bWithPass") && !Is(object, "bNoPass")) {
    if (ProcessBeingAborted()) break;
  }
  CloseDialog(context, false);
  if (Is(object, "bWithPass") && ReadLoginOptions().passwordSaving) SaveConnectionFile(true, user, password);
  else if (Is(object, "bNoPass")) SaveConnectionFile(false, user, {});
}

ConnectionFileContents ConnectionFileFor(bool withPassword, int16_t user, const std::string& clearPassword) {
  const ServerLogin& login = CurrentConnectionState().connections.firstLogin;
  ConnectionFileContents contents;
  contents.address = login.address;
  contents.encrypted = login.encrypted;
  if (const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user)) contents.user = record->Name();
  if (withPassword)
    contents.scrambledPassword = ScrambledText(clearPassword.substr(0, size_t(kMostPasswordCharacters)));
  return contents;
}

int16_t SaveConnectionFile(bool withPassword, int16_t user, const std::string& clearPassword) {
  unsigned char prompt[256] = {0};
  TbGetIndString(prompt, kConnectionPromptList, 1);
  FileDialogRequest request;
  request.filters.push_back({"Connection", "", TbFourCC("paTH"), false});
  request.prompt = TextOf(prompt);
  FileDialogAnswer answer;
  if (TbOSErr chosen = VSystem::SelectFileToSave(request, &answer); chosen != 0 || answer.path.empty())
    return chosen != 0 ? int16_t(chosen) : kNoDialog;
  const int16_t error = WriteConnectionFile(answer.path, ConnectionFileFor(withPassword, user, clearPassword));
  if (error != 0) ShowErrorMessage(kConnectionFileMessage, error);
  return error;
}
