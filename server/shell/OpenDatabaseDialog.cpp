// OpenDatabaseDialog: a dialog of the server's resources ('DLOG' 4412) run by its modal loop in
// the listener process, which opens the database; the list is a user item drawn here.
#include "server/shell/OpenDatabaseDialog.h"
#include "server/shell/ServerShellState.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "app/shell/LocalPreferences.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/FavouritesFile.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/ShellTexts.h"
#include "server/shell/StructureDataLink.h"
#include "server/engine/EngineCodes.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "toolbox/values/ServiceHook.h"
#include "toolbox/values/StreamCodes.h"
#include "platform/porting/TbUserSettings.h"
#include "server/shell/ServerBackupServices.h"

// The open dialog while it runs.
struct OpenDialogRun {
  VOpenDatabaseDialog values;
  TbDialogPtr dialog = nullptr;
  std::vector<std::string> recent;  // "_base_structure"
  int selected = -1;
  int backupSelected = -1;
  TbPoint click{};
  uint32_t clickWhen = 0, lastBackupClick = 0;
};

namespace {

OpenDialogRun*& Run() { return TheServerShellState().openDialogRun; }

constexpr int16_t kOpenDialogID = 4412;
enum : int16_t {
  kOpenItem = 1,    // "bOK1": "bNewDatabase" 0, the structure in the path opened
  kCancelItem = 2,
  kNewItem = 3,     // "bNewDatabase" 1: a new database at the path
  kListItem = 5,    // the recent databases ("_base_name"), drawn here
  kPathItem = 7,    // "dbw_path", and "base_struct_file" once a row is chosen
  kStatusItem = 8,  // "base_data_file" of the chosen row, or why a choice was refused
  kRemoveItem = 9,  // the chosen row out of the recent databases
  kFolderItem = 10,      // "chkFolder"
  kSecurityItem = 11,    // "chkSecurity"
  kOtherItem = 12,       // "bOther"
  kChooseDataItem = 13,  // "bChooseData"
  kUpdateClientResourcesItem = 14,  // "chkUpdateClientResources"
  kBackupListItem = 16,      // the recent backups ("_basek_backup", "_basek_name"), drawn here
  kContentsItem = 18,        // what the chosen archive holds ("_odb_bckp_content"), drawn here
  kBrowseBackupItem = 19,    // "bBrowseBckp"
  kChooseBackupItem = 20,    // "bChooseBackup"
  kCompileItem = 21,         // "odb_compile": a structure with both kinds of code runs compiled
};
constexpr int16_t kOpenTexts = 4412;
enum : int16_t {
  kNoSuchFileText = 1,
  kAlreadyThereText = 2,
  kNothingTypedText = 3,
  kDataFileText = 5,
  kChooseStructureText = 6,
  kChooseDataText = 7,
  kStructuresText = 8,
  kBackupsText = 9,
  kDataFilesText = 10,
  kNewDataFileText = 11,
  kCreateDataText = 12,
  kJournalBackupsText = 13,
  kChooseBackupText = 14,
  kNameNewStructureText = 15,
  kNewStructureNameText = 16,
};
constexpr int16_t kBackupTexts = 3100;
constexpr int16_t kArchiveRestoredText = 80, kArchiveNotRestoredText = 83;
constexpr int16_t kStructureColumn = 220;  // where a backup's row names its structure
constexpr int16_t kRowHeight = 16;
constexpr int16_t kRowInset = 4;
constexpr uint8_t kUpArrow = 30;
constexpr uint8_t kDownArrow = 31;
constexpr size_t kPathLimit = 4000;
constexpr size_t kLongestStructureName = 26;
constexpr int kMostFolderNumbers = 99;
constexpr int32_t kDatabaseFolderAccess = 0700;  // the server's own: a database folder is not shared
constexpr TbTypeCode kTypeOption = TbFourCC("bprf");
constexpr int16_t kCreateFolderOptionId = 128;
const unsigned char kCreateFolderName[] = "\x0C" "CreateFolder";
constexpr int16_t kBackupPolicyOptionId = 130;
const unsigned char kBackupPolicyName[] = "\x16" "SetDefaultBackupPolicy";
constexpr TbTypeCode kTypeLastBackup = TbFourCC("LBKP");
constexpr int16_t kLastBackupId = 1;


// An option of the installation, one byte of its preferences file; a missing one is made with 1.
bool ReadOption(int16_t id, const unsigned char* name) {
  if (OpenLocalPreferences() == -1) return true;
  TbHandle h = TbGet1Resource(kTypeOption, id);
  bool on = true;
  if (h && *h && TbGetHandleSize(h) >= 1) {
    on = (*h)[0] != 0;
  } else if (TbHandle made = TbNewHandle(1)) {
    (*made)[0] = 1;
    TbAddResource(made, kTypeOption, id, name);
  }
  CloseLocalPreferences();
  return on;
}

void WriteOption(int16_t id, const unsigned char* name, bool on) {
  if (OpenLocalPreferences() == -1) return;
  TbHandle h = TbGet1Resource(kTypeOption, id);
  if (h && *h && TbGetHandleSize(h) >= 1) {
    (*h)[0] = on ? 1 : 0;
    TbChangedResource(h);
  } else if (TbHandle made = TbNewHandle(1)) {
    (*made)[0] = on ? 1 : 0;
    TbAddResource(made, kTypeOption, id, name);
  }
  CloseLocalPreferences();
}

std::string Text(int16_t index) { return ListText(kOpenTexts, index); }

TbRect ItemRect(TbDialogPtr dialog, int16_t item) {
  TbRect r{};
  TbGetDialogItem(dialog, item, nullptr, &r);
  return r;
}

TbRect ListRect(TbDialogPtr dialog) { return ItemRect(dialog, kListItem); }

int VisibleRows(const TbRect& list) { return (list.bottom - list.top - 2) / kRowHeight; }

void DrawRowText(int16_t left, int16_t bottom, const std::string& text) {
  unsigned char shown[256];
  SetPString(shown, text);
  TbMoveTo(int16_t(left + kRowInset), int16_t(bottom - kRowInset));
  TbDrawString(shown);
}

// A framed list of rows, each its text and, when given, a second column; the selected row inverted.
void DrawRows(TbDialogPtr dialog, int16_t item, const std::vector<std::string>& rows,
              const std::vector<std::string>* second, int selected) {
  const TbRect list = ItemRect(dialog, item);
  TbEraseRect(&list);
  TbFrameRect(&list);
  const int count = std::min<int>(VisibleRows(list), int(rows.size()));
  for (int n = 0; n < count; ++n) {
    const int16_t top = int16_t(list.top + 1 + n * kRowHeight);
    const TbRect row{top, int16_t(list.left + 1), int16_t(top + kRowHeight), int16_t(list.right - 1)};
    const TbRect clip{row.top, row.left, row.bottom, int16_t(second ? row.left + kStructureColumn - kRowInset : row.right)};
    TbClipRect(&clip);
    DrawRowText(row.left, row.bottom, rows[size_t(n)]);
    if (second && size_t(n) < second->size()) {
      TbClipRect(&row);
      DrawRowText(int16_t(row.left + kStructureColumn), row.bottom, (*second)[size_t(n)]);
    }
    TbClipRect(&dialog->port.portRect);
    if (n == selected) TbInvertRect(&row);
  }
}

void DrawList(const OpenDialogRun& run) {
  TbPort* saved = TbGetPort();
  TbSetPort(&run.dialog->port);
  std::vector<std::string> names;
  for (const std::string& path : run.recent) names.push_back(std::filesystem::path(path).filename().string());
  DrawRows(run.dialog, kListItem, names, nullptr, run.selected);
  TbSetPort(saved);
}

// The recent backups with the structure each was made of, and what the chosen one holds.
void DrawBackups(const OpenDialogRun& run) {
  TbPort* saved = TbGetPort();
  TbSetPort(&run.dialog->port);
  std::vector<std::string> structures;
  for (const std::string& path : run.values.structurePaths) structures.push_back(std::filesystem::path(path).filename().string());
  DrawRows(run.dialog, kBackupListItem, run.values.archiveNames, &structures, run.backupSelected);
  DrawRows(run.dialog, kContentsItem, run.values.backupContents, nullptr, -1);
  TbSetPort(saved);
}

// The chosen archive's contents, read (`readable`) into the dialog, shown; its restore is offered
// only when they could be read.
void ShowChosenBackup(OpenDialogRun& run, bool readable) {
  TbSetDialogItemHilite(run.dialog, kChooseBackupItem, readable ? 0 : kTbInactiveHilite);
  DrawBackups(run);
}

void Choose(OpenDialogRun& run, int row) {
  if (row < 0 || row >= int(run.recent.size()) || row >= VisibleRows(ListRect(run.dialog))) return;
  run.selected = row;
  SetItemString(run.dialog, kPathItem, run.recent[size_t(row)]);
  StructureDescription described;
  DescribeStructure(run.recent[size_t(row)], &described);
  SetItemString(run.dialog, kStatusItem, described.fullData.empty() ? "" : Text(kDataFileText) + described.fullData);
  DrawList(run);
}

// Draws the list with the dialog's updates, keeps where a click was and moves the choice with the
// arrows, which are never typed; a quit asked of the program cancels the dialog.
bool Filter(TbDialogPtr dialog, TbEventRecord* event, int16_t* itemHit) {
  OpenDialogRun* run = Run();
  if (!run || dialog != run->dialog) return false;
  if (QuitAskedDuringDialog(*event)) {
    *itemHit = kCancelItem;
    return true;
  }
  if (event->what == kTbUpdateEvt && TbWindowFromMessage(event->message) == dialog) {
    TbBeginUpdate(dialog);
    TbDrawDialog(dialog);
    DrawList(*run);
    DrawBackups(*run);
    TbEndUpdate(dialog);
    event->what = kTbNullEvent;
  } else if (event->what == kTbMouseDown) {
    run->click = event->where;
    run->clickWhen = event->when;
  } else if (event->what == kTbKeyDown || event->what == kTbAutoKey) {
    const uint8_t key = uint8_t(event->message & 0xFF);
    if (key == kUpArrow || key == kDownArrow) {
      Choose(*run, key == kUpArrow ? std::max(run->selected - 1, 0) : run->selected + 1);
      event->what = kTbNullEvent;
    }
  }
  return false;
}

void ClickInList(OpenDialogRun& run) {
  TbPoint local = run.click;
  TbPortGlobalToLocal(&run.dialog->port, &local);
  const TbRect list = ListRect(run.dialog);
  if (local.v > list.top) Choose(run, (local.v - list.top - 1) / kRowHeight);
}

// The restore's own dialog and messages take the screen while the dialog waits out of sight.
void RestoreFromDialog(OpenDialogRun& run, const std::string& file) {
  TbHideWindow(run.dialog);
  RestoreArchive(file);
  TbShowWindow(run.dialog);
  TbSelectWindow(run.dialog);
}

// A row of the recent backups chosen; a second click on it soon after restores it (what
// "odb_double_clic_4VI_" tells).
void ClickInBackups(OpenDialogRun& run) {
  TbPoint local = run.click;
  TbPortGlobalToLocal(&run.dialog->port, &local);
  const TbRect list = ItemRect(run.dialog, kBackupListItem);
  if (local.v <= list.top) return;
  const int row = (local.v - list.top - 1) / kRowHeight;
  if (row >= int(run.values.archivePaths.size()) || row >= VisibleRows(list)) return;
  const bool again = row == run.backupSelected && run.clickWhen - run.lastBackupClick <= TbGetDoubleClickTime();
  run.lastBackupClick = run.clickWhen;
  if (again) {
    RestoreFromDialog(run, run.values.chosenBackup);
    return;
  }
  run.backupSelected = row;
  run.values.chosenBackup = run.values.archivePaths[size_t(row)];
  ShowChosenBackup(run, ShowBackupContents(run.values));
}

// "Restore Other...": an archive or a journal backup chosen in a file dialog is restored.
void BrowseBackups(OpenDialogRun& run) {
  std::unique_ptr<VGetFileDialogFilter> settings = OpenSettingsOf(
      {{Text(kBackupsText), "Q9BK"}, {Text(kJournalBackupsText), "Q9BL"}}, Text(kChooseBackupText), run.dialog);
  std::unique_ptr<VFile> file(ShowOpenFileDialog(*settings, nullptr));
  if (!file) return;
  RestoreFromDialog(run, file->GetNativePath());
}

std::string TypedPath(OpenDialogRun& run) {
  unsigned char typed[256];
  TbGetDialogItemText(run.dialog, kPathItem, typed);
  return TextOf(typed);
}

bool Refuse(OpenDialogRun& run, std::string problem) {
  SetItemString(run.dialog, kStatusItem, problem);
  return problem.empty();
}

// The structure to open must be there.
bool TakeStructure(OpenDialogRun& run) {
  const std::string path = TypedPath(run);
  std::error_code error;
  if (path.empty()) return Refuse(run, Text(kNothingTypedText));
  if (!std::filesystem::is_regular_file(path, error)) return Refuse(run, Text(kNoSuchFileText));
  run.values.createNew = 0;
  run.values.resultPath = path;
  return Refuse(run, "");
}

// A new structure's folder must be there and the structure not; it goes into a folder of its own
// when the option says so, under a name of at most 26 characters.
bool ChooseNewStructure(OpenDialogRun& run) {
  std::string path = TypedPath(run);
  std::error_code error;
  // Nothing typed: the new database is named in a save dialog; a cancel leaves the dialog as it was.
  if (path.empty()) {
    std::unique_ptr<VPutFileDialogFilter> settings =
        SaveSettingsOf({{Text(kStructuresText), "Q9B"}}, Text(kNameNewStructureText), run.dialog);
    VText proposal;
    proposal.FromCString(Text(kNewStructureNameText).c_str(), kCharSetUtf8);
    std::unique_ptr<VFile> file(ShowSaveFileDialog(proposal, *settings));
    if (!file) {
      Refuse(run, "");
      return false;
    }
    path = file->GetNativePath();
    SetItemString(run.dialog, kPathItem, path);
  }
  if (!std::filesystem::is_directory(std::filesystem::path(path).parent_path(), error))
    return Refuse(run, Text(kNoSuchFileText));
  path = ShortenStructureName(path);
  if (gNextOpening.createFolderOption) {
    path = MakeDatabaseFolder(path);
    if (path.empty()) return Refuse(run, Text(kNoSuchFileText));
  } else if (std::filesystem::exists(path, error)) {
    return Refuse(run, Text(kAlreadyThereText));
  }
  run.values.createNew = 1;
  run.values.resultPath = path;
  return Refuse(run, "");
}

// The options as the installation keeps them; a dialog that creates asks for neither.
void ShowOptions(OpenDialogRun& run) {
  if (run.values.createNew != 0) return;
  TbSetDialogItemValue(run.dialog, kFolderItem, gNextOpening.createFolderOption);
  TbSetDialogItemValue(run.dialog, kSecurityItem, gNextOpening.defaultBackupPolicyOption);
}

void ToggleOption(OpenDialogRun& run, int16_t item) {
  const bool on = TbGetDialogItemValue(run.dialog, item) == 0;
  TbSetDialogItemValue(run.dialog, item, on ? 1 : 0);
  if (item == kFolderItem) SetCreateFolderOption(on);
  else SetDefaultBackupPolicyOption(on);
}

bool IsBackupArchive(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = char(std::toupper(uint8_t(c)));
  return extension == ".Q9BK";
}

// A row for a structure the list lacks; remembered, the list is written to the favourites file.
void AddDatabaseRow(OpenDialogRun& run, const std::string& path, bool remember) {
  if (std::find(run.recent.begin(), run.recent.end(), path) != run.recent.end()) return;
  run.recent.push_back(path);
  if (remember) SaveRecentDatabases(run.values, run.recent);
  DrawList(run);
}

// "Other...": a structure or a backup archive chosen in a file dialog is the answer; a structure
// joins the recent databases, an archive does not.
bool ChooseOther(OpenDialogRun& run) {
  std::unique_ptr<VGetFileDialogFilter> settings = OpenSettingsOf(
      {{Text(kStructuresText), "Q9B"}, {Text(kBackupsText), "Q9BK"}}, Text(kChooseStructureText), run.dialog);
  std::unique_ptr<VFile> file(ShowOpenFileDialog(*settings, nullptr));
  if (!file) return false;
  const std::string path = file->GetNativePath();
  run.values.createNew = 0;
  run.values.resultPath = path;
  if (!IsBackupArchive(path)) AddDatabaseRow(run, path, true);
  return true;
}

// "Data File...": the data file of the structure whose path is in the field, an existing one or,
// through the dialog's extra button, a new one that the opening creates.
void ChooseData(OpenDialogRun& run) {
  const std::string structure = TypedPath(run);
  std::error_code error;
  if (structure.empty()) return void(Refuse(run, Text(kNothingTypedText)));
  if (!std::filesystem::is_regular_file(structure, error)) return void(Refuse(run, Text(kNoSuchFileText)));
  const std::filesystem::path place(structure);
  const std::string folder = place.parent_path().string() + "/";
  const std::string proposed = place.stem().string() + "." + kDataExtension;
  VFolder start(folder.c_str(), kCharSetUtf8);
  VText text;
  std::string data;
  bool extra = false;
  {
    std::unique_ptr<VGetFileDialogFilter> settings =
        OpenSettingsOf({{Text(kDataFilesText), kDataExtension}}, Text(kChooseDataText), run.dialog);
    settings->SetInitialFolder(&start);
    text.FromCString(proposed.c_str(), kCharSetUtf8);
    settings->SetDefaultName(text);
    text.FromCString(Text(kNewDataFileText).c_str(), kCharSetUtf8);
    settings->SetExtraButtonTitles(&text, nullptr);
    std::unique_ptr<VFile> file(ShowOpenFileDialog(*settings, nullptr));
    if (file) data = file->GetNativePath();
    extra = !file && settings->GetExtraButtonPressed();
  }
  if (data.empty() && !extra) return;
  TbFileSpec newData{};
  if (extra) {
    // The extra button ended the open dialog: the new data file's name is asked for in a save dialog.
    std::unique_ptr<VPutFileDialogFilter> settings =
        SaveSettingsOf({{Text(kDataFilesText), kDataExtension}}, Text(kCreateDataText), run.dialog);
    settings->SetInitialFolder(&start);
    text.FromCString(place.stem().string().c_str(), kCharSetUtf8);
    std::unique_ptr<VFile> file(ShowSaveFileDialog(text, *settings));
    if (!file) return;
    data = file->GetNativePath();  // while the settings keep the type that gives it its extension
    const TbOSErr err = TbPathToFileSpec(data.c_str(), &newData);
    if (err != kTbNoErr && err != kTbFnfErr) return void(Refuse(run, Text(kNoSuchFileText)));
  }
  if (!StoreChosenDataPath(structure, data)) return void(Refuse(run, Text(kNoSuchFileText)));
  gNextOpening.pendingNewDataFile = newData;  // cleared when an existing file was chosen
  SetItemString(run.dialog, kStatusItem, Text(kDataFileText) + data);
}

}  // namespace

