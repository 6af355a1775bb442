// DataFileOpening: a step that shows its own message leaves 3, so that the opening shows no second
// one. The checks the engine makes itself (the segment table, the segments' stamps and block sizes,
// the directory) come back as its error codes, shown here with the database's name. The data-file
// dialog is the administrator's way to a data file that is not where the structure looks for it;
// where no dialog can be shown the opening stops with a message instead of making a new, empty file.
#include "server/shell/DataFileOpening.h"
#include "server/shell/ServerShellState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileVerification.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/IndexStorage.h"
#include "server/index/xBackupLogCutter.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/ServerBackupServices.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/FileProblems.h"
#include "server/shell/OlderStructureConversion.h"
#include "server/shell/ServerLog.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/StructureDataLink.h"
#include "server/shell/VPrefsXMLData.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

RollbackRequest& gRollback = TheServerShellState().rollback;

namespace {

constexpr int16_t kRebuildQuestion = 19;
constexpr int16_t kOldFormatMessage = 20;
constexpr int16_t kCompilationNow = -1;
constexpr int16_t kCompilationSaved = -2;
constexpr int32_t kRememberedPathLimit = 255;
constexpr size_t kDamagedRecordsNamed = 32;  // the count tells how many more
constexpr char kRollbackSuffix[] = ".rollback";

int16_t Leave(int16_t err) {
  gDatabase.openError = err;
  return err;
}

// The error shown with the database's name; 3 left, as a step that showed its message does.
int16_t ShowAndLeave(int16_t err) {
  ShowErrorWithText(kMessageError, err, gDatabase.databaseName);
  return Leave(kOpenMessageShown);
}

int16_t CloseAndLeave(int16_t err) {
  CloseDatabase();
  return Leave(err);
}

// A sealed flush journal that was not applied: the administrator learns why (the next write of the
// data file overwrites it).
void ReportFlushJournalLeft(const TbFileSpec& dataFile, FlushJournalVerdict verdict) {
  const char* why = nullptr;
  switch (verdict) {
    case FlushJournalVerdict::kNotThisFile:
      why = "was written for another data file: not applied";
      break;
    case FlushJournalVerdict::kNoWriteInProgress:
    case FlushJournalVerdict::kOlderNoWriteInProgress:
      why = "belongs to no write in progress (the data file is whole without it): not applied";
      break;
    default:
      return;
  }
  LogServerLine("flush journal " + NativePathOf(FlushJournalSpec(dataFile)) + " " + why);
}

bool AskList(int16_t list, int16_t item) {
  unsigned char text[256];
  TbGetIndString(text, list, item);
  return ShowConfirmDialog(nullptr, text);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A remembered data path as a file spec: "\..." relative to the structure's folder, the colon
// form of older versions, or a full path.
bool SpecOfRememberedPath(std::string text, TbFileSpec* spec) {
  if (text.empty()) return false;
  if (text[0] == ':') {
    for (char& c : text)
      if (c == ':') c = '\\';
  }
  std::string path;
  if (text[0] == '\\') {
    path = FolderOf(NativePathOf(gDatabase.structureSpec)) + text.substr(1);
  } else {
    path = text;
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  const TbOSErr err = MakeFileSpecFromPath(path.c_str(), spec, 0);
  return err == 0 || err == kTbFnfErr;
}

std::string RememberedPath() {
  VText text;
  if (GetStructureDataPath(text) != 0) return {};
  char bytes[1024];
  text.ToCString(bytes, sizeof bytes, kCharSetUtf8);
  return bytes;
}

int16_t OpenCandidate(const TbFileSpec& spec, uint8_t* reindexFlag, int16_t* indexToRebuild) {
  bool readOnly = false;
  if (int16_t err = OpenDataFork(spec, &readOnly)) return Leave(err);
  return OpenDataFile(spec, 1, reindexFlag, indexToRebuild);
}

bool MissingPlace(int16_t err) { return err == kOpenNotFound || err == kOpenNoVolume || err == kOpenNoFolder; }

bool PathExists(const std::string& path) {
  TbFileSpec spec{};
  return MakeFileSpecFromPath(path.c_str(), &spec, 0) == 0 && SpecExists(spec);
}

std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeStampText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec);
}

// A copy that is whole on disk under its name, or absent: written under a name of its own first.
bool CopyWhole(const std::string& from, const std::string& to) {
  const std::string partial = to + ".partial";
  std::error_code failed;
  std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing, failed);
  const int fd = failed ? -1 : open(partial.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  if (!synced || std::rename(partial.c_str(), to.c_str()) != 0) {
    std::filesystem::remove(partial, failed);
    return false;
  }
  return true;
}

// The journal kept as it was, then cut back after the operation; once per rollback.
void CutJournalForRollback(const RollbackRequest& request) {
  const std::string& journal = request.journalPath;
  if (journal.empty() || !PathExists(journal)) return;
  const std::string copy = TimeStampedPath(journal, NowStamp());
  if (!CopyWhole(journal, copy)) {
    LogServerLine("rollback: the journal " + journal + " could not be copied; it is left whole");
    return;
  }
  if (int16_t err = xBackupLogCutter::CutJournalAt(journal, request.operation))
    LogServerLine("rollback: the journal " + journal + " could not be cut after operation " +
                  std::to_string(request.operation) + " (" + std::to_string(err) + ")");
}

void RollBack(const std::string& dataPath) {
  const std::string restored = dataPath + kRollbackSuffix;
  if (!PathExists(restored)) return;
  const std::string aside = TimeStampedPath(dataPath, NowStamp());
  if (std::rename(dataPath.c_str(), aside.c_str()) != 0) return;
  if (std::rename(restored.c_str(), dataPath.c_str()) != 0) std::rename(aside.c_str(), dataPath.c_str());
}

void CarryOutRollback() {
  if (gRollback.operation == 0) return;
  bool cut = false;
  for (const std::string& path : gRollback.segmentPaths) {
    if (!cut && PathExists(path + kRollbackSuffix)) {
      CutJournalForRollback(gRollback);
      cut = true;
    }
    RollBack(path);
  }
  gRollback = RollbackRequest{};
}

// The data file of an older version: the link checked in its resource file, then the question;
// versions 1 and 2 only need their header marked current.
// The administrator's answer to the conversion of an older data file, which must be writable: 0, or
// the opening's error after the refusal was shown.
int16_t ConfirmDataFileConversion(bool readOnly) {
  if (!AskConvertDatabase(true)) {
    // The refusal says what was asked, so that an administrator who could not answer learns it.
    ShowListMessage(kDesignerList, kMessageAskConvert);
    return Leave(kOpenMessageShown);
  }
  if (readOnly) {
    ShowListMessage(kOpenMessageList, kMessageCannotWrite);
    return Leave(kOpenMessageShown);
  }
  return 0;
}

int16_t ConvertOlderHeader(const TbFileSpec& spec, DataFileHeader* header, bool otherOrder, bool readOnly) {
  if (!CheckStructureDataLink(true)) return Leave(kOpenLinkRefused);
  if (header->formatVersion == 0) {
    ShowListMessage(kOpenMessageList, kOldFormatMessage);
    return Leave(kOpenMessageShown);
  }
  if (int16_t err = ConfirmDataFileConversion(readOnly)) return err;
  header->formatVersion = kDataFileFormatVersion;
  header->preferencesLength = 0;
  header->preferencesAddress = -1;
  if (int16_t err = WriteDataHeaderToFile(spec, *header, otherOrder)) return ShowAndLeave(err);
  return 0;
}

// A data file of the oldest type ('FIL3') is confirmed as an older data file is (unless its header
// was converted just now, which asked already) and then takes the current type; its records are
// read as they are.
int16_t ConvertOldestFileType(const TbFileSpec& spec, bool headerConverted, bool readOnly) {
  const std::string path = NativePathOf(spec);
  TbTypeCode type = 0, creator = 0;
  if (!TbReadTypeAndCreator(path, &type, &creator) || type != kOldestDataFileType) return 0;
  if (!headerConverted) {
    if (!CheckStructureDataLink(true)) return Leave(kOpenLinkRefused);
    if (int16_t err = ConfirmDataFileConversion(readOnly)) return err;
  }
  if (TbWriteTypeAndCreator(path, kDataFileType, creator) != 0) return ShowAndLeave(kOpenMessageShown);
  LogServerLine("the data file " + path + " of the oldest type takes the current type");
  return 0;
}

}  // namespace

