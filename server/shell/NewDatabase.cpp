// NewDatabase: the resources are added in the order the server has always written them, so that a
// structure made here reads like one made by the program it descends from.
#include "server/shell/NewDatabase.h"
#include "server/shell/ServerUsers.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/network/NetworkOptions.h"
#include "language/callback/PluginCalls.h"
#include "language/core/FileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DefaultDataFileSpec.h"
#include "server/engine/TableCreation.h"
#include "server/index/CacheAllocation.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/DataFileOpening.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/FavouritesFile.h"
#include "server/shell/ServerPlugins.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/StructureOpening.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/EventLog.h"
#include "toolbox/system/SchedulerPreferences.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/VEngine.h"

namespace {

// Builds a new database in two stages and undoes the first when a later step fails. CreateDatabase
// fixes the name and keeps the specification in gDatabase, which the later steps and the clean-up
// read. CreateStructure then makes the structure and its companion and fills in the default
// resources, and CreateDataAndOpen adds the data file, opens the database and gives it a first
// table. Errors pass through Failed, which shows them once and answers kOpenMessageShown.
// FinishCreation runs in every case, even when nothing was created.
constexpr int32_t kBaseParametersSize = 78;
constexpr int32_t kStructureNameLimit = 26;
constexpr int32_t kDatabaseMethodsSize = 20;
constexpr int32_t kEnumerationsSize = 50;
constexpr int32_t kKeysSize = 12;
constexpr int32_t kUsersHeadSize = 4;
constexpr int16_t kProgramInterfaceId = 1;
constexpr int16_t kProgramKeysId = 1;
constexpr int16_t kDefaultKeys[6] = {11311, 768, 19459, 0, 13595, 0};

void PutWord(std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); }
void PutLong(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
// Writes only the second pair of words; the first pair must already be zero, so the buffer has to
// be zero-filled beforehand.
void PutEmptyRect(std::vector<uint8_t>& b, size_t at) {
  PutWord(b, at + 4, -1);
  PutWord(b, at + 6, -1);
}

// 'PRQ9' 0 of a new structure: no table, the current format, the complete mark.
std::vector<uint8_t> DefaultBaseParameters() {
  // 78 bytes are the smallest record CheckStructureForConversion accepts: its table list starts at
  // 64 and needs 14 bytes for each table plus one entry more, so with no table 64 + 14 × 1 = 78.
  // The zero fill also leaves the table count in the first word at 0.
  std::vector<uint8_t> b(kBaseParametersSize, 0);
  PutWord(b, 2, 6414);
  // Byte 4 is the version and byte 5 the previous one, as UpdateStructureVersion reads them. With
  // both current, a new structure is not taken for one to convert.
  b[4] = b[5] = kCurrentStructureVersion;
  PutWord(b, 10, kCompleteStructureMark);
  for (size_t at : {12, 20, 28, 36, 58}) PutEmptyRect(b, at);
  PutLong(b, 44, 54000);
  b[68] = 80;
  for (size_t at = 70; at <= 77; ++at) b[at] = 1;
  return b;
}

bool AddBytes(TbTypeCode type, int16_t id, const void* bytes, int32_t length) {
  return WriteNewPseudoResource(bytes, length, type, id, 0);
}

bool AddFilled(TbTypeCode type, int16_t id, int32_t length, uint8_t fill) {
  std::vector<uint8_t> bytes(size_t(length), fill);
  return AddBytes(type, id, bytes.data(), length);
}

// When the program has no such resource, or an empty one, an empty resource is still written under
// the new number, so its absence does not stop the creation.
bool AddProgramCopy(TbTypeCode type, int16_t programId, int16_t id) {
  TbHandle h = TbGetResource(type, programId);
  const int32_t length = h && *h ? TbGetHandleSize(h) : 0;
  return AddBytes(type, id, length ? *h : "", length);
}

// The default resources of a new structure.
bool AddDefaultResources() {
  const std::vector<uint8_t> base = DefaultBaseParameters();
  const uint8_t look = 255;
  const int16_t noMethod = 0;
  // The chain stops at the first resource that cannot be added, and the order of the terms is the
  // order of writing. What was added before a failure stays in the file; the caller deletes the
  // whole file.
  bool added = AddBytes(kTypeLook, 128, &look, 1) && AddProgramCopy(kTypeInterface, kProgramInterfaceId, 0) &&
               AddBytes(kTypeBaseParameters, 0, base.data(), int32_t(base.size())) &&
               AddBytes(kTypeTableNames, 0, "", 0) && AddFilled(kTypeUsers, 0, kUsersHeadSize, 0) &&
               AddFilled(kTypeUsers, 1, kUsersHeadSize, 0) &&
               AddFilled(kTypeDatabaseMethods, 0, kDatabaseMethodsSize, 0xFF);
  if (!added) return false;
  int16_t ticks = 0, shortest = 0, longest = 0;
  SchedulerPresetValues(kSchedulerPresetDefault, &ticks, &shortest, &longest);
  if (WriteSchedulerRecord(-1, ticks, shortest, longest) != 0) return false;
  const uint8_t zero = 0;
  return AddBytes(kTypeMenuBarLock, 0, &noMethod, 2) && AddBytes(kTypeToolPalette, 0, "", 0) &&
         AddFilled(kTypeEnumerations, 0, kEnumerationsSize, 0) && AddBytes(kTypeHelpList, 0, &zero, 1);
}

// Closes the structure before deleting its files. It must be called only once CreateStructure has
// found no file in the way, because it deletes whatever bears the structure's name.
int16_t Failed(int16_t err) {
  ShowErrorWithText(kMessageCreateFailed, err, gDatabase.databaseName);
  CloseStructure();
  DeleteNewStructureFiles();
  gDatabase.openError = kOpenMessageShown;
  return kOpenMessageShown;
}

// Files already there are never replaced by a new database: the creation stops with -48 before
// it makes anything.
bool AnyFileThere(const TbFileSpec& structure) {
  return std::filesystem::exists(NativePathOf(structure)) ||
         std::filesystem::exists(NativePathOf(SpecWithExtension(structure, kStructureResExtension)));
}

int16_t CreateStructure(const TbFileSpec& structure) {
  if (AnyFileThere(structure)) {
    // Returns directly instead of through Failed, which would delete the files that were found
    // here.
    ShowErrorWithText(kMessageCreateFailed, kOpenDuplicateFile, gDatabase.databaseName);
    gDatabase.openError = kOpenMessageShown;
    return kOpenMessageShown;
  }
  gDatabase.structureRef = CreatePseudoResFile(&structure, kServerCreator, kStructureFileType);
  // A zero reference can come without an error code; the fallback keeps the message from reporting
  // error 0. The two later failures do the same.
  if (gDatabase.structureRef == 0) return Failed(PseudoResError != 0 ? PseudoResError : kOpenNotFound);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(gDatabase.structureRef));
  // The default resources are added without naming a file, so the new structure has to be the
  // current one first.
  UsePseudoResFile(gDatabase.structureRef);
  if (int16_t err = CreateStructureResFile(structure, false, kStructureFileType)) return Failed(err);
  gDatabase.structureResRef = OpenStructureResFile(structure, 3);
  if (gDatabase.structureResRef == -1) return Failed(TbResError() != 0 ? TbResError() : kOpenNotFound);
  gShellResourceFiles.structure = gDatabase.structureResRef;
  if (!AddDefaultResources()) return Failed(PseudoResError != 0 ? PseudoResError : -108);
  UpdatePseudoResFile(gDatabase.structureRef);
  return 0;
}