std::vector<std::string> FillRecentDatabases() {
  std::vector<std::string> paths;
  std::unique_ptr<VXmlQ9PrefsFile> favourites(OpenFavouritesFile());
  if (!favourites) return paths;
  VXmlComplexList list;
  favourites->ReadRecentItems(list);
  // A favourites file with no item is not kept.
  if (list.GetCount() == 0) {
    if (VFile* file = favourites->GetFile()) file->DeleteFile();
    return paths;
  }
  for (int32_t n = 1; n <= list.GetCount(); ++n) {
    const auto* item = static_cast<const VXmlFavorisDatabases*>(list.GetNth(n));
    std::string path(kPathLimit, '\0');
    item->GetPath().ToCString(path.data(), int32_t(path.size()), kCharSetUtf8);
    path.resize(path.find('\0'));
    if (!path.empty()) paths.push_back(path);
  }
  return paths;
}

int16_t RunOpenDatabaseDialog(int16_t mode, int16_t /*startPage*/, TbFileSpec* structure) {
  *structure = TbFileSpec{};
  OpenDialogRun run;
  run.values.createNew = mode == 1 ? 1 : 0;
  run.recent = FillRecentDatabases();
  run.dialog = TbGetNewDialog(kOpenDialogID, nullptr, kTbInFrontOfAll);
  if (!run.dialog) return kOpenDialogCancelled;
  OpenDialogRun* outer = Run();
  Run() = &run;
  ClearSpec(gNextOpening.pendingNewDataFile);
  gNextOpening.updateClientResources = 0;
  gNextOpening.compiledChoice = 0;
  ReadOpenDatabaseOptions();
  ShowOptions(run);
  const bool readable = FillRecentBackups(run.values, run.recent);
  run.backupSelected = run.values.archivePaths.empty() ? -1 : 0;
  ShowChosenBackup(run, readable);
  DrawList(run);
  int16_t answer = kOpenDialogCancelled;
  for (;;) {
    int16_t hit = 0;
    TbModalDialog(Filter, &hit);
    if (!TbIsWindow(run.dialog) || hit == kCancelItem) break;
    if (hit == kListItem) ClickInList(run);
    if (hit == kRemoveItem && run.selected >= 0 && run.selected < int(run.recent.size())) {
      run.recent.erase(run.recent.begin() + run.selected);
      run.selected = -1;
      SaveRecentDatabases(run.values, run.recent);
      SetItemString(run.dialog, kPathItem, "");
      SetItemString(run.dialog, kStatusItem, "");
      DrawList(run);
    }
    if (hit == kFolderItem || hit == kSecurityItem) ToggleOption(run, hit);
    if (hit == kChooseDataItem) ChooseData(run);
    if (hit == kBackupListItem) ClickInBackups(run);
    if (hit == kBrowseBackupItem) BrowseBackups(run);
    if (hit == kChooseBackupItem && TbGetDialogItemHilite(run.dialog, hit) == 0) RestoreFromDialog(run, run.values.chosenBackup);
    if (hit == kUpdateClientResourcesItem) {
      gNextOpening.updateClientResources = TbGetDialogItemValue(run.dialog, hit) == 0 ? 1 : 0;
      TbSetDialogItemValue(run.dialog, hit, gNextOpening.updateClientResources);
    }
    if (hit == kCompileItem) TbSetDialogItemValue(run.dialog, hit, TbGetDialogItemValue(run.dialog, hit) == 0 ? 1 : 0);
    if (hit != kOpenItem && hit != kNewItem && hit != kOtherItem) continue;
    if (hit == kOtherItem ? !ChooseOther(run) : !(hit == kNewItem ? ChooseNewStructure(run) : TakeStructure(run))) continue;
    // A structure from the file dialog runs interpreted; otherwise as the check box says.
    gNextOpening.compiledChoice = hit != kOtherItem && TbGetDialogItemValue(run.dialog, kCompileItem) != 0 ? 2 : 1;
    const TbOSErr err = MakeFileSpecFromPath(run.values.resultPath.c_str(), structure, 0);
    if (err != kTbNoErr && !(err == kTbFnfErr && run.values.createNew)) continue;
    answer = run.values.createNew ? kOpenDialogCreate : kOpenDialogOpen;
    break;
  }
  Run() = outer;
  if (TbIsWindow(run.dialog)) TbDisposeDialog(run.dialog);
  return answer;
}