std::string TimeStampText(int year, int month, int day, int hour, int minute, int second) {
  char text[64];
  std::snprintf(text, sizeof text, " %4d-%02d-%02d %02dh%02dm%02d", year, month, day, hour, minute, second);
  return text;
}

std::string TimeStampedPath(const std::string& path, const std::string& stamp) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                            path.size() - dot - 1 <= 3;
  if (!hasExtension) return path + stamp;
  return path.substr(0, dot) + stamp + path.substr(dot);
}

namespace {

void KeepCollationOfConvertedFile() {
  int16_t collation = -1;
  if (TbHandle h = GetPseudoResource(kTypeSortTable, kSortTableSettingId, false); h && *h && TbGetHandleSize(h) >= 2)
    std::memcpy(&collation, *h, 2);
  if (collation != -1) return;
  collation = DirectoryHead().indexStamp;
  WriteResourceValue(kTypeSortTable, kSortTableSettingId, &collation, 2);
}

}  // namespace

int16_t CheckIndexCollation() {
  if (TbGetResource(kTypeCollationSwitch, 128)) return 0;
  TableDirectoryHead& head = DirectoryHead();
  const bool sameCompilation = ReadPseudoResourceByte(kTypeCompilation, kCompilationNow, 0) ==
                               ReadPseudoResourceByte(kTypeCompilation, kCompilationSaved, 0);
  if (CurrentSortTable() == head.indexStamp && sameCompilation) return 0;
  if (IndexCount() == 0) {
    head.indexStamp = CurrentSortTable();
    return 0;
  }
  if (!AskList(kOpenMessageList, kRebuildQuestion)) return 1;
  if (VSystem::IsAltKeyDown()) {
    head.indexStamp = CurrentSortTable();
    return 0;
  }
  return 2;
}