// After the structure: the cache, the data file, the services and the first table.
int16_t CreateDataAndOpen(bool interactive) {
  AllocateCache(false, kNewDatabaseCacheSize);
  TbFileSpec dataSpec{};
  MakeDefaultDataFileSpec(gDatabase.structureSpec, kDataExtension, &dataSpec);
  // A data file the opening already names is taken as it is; else the administrator is asked.
  const bool named = SpecIsSet(gNextOpening.pendingNewDataFile);
  if (named) dataSpec = gNextOpening.pendingNewDataFile;
  // Cleared as soon as it is copied, whatever follows, so that a name kept by RecordNextDataFile
  // serves one creation only.
  ClearSpec(gNextOpening.pendingNewDataFile);
  if (int16_t err = CreateDataFile(dataSpec, interactive && !named)) {
    CloseDatabase();
    // A cancelled choice undoes the structure just as Failed does, but shows no message and
    // answers kOpenCancelled, so the caller can tell it from an error.
    if (err != kOpenCancelled) return Failed(err);
    CloseStructure();
    DeleteNewStructureFiles();
    gDatabase.openError = kOpenCancelled;
    return kOpenCancelled;
  }
  RememberDataFilePath();
  RecordStructurePath();
  VEngine::ReadEnvironment();  // the toolbox learns the structure just made
  SetDatabaseOpen(true);
  LoadServerPlugins();
  CallPlugins(kPluginsDatabaseOpened);
  LogSystemEvent(kEventDatabaseOpened, {gDatabase.databaseName});
  gDatabase.abortOpen = false;
  // The database is already marked open here, so from this point a failure has to close it before
  // Failed removes the structure.
  if (int16_t err = LoadTables()) {
    CloseDatabase();
    return Failed(err);
  }
  SaveUsersAndGroups();
  // The default base parameters count no table, so the first one is made here, after the loading;
  // a structure that already has tables gets none.
  if (StructureTableCount() == 0) {
    TbHandle definition = nullptr;
    if (int16_t err = CreateTable(&definition, 0, 0)) {
      CloseDatabase();
      return Failed(err);
    }
  }
  gDatabase.abortOpen = false;
  WriteTableDirectory();
  FlushDatabaseVolumes();
  ApplyNewDatabaseDefaults();
  SelectSortOrder(true);
  const uint8_t zero = 0;
  WriteResourceValue(kTypeQuickAccess, -1, &zero, 1);
  return 0;
}