VOpenDatabaseDialog::~VOpenDatabaseDialog() {
  if (favourites && favouritesChanged) favourites->Save();
}

bool SaveRecentDatabases(VOpenDatabaseDialog& dialog, const std::vector<std::string>& rows) {
  if (!dialog.favourites) dialog.favourites.reset(OpenFavouritesFile());
  if (!dialog.favourites) return false;
  if (rows.empty()) {
    if (VFile* file = dialog.favourites->GetFile()) file->DeleteFile();
    dialog.favourites.reset();
    dialog.favouritesChanged = 0;
    return true;
  }
  dialog.favourites->ReplaceRecentItems(rows);
  dialog.favouritesChanged = 1;
  return true;
}

bool RunOpenDatabaseDialogFromCommand(bool* create, int16_t startPage, TbFileSpec* structure) {
  if (!CanShowDialogs()) return false;
  const int16_t answer = RunOpenDatabaseDialog(0, startPage, structure);
  if (answer == kOpenDialogCreate) *create = true;
  return answer == kOpenDialogOpen || answer == kOpenDialogCreate;
}

std::string ShortenStructureName(const std::string& path) {
  const std::filesystem::path p(path);
  std::string stem = p.stem().string();
  if (stem.size() <= kLongestStructureName && p.extension() == std::string(".") + kStructureExtension) return path;
  if (stem.size() > kLongestStructureName) {
    stem.resize(kLongestStructureName);
    // A cut never leaves half of a UTF-8 character.
    while (!stem.empty() && (uint8_t(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && uint8_t(stem.back()) >= 0xC0) stem.pop_back();
  }
  return (p.parent_path() / (stem + "." + kStructureExtension)).string();
}

std::string MakeDatabaseFolder(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  for (int n = 0; n <= kMostFolderNumbers; ++n) {
    std::string name = n ? stem.substr(0, 255 - std::to_string(n).size()) + std::to_string(n) : stem;
    const std::filesystem::path place = p.parent_path() / name;
    VText text;
    PathTextFromNative(text, place.string());
    VFolder folder(text);
    const int16_t error = folder.MakeFolder(kDatabaseFolderAccess);
    if (error == 0) return (place / p.filename()).string();
    if (error != kFileExistsOrBusy) return {};  // anything but a taken name ends the search
  }
  return {};
}

void ReadOpenDatabaseOptions() {
  gNextOpening.createFolderOption = ReadOption(kCreateFolderOptionId, kCreateFolderName) ? 1 : 0;
  gNextOpening.defaultBackupPolicyOption = ReadOption(kBackupPolicyOptionId, kBackupPolicyName) ? 1 : 0;
}

void SetCreateFolderOption(bool on) {
  gNextOpening.createFolderOption = on ? 1 : 0;
  WriteOption(kCreateFolderOptionId, kCreateFolderName, on);
}

void SetDefaultBackupPolicyOption(bool on) {
  gNextOpening.defaultBackupPolicyOption = on ? 1 : 0;
  WriteOption(kBackupPolicyOptionId, kBackupPolicyName, on);
}

void DescribeStructure(const std::string& path, StructureDescription* description) {
  *description = StructureDescription{};
  TbFileSpec spec{};
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || TbPathToFileSpec(path.c_str(), &spec) != kTbNoErr) return;
  const int16_t previous = CurPseudoResFile();
  const int16_t ref = OpenPseudoResFile(&spec, true);
  if (ref <= 0) return;
  UsePseudoResFile(ref);
  VText data;
  if (GetStructureDataPath(data) == 0) {
    std::string text(kPathLimit, '\0');
    data.ToCString(text.data(), int32_t(text.size()), kCharSetUtf8);
    text.resize(text.find('\0'));
    description->data = text;
  }
  if (TbHandle h = GetPseudoResource(kTypeLastBackup, kLastBackupId, false)) {
    const int32_t size = *h ? TbGetHandleSize(h) : 0;
    const uint8_t length = size > 0 ? uint8_t((*h)[0]) : 0;
    if (size > length) description->backup.assign(*h + 1, *h + 1 + length);
  }
  ClosePseudoResFile(ref, false);
  UsePseudoResFile(previous);
  // A structure of interpreted code only names no data file of its own making: the remembered one alone.
  std::string full = description->data;
  if (!full.empty() && (full[0] == ':' || full[0] == '\\')) full.erase(0, 1);
  if (!full.empty() && full[0] != '/') full = (std::filesystem::path(path).parent_path() / full).string();
  description->fullData = full;
}

bool StoreChosenDataPath(const std::string& structure, const std::string& data) {
  VText text;
  text.FromCString(data.c_str(), kCharSetUtf8);
  // The open database's own structure is written where it is open.
  if (gDatabase.databaseOpen && gDatabase.structureRef > 0 && NativePathOf(gDatabase.structureSpec) == structure) {
    const int16_t previous = CurPseudoResFile();
    UsePseudoResFile(gDatabase.structureRef);
    const bool stored = SetStructureDataPath(text) == 0 && UpdatePseudoResFile(gDatabase.structureRef);
    UsePseudoResFile(previous);
    return stored;
  }
  TbFileSpec spec{};
  if (TbPathToFileSpec(structure.c_str(), &spec) != kTbNoErr) return false;
  const int16_t previous = CurPseudoResFile();
  const int16_t ref = OpenPseudoResFile(&spec, false);
  if (ref <= 0) return false;
  UsePseudoResFile(ref);
  const bool stored = SetStructureDataPath(text) == 0;
  const bool closed = ClosePseudoResFile(ref, true);
  UsePseudoResFile(previous);
  return stored && closed;
}

void FillRecentBackups(VOpenDatabaseDialog& dialog, const RecentBackupLists& lists) {
  const size_t count = lists.archives.size();
  for (size_t n = count; n-- > 0;) {
    const std::string& archive = lists.archives[n];
    std::error_code error;
    if (archive.empty() || !std::filesystem::is_regular_file(archive, error)) continue;
    if (std::find(dialog.archivePaths.begin(), dialog.archivePaths.end(), archive) != dialog.archivePaths.end()) continue;
    // Rank from the end: a list that lost entries at its start still pairs its last ones right.
    const size_t fromEnd = count - 1 - n;
    auto sameRank = [fromEnd](const std::vector<std::string>& list) {
      return fromEnd < list.size() ? list[list.size() - 1 - fromEnd] : std::string();
    };
    dialog.archiveNames.push_back(std::filesystem::path(archive).filename().string());
    dialog.archivePaths.push_back(archive);
    dialog.structurePaths.push_back(sameRank(lists.structures));
    dialog.dataPaths.push_back(sameRank(lists.dataFiles));
  }
}

bool FillRecentBackups(VOpenDatabaseDialog& dialog, const std::vector<std::string>& recentDatabases) {
  dialog.archiveNames.clear();
  dialog.archivePaths.clear();
  dialog.structurePaths.clear();
  dialog.dataPaths.clear();
  RecentBackupLists lists;
  if (gDatabase.databaseOpen) {
    Installed<ServerBackupServices>().recentBackupLists({}, &lists);
    FillRecentBackups(dialog, lists);
  } else {
    // The lists are kept with each database: with none open, each recent one's are read.
    for (const std::string& structure : recentDatabases) {
      Installed<ServerBackupServices>().recentBackupLists(structure, &lists);
      FillRecentBackups(dialog, lists);
    }
  }
  dialog.chosenBackup = dialog.archivePaths.empty() ? std::string() : dialog.archivePaths.front();
  return ShowBackupContents(dialog);
}

bool ShowBackupContents(VOpenDatabaseDialog& dialog) {
  dialog.backupContents.clear();
  if (dialog.chosenBackup.empty()) return false;
  VText path;
  PathTextFromNative(path, dialog.chosenBackup);
  VFileFolderUnStream archive;
  if (archive.SetArchivePath(path) != 0 || archive.ReadCatalog() != 0) return false;
  const VArrayString& names = archive.GetDestinationPaths();
  for (int32_t n = 1; n <= names.GetCount(); ++n) {
    const VString* name = names.GetElementString(n);
    std::string text = name ? NativePathOf(*name) : std::string();
    if (!text.empty()) dialog.backupContents.push_back(text);
  }
  return true;
}

namespace {

// What a restore's answer means.
std::string RestoreFailureReason(int16_t result) {
  switch (result) {
    case kStreamNoData: return "The archive or a part of it is missing.";
    case kStreamDamaged: return "The archive is damaged.";
    case kFileDiskFull: return "The disk is full.";
    default: return "Error " + std::to_string(result) + ".";
  }
}

}  // namespace

int16_t RestoreArchive(const std::string& file) {
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return kTbFnfErr;
  std::string destination;
  const int16_t result = Installed<ServerBackupServices>().restoreArchiveTo(file, file + "-Restore", &destination);
  if (result == kStreamRefused) return result;
  // Where it went, or why not (the server's log has the file and the system's reason). A server does
  // not start the desktop's file manager: it may run where nobody sits.
  std::string told = TbIndText(kBackupTexts, result == 0 ? kArchiveRestoredText : kArchiveNotRestoredText);
  told += " " + (result == 0 ? destination : RestoreFailureReason(result));
  unsigned char message[256];
  SetPString(message, told.substr(0, 255));
  ShowAlertWithoutForm(message);
  return result;
}
