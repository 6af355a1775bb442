// DataFileChecks: the checks read the file through the porting layer before the data engine opens
// it, so that a file that is not a data file, or one of an older version, is told apart from a
// damaged one and never reaches the engine.
#include "server/shell/DataFileChecks.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/SegmentCreation.h"
#include "server/index/CacheWriter.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/SegmentsDialog.h"
#include "server/shell/StructureDataLink.h"
#include "server/shell/VPrefsXMLData.h"
#include "server/shell/ServerShellCodes.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/SortTableSelection.h"

namespace {

// Bytes per table name in the names resource: a length byte, then at most 31 characters.
constexpr int32_t kTableNameSlot = 32;

// Values of the header's state byte. They are stored in the data file, so a renumbering would
// misread existing files. State 3 carries an index number in stateArgument, state 4 a table
// number.
enum : uint8_t {
  kStateNormal = 0,
  kStateDamaged = 1,
  kStateRepaired = 2,
  kStateIndexDamaged = 3,
  kStateTableDamaged = 4,
  kStateCacheWrite = 5,
};

// With an extension X, Sales.data becomes Sales.data.X by path and Sales.X otherwise.
int16_t CreateCompanion(const TbFileSpec& spec, bool byPath, const char* extension, TbTypeCode type) {
  TbFileSpec companion = spec;
  if (byPath) {
    std::string path = NativePathOf(spec) + "." + extension;
    // File-not-found is the expected answer for a companion still to be made, so it does not stop
    // the creation.
    if (TbOSErr err = MakeFileSpecFromPath(path.c_str(), &companion, 0); err != 0 && err != kTbFnfErr) return err;
  } else {
    companion = SpecWithExtension(spec, extension);
  }
  // The creating call hands back no result itself; TbResError reads the outcome, so no other
  // resource call may come between the two.
  TbCreateResFileSpec(&companion, kServerCreator, type, 0);
  return TbResError();
}

int16_t OpenCompanion(const TbFileSpec& spec, int8_t permission, const char* extension) {
  const TbFileSpec companion = SpecWithExtension(spec, extension);
  return TbOpenResFileSpec(&companion, permission);
}

// Strings of a list joined into one message, a blank between them.
void ShowJoined(int16_t list, std::initializer_list<int16_t> items) {
  std::string text;
  for (int16_t item : items) {
    unsigned char s[256];
    TbGetIndString(s, list, item);
    // An empty list entry is skipped before the blank is added, so the message gets no doubled or
    // trailing blank.
    if (s[0] == 0) continue;
    if (!text.empty()) text += ' ';
    text += TextOf(s);
  }
  unsigned char message[256];
  SetPString(message, text);
  ShowAlertWithoutForm(message);
}

std::string TableName(int16_t table) {
  TbHandle names = GetPseudoResource(kTypeTableNames, 0, false);
  // Table numbers start at 1, and the whole slot must lie inside the resource: table 3 needs at
  // least 96 bytes and its slot starts at offset 64. Otherwise the name is empty.
  if (!names || !*names || table < 1 || TbGetHandleSize(names) < kTableNameSlot * table) return {};
  const unsigned char* slot = reinterpret_cast<const unsigned char*>(*names) + kTableNameSlot * (table - 1);
  // The length byte is capped at 31, so a damaged one cannot carry the read into the next table's
  // slot.
  return std::string(reinterpret_cast<const char*>(slot + 1), slot[0] < kTableNameSlot ? slot[0] : kTableNameSlot - 1);
}

void ShowNamedTableState(int16_t table) {
  unsigned char s[256];
  TbGetIndString(s, kNamedTableStateList, 7);
  std::string text = TextOf(s);
  // The first caret in the message stands for the table's name; a table without a name leaves
  // nothing in its place.
  if (const size_t caret = text.find('^'); caret != std::string::npos) text.replace(caret, 1, TableName(table));
  SetPString(s, text);
  ShowAlertWithoutForm(s);
}

}  // namespace

int16_t CreateDataResFile(const TbFileSpec& spec, bool byPath) {
  return CreateCompanion(spec, byPath, kDataResExtension, kDataFileKind);
}

int16_t OpenDataResFile(const TbFileSpec& spec, int8_t permission) {
  return OpenCompanion(spec, permission, kDataResExtension);
}

int16_t CreateStructureResFile(const TbFileSpec& spec, bool byPath, TbTypeCode fileType) {
  return CreateCompanion(spec, byPath, kStructureResExtension, fileType);
}

int16_t OpenStructureResFile(const TbFileSpec& spec, int8_t permission) {
  return OpenCompanion(spec, permission, kStructureResExtension);
}

