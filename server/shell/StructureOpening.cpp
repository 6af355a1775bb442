// StructureOpening: the steps are those of the server's opening of a structure, in order. What the
// opening would hand to subsystems this program does not have (compiled code, components, the users
// of the security manager, the web server, the backup process) is not done; the steps that remain
// keep their order and their messages.
#include "server/shell/StructureOpening.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/shell/ApplicationQuit.h"
#include "app/shell/DatabaseSettingsFile.h"
#include "app/shell/PublicationSettings.h"
#include "app/network/NetworkOptions.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/callback/ModuleMgr.h"
#include "app/network/SecureSockets.h"
#include "language/callback/PluginCalls.h"
#include "language/core/CompilerBinding.h"
#include "language/core/FileNames.h"
#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DefaultDataFileSpec.h"
#include "server/engine/Records.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CacheWriter.h"
#include "server/requests/ServerListener.h"
#include "server/requests/ServerMain.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/DataFileOpening.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/FavouritesFile.h"
#include "server/shell/FileProblems.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerLog.h"
#include "app/shell/VSecurityManager.h"
#include "server/shell/PassCodeModule.h"
#include "server/shell/ServerUsers.h"
#include "server/shell/ServerPlugins.h"
#include "server/shell/OlderStructureConversion.h"
#include "server/shell/ServerShellCodes.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/system/ProgramKind.h"
#include "server/shell/StructureUpgrades.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/EventLog.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerPreferences.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/VEngine.h"

