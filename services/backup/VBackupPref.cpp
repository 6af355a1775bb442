// VBackupPref: the pages hold one object per field of the record; each is filled, enabled and read
// back by its name. Hour pop-ups show their time as element 0 and are read back from the text of the
// element shown. The settings dialog runs the three pages one at a time (page buttons on each), so
// that the radio buttons of one page, grouped by the first letter of their names, never turn off
// those of another.
#include "services/backup/VBackupPref.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFileSegments.h"
#include "server/index/Journal.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/FolderChoice.h"
#include "server/shell/ServerLog.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/VBackupScheduler.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/BackupPaths.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/VSystem.h"

namespace {

// Carries the backup settings between their file, the pages of the settings dialog and the running
// backup state. LoadBackupSettings reads the file, puts defaults where it is missing and has the
// destination folder repaired. For the dialog, SetupPages must come first, because it sets the
// context and fills the pop-ups; FillPages then shows the record, HandleEvent answers clicks, and
// ReadPages takes the values back and writes the file. RunBackupSettingsDialog lets the user edit
// a copy of the live settings, while RunClientBackupPages shows fetched settings read-only.
constexpr int16_t kInterlacingList = 3000, kRedundancyList = 3001, kCompressionList = 3002, kSegmentList = 3003;
constexpr int16_t kHourList = 3005, kMonthDayList = 3007, kUnitsList = 3010, kEraseList = 3041, kRetryUnitList = 3042;
// Item numbers within the list kUnitsList; the two on the next line belong to kBackupTexts.
constexpr int16_t kDestinationPrompt = 1, kKilobytes = 2, kMegabytes = 3, kHourlyLabel = 4;
constexpr int16_t kBackupTexts = 3100, kFolderRefused = 81, kDestinationMissing = 101;
constexpr char kNetworkRefusal[] = "Please choose a folder on your computer.";
constexpr char kNoWeekday[] = "_You have to choose at least one day for the weekly settings of the backup scheduler.";
constexpr char kFileRefused[] =
    "__This file is allready in the list or is a database file, you can't add this file.\rFile : ";
constexpr char kNotAvailable[] = "N.A.";
constexpr int16_t kPageFiles = 1, kPageScheduler = 2, kPageOptions = 3;
constexpr char kAlternativeExtension[] = ".q9a";
constexpr char kSettingsForm[] = "BackupSettingsPages";
constexpr int16_t kDialogWindowType = 5;

// Both the order and the spelling matter: the index is the one used in weekdaySave and
// weekdayHour, and the name is part of the names of the day's check box and hour pop-up.
const char* const kDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// The index is the value kept in the record's frequency: 0 for no backup, then hours, days, weeks
// and months.
const char* const kFrequencyRadios[5] = {"brd_NeverBackup", "brd_EveryXHoursBackup", "brd_EveryDayBackup",
                                         "brd_EveryWeekBackup", "brd_EveryMonthBackup"};
// Element n of the pop-up stands for entry n - 1 here, and the same goes for the redundancies
// below. The order has to follow the text lists that fill the pop-ups, or another value would be
// saved than the one shown.
const int32_t kInterlacings[4] = {0, 16, 32, 64};
const int32_t kRedundancies[4] = {0, 32, 16, 8};

// Every object of the pages, for disabling them all.
const char* const kPageObjects[] = {
    "chk_StructFile", "chk_DataFile", "chk_AltStructFile", "lst_JointedFile", "b_Add", "b_AddFolder", "b_Remove",
    "txt_DestFolder", "b_Choose_Bk", "brd_NeverBackup", "brd_EveryXHoursBackup", "brd_EveryDayBackup",
    "brd_EveryWeekBackup", "brd_EveryMonthBackup", "txt_BkHours", "pop_StartingTime", "txt_BkDays",
    "pop_DailySaveHour", "txt_BkWeeks", "chk_Monday", "chk_Tuesday", "chk_Wednesday", "chk_Thursday", "chk_Friday",
    "chk_Saturday", "chk_Sunday", "pop_MondaySaveHour", "pop_TuesdaySaveHour", "pop_WednesdaySaveHour",
    "pop_ThursdaySaveHour", "pop_FridaySaveHour", "pop_SaturdaySaveHour", "pop_SundaySaveHour", "txt_BkMonth",
    "pop_MonthlySaveDay", "pop_MonthlySaveHour", "chk_KeepLastBackup", "txt_SetNumber", "chk_AbortAfter",
    "txt_NumberAttempts", "chk_BackupIfDataChange", "chk_EraseOldBackup", "pop_DelOldBk", "brd1_AlwaysWait",
    "brd1_AbortAfterWait", "txt_BkTimeOut", "ard2_RetryToScheduled", "ard2_RetryAfter", "txt_BkRetry",
    "pop_BkRetryUM", "pop_Segment", "pop_CompressionRate", "pop_Interlacing", "pop_Redundancy", "chk_UseLogFile",
    "txt_LogFileName", "b_Choose_Log", "chk_AutoRestore", "chk_AutoLogIntegration", "chk_AutoRestDBStart"};
// The texts the pages only show, greyed with the rest in a read-only view.
const char* const kShownTexts[] = {
    "txt_StructFileName", "txt_StructFileSize", "txt_AltStructFileName", "txt_AltStructFileSize", "txt_DataFileName",
    "txt_DataFileSize", "txt_UsedSize", "txt_FreeSize", "txt_LastSaveDate", "txt_LastSaveTime", "txt_LastBkName",
    "txt_LastLogBkName", "txt_LastBkStatusExpl", "txt_Hours1", "txt_NextSaveDate", "txt_NextSaveTime"};

void ToPascal(const std::string& text, unsigned char* pascal) {
  // One byte holds the length, so longer text is cut at 255 bytes. The caller's buffer needs room
  // for the text and that byte, 256 at the most.
  const size_t n = std::min<size_t>(text.size(), 255);
  pascal[0] = uint8_t(n);
  std::copy(text.begin(), text.begin() + long(n), pascal + 1);
}

void Alert(const std::string& message) {
  unsigned char text[256];
  ToPascal(message, text);
  ShowAttentionAlert(text);
}

// "hh:mm:ss" (minutes and seconds optional) to seconds; nothing when the text is no time of day.
std::optional<int32_t> TextTime(const std::string& text) {
  int32_t parts[3] = {0, 0, 0};
  int count = 0;
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  // Reads up to three numbers parted by colons. "9:30" gives 9, 30 and 0, so 34,200 seconds.
  // Whatever follows the last number is ignored.
  while (count < 3 && *p >= '0' && *p <= '9') {
    long value = 0;
    while (*p >= '0' && *p <= '9' && value < 100000) value = value * 10 + (*p++ - '0');
    // The digit loop above stops once the value has six digits. That prevents an overflow, and a
    // value of that size fails the range test below anyway.
    parts[count++] = int32_t(value);
    if (*p != ':') break;
    ++p;
  }
  if (count == 0 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// The number at the start of a text; nothing without one.
std::optional<int32_t> LeadingNumber(const std::string& text) {
  size_t at = text.find_first_not_of(' ');
  // A sign counts as no number, so negative entries give nothing and the callers keep the value
  // they had.
  if (at == std::string::npos || text[at] < '0' || text[at] > '9') return std::nullopt;
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 1000000000; ++at) value = value * 10 + (text[at] - '0');
  // The loop can end with ten digits, which may exceed 32 bits: "9999999999" becomes INT32_MAX
  // instead of wrapping round.
  return int32_t(std::min<int64_t>(value, INT32_MAX));
}

std::string Lower(std::string s) {
  // The parameter is an unsigned char because tolower is undefined for negative values, which the
  // bytes of accented letters can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string WithFinalSlash(std::string path) {
  // An empty path becomes "/", which is why LoadBackupSettings treats "/" like a destination that
  // was not set.
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

uint64_t FileSize(const std::string& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  // A file that is missing or cannot be examined counts as 0 bytes, so the pages show a size of
  // zero for it instead of failing.
  return error ? 0 : uint64_t(size);
}

// Whole kilobytes, cut: 2,047 bytes show as 1.
std::string KilobytesText(uint64_t bytes) { return std::to_string(bytes / 1024) + " " + TbIndText(kUnitsList, kKilobytes); }

std::string AlternativeStructure(const std::string& structure) {
  if (structure.empty()) return {};
  return std::filesystem::path(structure).replace_extension(kAlternativeExtension).string();
}

// A journal at the path, existing or new; the data file records it as the journal in use.
void OpenJournalAt(const std::string& path) {
  TbFileSpec spec{};
  const TbOSErr made = TbPathToFileSpec(path.c_str(), &spec);
  // "File not found" is accepted because a new journal does not exist yet. On another error the
  // journal in use is left as it is.
  if (made == 0 || made == kTbFnfErr) OpenJournal(&spec);
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The pages' objects by name; each operation brackets its changes so that they show.
struct Page {
  // Borrowed, not owned. A Page is a thin wrapper that the methods make on the spot wherever they
  // need one.
  DialogContext* c;
  void Text(const char* name, const std::string& text) const {
    unsigned char pascal[256];
    ToPascal(text, pascal);
    SetDialogVariableText(c, name, pascal);
  }
  std::string Text(const char* name) const {
    unsigned char text[256] = {0};
    GetDialogVariableText(c, name, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  void Number(const char* name, int32_t n) const { Text(name, std::to_string(n)); }
  // Nothing comes back when the field does not start with a number. ReadPages then leaves the
  // record's value alone, so an emptied field does not turn into 0.
  std::optional<int32_t> Number(const char* name) const { return LeadingNumber(Text(name)); }
  void Check(const char* name, bool on) const { SetDialogVariableLong(c, name, on ? 1 : 0); }
  bool Checked(const char* name) const { return GetDialogVariableLong(c, name) != 0; }
  void Enable(const char* name, bool on) const {
    EnableDialogObject(c, name, on);
    unsigned char pascal[64];
    // The buffer is 64 bytes with the length byte, so object names must stay within 63.
    CopyCStringToPascal(name, pascal);
    // Text fields have a second switch, whether they can be typed in, and it has to follow the
    // first. The prefix of the name tells them apart.
    if (std::string(name).rfind("txt_", 0) == 0) SetDialogObjectEnterable(c, pascal, on);
  }
  void Fill(const char* name, int16_t list) const { FillDialogArrayFromResource(c, name, TbFourCC("STR#"), list); }
  // The selected element of a pop-up (0: element 0), and its text.
  int32_t Selected(const char* name) const { return GetDialogArraySelection(c, name); }
  void Select(const char* name, int32_t element) const { SetDialogArraySelection(c, name, element); }
  std::string SelectedText(const char* name) const {
    std::string text;
    InDialogScope(c, name, [&](const unsigned char* pascal) {
      LangValue value;
      ReadScopeVariable(pascal, value);
      // Element 0 passes this test on purpose, since it holds the values put there by
      // ShowAsElementZero. An array without a valid selection gives an empty text.
      if (value.array.count < 0 || value.array.current < 0 || value.array.current > value.array.count) return;
      unsigned char element[256] = {0};
      GetArrayElementText(value, value.array.current, element, 255);
      text.assign(reinterpret_cast<const char*>(element + 1), element[0]);
    });
    return text;
  }
  // A value that no element holds, shown as element 0.
  void ShowAsElementZero(const char* name, const std::string& text) const {
    InDialogScope(c, name, [&](const unsigned char* pascal) {
      LangValue value;
      ReadScopeVariable(pascal, value);
      unsigned char element[256];
      ToPascal(text, element);
      SetArrayElementText(value, 0, element);
      value.array.current = 0;
      // The changes above were made to a local copy, so without this the pop-up would keep its old
      // text and selection.
      StoreScopeVariable(pascal, value);
    });
  }
  void Hour(const char* name, int32_t seconds) const { ShowAsElementZero(name, ShownTime(seconds)); }
  void ReadHour(const char* name, int32_t& seconds) const {
    // An unreadable text leaves the seconds as they were. Because the text is read and not the
    // element's number, this works alike for a listed hour and for one shown as element 0.
    if (const std::optional<int32_t> t = TextTime(SelectedText(name))) seconds = *t;
  }
};

// "Monday" with "SaveHour" gives "pop_MondaySaveHour".
std::string PopName(const char* day, const char* suffix) { return std::string("pop_") + day + suffix; }
std::string CheckName(const char* day) { return std::string("chk_") + day; }

}  // namespace

RetryShown RetryAfterShown(int32_t seconds) {
  // Unit 1 is minutes and unit 2 hours, the positions in the unit pop-up. 5,400 seconds leave 30
  // minutes over the hour and show as 90 minutes; 7,200 leave none and show as 2 hours. ReadPages
  // turns the pair back into seconds, so both must agree on the units.
  if (seconds % 3600 / 60 != 0) return {seconds / 60, 1};
  return {seconds / 3600, 2};
}

// True means that the destination was changed and the caller has to write the settings; false
// leaves the record as it was.
bool RepairBackupDestination(BackupSettings& settings, const BackupDatabasePlace& place) {
  std::error_code error;
  if (!settings.destinationFolder.empty() && std::filesystem::is_directory(settings.destinationFolder, error))
    return false;
  // Only a process on a desktop can ask. Without one the setting is kept: the backup makes the
  // folder, and says so in the log and the server window when it cannot.
  if (!AlertsAllowed() || !gCurrentTaskUser) {
    LogServerLine("backup: the destination folder " + settings.destinationFolder +
                  " is not there; the next backup makes it");
    return false;
  }
  std::string chosen;
  unsigned char question[256];
  ToPascal(TbIndText(kBackupTexts, kDestinationMissing), question);
  // Declining the question leaves `chosen` empty, and the database folder is then used.
  if (ShowConfirmDialog(nullptr, question)) {
    for (;;) {
      FileDialogRequest request;
      request.prompt = TbIndText(kUnitsList, kDestinationPrompt);
      request.initialFolder = place.folder;
      TbFileSpec folder{};
      std::string path;
      const int16_t choice = ChooseFolder(&folder, request, &path);
      if (choice == kFolderNotChosen) continue;  // no such folder: asked again
      // Any other answer ends the asking without a folder. A network path is refused with an alert
      // and the loop asks again.
      if (choice != kFolderChosen) break;
      if (!IsNetworkPath(path)) {
        chosen = path;
        break;
      }
      Alert(kNetworkRefusal);
    }
  }
  settings.destinationFolder = WithFinalSlash(chosen.empty() ? place.folder : chosen);
  return true;
}

// The result is passed on as it came, so that the caller can tell a missing file from one that
// cannot be read; the problem text goes to the log.
int16_t LoadBackupSettingsFromFile(const std::string& file, const BackupDatabasePlace& place, BackupSettings& settings) {
  std::string problem;
  const int16_t read = ReadBackupSettings(file, place, settings, &problem);
  if (!problem.empty()) LogServerLine("backup: the settings cannot be read: " + problem);
  return read;
}

void LoadBackupSettings(BackupSettings& settings, const BackupDatabasePlace& place, bool createWhenMissing) {
  const std::string path = GetBackupSettingsPath(place);
  std::string problem;
  // Only a missing file brings in the defaults. A file that is there but fails to read is not
  // replaced by a default one at this point.
  const bool missing = LoadBackupSettingsFromFile(path, place, settings) == kArchiveFileMissing;
  if (missing) SetDefaultBackupSettings(settings, place);
  if (missing && createWhenMissing) {
    WriteBackupSettings(path, place, settings, &problem, true);
    if (!problem.empty()) LogServerLine("backup: the settings cannot be written: " + problem);
    // Cleared so that this message is not logged again by the second write further down.
    problem.clear();
  }
  // The structure remembers its settings file (written only when it moved).
  if (!missing) {
    VText stored;
    const VText current = BackupPathText(path);
    unsigned char was[256] = {0}, now[256] = {0};
    const bool known = LoadBackupSettingsPath(&stored) == 0;
    stored.ToPString(was, sizeof was, kCharSetMac);
    current.ToPString(now, sizeof now, kCharSetMac);
    // The length byte is compared along with the text, so paths of different length differ at the
    // first byte. A path that could not be loaded counts as changed and is saved.
    if (!known || std::memcmp(was, now, size_t(now[0]) + 1) != 0) SaveBackupSettingsPath(current);
  }
  // No destination written: the database folder, as a new file has it.
  if (settings.destinationFolder.empty() || settings.destinationFolder == "/")
    settings.destinationFolder = WithFinalSlash(place.folder);
  // From here on the destination was replaced, and the file has to learn of it, or the same
  // question would come up at the next load.
  if (!RepairBackupDestination(settings, place)) return;
  LogServerLine("backup: the backup folder is now " + settings.destinationFolder);
  problem.clear();
  WriteBackupSettings(path, place, settings, &problem);
  if (!problem.empty()) LogServerLine("backup: the settings cannot be written: " + problem);
}

bool IsNetworkPath(const std::string& path) {
  // Two backslashes count anywhere in the path, two slashes only at its start: "//host/share" is a
  // network path, "/a//b" is not.
  return path.find("\\\\") != std::string::npos || path.rfind("//", 0) == 0;
}

// Gives the form in which a file is kept in the list, or an empty text when it may not be added.
// With the database in "/db/", "/db/docs/a.txt" becomes "./docs/a.txt", and a file elsewhere keeps
// its full path.
std::string IncludedFileEntry(const std::string& path, const BackupDatabasePlace& place,
                              const std::vector<std::string>& listed) {
  std::string entry = path;
  // The final slash keeps a neighbour apart: "/db2/a.txt" does not start with "/db/".
  const std::string folder = WithFinalSlash(place.folder);
  if (!place.folder.empty() && path.rfind(folder, 0) == 0) entry = "./" + path.substr(folder.size());
  std::replace(entry.begin(), entry.end(), '\\', '/');
  // Database files are refused whatever the case of their letters; duplicates further down must
  // match exactly.
  const std::string lower = Lower(entry);
  const std::string structure = NameOf(place.structureFile);
  std::vector<std::string> refused;
  // The structure file is refused together with its two companions, which share its name and
  // differ in the extension.
  if (!structure.empty()) {
    refused.push_back("./" + structure);
    refused.push_back("./" + std::filesystem::path(structure).replace_extension(".q9r").string());
    refused.push_back("./" + std::filesystem::path(structure).replace_extension(".rsr").string());
  }
  if (!place.dataFile.empty()) refused.push_back("./" + NameOf(place.dataFile));
  for (const std::string& r : refused)
    if (lower == Lower(r)) return {};
  for (const std::string& l : listed)
    if (l == entry) return {};
  return entry;
}

// With the database in "/a/db/", the folders "/a/" and "/a/db/" are refused, "/a/db/docs/" is
// allowed, and "/a/db/Preferences/" is refused with whatever lies under it. The final slashes make
// these comparisons work on whole folder names.
bool FolderMayBeIncluded(const std::string& folder, const BackupDatabasePlace& place) {
  const std::string chosen = WithFinalSlash(folder);
  const std::string database = WithFinalSlash(place.folder);
  if (database.rfind(chosen, 0) == 0) return false;  // the database folder or one that holds it
  return chosen.rfind(database + "Preferences/", 0) != 0;
}

void VBackupPref::SetupPages(DialogContext* context) {
  // The other page methods work through this context, and several of them do nothing until it is
  // set.
  fContext = context;
  const Page p{context};
  // The lists have to be in place before FillPages, which selects elements in them.
  p.Fill("pop_Interlacing", kInterlacingList);
  p.Fill("pop_Redundancy", kRedundancyList);
  p.Fill("pop_CompressionRate", kCompressionList);
  p.Fill("pop_Segment", kSegmentList);
  for (const char* name : {"pop_StartingTime", "pop_DailySaveHour", "pop_MonthlySaveHour"}) p.Fill(name, kHourList);
  for (const char* day : kDays) p.Fill(PopName(day, "SaveHour").c_str(), kHourList);
  p.Fill("pop_MonthlySaveDay", kMonthDayList);
  p.Fill("pop_DelOldBk", kEraseList);
  p.Fill("pop_BkRetryUM", kRetryUnitList);
}

void VBackupPref::FillPages() {
  if (!fContext) return;
  FillFilePage();
  FillAdvancedPage();
  FillSchedulerPage();
  // Comes last because it reads the frequency buttons and day boxes back from the pages, not from
  // the record.
  RefreshSchedulerEnabling();
}

void VBackupPref::FillIncludedFiles() {
  const Page p{fContext};
  // The list is built anew from the record, so its elements stay in the order of includesFiles.
  // RemoveSelectedFile relies on that.
  NewDialogTextArray(fContext, "lst_JointedFile");
  unsigned char line[256];
  for (const std::string& item : fSettings.includesFiles) {
    ToPascal(item, line);
    SetDialogArrayElementText(fContext, "lst_JointedFile", 0, line);
  }
  // Element 0 means nothing is selected, so after a change the user has to pick again before
  // removing another entry.
  p.Select("lst_JointedFile", 0);
}

BackupFileFacts TakeBackupFileFacts(const BackupDatabasePlace& place) {
  BackupFileFacts f;
  // Marks the facts as taken, so that FillFilePage can tell them from a record that was not
  // filled.
  f.known = true;
  f.structureName = NameOf(place.structureFile);
  f.structureBytes = int64_t(FileSize(place.structureFile));
  const std::string alternative = AlternativeStructure(place.structureFile);
  // When there is no such file the name stays empty, and FillFilePage takes that as the sign to
  // show no size and disable the check box.
  if (!alternative.empty() && std::filesystem::exists(alternative)) {
    f.alternativeName = NameOf(alternative);
    f.alternativeBytes = int64_t(FileSize(alternative));
  }
  // A data file may consist of several segments, counted from 1, and their sizes are added up.
  for (int32_t n = 1; n <= SegmentCount(); ++n)
    if (const SegmentInfo* segment = Segment(n)) f.dataBytes += int64_t(FileSize(NativePathOf(segment->spec)));
  // With no segments known, the size of the one file named in `place` is used.
  if (SegmentCount() == 0) f.dataBytes = int64_t(FileSize(place.dataFile));
  f.dataName = NameOf(place.dataFile);
  return f;
}

void VBackupPref::FillFilePage() {
  const Page p{fContext};
  const BackupSettings& s = fSettings;
  p.Check("chk_StructFile", s.includeStructureFile);
  p.Check("chk_DataFile", s.includeDataFile);
  p.Check("chk_AltStructFile", s.includeAltStructFile);
  // Facts supplied beforehand win over a look at the disk. The client pages need this, because the
  // files they describe are the server's.
  const BackupFileFacts files = fFiles.known ? fFiles : TakeBackupFileFacts(fPlace);
  p.Text("txt_StructFileName", files.structureName);
  p.Text("txt_StructFileSize", KilobytesText(uint64_t(files.structureBytes)));
  const bool hasAlternative = !files.alternativeName.empty();
  p.Text("txt_AltStructFileName", files.alternativeName);
  p.Text("txt_AltStructFileSize", hasAlternative ? KilobytesText(uint64_t(files.alternativeBytes)) : std::string());
  p.Enable("chk_AltStructFile", hasAlternative);
  p.Text("txt_DataFileName", files.dataName);
  p.Text("txt_DataFileSize", KilobytesText(uint64_t(files.dataBytes)));
  FillIncludedFiles();
  p.Text("txt_DestFolder", s.destinationFolder);
  ShowVolumeSizes(s.destinationFolder);
  const int16_t state = Backup().backupState;
  // No backup set yet together with a state other than 0 shows "N.A." in the four fields on the
  // last backup. Otherwise the stored values are shown, with a blank for an empty date.
  const bool none = s.currentBackupSet == 0 && state != 0;
  p.Text("txt_LastSaveDate", none ? kNotAvailable : s.lastBackupDate.IsEmpty() ? "" : ShownDate(s.lastBackupDate));
  p.Text("txt_LastSaveTime", none ? kNotAvailable : ShownTime(s.lastBackupTime));
  p.Text("txt_LastBkName", none ? kNotAvailable : NameOf(s.lastBackupPath));
  p.Text("txt_LastLogBkName", none ? kNotAvailable : NameOf(s.lastBackupLogPath));
  p.Text("txt_LastBkStatusExpl", BackupStatusLine());
}

void VBackupPref::FillAdvancedPage() {
  const Page p{fContext};
  const BackupSettings& s = fSettings;
  p.Text("txt_Hours1", TbIndText(kUnitsList, kHourlyLabel));
  p.Check("chk_KeepLastBackup", s.setNumberEnable);
  p.Number("txt_SetNumber", s.setNumberValue);
  // Here and below, a field is enabled only while the box or button it depends on is set.
  // HandleEvent repeats these rules when the user clicks, so a change has to be made in both
  // places.
  p.Enable("txt_SetNumber", s.setNumberEnable);
  p.Check("chk_AbortAfter", s.abortIfBackupFail);
  p.Number("txt_NumberAttempts", s.retryCountBeforeAbort);
  p.Enable("txt_NumberAttempts", s.abortIfBackupFail);
  p.Check("chk_BackupIfDataChange", s.dataChangeSkip != 0);
  p.Check("chk_EraseOldBackup", s.eraseOldBackupBefore);
  p.Select("pop_DelOldBk", s.eraseOldBackupBefore ? 2 : 1);
  p.Check("brd1_AlwaysWait", s.waitForEndOfTransaction);
  p.Check("brd1_AbortAfterWait", !s.waitForEndOfTransaction);
  // Kept in seconds but shown in minutes: 180 shows as 3, and ReadPages multiplies by 60 again.
  // Seconds beyond a whole minute are lost on the way.
  p.Number("txt_BkTimeOut", s.transactionTimeout / 60);
  p.Enable("txt_BkTimeOut", !s.waitForEndOfTransaction);
  p.Check("ard2_RetryToScheduled", s.retryAtNextScheduledDate);
  p.Check("ard2_RetryAfter", !s.retryAtNextScheduledDate);
  const RetryShown retry = RetryAfterShown(s.retryAfter);
  p.Number("txt_BkRetry", retry.count);
  p.Select("pop_BkRetryUM", retry.unit);
  p.Enable("txt_BkRetry", !s.retryAtNextScheduledDate);
  p.Enable("pop_BkRetryUM", !s.retryAtNextScheduledDate);
  // The size may be one that the list does not offer, so it is written out in element 0, such as
  // 700 with its unit. ReadPages takes the number at the start of the text. A size of 0 selects
  // the first element instead.
  if (s.segmentSizeMB != 0) p.ShowAsElementZero("pop_Segment", std::to_string(s.segmentSizeMB) + " " + TbIndText(kUnitsList, kMegabytes));
  else p.Select("pop_Segment", 1);
  // Values 0 to 2 are elements 1 to 3; the clamp keeps a value outside that range from selecting
  // an element that is not there.
  p.Select("pop_CompressionRate", std::clamp(s.compression, 0, 2) + 1);
  for (int32_t e = 0; e < 4; ++e) {
    // A value that the table does not hold selects nothing here.
    if (kInterlacings[e] == s.interlacing) p.Select("pop_Interlacing", e + 1);
    if (kRedundancies[e] == s.redundancy) p.Select("pop_Redundancy", e + 1);
  }
  p.Check("chk_AutoRestore", s.automaticRestore);
  p.Check("chk_AutoLogIntegration", s.automaticLogIntegration);
  p.Check("chk_AutoRestDBStart", s.automaticRestart);
  ShowJournal();
}

void VBackupPref::ShowJournal() {
  const Page p{fContext};
  // The journal is asked for directly and is not part of the settings record, so this shows what
  // is in use now.
  const JournalState journal = CurrentJournalState();
  p.Check("chk_UseLogFile", journal.inUse);
  p.Enable("b_Choose_Log", journal.inUse);
  p.Text("txt_LogFileName", journal.inUse ? journal.path : std::string());
}

void VBackupPref::FillSchedulerPage() {
  const Page p{fContext};
  const BackupSettings& s = fSettings;
  // At most one button is set, the one whose index equals the frequency.
  for (int32_t f = 0; f < 5; ++f) p.Check(kFrequencyRadios[f], s.frequency == f);
  p.Number("txt_BkHours", s.hourlyEvery);
  p.Hour("pop_StartingTime", s.hourlyStartingAt);
  p.Number("txt_BkDays", s.dailyEvery);
  p.Hour("pop_DailySaveHour", s.dailyHour);
  p.Number("txt_BkWeeks", s.weeklyEvery);
  for (int d = 0; d < 7; ++d) {
    p.Check(CheckName(kDays[d]).c_str(), s.weekdaySave[d]);
    p.Hour(PopName(kDays[d], "SaveHour").c_str(), s.weekdayHour[d]);
  }
  p.Number("txt_BkMonth", s.monthlyEvery);
  // The day of the month is the element's own number, so it only has to be kept within the list.
  p.Select("pop_MonthlySaveDay", std::clamp(s.monthlyDay, 1, kLastDayOfMonth));
  p.Hour("pop_MonthlySaveHour", s.monthlyHour);
  const bool scheduled = s.frequency != 0 && Backup().scheduler;
  // The scheduler is called only when the line above found one; otherwise an empty moment stands
  // in, and both fields stay blank. They also stay blank when the scheduler finds no next date.
  const CivilMoment next = scheduled ? Backup().scheduler->NextBackupTime(BackupNow()) : CivilMoment{};
  p.Text("txt_NextSaveDate", scheduled && !next.date.IsEmpty() ? ShownDate(next.date) : std::string());
  p.Text("txt_NextSaveTime", scheduled && !next.date.IsEmpty() ? ShownTime(next.time) : std::string());
}

void VBackupPref::RefreshSchedulerEnabling() {
  if (!fContext) return;
  const Page p{fContext};
  // Read from the pages, since the user may have clicked since the record was shown. With "never"
  // chosen all four are false and the fields of every frequency are disabled.
  const bool hourly = p.Checked("brd_EveryXHoursBackup"), daily = p.Checked("brd_EveryDayBackup");
  const bool weekly = p.Checked("brd_EveryWeekBackup"), monthly = p.Checked("brd_EveryMonthBackup");
  p.Enable("txt_BkHours", hourly);
  p.Enable("pop_StartingTime", hourly);
  p.Enable("txt_BkDays", daily);
  p.Enable("pop_DailySaveHour", daily);
  p.Enable("txt_BkWeeks", weekly);
  for (const char* day : kDays) {
    const std::string box = CheckName(day);
    p.Enable(box.c_str(), weekly);
    // A day's hour needs both the weekly frequency and its own day box.
    p.Enable(PopName(day, "SaveHour").c_str(), weekly && p.Checked(box.c_str()));
  }
  for (const char* name : {"txt_BkMonth", "pop_MonthlySaveDay", "pop_MonthlySaveHour"}) p.Enable(name, monthly);
}

void VBackupPref::DisablePages() {
  if (!fContext) return;
  const Page p{fContext};
  // The page buttons and "Apply" are not in the list, so a read-only dialog can still be leafed
  // through and closed. This has to run after FillPages, which enables objects again.
  for (const char* name : kPageObjects) p.Enable(name, false);
  for (const char* name : kShownTexts) p.Enable(name, false);
}

void VBackupPref::ShowVolumeSizes(const std::string& folder) {
  if (!fContext) return;
  const Page p{fContext};
  std::error_code error;
  // This form reports a failure through `error` instead of throwing. Both sizes are then blank, as
  // for a folder that does not exist.
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error) {
    p.Text("txt_UsedSize", std::string());
    p.Text("txt_FreeSize", std::string());
    return;
  }
  const uint64_t total = uint64_t(space.capacity) >> 20, free = uint64_t(space.available) >> 20;
  const std::string unit = " " + TbIndText(kUnitsList, kMegabytes);
  // The sizes are unsigned, so a free size above the total would wrap to a huge number; the
  // smaller of the two is subtracted and the result is then 0. Space that ordinary users may not
  // fill counts as used.
  p.Text("txt_UsedSize", std::to_string(total - std::min(total, free)) + unit);
  p.Text("txt_FreeSize", std::to_string(free) + unit);
}

int16_t VBackupPref::ReadPages() {
  if (!fContext) return 0;
  const Page p{fContext};
  BackupSettings& s = fSettings;
  s.includeStructureFile = p.Checked("chk_StructFile");
  s.includeDataFile = p.Checked("chk_DataFile");
  s.includeAltStructFile = p.Checked("chk_AltStructFile");
  // A field left empty becomes "/", which the next LoadBackupSettings replaces with the database
  // folder.
  s.destinationFolder = WithFinalSlash(p.Text("txt_DestFolder"));
  s.automaticRestore = p.Checked("chk_AutoRestore");
  s.automaticLogIntegration = p.Checked("chk_AutoLogIntegration");
  s.automaticRestart = p.Checked("chk_AutoRestDBStart");
  // A selection outside the table leaves the record's value, so a value that FillAdvancedPage
  // could not show is not overwritten by a wrong entry.
  if (const int32_t e = p.Selected("pop_Interlacing"); e >= 1 && e <= 4) s.interlacing = kInterlacings[e - 1];
  if (const int32_t e = p.Selected("pop_Redundancy"); e >= 1 && e <= 4) s.redundancy = kRedundancies[e - 1];
  if (const int32_t e = p.Selected("pop_CompressionRate"); e >= 1 && e <= 3) s.compression = e - 1;
  // The number at the start of the text is the size; a text without one gives 0, the value that
  // FillAdvancedPage shows as the first element.
  s.segmentSizeMB = LeadingNumber(p.SelectedText("pop_Segment")).value_or(0);
  s.setNumberEnable = p.Checked("chk_KeepLastBackup");
  if (const std::optional<int32_t> n = p.Number("txt_SetNumber")) s.setNumberValue = *n;
  s.dataChangeSkip = p.Checked("chk_BackupIfDataChange") ? 1 : 0;
  s.eraseOldBackupBefore = p.Checked("chk_EraseOldBackup");
  // Starts from "no backup", which holds when none of the four other buttons is set. The loop runs
  // downwards, so the lowest one would win if several were set.
  s.frequency = 0;
  for (int32_t f = 4; f >= 1; --f)
    if (p.Checked(kFrequencyRadios[f])) s.frequency = f;
  if (const std::optional<int32_t> n = p.Number("txt_BkHours")) s.hourlyEvery = *n;
  if (const std::optional<int32_t> n = p.Number("txt_BkDays")) s.dailyEvery = *n;
  if (const std::optional<int32_t> n = p.Number("txt_BkWeeks")) s.weeklyEvery = *n;
  if (const std::optional<int32_t> n = p.Number("txt_BkMonth")) s.monthlyEvery = *n;
  p.ReadHour("pop_StartingTime", s.hourlyStartingAt);
  p.ReadHour("pop_DailySaveHour", s.dailyHour);
  for (int d = 0; d < 7; ++d) {
    // The hours are read for days that are not ticked as well, so they come back when the day is
    // ticked again later.
    s.weekdaySave[d] = p.Checked(CheckName(kDays[d]).c_str());
    p.ReadHour(PopName(kDays[d], "SaveHour").c_str(), s.weekdayHour[d]);
  }
  p.ReadHour("pop_MonthlySaveHour", s.monthlyHour);
  if (const int32_t e = p.Selected("pop_MonthlySaveDay"); e >= 1 && e <= kLastDayOfMonth) s.monthlyDay = e;
  s.eraseOldBackupBefore = p.Selected("pop_DelOldBk") != 1;
  if (const std::optional<int32_t> n = p.Number("txt_BkRetry"))
    s.retryAfter = p.Selected("pop_BkRetryUM") == 1 ? *n * 60 : *n * 3600;
  // Minutes on the page, seconds in the record.
  if (const std::optional<int32_t> n = p.Number("txt_BkTimeOut")) s.transactionTimeout = *n * 60;
  s.waitForEndOfTransaction = p.Checked("brd1_AlwaysWait");
  s.retryAtNextScheduledDate = p.Checked("ard2_RetryToScheduled");
  if (const std::optional<int32_t> n = p.Number("txt_NumberAttempts")) s.retryCountBeforeAbort = *n;
  s.abortIfBackupFail = p.Checked("chk_AbortAfter");
  std::string problem;
  // The whole record is written, including the parts that have no field on the pages, and the
  // result of the writing is returned.
  return WriteBackupSettings(GetBackupSettingsPath(fPlace), fPlace, s, &problem);
}

// `accept` goes in as true for "Apply" and comes out false when the pages may not be applied,
// which keeps the dialog open. Other names answer a click by updating the objects that depend on
// it or by opening a file dialog.
void VBackupPref::HandleEvent(const std::string& name, bool& accept) {
  if (!fContext) return;
  const Page p{fContext};
  if (name == "Apply") {
    // A weekly schedule with no day ticked would have no day to run on, so it is refused with an
    // alert.
    if (accept && p.Checked("brd_EveryWeekBackup") &&
        std::none_of(std::begin(kDays), std::end(kDays), [&](const char* d) { return p.Checked(CheckName(d).c_str()); })) {
      accept = false;
      Alert(kNoWeekday);
    }
    return;
  }
  const bool dayBox = std::any_of(std::begin(kDays), std::end(kDays), [&](const char* d) { return name == CheckName(d); });
  const bool radio = std::any_of(std::begin(kFrequencyRadios), std::end(kFrequencyRadios), [&](const char* r) { return name == r; });
  if (dayBox || radio) return RefreshSchedulerEnabling();
  if (name == "b_Choose_Bk") return ChooseDestination();
  if (name == "b_AddFolder") return AddFolder();
  if (name == "b_Add") return AddFile();
  if (name == "b_Remove") return RemoveSelectedFile();
  if (name == "chk_UseLogFile") return UseJournal(p.Checked("chk_UseLogFile"));
  if (name == "b_Choose_Log") return ChooseJournal();
  // From here on the answers mirror the enabling done in FillAdvancedPage, with the state read
  // from the pages instead of the record.
  if (name == "chk_AbortAfter") return p.Enable("txt_NumberAttempts", p.Checked("chk_AbortAfter"));
  if (name == "chk_KeepLastBackup") return p.Enable("txt_SetNumber", p.Checked("chk_KeepLastBackup"));
  if (name == "brd1_AlwaysWait" || name == "brd1_AbortAfterWait")
    return p.Enable("txt_BkTimeOut", p.Checked("brd1_AbortAfterWait"));
  if (name == "ard2_RetryToScheduled" || name == "ard2_RetryAfter") {
    p.Enable("pop_BkRetryUM", p.Checked("ard2_RetryAfter"));
    p.Enable("txt_BkRetry", p.Checked("ard2_RetryAfter"));
  }
}

void VBackupPref::ChooseDestination() {
  const Page p{fContext};
  FileDialogRequest request;
  request.prompt = TbIndText(kUnitsList, kDestinationPrompt);
  request.initialFolder = p.Text("txt_DestFolder");
  FileDialogAnswer answer;
  // A result other than 0 gives no folder to use, so the field stays as it was.
  if (VSystem::SelectFolder(request, &answer) != 0) return;
  if (IsNetworkPath(answer.path)) return Alert(kNetworkRefusal);
  // Only the page changes; the record takes the folder over in ReadPages.
  p.Text("txt_DestFolder", answer.path);
  ShowVolumeSizes(answer.path);
}

void VBackupPref::AddFolder() {
  FileDialogRequest request;
  request.initialFolder = fPlace.folder;
  FileDialogAnswer answer;
  if (VSystem::SelectFolder(request, &answer) != 0) return;
  // The slash marks the entry as a folder and gives equal folders equal text, so the search for
  // duplicates below finds them.
  const std::string folder = WithFinalSlash(answer.path);
  if (!FolderMayBeIncluded(folder, fPlace)) return Alert(TbIndText(kBackupTexts, kFolderRefused));
  std::vector<std::string>& files = fSettings.includesFiles;
  // A folder that is already listed is passed over without a message, unlike a file in AddFile.
  // The list in the record is changed at once, not when the pages are read.
  if (std::find(files.begin(), files.end(), folder) == files.end()) files.push_back(folder);
  FillIncludedFiles();
}

void VBackupPref::AddFile() {
  FileDialogRequest request;
  request.initialFolder = fPlace.folder;
  request.filters.push_back(FileDialogFilter{"All files", "", 0, true});
  FileDialogAnswer answer;
  if (VSystem::SelectFileToOpen(request, &answer) != 0) return;
  const std::string entry = IncludedFileEntry(answer.path, fPlace, fSettings.includesFiles);
  // An empty entry is the refusal from IncludedFileEntry, for a database file as well as for one
  // already listed.
  if (entry.empty()) return Alert(kFileRefused + answer.path);
  fSettings.includesFiles.push_back(entry);
  FillIncludedFiles();
}

void VBackupPref::RemoveSelectedFile() {
  const int32_t selected = Page{fContext}.Selected("lst_JointedFile");
  std::vector<std::string>& files = fSettings.includesFiles;
  // Elements count from 1 and the vector from 0. Element 0, nothing selected, ends here too.
  if (selected < 1 || selected > int32_t(files.size())) return;
  files.erase(files.begin() + (selected - 1));
  FillIncludedFiles();
}

// The journal turned on beside the data file, or stopped.
void VBackupPref::UseJournal(bool on) {
  // The journal is switched at the click and does not wait for "Apply". With no data file named
  // nothing is opened.
  if (!on) OpenJournal(nullptr);
  else if (!fPlace.dataFile.empty()) OpenJournalAt(std::filesystem::path(fPlace.dataFile).replace_extension(".Q9L").string());
  // Shows the state that resulted: when no journal could be opened, the box the user just ticked
  // is cleared again.
  ShowJournal();
}

void VBackupPref::ChooseJournal() {
  FileDialogRequest request;
  request.initialFolder = fPlace.folder;
  // The data file's name with its extension exchanged: "/db/Shop.data" proposes "Shop.Q9L".
  request.proposedName = std::filesystem::path(fPlace.dataFile).stem().string() + ".Q9L";
  request.filters.push_back(FileDialogFilter{"Journal", "Q9L", 0, false});
  FileDialogAnswer answer;
  if (VSystem::SelectFileToSave(request, &answer) != 0) return;
  OpenJournalAt(answer.path);
  ShowJournal();
}

namespace {

// The pages run in this process until the dialog closes: filled from `pref`'s record, every object
// disabled when read-only; `apply` takes the pages back when "Apply" passes the checks. True when
// the dialog was applied.
bool RunPagesDialog(VBackupPref& pref, bool readOnly, const std::function<void()>& apply) {
  if (!gCurrentTaskUser || gCurrentTaskUser->fAbortRequested) return false;
  DialogContext* context = NewDialogContext(true);
  if (!context) return false;
  // Kept so that the drawing port of the caller can be put back once the dialog is closed.
  TbPort* savedPort = TbGetPort();
  DialogContext* c = OpenDialog(kSettingsForm, nullptr, kDialogModal, kDialogWindowType, false, context, false);
  if (!c) {
    // With no dialog opened, CloseDialog is not reached, so the context has to be given up here.
    DiscardDialogContext(context);
    return false;
  }
  bool applied = false;
  if (!c->closed) {
    BackupDialogs().settingsDialog = c;
    RetainDialog(c);
    pref.SetupPages(c);
    pref.FillPages();
    // After the filling, because filling enables some objects again.
    if (readOnly) pref.DisablePages();
    ReleaseDialog(c);
    unsigned char object[32];
    bool cancelled = false;
    // Three things end the loop: an accepted "Apply", the dialog reporting its end, and a request
    // to abort the task. Only the first gives true.
    while (!applied && !RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
      const std::string name(reinterpret_cast<const char*>(object + 1), object[0]);
      RetainDialog(c);
      if (name == "b_PageFiles") GotoDialogPage(c, kPageFiles);
      else if (name == "b_PageScheduler") GotoDialogPage(c, kPageScheduler);
      else if (name == "b_PageOptions") GotoDialogPage(c, kPageOptions);
      // Only "Apply" can end the dialog as accepted, and HandleEvent may still withdraw that.
      bool accept = name == "Apply";
      // Read-only pages answer nothing but the page buttons; their Apply only closes.
      if (!readOnly) pref.HandleEvent(name, accept);
      if (accept) {
        if (!readOnly) apply();
        applied = true;
      }
      ReleaseDialog(c);
    }
    // Cleared before the dialog is closed, so that the shared state does not keep a pointer to a
    // closed dialog.
    BackupDialogs().settingsDialog = nullptr;
  }
  CloseDialog(c, false);
  TbSetPort(savedPort);
  return applied;
}

}  // namespace

// The pages work on a copy, so that a cancelled dialog changes nothing; an applied one keeps the
// facts of the last backup as they are then (a backup may have ended meanwhile). The dialog's own
// loop ends it when "Apply" passes the checks.
bool RunBackupSettingsDialog() {
  // The periodic pass makes the objects only some seconds after the opening: a dialog asked before
  // it would show no files and save its settings nowhere.
  EnsureBackupObjects();
  BackupProcessState& b = Backup();
  // The user edits this copy; the live record stays in use by the backup until "Apply".
  BackupSettings edited = b.settings;
  VBackupPref pref(edited, b.place);
  return RunPagesDialog(pref, false, [&] {
    // A reference, so the facts are those at the moment of applying, not those from when the
    // dialog opened. They are copied before ReadPages, because ReadPages writes the file and would
    // otherwise put old facts into it.
    const BackupSettings& live = b.settings;
    edited.lastBackupPath = live.lastBackupPath;
    edited.lastBackupLogPath = live.lastBackupLogPath;
    edited.lastBackupDate = live.lastBackupDate;
    edited.lastBackupTime = live.lastBackupTime;
    edited.currentBackupSet = live.currentBackupSet;
    pref.ReadPages();
    // Last, when the copy holds both the user's choices and the current facts.
    b.settings = edited;
  });
}

// The client's copy of the server's settings and state, taken afresh from the server each time the
// pages open: the record and the state as request 197 answers them, its scheduler for the next date.
bool RunClientBackupPages() {
  if (!gCurrentTaskUser || gCurrentTaskUser->fAbortRequested) return false;
  BackupProcessState& b = Backup();
  int16_t state = -1;
  BackupSettings fetched;
  BackupFileFacts files;
  // On failure nothing shared has been touched yet, so the earlier copy stays as it was.
  if (FetchServerBackupFacts(fetched, &state, &files) != 0) return false;
  // The scheduler is built on b.settings. The old one goes before that record is replaced, and a
  // new one is made once the fetched values are in.
  b.scheduler.reset();
  b.settings = std::move(fetched);
  b.backupState = state;
  b.scheduler = std::make_unique<VBackupScheduler>(b.settings);
  VBackupPref pref(b.settings, b.place);
  // The server's file facts have to be handed over before the dialog runs, since it fills the
  // pages at its start.
  pref.ShowFiles(files);
  // Read-only with nothing to apply: "Apply" just closes the dialog and gives true, and no
  // settings are written.
  return RunPagesDialog(pref, true, [] {});
}
