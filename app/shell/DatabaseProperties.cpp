// DatabaseProperties: the dialog's run. The record is fetched with the busy test, which also locks it
// for this user; every way out gives the lock back. A value refused on acceptance keeps the dialog
// open with what the user typed, so nothing is lost to a typing slip.
#include "app/shell/DatabaseProperties.h"

#include <algorithm>
#include <string>

#include "app/shell/AppShellState.h"
#include "app/shell/AutoCommentArea.h"
#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/DocumentationSettings.h"
#include "app/shell/EditorPropertiesPages.h"
#include "app/shell/InterfacePropertiesPages.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/PropertiesPageList.h"
#include "app/shell/ShortcutKeys.h"
#include "app/shell/StoredPropertiesPages.h"
#include "app/shell/StylePropertiesPage.h"
#include "app/shell/TextPropertiesPages.h"
#include "app/shell/UserCommandsProvider.h"
#include "language/core/CompilerBinding.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr char kForm[] = "Database Properties";
constexpr char kAcceptObject[] = "Apply";
constexpr TbTypeCode kInfoRecordType = TbFourCC("PRQ9");
constexpr int16_t kInfoRecordId = 0;
enum : int16_t {
  kGeneralPage = 1,
  kMethodEditorPage = 2,
  kFormEditorPage = 3,
  kTextPage = 4,
  kAddressesPage = 5,
  kFontsPage = 6,
  kConnectionPage = 7,
  kMemoryPage = 8,
  kDataPage = 9,
  kInterfacePage = 10,
  kStylesPage = 11,
  kCompilerPage = 12,
  kLastPage = kCompilerPage,
};

DialogContext*& OpenDialogNow() { return CurrentAppShellState().openDatabaseProperties; }

void Tell(const std::string& message) {
  unsigned char text[256];
  CopyCStringToPascal(message.substr(0, 255).c_str(), text);
  ShowAttentionAlert(text);
}

// The record's bytes, or false when it is missing or too short to hold its fields.
bool ReadRecord(TbHandle h, DatabaseInfoRecord* record) {
  if (!h) return false;
  HandleStateSaver lock(h);
  return record->Assign(reinterpret_cast<const uint8_t*>(*h), size_t(TbGetHandleSize(h)));
}

// The record written into its handle and saved to the structure.
bool SaveRecord(TbHandle h, const DatabaseInfoRecord& record) {
  {
    HandleStateSaver lock(h);
    std::copy(record.Bytes().begin(), record.Bytes().end(), reinterpret_cast<uint8_t*>(*h));
  }
  if (!ChangedPseudoResource(h)) return false;
  UpdatePseudoResFile(CurPseudoResFile());
  return PseudoResError == 0;
}

// What the pages hold while the dialog is open.
struct OpenPages {
  HierList* list = nullptr;
  bool designPages = false;
  MethodEditorPage methodEditor;
  DocumentationShown documentation;
  std::vector<std::string> fonts;
  ShortcutKeys* keys = nullptr;
  InterfacePagesOpened interface;
  StylesPage styles;
  ACompiler* compiler = nullptr;  // the compiler page's, a design page
};

void GoToPage(DialogContext* c, OpenPages& pages, int16_t page) {
  if (page < kGeneralPage || page > kLastPage) return;
  GotoDialogPage(c, page);
  ShowAutoCommentArea(page == kDataPage);
  SelectPropertiesPage(pages.list, page);
  // Every page has the list; the one of the page shown takes it at its next drawing.
  DetachHierListFromFormObject(pages.list, kAnyFormObject);
}

void LoadPages(DialogContext* c, OpenPages& pages, const DatabaseInfoRecord& record, ShortcutKeys* keys) {
  SetDialogVariableLong(c, "ftab", int32_t(HierListReference(pages.list)));
  ShowDatabaseInfoRecord(c, record);
  LoadShortcutKeys(c, keys);
  if (pages.designPages) {
    LoadMethodEditorPage(c, &pages.methodEditor);
    LoadDocumentationRows(c, &pages.documentation);
    LoadFormEditorPage(c);
    pages.compiler = SetUpCompiler();
    if (pages.compiler) pages.compiler->FillSettingsPage(c);
  }
  LoadTextSettings(c);
  LoadAllowDenyPage(c);
  LoadFontsPage(c, &pages.fonts);
  LoadStoredPropertiesPages(c);
  LoadInterfacePages(c, record, &pages.interface);
  LoadStylesPage(c, &pages.styles);
}

// The values of every page taken back; 0, or the text of the first refused, whose page is shown.
int16_t CheckPages(DialogContext* c, OpenPages& pages, DatabaseInfoRecord* record) {
  struct Check {
    int16_t page;
    int16_t refused;
  };
  const Check checks[] = {{kGeneralPage, TakeDatabaseInfoRecord(c, record)},
                          {kMethodEditorPage, pages.designPages ? CheckMethodEditorPage(c) : int16_t(0)},
                          {kFormEditorPage, pages.designPages ? CheckFormEditorPage(c) : int16_t(0)},
                          {kTextPage, CheckTextSettings(c)},
                          {kFontsPage, CheckFontsPage(c)}};
  for (const Check& k : checks)
    if (k.refused != 0) {
      GoToPage(c, pages, k.page);
      return k.refused;
    }
  int16_t page = 0;
  const int16_t refused = CheckStoredPropertiesPages(c, &page);
  if (refused != 0) {
    GoToPage(c, pages, page);
    return refused;
  }
  TakeInterfaceGroups(c, record);
  return 0;
}