namespace {

// A structure with compiled code only runs compiled; one with both as the dialog chose, else as its
// start choice says.
bool OpeningRunsCompiled() {
  const int16_t kind = CurrentStructureCodeKind();
  if (kind != 2 || gNextOpening.compiledChoice == 0) return StructureRunsCompiled();
  return gNextOpening.compiledChoice == 2;
}

constexpr int16_t kVersionRangeId = 128;
constexpr int16_t kSavingVersionId = 256;
constexpr int16_t kLookId = 128;
constexpr uint8_t kLookAtCheck = 3;
constexpr uint8_t kLookAtEnd = 255;
constexpr int32_t kDatabaseMethodsSize = 20;
constexpr int32_t kEnumerationsMinimum = 10;
constexpr int32_t kEnumerationsSize = 50;
constexpr int32_t kTablesAt = 0;
constexpr int32_t kFlagsAt = 2;
constexpr int32_t kVersionAt = 4;
constexpr int32_t kCompleteAt = 10;
constexpr int32_t kTableListAt = 64;
constexpr uint8_t kConfirmBeforeOpening = 0x10;
constexpr int16_t kCacheWriterKind = -4;
constexpr int16_t kPortSettingId = -1;
constexpr int16_t kCompilationNow = -1;
constexpr int16_t kCompilationSaved = -2;

int16_t Fail(int16_t err) {
  gDatabase.openError = err;
  return err;
}

// A failure after the structure opened: without a further message for 3 and a cancel.
int16_t CloseWith(int16_t err) {
  if (err != kOpenMessageShown && err != kOpenCancelled && err != kOpenUserCancelled)
    ShowErrorMessage(kMessageError, err);
  CloseStructure();
  return Fail(err);
}

// A refused plug-in stops the server at once: the failure is its exit status, and every other
// process is asked to end and waited for, the server window's at its abort mark. Only the listener's
// opening stops so: the window's own reopening cannot wait for the listener, which ends at the
// server's quit.
void StopServerAtOnce() {
  if (CurrentProcessNumber() == ServerWindowProcessNumber()) return;
  gServerRun.exitCode = kNoDatabaseExitCode;
  QuitApplication();
}

int16_t Word(TbHandle h, int32_t at) {
  int16_t value = 0;
  if (h && *h && TbGetHandleSize(h) >= at + 2) std::memcpy(&value, *h + at, 2);
  return value;
}

int16_t BigWord(TbHandle h, int32_t at) {
  if (!h || !*h || TbGetHandleSize(h) < at + 2) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(*h) + at;
  return int16_t(uint16_t(p[0] << 8 | p[1]));
}

uint8_t Byte(TbHandle h, int32_t at) { return h && *h && TbGetHandleSize(h) > at ? uint8_t((*h)[at]) : 0; }

// The structure as a pseudo-resource file, made the manager's structure file.
int16_t OpenStructureFile(const TbFileSpec& structure) {
  gDatabase.structureRef = OpenPseudoResFile(&structure, false);
  if (gDatabase.structureRef == 0 && FileHeldByAnotherWriter(NativePathOf(structure))) return kOpenInUse;
  if (gDatabase.structureRef == 0) return PseudoResError != 0 ? PseudoResError : kOpenNotFound;
  CPseudoResFile* file = gPseudoResManager->FileOfRef(gDatabase.structureRef);
  SetStructurePseudoResFile(file);
  gPseudoResManager->GetAlternateFile(file, kServerCreator);
  return PseudoResError;
}

// 0 when the program's version lies in the range of versions the structure allows ('VEQ9' 128 of
// its resource file), or it names none; otherwise the message is shown and the opening is refused.
int16_t CheckStructureVersionRange() {
  const int16_t saved = TbCurResFile();
  TbUseResFile(gDatabase.structureResRef);
  TbHandle range = TbGet1Resource(kTypeVersionRange, kVersionRangeId);
  TbUseResFile(saved);
  if (!range || (kProgramVersion >= BigWord(range, 0) && kProgramVersion <= BigWord(range, 2))) return 0;
  ShowListMessage(kOpenMessageList, kMessageVersionRange);
  return kOpenOlderStructure;
}

void EnsureResource(TbTypeCode type, int16_t id, int32_t size, uint8_t fill) {
  TbHandle h = GetPseudoResource(type, id, false);
  if (h && TbGetHandleSize(h) >= size) return;
  if (h) {
    const int32_t had = TbGetHandleSize(h);
    TbSetHandleSize(h, size);
    if (TbGetHandleSize(h) != size) return;
    std::memset(*h + had, fill, size_t(size - had));
    ChangedPseudoResource(h);
    return;
  }
  std::vector<uint8_t> bytes(size_t(size), fill);
  WriteNewPseudoResource(bytes.data(), size, type, id, 0);
}

// The checks of the format version and of the base parameters, before any table is read.
int16_t CheckBaseParameters() {
  TbHandle base = GetPseudoResource(kTypeBaseParameters, 0, false);
  gDatabase.baseParameters = base;
  if (!base || TbGetHandleSize(base) < kTableListAt) {
    ShowListMessage(kOpenMessageList, kMessageNotCurrent);
    return kOpenMessageShown;
  }
  const uint8_t version = Byte(base, kVersionAt);
  if (version != kCurrentStructureVersion) {
    // Older and newer formats are converted by the data engine's conversion, which this program
    // does not have: the structure is refused.
    ShowListMessage(kOpenMessageList, version == 9 ? kMessageNeedsConversionMark : kMessageNotCurrent);
    return kOpenMessageShown;
  }
  const int16_t saver = BigWord(GetPseudoResource(kTypeSavingVersion, kSavingVersionId, false), 0);
  if (saver != 0 && saver < kLowestSavingVersion) {
    ShowListMessage(kOpenMessageList, kMessageOldSaver);
    return kOpenMessageShown;
  }
  if (Byte(base, kFlagsAt) & kConfirmBeforeOpening) {
    unsigned char question[256];
    TbGetIndString(question, kOpenMessageList, kMessageConfirmOpen);
    if (!ShowConfirmDialog(nullptr, question)) return kOpenMessageShown;
    (*base)[kFlagsAt] = char(Byte(base, kFlagsAt) & ~kConfirmBeforeOpening);
    ChangedPseudoResource(base);
  }
  if (!GetPseudoResource(kTypeLook, kLookId, false)) EnsureResource(kTypeLook, kLookId, 1, kLookAtCheck);
  return 0;
}

// The first half of an opening: the structure open and checked.
int16_t OpenAndCheckStructure(const TbFileSpec& structure) {
  KeepStructureSpec(structure);
  if (ConvertOlderDatabase(structure) != 0) return Fail(kOpenMessageShown);
  if (int16_t err = OpenStructureFile(structure)) {
    if (err == kOpenOlderStructure) ShowListMessage(kOpenMessageList, kMessageNotCurrent);
    else if (err == kOpenInUse)
      ShowFileProblem(NativePathOf(structure), "the database is in use: another server has it open", err);
    else if (err != kOpenUserCancelled) ShowErrorWithText(kMessageError, err, gDatabase.databaseName);
    CloseStructure();
    return Fail(kOpenMessageShown);
  }
  UsePseudoResFile(gDatabase.structureRef);
  if (GetPseudoResource(kTypeProtected, 0, false)) {
    CloseStructure();
    ShowErrorMessage(kMessageError, kOpenProtected);
    return Fail(kOpenProtected);
  }
  gDatabase.structureResRef = OpenStructureResFile(structure, 3);
  if (gDatabase.structureResRef == -1) gDatabase.structureResRef = OpenStructureResFile(structure, 1);
  if (gDatabase.structureResRef == -1) {
    const int16_t err = TbResError() != 0 ? TbResError() : kOpenNotFound;
    ShowFileProblem(NativePathOf(SpecWithExtension(structure, kStructureResExtension)),
                    "the structure's resource file cannot be opened: " + ProblemOfCode(err), err);
    return CloseWith(kOpenMessageShown);
  }
  gShellResourceFiles.structure = gDatabase.structureResRef;
  if (const int16_t err = CheckStructureVersionRange()) {
    CloseStructure();
    return Fail(err);
  }
  RecordRecentDatabase(structure);
  if (!AllocateDatabaseCache()) return CloseWith(kOpenMessageShown);
  if (int16_t err = CheckBaseParameters()) return CloseWith(err);
  BeginStructureOpening(StructureSavedByEarlierVersion());
  UpgradeStructureResources();
  return 0;
}

void RestoreSchedulerSettings() {
  int16_t ticks = 0, shortest = 0, longest = 0;
  if (ReadSchedulerRecord(-1, &ticks, &shortest, &longest) != 0 ||
      !GetPseudoResource(kTypeSchedulerRecord, kSchedulerRecordOfOpening, false)) {
    SchedulerPresetValues(kSchedulerPresetDefault, &ticks, &shortest, &longest);
    WriteSchedulerRecord(-1, ticks, shortest, longest);
  }
  SetSchedulerTimeSharing(ticks, shortest, longest);
}

// The second half: the data file, the tables, the settings and the services.
int16_t LoadDatabase() {
  if (Word(gDatabase.baseParameters, kCompleteAt) != kCompleteStructureMark) return CloseWith(kOpenIncomplete);
  SelectSortOrder(true);
  TbFileSpec dataSpec{};
  MakeDefaultDataFileSpec(gDatabase.structureSpec, kDataExtension, &dataSpec);
  std::memcpy(gDatabase.dataFileName, dataSpec.name, size_t(dataSpec.name[0]) + 1);
  uint8_t reindex = 0;
  int16_t indexToRebuild = 0;
  if (int16_t err = ChooseDataFile(dataSpec, &reindex, &indexToRebuild)) {
    if (err != kOpenCancelled && err != kOpenMessageShown)
      ShowErrorWithText(kMessageError, err, gDatabase.databaseName);
    CloseDatabase();
    CloseStructure();
    return Fail(err);
  }
  if (int16_t err = LoadTables()) {
    CloseDatabase();
    return CloseWith(err);
  }
  if (OpenDatabaseModulesOrAlert(true) != kModulesLoaded) {
    CloseDatabase();
    return CloseWith(kOpenMessageShown);
  }
  if (int16_t err = AddMissingDataTables(reindex != 0)) {
    CloseDatabase();
    return CloseWith(err);
  }
  if (GetPseudoResource(kTypeCompilation, kCompilationSaved, false)) {
    const uint8_t saved = ReadPseudoResourceByte(kTypeCompilation, kCompilationSaved, 0);
    EnsureResource(kTypeCompilation, kCompilationNow, 4, 0);
    if (TbHandle now = GetPseudoResource(kTypeCompilation, kCompilationNow, false)) {
      (*now)[0] = char(saved);
      ChangedPseudoResource(now);
    }
  }
  EnsureResource(kTypeDatabaseMethods, 0, kDatabaseMethodsSize, 0xFF);
  if (TbHandle enumerations = GetPseudoResource(kTypeEnumerations, 0, false);
      !enumerations || TbGetHandleSize(enumerations) < kEnumerationsMinimum) {
    if (enumerations) RemovePseudoResource(enumerations);
    TbDisposeHandle(enumerations);
    EnsureResource(kTypeEnumerations, 0, kEnumerationsSize, 0);
  }
  EnsureResource(kTypeLook, kLookId, 1, kLookAtEnd);
  RestoreSchedulerSettings();
  // Compiled code runs when the structure asks for it (or, holding both kinds, the open-database
  // dialog did) and its package links; otherwise every method runs interpreted.
  gDatabase.runsCompiled = OpeningRunsCompiled() && LoadCompiledCode() == 0 && CompiledCodeLoaded();
  VEngine::ReadEnvironment();  // the toolbox learns the structure just opened
  SetDatabaseOpen(true);
  LogSystemEvent(kEventDatabaseOpened, {gDatabase.databaseName});
  if (!LoadServerPlugins()) {
    CloseDatabase();
    const int16_t err = CloseWith(kOpenMessageShown);
    StopServerAtOnce();
    return err;
  }
  CallPlugins(kPluginsDatabaseOpened);
  if (int16_t err = OpenDatabaseJournal()) {
    CloseDatabase();
    return CloseWith(err);
  }
  UpdatePseudoResFile(gDatabase.structureRef);
  return 0;
}

}  // namespace