namespace {

// Once only: a restored data file found damaged again is left to the administrator.
// Once only: a restored data file found damaged again is left to the administrator.
bool& RestoringDamagedData() { return TheServerShellState().restoringDamagedData; }

int16_t OpenedAfterRestore(const TbFileSpec& spec, int16_t interactive, uint8_t* reindexFlag, int16_t* indexToRebuild) {
  RestoringDamagedData() = true;
  const int16_t again = OpenDataFile(spec, interactive, reindexFlag, indexToRebuild);
  RestoringDamagedData() = false;
  return again;
}

// What keeps a data file's header from being read.
std::string HeaderProblem(const std::string& path) {
  std::error_code failed;
  const uintmax_t size = std::filesystem::file_size(path, failed);
  if (!failed && size == 0) return "the data file is empty";
  if (!failed && size < sizeof(DataFileHeader)) return "the data file is shorter than its header";
  return "the data file's header is damaged";
}

}  // namespace

int16_t OpenDataFile(const TbFileSpec& spec, int16_t interactive, uint8_t* reindexFlag, int16_t* indexToRebuild) {
  *reindexFlag = 0;
  *indexToRebuild = 0;
  gDatabase.openError = 0;
  bool readOnly = false;
  if (int16_t err = OpenDataFork(spec, &readOnly)) return Leave(err);
  DatabasePrefs();
  gDatabase.dataFileSpec = spec;
  DataFileHeader header;
  bool otherOrder = false;
  if (int16_t err = ReadDataHeader(spec, &header, &otherOrder)) {
    const std::string path = NativePathOf(spec);
    ShowFileProblem(path, err == kOpenMessageShown ? HeaderProblem(path) : ProblemOfCode(err), err);
    // Where the backup's settings ask for it, the last set takes the unreadable file's place (its
    // segments' places are unknown without its header: they go where the set puts them).
    if (err != kOpenMessageShown || RestoringDamagedData()) return Leave(kOpenMessageShown);
    CloseDatabase();
    if (Installed<ServerBackupServices>().restoreDamagedData(path, {}) != 0) return Leave(kOpenMessageShown);
    return OpenedAfterRestore(spec, interactive, reindexFlag, indexToRebuild);
  }
  const bool older = header.formatVersion >= 0 && header.formatVersion < kDataFileFormatVersion;
  if (older) {
    if (int16_t err = ConvertOlderHeader(spec, &header, otherOrder, readOnly)) return err;
  } else if (header.formatVersion != kDataFileFormatVersion) {
    return ShowAndLeave(kOpenMessageShown);
  }
  if (int16_t err = ConvertOldestFileType(spec, older, readOnly)) return err;
  if (header.openMark != kDataFileOpenMark) *reindexFlag = 1;
  if (header.segmentCount > kMaxSegments) return ShowAndLeave(kOpenMessageShown);
  DataFileOpening opening;
  if (int16_t err = ::OpenDataFile(spec, readOnly, &opening)) {
    CloseDatabase();
    ShowFileProblem(NativePathOf(SpecIsSet(opening.problemFile) ? opening.problemFile : spec),
                    err == kEngineWriteToComplete
                        ? "the data file's last write was cut short and it is opened read-only: open it once with "
                          "write access to complete the write"
                        : ProblemOfCode(err),
                    err);
    return Leave(kOpenMessageShown);
  }
  ReportFlushJournalLeft(spec, opening.flushJournalLeft);
  gDatabase.dataFileOpen = true;
  ReplaceDatabasePrefs();
  // A converted file's link was checked in its resource file: its key moves into the preferences,
  // and a structure without a collation for its data takes the one its indexes were built in.
  if (older) {
    MigrateDataLinkKey();
    KeepCollationOfConvertedFile();
  } else if (!CheckStructureDataLink(false)) {
    return CloseAndLeave(kOpenLinkRefused);
  }
  switch (CheckIndexCollation()) {
    case 1:
      CloseDatabase();
      return ShowAndLeave(kOpenMessageShown);
    case 2:
      *reindexFlag = 1;
      break;
    default:
      break;
  }
  if (int16_t stop = ReportDataFileState(indexToRebuild)) {
    const bool damaged = DataFileFoundDamaged();
    // The places of the segments, which a restore puts back, are known only while the file is open.
    std::vector<std::string> segments;
    for (int32_t i = 1; damaged && i <= SegmentCount(); ++i)
      if (const SegmentInfo* segment = Segment(i)) segments.push_back(NativePathOf(segment->spec));
    CloseAndLeave(stop);
    if (!damaged || RestoringDamagedData() ||
        Installed<ServerBackupServices>().restoreDamagedData(NativePathOf(spec), segments) != 0)
      return stop;
    return OpenedAfterRestore(spec, interactive, reindexFlag, indexToRebuild);
  }
  // A flipped byte or an overwritten block leaves the file's head sound: every record is read once
  // here, so that what can no longer be loaded is named at the opening rather than met later.
  gDatabase.damagedRecords = FindDamagedRecords(kDamagedRecordsNamed);
  RecordStructurePath();
  if (ReadPseudoResourceLong(kTypeReadOnlySegments, -1, 1) == 0 && (readOnly || DataFileIsReadOnly())) {
    ShowListMessage(kOpenMessageList, kMessageReadOnlySegment);
    return CloseAndLeave(kOpenMessageShown);
  }
  (void)interactive;
  return Leave(0);
}

