// Until the forms runtime can show a form, the system's own dialogs are the porting layer's: the
// form's objects are its items, named by the list of the form's number. Texts set before the
// dialog opens are kept in the context and put into the items when it opens.
#include "toolbox/dialogs/DialogContexts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/CenteredDialogs.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/values/PStrings.h"

namespace {
constexpr TbTypeCode kDialogType = TbFourCC("DLOG");

std::string Key(const unsigned char* name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }
}  // namespace

struct DialogContext {
  bool ownVariables = false;
  TbDialogPtr dialog = nullptr;
  std::vector<std::string> objectNames;  // item i + 1
  std::map<std::string, std::string> texts;
};

DialogContext* NewDialogContext(bool ownVariables) {
  DialogContext* context = new DialogContext;
  context->ownVariables = ownVariables;
  return context;
}

DialogContext* OpenDialog(const unsigned char* formName, int16_t, int16_t, DialogContext* context) {
  if (!context) return nullptr;
  TbHandle form = TbGetNamedResource(kDialogType, formName);
  if (!form) return nullptr;
  int16_t id = 0;
  TbTypeCode type = 0;
  unsigned char name[256];
  TbGetResInfo(form, &id, &type, name);
  context->dialog = GetNewDialogCentered(id, nullptr, kTbInFrontOfAll);
  if (!context->dialog) return nullptr;
  int16_t items = TbCountDialogItems(context->dialog);
  for (int16_t i = 1; i <= items; ++i) {
    unsigned char item[256];
    GetIndexedString(item, id, i);
    context->objectNames.push_back(Key(item));
  }
  for (const auto& [object, text] : context->texts) {
    unsigned char n[256], t[256];
    CStringToPString(object.c_str(), n, 256);
    CStringToPString(text.c_str(), t, 256);
    SetDialogVariableText(context, n, t);
  }
  TbShowWindow(context->dialog);
  return context;
}

int16_t DialogObjectItem(DialogContext* context, const unsigned char* name) {
  if (!context) return 0;
  std::string key = Key(name);
  for (size_t i = 0; i < context->objectNames.size(); ++i) {
    if (context->objectNames[i] == key) return int16_t(i + 1);
  }
  return 0;
}

bool RunDialogStep(DialogContext* context, unsigned char* objectName, bool* cancelled) {
  objectName[0] = 0;
  *cancelled = false;
  if (!context || !context->dialog || !TbIsWindow(context->dialog)) {
    *cancelled = true;
    return true;
  }
  int16_t hit = 0;
  TbModalDialog(nullptr, &hit);
  if (hit == 0) {
    *cancelled = true;
    return true;
  }
  int16_t kind = 0;
  TbGetDialogItem(context->dialog, hit, &kind, nullptr);
  if ((kind & ~kTbItemDisabled) != kTbButtonItem) return false;
  if (hit <= int16_t(context->objectNames.size())) CStringToPString(context->objectNames[hit - 1].c_str(), objectName, 256);
  return true;
}

void CloseDialog(DialogContext* context, bool keepWindow) {
  if (!context || !context->dialog || keepWindow) return;
  if (TbIsWindow(context->dialog)) TbDisposeDialog(context->dialog);
  context->dialog = nullptr;
}

// A dialog freed while registered leaves the chain, which would otherwise route to freed memory.
void ReleaseDialog(DialogContext* context) {
  if (!context) return;
  UnregisterDialog(context);
  CloseDialog(context, false);
  delete context;
}

void SetDialogVariableText(DialogContext* context, const unsigned char* name, const unsigned char* text) {
  if (!context) return;
  context->texts[Key(name)] = Key(text);
  if (int16_t item = DialogObjectItem(context, name)) TbSetDialogItemText(context->dialog, item, text);
}

void GetDialogVariableText(DialogContext* context, const unsigned char* name, unsigned char* text) {
  text[0] = 0;
  if (!context) return;
  if (int16_t item = DialogObjectItem(context, name)) {
    TbGetDialogItemText(context->dialog, item, text);
    return;
  }
  auto it = context->texts.find(Key(name));
  if (it != context->texts.end()) CStringToPString(it->second.c_str(), text, 256);
}

void EnableDialogObject(DialogContext* context, const unsigned char* name, bool enable) {
  if (int16_t item = DialogObjectItem(context, name)) {
    TbSetDialogItemHilite(context->dialog, item, enable ? 0 : kTbInactiveHilite);
  }
}

void SetDialogObjectEnterable(DialogContext* context, const unsigned char* name, bool enterable) {
  EnableDialogObject(context, name, enterable);
}

void FocusDialogObject(DialogContext* context, const unsigned char* name) {
  if (int16_t item = DialogObjectItem(context, name)) {
    if (auto* record = reinterpret_cast<TbDialogRecord*>(context->dialog)) record->editField = item;
  }
}

TbDialogPtr DialogWindow(DialogContext* context) { return context ? context->dialog : nullptr; }

taskuser* EnterDialogContext(DialogContext*, DialogScopeSave& save) {
  save.process = gCurrentTaskUser;
  if (!save.process) return nullptr;
  std::copy(std::begin(save.process->fVariableScopeFlags), std::end(save.process->fVariableScopeFlags),
            save.scopeFlags);
  save.process->fVariableScopeFlags[0] = 1;
  save.process->fVariableScopeFlags[1] = 1;
  save.process->fVariableScopeFlags[2] = 0;
  save.compiledCodeHook = CompiledCodeHook;
  CompiledCodeHook = nullptr;
  return save.process;
}

void LeaveDialogContext(DialogContext*, DialogScopeSave& save) {
  if (!save.process) return;
  std::copy(std::begin(save.scopeFlags), std::end(save.scopeFlags), save.process->fVariableScopeFlags);
  CompiledCodeHook = save.compiledCodeHook;
  save.process = nullptr;
}
