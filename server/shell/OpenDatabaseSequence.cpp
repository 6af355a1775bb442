// OpenDatabaseSequence: without a document, the server opens its default database (DemoDatabase),
// made on the first run, unless it was asked to let the administrator choose: then the
// open-database dialog is shown until a database opens or it is cancelled, where dialogs can be
// shown. A document that is not a database is reported and opens nothing.
#include "server/shell/OpenDatabaseSequence.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/VXmlPrefs.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbLaunchFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFileLayout.h"
#include "server/requests/ServerMain.h"
#include "server/shell/ClientPluginLists.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/DemoDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/OpenDatabaseDialog.h"
#include "server/shell/ServerLog.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/ServiceMode.h"
#include "server/shell/StructureDataLink.h"
#include "server/shell/StructureOpening.h"
#include "services/debugger/BoundDatabase.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kNotADatabaseMessage = 21;
constexpr int32_t kStructurePathLimit = 4000;
constexpr int32_t kStartupMethodAt = 2;

bool IsStructureType(TbTypeCode type) {
  return type == kStructureFileType || type == kStructureFileTypeOther || type == kBackupArchiveType;
}

void ReportNotADatabase(const std::string& path) {
  unsigned char text[256];
  TbGetIndString(text, kOpenMessageList, kNotADatabaseMessage);
  SetPString(text, TextOf(text) + " " + path);
  ShowAlertWithoutForm(text);
}

// The preferences block of a data file's first segment, read from the file itself.
std::string StoredPreferences(const TbFileSpec& dataFile, const DataFileHeader& header) {
  if (header.preferencesAddress == -1 || header.preferencesLength <= 0 || AddressSegment(header.preferencesAddress) != 1)
    return {};
  int16_t ref = 0;
  if (TbOpenDataFork(&dataFile, kTbFsRdPerm, &ref) != 0) return {};
  int32_t size = 0;
  TbGetEOF(ref, &size);
  std::string text;
  const int64_t end = int64_t(AddressOffset(header.preferencesAddress)) + header.preferencesLength;
  if (end <= size && TbSetFPos(ref, kTbFsFromStart, AddressOffset(header.preferencesAddress)) == 0) {
    text.resize(size_t(header.preferencesLength));
    int32_t count = header.preferencesLength;
    if (TbFSRead(ref, &count, text.data()) != 0 || count != header.preferencesLength) text.clear();
  }
  TbCloseFile(ref);
  return text;
}

// A database the administrator asked for is made with the desktop's dialogs; the demo without them.
void OpenOrCreate(const TbFileSpec& structure, bool create, bool asked, bool* stop) {
  if (create) {
    CreateDatabase(structure, true, asked && CanShowDialogs());
  } else {
    OpenChosenDatabase(structure, stop);
  }
}

constexpr int16_t kOpenDialogTexts = 4412;
constexpr int16_t kNeedsADesktopText = 4;

// The dialog again after an opening that failed (its message shown), until a database is open,
// the opening asked to stop, or the dialog is cancelled.
void ChooseWithDialog(bool* stop, bool* create) {
  if (!CanShowDialogs()) {
    unsigned char text[256];
    TbGetIndString(text, kOpenDialogTexts, kNeedsADesktopText);
    ShowAlertWithoutForm(text);
    return;
  }
  LogServerLine("the database is chosen in the open-database dialog");
  while (!gDatabase.databaseOpen && !*stop) {
    TbFileSpec structure{};
    bool chosenNew = false;
    if (!RunOpenDatabaseDialogFromCommand(&chosenNew, 0, &structure)) return;
    *create = chosenNew;
    OpenOrCreate(structure, *create, true, stop);
  }
}

}  // namespace

bool CanShowDialogs() { return AlertsAllowed() && CanShowServiceDialogs(); }

bool FindStructureOfDataFile(const TbFileSpec& dataFile, TbFileSpec* structure) {
  DataFileHeader header;
  bool otherOrder = false;
  if (ReadDataHeader(dataFile, &header, &otherOrder) != 0 || header.formatVersion != kDataFileFormatVersion) return false;
  const std::string text = StoredPreferences(dataFile, header);
  if (text.empty()) return false;
  VXmlPrefs prefs;
  VText path;
  if (!prefs.ParseBuffer(text.data(), int32_t(text.size())) || !prefs.GetText(kDataStructurePath, path)) return false;
  if (path.GetLength() > kStructurePathLimit) path.SetLength(kStructurePathLimit);
  std::vector<char> bytes(size_t(path.GetLength()) * 4 + 1);
  path.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  TbFileSpec spec{};
  if (MakeFileSpecFromPath(bytes.data(), &spec, 0) != 0 || !SpecExists(spec)) return false;
  const TbTypeCode type = FileTypeOf(spec);
  if (type != kStructureFileType && type != kStructureFileTypeOther) return false;
  *structure = spec;
  return true;
}