void KeepStructureSpec(const TbFileSpec& structure) {
  BeginStructureOpening(false);
  gDatabase.openError = 0;
  gDatabase.structureConverted = false;
  gDatabase.runsCompiled = false;
  gDatabase.structureSpec = structure;
  gDatabase.databaseFolder = structure;
  gDatabase.databaseFolder.name[0] = 0;
  std::memcpy(gDatabase.databaseName, structure.name, size_t(structure.name[0]) + 1);
}

int16_t LoadTables() {
  // A definition that could not be loaded showed its own message.
  if (LoadStructureTables(&gDatabase.baseParameters) != 0) return OpeningFailed() ? kOpenMessageShown : kOpenIncomplete;
  const int16_t tables = Word(gDatabase.baseParameters, kTablesAt);
  for (int16_t t = 1; t <= TableCount() && t <= tables; ++t) SetTableFieldList(t, GetTableDescriptor(t));
  LoadServerUsers();
  if (int16_t err = VSecurityManager::InitSecurity(false)) return err;
  // A module that cannot name the server's own process leaves it running as before.
  if (int16_t err = LoginServerProcessWithModule())
    LogServerLine("the pass-code module named no user for the server (" + std::to_string(err) + ")");
  return 0;
}

int16_t OpenDatabase(const TbFileSpec& structure) {
  if (int16_t err = OpenAndCheckStructure(structure)) return err;
  SetDatabaseSettingsFile(NativePathOf(structure));
  return LoadDatabase();
}