int16_t LocateDataFile(TbFileSpec* defaultSpec, uint8_t* reindexFlag, int16_t* indexToRebuild) {
  const int16_t savedResFile = TbCurResFile();
  TbUseResFile(gDatabase.structureResRef);
  TbFileSpec candidate = *defaultSpec;
  TbFileSpec remembered{};
  if (SpecOfRememberedPath(RememberedPath(), &remembered) && SpecExists(remembered) &&
      !SameSpec(remembered, *defaultSpec))
    candidate = remembered;
  const bool alt = VSystem::IsAltKeyDown();
  const bool newAsked = SpecIsSet(gNextOpening.pendingNewDataFile);
  int16_t err = 0;
  if (SpecIsSet(gNextOpening.pendingDataFile)) {
    CarryOutRollback();
    err = OpenDataFile(gNextOpening.pendingDataFile, 1, reindexFlag, indexToRebuild);
  } else if (!alt && !newAsked && SpecIsSet(candidate)) {
    err = OpenCandidate(candidate, reindexFlag, indexToRebuild);
    if (MissingPlace(err) && !SameSpec(candidate, *defaultSpec)) err = OpenCandidate(*defaultSpec, reindexFlag, indexToRebuild);
  }
  if ((err != 0 && err != kOpenMessageShown) || (err == 0 && (alt || newAsked))) {
    if (!newAsked) {
      // The data-file dialog: nobody can choose a file here.
      ShowErrorWithText(kMessageError, err == 0 ? kOpenNotFound : err, gDatabase.databaseName);
      err = kOpenCancelled;
    } else {
      err = CreateDataFile(gNextOpening.pendingNewDataFile, false);
      if (err == 0) RecordStructurePath();
    }
  }
  if (err == 0) RememberDataFilePath();
  TbUseResFile(savedResFile);
  return Leave(err);
}