bool FindLaunchDocument(TbFileSpec* structure) {
  bool found = false;
  for (int16_t i = 1; i <= TbCountLaunchFiles(); ++i) {
    TbFileSpec spec{};
    const TbOSErr err = TbGetLaunchFile(i, &spec);
    if (err != 0 && err != kTbFnfErr) {
      unsigned char name[256];
      SetPString(name, TbGetLaunchFilePath(i));
      ShowErrorWithText(kMessageError, err, name);
      continue;
    }
    const TbTypeCode type = FileTypeOf(spec);
    TbFileSpec ofData{};
    if (IsStructureType(type)) {
      *structure = spec;
      found = true;
    } else if (type == kDataFileKind && FindStructureOfDataFile(spec, &ofData)) {
      *structure = ofData;
      gNextOpening.pendingDataFile = spec;
      found = true;
    } else {
      ReportNotADatabase(TbGetLaunchFilePath(i));
    }
  }
  return found;
}

bool OpenChosenDatabase(const TbFileSpec& structure, bool* stop) {
  *stop = false;
  OpenDatabase(structure);
  if (gDatabase.databaseOpen && gNextOpening.updateClientResources) RebuildClientResources();
  gNextOpening.updateClientResources = 0;
  return gDatabase.databaseOpen;
}

namespace {

// A server built for one database carries its mark ('erka' 1 of its own resources), which the
// database's resource file carries too.
bool FindDatabaseBoundToServer(TbFileSpec* structure) {
  TbHandle mark = TbGetResource(kBindingMarkType, 1);
  if (!mark || TbGetHandleSize(mark) < 1) return false;
  unsigned char text[256] = {0};
  const int32_t size = TbGetHandleSize(mark);
  const uint8_t length = uint8_t(std::min<int32_t>((*mark)[0] & 0xFF, size - 1));
  text[0] = length;
  std::memcpy(text + 1, *mark + 1, length);
  return FindBoundDatabase(structure, text);
}

}  // namespace

bool ChooseAndOpenDatabase() {
  ++gDatabase.openCount;
  TbFileSpec structure{};
  bool stop = false, create = false, found = false, demo = false, choose = false;
  if (gDatabase.openCount == 1) {
    if (TbCountLaunchFiles() > 0) {
      found = FindLaunchDocument(&structure);
    } else if (FindDatabaseBoundToServer(&structure)) {
      found = true;
    } else if (gNextOpening.chooseWithDialog) {
      choose = true;
    } else {
      found = demo = FindDefaultDatabase(&structure, &create);
    }
  } else if (SpecIsSet(gNextOpening.pendingStructure)) {
    structure = gNextOpening.pendingStructure;
    create = gNextOpening.pendingCreate != 0;
    ClearSpec(gNextOpening.pendingStructure);
    gNextOpening.pendingCreate = 0;
    found = true;
  }
  if (found) OpenOrCreate(structure, create, !demo, &stop);
  if (choose) ChooseWithDialog(&stop, &create);
  if (gDatabase.databaseOpen && demo && create) {
    int16_t err = FillDemoDatabase();
    if (err == 0) err = MarkDemoDatabase(structure);
    if (err) ShowErrorWithText(kMessageCreateFailed, err, gDatabase.databaseName);
  } else if (gDatabase.databaseOpen && demo) {
    if (int16_t err = RepairDemoDatabase(structure)) ShowErrorWithText(kMessageError, err, gDatabase.databaseName);
  }
  ReadOpenedDatabaseSettings();
  EnsureCacheWriterProcess();
  if (gDatabase.databaseOpen) LogOpenedDatabase(create ? "created" : "opened");
  return gDatabase.databaseOpen && !stop;
}

void RunServerStartupMethod() {
  TbHandle methods = GetPseudoResource(kTypeDatabaseMethods, 0, false);
  int16_t method = -1;
  if (methods && *methods && TbGetHandleSize(methods) >= kStartupMethodAt + 2)
    std::memcpy(&method, *methods + kStartupMethodAt, 2);
  // The language core of this program runs no project method: a start-up method is named, not run.
  if (method != 0 && method != -1) LogServerLine("the start-up method " + std::to_string(method) + " is not run");
  gServerRun.startupFinished = 1;
}