namespace {

void PublishAllowedAddresses() {
  TbHandle allowed = GetPseudoResource(kTypeAllowedAddresses, kAllowedAddressesId, false);
  const bool listed = allowed && *allowed;
  SetNetworkBlockOption(kNetOptionAllowedAddresses, listed ? *allowed : nullptr, listed ? TbGetHandleSize(allowed) : 0);
}

// A list saved while the database is open (a client's database properties among them) is the
// listener's at once.
void AllowedAddressesChanged(int16_t, int16_t, void*, TbTypeCode, int16_t id) {
  if (id == kAllowedAddressesId && gDatabase.databaseOpen && ProgramIsServer()) PublishAllowedAddresses();
}

}  // namespace

void ReadOpenedDatabaseSettings() {
  if (!gDatabase.databaseOpen) return;
  SetNetworkOption(kNetOptionReconnect, ReadPseudoResourceLong(kTypeReconnection, -1, 0) != 0);
  SetClientServerEncryption(ReadPseudoResourceLong(kTypeEncryption, kClientServerEncryptionId, 0) != 0);
  PublishDatabaseOptions();
  RemoveResourceWatcher(kTypeAllowedAddresses, AllowedAddressesChanged, nullptr);
  AddResourceWatcher(kTypeAllowedAddresses, AllowedAddressesChanged, nullptr, 0);
}