int16_t ChooseDataFile(const TbFileSpec& defaultSpec, uint8_t* reindexFlag, int16_t* indexToRebuild) {
  TbFileSpec spec = defaultSpec;
  int16_t err = 0;
  VText remembered;
  if (VSystem::IsAltKeyDown() || SpecIsSet(gNextOpening.pendingDataFile) || SpecIsSet(gNextOpening.pendingNewDataFile) ||
      GetStructureDataPath(remembered) == 0) {
    err = LocateDataFile(&spec, reindexFlag, indexToRebuild);
  } else {
    err = OpenDataFile(spec, 1, reindexFlag, indexToRebuild);
    if (err == kOpenNotFound || err == kOpenBadParameter) {
      err = LocateDataFile(&spec, reindexFlag, indexToRebuild);
    } else if (err != 0 && err != kOpenMessageShown) {
      err = ShowAndLeave(err);
    }
  }
  ClearSpec(gNextOpening.pendingDataFile);
  return Leave(err);
}

void RememberDataFilePath() {
  const std::string structureFolder = FolderOf(NativePathOf(gDatabase.structureSpec));
  const std::string dataPath = NativePathOf(gDatabase.dataFileSpec);
  std::string path = dataPath;
  if (!structureFolder.empty() && dataPath.compare(0, structureFolder.size(), structureFolder) == 0) {
    path = "\\" + dataPath.substr(structureFolder.size());
    for (char& c : path)
      if (c == '/') c = '\\';
  }
  VText text;
  text.FromCString(path.c_str(), kCharSetUtf8);
  if (text.GetLength() > kRememberedPathLimit) text.SetLength(kRememberedPathLimit);
  VText old;
  if (GetStructureDataPath(old) == 0 && SameText(old, text)) return;
  SetStructureDataPath(text);
  FlushDatabaseVolumes();
}

void RecordStructurePath() {
  VText full, stored;
  full.FromCString(NativePathOf(gDatabase.structureSpec).c_str(), kCharSetUtf8);
  if (GetDataStructurePath(stored) == 0 && SameText(stored, full)) return;
  SetDataStructurePath(full);
  FlushDatabaseVolumes();
}
