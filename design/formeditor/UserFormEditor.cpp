#include "design/formeditor/UserFormEditor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "design/formeditor/LayoutCursor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/TableForms.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/UserFormsFile.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kEditorTitles = 374, kUserEditorTitle = 145;
constexpr uint32_t kEditorWait = 5;
constexpr TbPoint kUserEditorOrigin{20, 20};

// The form's name in its table's list (the last entry of that number).
std::string FormName(int16_t table, int16_t formNumber) {
  std::string name;
  for (const TableFormEntry& entry : TableForms(table))
    if (entry.formNumber == formNumber) name = entry.name;
  return name.empty() ? "Form " + std::to_string(formNumber) : name;
}

std::string WindowTitle(const std::string& name) {
  unsigned char format[256], argument[256], title[256];
  GetIndexedString(format, kEditorTitles, kUserEditorTitle);
  if (format[0] == 0) std::memcpy(format, "\x0BUser form ^", 12);
  ToPString(name, argument, 255);
  ReplaceMarkerInPString(title, format, argument);
  return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

// The library must be a file this user can read; the library's own window belongs to the toolkit.
bool LibraryReadable(const unsigned char* path) {
  const std::string native = NativePathOfText(path);
  struct stat info {};
  if (native.empty() || stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::FILE* f = std::fopen(native.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// While the editor runs its windows take their events; a press elsewhere is refused, and another
// window's update is answered, since one left unanswered would come back at every wait.
void Dispatch(const TbEventRecord& event) {
  if (TakeLayoutWindowsEvent(event)) return;
  if (event.what == kTbMouseDown) {
    TbSysBeep(1);
  } else if (event.what == kTbUpdateEvt) {
    if (TbWindowPtr w = TbWindowFromMessage(event.message)) {
      BeginWindowUpdate(w);
      EndWindowUpdate(w);
    }
  }
}

}  // namespace

CUserFormEditorDlog::CUserFormEditorDlog(int16_t variant, TbHandle bytes, int16_t formNumber, int16_t table,
                                         std::string title)
    : fVariant(variant), fBytes(bytes), fFormNumber(formNumber), fTable(table), fTitle(std::move(title)) {}

CUserFormEditorDlog::~CUserFormEditorDlog() {
  if (fBytes) TbDisposeHandle(fBytes);
}

bool CUserFormEditorDlog::OpenEditor() {
  auto editor = std::make_unique<LayoutEditor>(fFormNumber, fFormNumber);
  editor->SetForm(fTable);
  const int16_t variant = fVariant;
  editor->SetFormSource(LayoutEditor::FormSource{
      .load = [this] { return std::exchange(fBytes, nullptr); },
      .store = [variant](const std::vector<uint8_t>& bytes) { return WriteUserFormVariant(variant, bytes); },
  });
  editor->SetUserMode(true);
  if (!editor->LoadForm()) return false;
  unsigned char title[256];
  ToPString(fTitle, title, 255);
  if (!ShowLayoutEditor(std::move(editor), title, kUserEditorOrigin)) return false;
  TbWindowPtr window = LayoutEditorWindow();
  TbEventRecord event{};
  while (LayoutEditorWindow() == window && window && !ProcessBeingStopped() && !ApplicationQuitRequested()) {
    if (WaitNextProcessEvent(kTbEveryEvent, &event, kEditorWait)) Dispatch(event);
    else {
      PropertiesWindowIdle();
      LayoutWindowsIdle();
    }
  }
  // The properties window goes with the editor it served.
  ClosePropertiesWindow();
  // Stopped or quitting: what was changed is kept.
  if (LayoutEditorWindow() == window) CloseLayoutWindow();
  return false;
}

int16_t OpenUserFormEditor(int16_t table, int16_t formNumber, const unsigned char* userForm,
                           const unsigned char* libraryPath) {
  // The user mode edits beside no other form editor: a form open in the structure's editors keeps them.
  if (LayoutEditorWindow()) return kUserFormRefusedHere;
  std::string name;
  int16_t variant = 0;
  if (userForm && userForm[0] != 0) {
    const int16_t err = FindUserFormVariant(formNumber, userForm, &variant);
    if (err != 0) return err == kUserFormsFileMissing ? int16_t(kUserFormNotFound) : err;
    name.assign(reinterpret_cast<const char*>(userForm + 1), userForm[0]);
  } else {
    // The form's own variant carries the form's name; the first edit makes it.
    name = FormName(table, formNumber);
    unsigned char own[256];
    ToPString(name, own, 31);
    int16_t err = FindUserFormVariant(formNumber, own, &variant);
    if (err != 0) {
      err = CreateUserForm(formNumber, own);
      if (err == 0) err = FindUserFormVariant(formNumber, own, &variant);
      if (err != 0) return err == kUserFormNoForm ? int16_t(kUserFormsFileMissing) : err;
    }
  }
  // A variant whose resource is gone is no form to edit; one that is there but cannot be read opens nothing.
  TbHandle bytes = ReadUserFormVariant(variant);
  if (!bytes) return kUserFormNotLoadable;
  CUserFormEditorDlog dialog(variant, bytes, formNumber, table, WindowTitle(name));
  if (libraryPath && libraryPath[0] != 0 && !LibraryReadable(libraryPath)) return kUserFormLibraryUnreadable;
  dialog.OpenEditor();
  return 0;
}