void PublishDatabaseOptions() {
  PublishAllowedAddresses();
  int32_t published = 0;
  GetPublicationOption(&published);
  std::string name;
  GetPublicationName(&name);
  SetNetworkBlockOption(kNetOptionPublicationName, name.data(), int32_t(name.size()));
  SetNetworkOption(kNetOptionBroadcast, published != 0 ? 1 : 0);
  SetNetworkOption(kNetOptionPort, ReadPseudoResourceLong(kTypeServerPort, kPortSettingId, kDefaultServerPort));
}

void EnsureCacheWriterProcess() {
  if (CacheWriterProcess()) return;
  const int16_t n = StartCacheWriterProcess();
  if (int16_t record = FindRecordOfProcess(n)) SetProcessRecordValue(record, kCacheWriterKind);
}

void LogOpenedDatabase(const char* how) {
  LogServerLine(std::string("database ") + how + ": " + NativePathOf(gDatabase.structureSpec));
  LogServerLine("data file: " + NativePathOf(gDatabase.dataFileSpec));
  for (int16_t t = 1; t <= TableCount(); ++t)
    LogServerLine("table " + TableNameText(t) + ": " + std::to_string(CountLiveRecords(t)) + " records");
  if (gDatabase.damagedRecords.count > 0)
    LogServerLine("the data file holds " + std::to_string(gDatabase.damagedRecords.count) +
                  " damaged records, which cannot be loaded: " + DamagedRecordsText());
}

std::string TableNameText(int16_t table) {
  TbHandle names = GetPseudoResource(kTypeTableNames, 0, false);
  if (names && table > 0 && TbGetHandleSize(names) >= 32 * table) {
    const auto* slot = reinterpret_cast<const unsigned char*>(*names) + 32 * (table - 1);
    if (slot[0] > 0 && slot[0] < 32) return TextOf(slot);
  }
  return std::to_string(table);
}

std::string DamagedRecordsText() {
  const DamagedRecordsFound& found = gDatabase.damagedRecords;
  std::string text;
  int16_t table = 0;
  for (const DamagedRecordPlace& place : found.first) {
    if (place.table != table) {
      text += (text.empty() ? "table " : "; table ") + TableNameText(place.table) + " record";
      table = place.table;
    } else {
      text += ",";
    }
    text += " " + std::to_string(place.record);
  }
  if (found.count > int64_t(found.first.size()))
    text += " and " + std::to_string(found.count - int64_t(found.first.size())) + " more";
  return text;
}