// Every page written back: 0, or the first error.
int16_t SavePages(DialogContext* c, OpenPages& pages, ShortcutKeys* keys) {
  SaveAutoComment();
  // The styles go before the record.
  int16_t error = SaveStylesPage(c, &pages.styles);
  if (const int16_t e = SaveShortcutKeys(c, keys); error == 0) error = e;
  if (pages.designPages) {
    SaveMethodEditorPage(c, &pages.methodEditor);
    if (const int16_t e = SaveDocumentationRows(c, pages.documentation); error == 0) error = e;
    SaveFormEditorPage(c);
  }
  for (int16_t e : {SaveTextSettings(c), SaveAllowDenyPage(c), SaveFontsPage(c, pages.fonts), SaveStoredPropertiesPages(c),
                    SaveInterfacePages(c, pages.interface)})
    if (error == 0) error = e;
  return error;
}

// The loop until the dialog closes; whether it was accepted with every value taken into the record.
bool RunLoop(DialogContext* c, OpenPages& pages, DatabaseInfoRecord* record) {
  unsigned char object[32];
  bool cancelled = false;
  while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
    const std::string name(reinterpret_cast<const char*>(object + 1), object[0]);
    // The capture dialog runs over this one, which draws meanwhile.
    if (ShortcutKeyButton(c, pages.keys, name) || StyleSheetButton(name)) continue;
    RetainDialog(c);
    if (name == "ftab") {
      HierItem chosen = GetHierListSelectedItem(pages.list);
      if (chosen) GoToPage(c, pages, PropertiesPageOfItem(pages.list, chosen));
    }
    if (pages.designPages) {
      MethodEditorPageEvent(c, &pages.methodEditor, name);
      DocumentationRowEvent(c, name);
    }
    AllowDenyPageEvent(c, name);
    StoredPropertiesPageEvent(c, name.c_str());
    InterfacePageEvent(c, name, &pages.interface);
    StylesPageEvent(c, &pages.styles, name);
    const int16_t refused = name == kAcceptObject ? CheckPages(c, pages, record) : -1;
    ReleaseDialog(c);
    // A new text comparison is confirmed; refused, the dialog stays open with the user's choices.
    if (refused == 0 && ConfirmInterfacePages(c, pages.interface)) return true;
    if (refused > 0) Tell(TbIndText(kPropertiesTexts, refused));
  }
  return false;
}

}  // namespace

DialogContext* OpenDatabasePropertiesDialog() { return OpenDialogNow(); }

bool OpenDatabaseProperties(int16_t page) {
  bool busy = false;
  TbHandle h = FetchPseudoResource(kInfoRecordType, kInfoRecordId, &busy, true);
  if (busy) {
    ShowStructureChangeAlert();
    return false;
  }
  DatabaseInfoRecord record;
  ShortcutKeys keys;
  if (!ReadRecord(h, &record)) {
    if (h) ReleasePseudoResourceLockOfHandle(h);
    Tell(TbIndText(kPropertiesTexts, kPropertiesDamagedText));
    return false;
  }
  OpenPages pages;
  pages.keys = &keys;
  pages.designPages = CurrentUserHasDesignAccess();
  pages.list = GetPropertiesPageList(pages.designPages);
  TbPort* savedPort = nullptr;
  DialogContext* c = OpenPreferencesPageForm(kForm, &savedPort, BindAutoCommentArea);
  bool accepted = false;
  int16_t saveError = 0;
  if (c) {
    if (!c->closed) {
      RetainDialog(c);
      LoadPages(c, pages, record, &keys);
      // A design page asked for by someone who may not see it opens the first page.
      const int16_t shown = PropertiesPageOfReference(pages.list, page) != 0 ? page : kGeneralPage;
      GoToPage(c, pages, shown);
      ReleaseDialog(c);
      OpenDialogNow() = c;
      accepted = RunLoop(c, pages, &record);
      if (accepted) {
        RetainDialog(c);
        saveError = SavePages(c, pages, &keys);
        ReleaseDialog(c);
      }
      // The compiler's settings are let go whether the dialog was accepted or not.
      if (pages.compiler) pages.compiler->SaveSettingsPage(c, accepted && saveError == 0);
      OpenDialogNow() = nullptr;
      // The list outlives the dialog: the form lets it go first.
      SetDialogVariableLong(c, "ftab", 0);
      DetachHierListFromFormObject(pages.list, kAnyFormObject);
      CloseStylesPage(c, &pages.styles);
    }
    ClosePreferencesPageForm(c, savedPort);
  }
  ForgetAutoCommentArea();
  if (accepted && !SaveRecord(h, record)) saveError = PseudoResError;
  if (accepted && saveError != 0) {
    Tell(TbIndText(kPropertiesTexts, kPropertiesNotSavedText) + std::to_string(saveError) + ".");
    accepted = false;
  }
  ReleasePseudoResourceLockOfHandle(h);
  return accepted;
}