// A probe that leaves no file open: each successful open is closed again before returning. A file
// that opens but fails the write test still gives 0, with *readOnly left true.
int16_t OpenDataFork(const TbFileSpec& spec, bool* readOnly) {
  *readOnly = true;
  int16_t ref = 0;
  if (TbOpenDataFork(&spec, kTbFsRdWrPerm, &ref) == 0) {
    uint8_t first = 0;
    int32_t count = 1;
    // The read moves the position to 1, so it goes back to 0; otherwise the byte would be written
    // over the second one. An empty file yields no byte and therefore counts as read-only.
    bool writable = TbFSRead(ref, &count, &first) == 0 && count == 1 && TbSetFPos(ref, kTbFsFromStart, 0) == 0;
    count = 1;
    writable = writable && TbFSWrite(ref, &count, &first) == 0 && count == 1;
    TbCloseFile(ref);
    *readOnly = !writable;
    return 0;
  }
  // Reached when opening for writing failed for whatever reason; the error handed back is that of
  // this second, read-only attempt.
  const TbOSErr err = TbOpenDataFork(&spec, kTbFsRdPerm, &ref);
  if (err != 0) return err;
  TbCloseFile(ref);
  return 0;
}

int16_t ReadDataHeader(const TbFileSpec& spec, DataFileHeader* header, bool* otherOrder) {
  *header = DataFileHeader{};
  *otherOrder = false;
  int16_t ref = 0;
  if (TbOSErr err = TbOpenDataFork(&spec, kTbFsRdPerm, &ref)) return err;
  uint8_t bytes[sizeof(DataFileHeader)];
  int32_t count = sizeof bytes;
  const TbOSErr err = TbFSRead(ref, &count, bytes);
  TbCloseFile(ref);
  // An end-of-file code is tolerated as long as all the header's bytes arrived; the count decides.
  // File errors from the opening keep their own code, so callers can tell them from this 3.
  if ((err != 0 && err != kTbEofErr) || count != int32_t(sizeof bytes) || GetFirstWord(bytes) >= 0)
    return kOpenMessageShown;
  *otherOrder = HeaderIsBigEndian(bytes);
  // The byte order is found from the raw bytes before any field is decoded. A caller that rewrites
  // the header passes the same flag back to WriteDataHeaderToFile, which keeps the file in its own
  // order.
  DecodeDataFileHeader(bytes, *otherOrder, header);
  return 0;
}

int16_t WriteDataHeaderToFile(const TbFileSpec& spec, const DataFileHeader& header, bool otherOrder) {
  uint8_t bytes[sizeof(DataFileHeader)];
  EncodeDataFileHeader(header, otherOrder, bytes);
  int16_t ref = 0;
  if (TbOSErr err = TbOpenDataFork(&spec, kTbFsRdWrPerm, &ref)) return err;
  int32_t count = sizeof bytes;
  TbOSErr err = TbSetFPos(ref, kTbFsFromStart, 0);
  if (err == 0) err = TbFSWrite(ref, &count, bytes);
  // The file is closed even after a failed write, and the first error wins; a failure that shows
  // up at closing is still reported.
  const TbOSErr closed = TbCloseFile(ref);
  return err != 0 ? err : closed;
}

int16_t IsCurrentDataFile(const TbFileSpec& spec) {
  DataFileHeader header;
  bool otherOrder = false;
  if (int16_t err = ReadDataHeader(spec, &header, &otherOrder)) return err;
  return header.formatVersion == kDataFileFormatVersion ? 0 : kOpenMessageShown;
}

// Reads the header in memory, so OpenDataFile asks this before it closes the database. State 5
// stops an opening too but does not count as damage here, so it leads to no restore.
bool DataFileFoundDamaged() {
  const int16_t state = DataFileHeaderInMemory().state;
  return state == kStateDamaged || state == kStateTableDamaged;
}

int16_t ReportDataFileState(int16_t* indexToRebuild) {
  *indexToRebuild = 0;
  const DataFileHeader& header = DataFileHeaderInMemory();
  switch (header.state) {
    case kStateDamaged:
      ShowJoined(kDataStateList, {1, 2, 6});
      return kOpenCancelled;
    case kStateRepaired:
      ShowJoined(kDataStateList, {1, 3, 9});
      // Clearing the state makes the repair notice appear once; the next opening finds state 0.
      WriteDataFileState(kStateNormal, -1);
      return 0;
    case kStateIndexDamaged: {
      ShowJoined(kDataStateList, {1, 4, 10});
      // The header is a reference to the one in memory, so the index number is taken before the
      // state is rewritten with -1 as its argument.
      const int16_t index = header.stateArgument;
      // An index that no longer exists or was removed leaves *indexToRebuild at 0; the state is
      // cleared all the same.
      if (const IndexRecord* r = IndexRecordOf(index); r && r->keyType != kRemovedIndexType) *indexToRebuild = index;
      WriteDataFileState(kStateNormal, -1);
      return 0;
    }
    case kStateTableDamaged:
      ShowNamedTableState(header.stateArgument);
      return kOpenCancelled;
    case kStateCacheWrite:
      ShowJoined(kBadStateList, {5});
      return kOpenCancelled;
    // State 0 and any value not listed above let the opening go on.
    default:
      return 0;
  }
}