// The last writes of a creation, whether the data file was created or not.
void FinishCreation() {
  const int32_t one = 1, zero = 0;
  WriteResourceValue(kTypeVariables, -1, &one, 4);
  // After a failed or cancelled creation no database is open, and this value is then left out.
  if (gDatabase.databaseOpen) WriteResourceValue(kTypeClientRegistration, -1, &zero, 4);
  WriteResourceValue(kTypeReconnection, -1, &zero, 4);
  EnsureCacheWriterProcess();
  // Read with 0 as the default and written back: a value already there is kept, and a missing one
  // comes into being as 0.
  const int32_t readOnlySegments = ReadPseudoResourceLong(kTypeReadOnlySegments, -1, 0);
  WriteResourceValue(kTypeReadOnlySegments, -1, &readOnlySegments, 4);
  WriteResourceValue(kTypeReadOnlySegments, -2, &zero, 4);
  if (gDatabase.structureRef > 0) UpdatePseudoResFile(gDatabase.structureRef);
}

}  // namespace

// The name is a Pascal string with its length in byte 0. The old extension goes first so that it
// does not count towards the limit: a 40-character name with ".Q9B" loses those 4, is cut from 36
// to 26, and ends at 30 with the new extension.
void NormaliseStructureName(unsigned char* name) {
  StripFileExtension(name);
  if (name[0] > kStructureNameLimit) name[0] = kStructureNameLimit;
  ReplaceFileExtension(name, kStructureExtension);
}

// Works from the specification kept in gDatabase, so that must already name the new structure.
// Only the structure and its companion are deleted, not a data file.
void DeleteNewStructureFiles() {
  const TbFileSpec structure = gDatabase.structureSpec;
  const TbFileSpec companion = SpecWithExtension(structure, kStructureResExtension);
  TbDeleteFile(&structure);
  TbDeleteFile(&companion);
}

void ApplyNewDatabaseDefaults() {
  const int16_t zero = 0, sortTable = ProgramSortTable();
  const uint8_t one = 1;
  WriteResourceValue(kTypeDictionary, -1, &zero, 2);
  WriteResourceValue(kTypeSortTable, kSortTableSettingId, &sortTable, 2);
  WriteResourceValue(kTypeShowColours, -1, &one, 1);
  TbHandle keys = TbGetResource(kTypeKeys, kProgramKeysId);
  // A shorter resource would be read past its end, so it counts as missing and the six built-in
  // words (6 × 2 = 12 bytes) are used; of a longer one only the first 12 bytes are taken.
  if (keys && *keys && TbGetHandleSize(keys) >= kKeysSize) {
    WriteResourceValue(kTypeKeys, -1, *keys, kKeysSize);
  } else {
    WriteResourceValue(kTypeKeys, -1, kDefaultKeys, kKeysSize);
  }
  RemovePseudoResourceByID(kTypeAllowedAddresses, kAllowedAddressesId, false);
  // Comes last, once the settings above are written.
  PublishDatabaseOptions();
}

int16_t CreateDatabase(const TbFileSpec& requested, bool create, bool interactive) {
  int16_t err = 0;
  if (create) {
    TbFileSpec structure = requested;
    NormaliseStructureName(structure.name);
    // Kept before anything is made, since the clean-up after a failure and the default data file
    // name both start from the kept specification.
    KeepStructureSpec(structure);
    RecordRecentDatabase(structure);
    err = CreateStructure(structure);
    if (err == 0) err = CreateDataAndOpen(interactive);
  }
  FinishCreation();
  return err;
}