int16_t WriteTableDirectory() {
  // The directory is marked before the flush, which is what carries the mark to the file.
  ChangedParts().directory = true;
  MarkDataChanged();
  return FlushCacheNow(true);
}

int16_t AddMissingDataTables(bool) {
  if (int16_t err = SynchronizeTablesWithStructure()) return err;
  // CheckIndexCollation compares this stamp with the current sort table at an opening; a differing
  // stamp there leads to the question about rebuilding the indexes.
  DirectoryHead().indexStamp = CurrentSortTable();
  ChangedParts().directoryHead = true;
  if (int16_t err = WriteTableDirectory()) return err;
  return FlushSegmentFiles();
}

namespace {

// The save dialog of a new data file at the desktop: the proposed file or another the administrator
// names, and whether the segments were asked for with the dialog's extra button.
int16_t AskNewDataFile(const TbFileSpec& proposed, TbFileSpec* chosen, bool* segments) {
  const std::filesystem::path path(NativePathOf(proposed));
  std::unique_ptr<VPutFileDialogFilter> settings = SaveSettingsOf({{"", kDataExtension}}, "", nullptr);
  const std::string folder = path.parent_path().string() + "/";
  VFolder start(folder.c_str(), kCharSetUtf8);
  settings->SetInitialFolder(&start);
  VText text;
  text.FromCString("Segments...", kCharSetUtf8);
  settings->SetExtraButtonTitles(&text, nullptr);
  text.FromCString(path.filename().string().c_str(), kCharSetUtf8);
  std::unique_ptr<VFile> file(ShowSaveFileDialog(text, *settings));
  // The extra button ends the dialog without a name: the segments dialog makes the proposed file.
  if (!file && settings->GetExtraButtonPressed()) {
    *chosen = proposed;
    *segments = true;
    return 0;
  }
  // No file and no extra button means the dialog was cancelled.
  if (!file) return kOpenCancelled;
  const std::string answer = file->GetNativePath();
  const TbOSErr err = TbPathToFileSpec(answer.c_str(), chosen);
  // A new file normally does not exist yet, so file-not-found still leaves a usable spec.
  if (err != 0 && err != kTbFnfErr) return err;
  *segments = false;
  return 0;
}

}  // namespace

namespace {

// A companion left without its data file also counts as present, so creation stops rather than
// reuse its name.
bool DataFileIsThere(const TbFileSpec& spec) {
  return std::filesystem::exists(NativePathOf(spec)) ||
         std::filesystem::exists(NativePathOf(SpecWithExtension(spec, kDataResExtension)));
}

// Asked for in the save dialog: the segments dialog, starting from no segment, makes the data file
// itself as segment 1 and the others after it. Cancelled, nothing is made and the save dialog asks again.
bool MadeInTheSegmentsDialog(const TbFileSpec& proposed) {
  // An open data file is closed before the segment list is emptied, because the list describes
  // that file.
  if (DataFileIsOpen()) CloseDataFile();
  SetSegmentCount(0);
  ProposeFirstSegment(proposed);
  // Acceptance alone is not enough: the dialog must also have left a data file open.
  return RunSegmentsDialog(kSegmentsCreateFiles, false) && DataFileIsOpen();
}

}  // namespace

int16_t CreateDataFile(const TbFileSpec& proposed, bool interactive) {
  TbFileSpec spec = proposed;
  // The loop repeats only when the segments dialog made nothing; the save dialog then starts again
  // from the proposed path. Without dialogs, segments stays false and one pass either finishes or
  // returns an error.
  for (bool made = false; !made;) {
    bool segments = false;
    if (interactive && AlertsAllowed())
      if (int16_t err = AskNewDataFile(proposed, &spec, &segments)) return err;
    if (segments) {
      if (!MadeInTheSegmentsDialog(spec)) continue;
      // The administrator may have changed the first segment in the dialog, so the companion and
      // gDatabase follow segment 1 rather than the proposal.
      spec = Segment(1)->spec;
      if (int16_t err = CreateDataResFile(spec, false)) return err;
    } else {
      if (DataFileIsThere(spec)) return kOpenDuplicateFile;  // a data file is never made over one that is there
      if (int16_t err = CreateDataResFile(spec, false)) return err;
      if (int16_t err = CreateNewDataFile(spec)) return err;
    }
    made = true;
  }
  // Indexes made from now on follow the present sort order: the next opening must not ask to rebuild them.
  DirectoryHead().indexStamp = CurrentSortTable();
  ChangedParts().directoryHead = true;
  // The new file's preferences are put in place before the link key, which is kept in them.
  ReplaceDatabasePrefs();
  unsigned char key[256];
  // A structure whose link key cannot be read leaves the new file without one, and creation goes
  // on.
  if (GetStructureLinkKey(key) == 0) SetDataLinkKey(key);
  if (int16_t err = FlushSegmentFiles()) return err;
  // The file is recorded as the open one after the flush succeeded; an earlier error returns with
  // these two fields untouched here.
  gDatabase.dataFileSpec = spec;
  gDatabase.dataFileOpen = true;
  return 0;
}
