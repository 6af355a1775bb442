// DataFile: a sealed flush journal is applied to segment 1 before its header is read (the journal
// may hold a newer header and segment table), then to the other segments once they are open.
#include "server/engine/DataFile.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "server/engine/EngineState.h"
#include "toolbox/values/StructureCounts.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbRandom.h"
#include "platform/porting/TbTime.h"
#include "server/engine/EngineHooks.h"
#include "server/engine/IndexAttachments.h"
#include "server/engine/AddressTables.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/Records.h"
#include "server/engine/SegmentCreation.h"
#include "server/engine/TemporaryFiles.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"

namespace {

// A segment's path as the table keeps it: relative to the data file's folder, or complete; paths of
// older versions use ':' (taken as '\'), and '\' is the folder separator of stored paths.
TbOSErr SpecOfSegmentPath(const unsigned char* path, const TbFileSpec& dataFile, TbFileSpec* spec) {
  std::string text(reinterpret_cast<const char*>(path + 1), path[0]);
  // The leading ':' of an older relative path goes first: turned into a separator by the loop
  // below, it would make the path look complete.
  if (!text.empty() && text[0] == ':') text.erase(0, 1);
  for (char& c : text)
    if (c == ':' || c == '\\') c = kTbPathSeparator;
  if (!text.empty() && text[0] == kTbPathSeparator) return TbPathToFileSpec(text.c_str(), spec);
  if (text.size() > 255) return kTbBdNamErr;
  unsigned char name[256];
  name[0] = uint8_t(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  return TbMakeFileSpec(dataFile.vRefNum, dataFile.parID, name, spec);
}

// Closes what a broken-off open has opened so far. CloseDataFile cannot do this, because it
// returns at once while dataFileOpen is still false.
int16_t Fail(int16_t err) {
  CloseSegments(SegmentCount());
  CloseFlushJournal();
  return err;
}

int16_t Fail(int16_t err, const TbFileSpec& file, DataFileOpening* opening) {
  // The spec is copied before the segments are closed, since the caller may pass a reference into
  // a segment's own entry, as the length check in OpenDataFile does.
  if (opening) opening->problemFile = file;
  return Fail(err);
}

// Tells the byte order through big but does not set it; the caller must do so before the segment
// table and the directory are decoded.
int16_t ReadHeader(DataFileHeader* header, bool* big) {
  uint8_t bytes[sizeof(DataFileHeader)];
  if (ReadDataFileAt(bytes, sizeof bytes, MakeFileAddress(1, 0), 0) != 0) return kEngineNotDataFile;
  const int32_t first = GetFirstWord(bytes);
  if (first >= 0) return kEngineNotDataFile;
  *big = HeaderIsBigEndian(bytes);
  DecodeDataFileHeader(bytes, *big, header);
  return 0;
}

int16_t OpenSegmentFile(const TbFileSpec& spec, bool readOnly, int16_t* refNum) {
  return TbOpenDataFork(&spec, readOnly ? kTbFsRdPerm : kTbFsRdWrPerm, refNum);
}

// Segments 2 to n: opened by path, stamp and block size checked.
int16_t OpenOtherSegments(const TbFileSpec& dataFile, bool readOnly, TbFileSpec* failed) {
  for (int32_t number = 2; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    // The older block size is accepted in segment 1 only, by ReadSegmentTable; a later segment
    // must have the default size and the matching shift.
    if (s->blockSize != kDefaultBlockSize || s->blockShift != kDefaultBlockShift) return kEngineNotDataFile;
    if (SpecOfSegmentPath(s->path, dataFile, &s->spec) != 0) return kTbFnfErr;
    *failed = s->spec;
    if (int16_t err = OpenSegmentFile(s->spec, readOnly, &s->refNum)) return err;
    s->open = 1;
    // A segment file starts with its own number in two bytes, so the file opened for segment 3
    // must hold 3. This catches segment files that were swapped or replaced.
    uint8_t stamp[2];
    if (ReadDataFileAt(stamp, 2, MakeFileAddress(number, 0), 0) != 0 ||
        GetFileWord(stamp, 0, DataFileIsBigEndian()) != number)
      return kEngineSegmentStampMismatch;
  }
  return 0;
}

int16_t ReadSegmentTable(const DataFileHeader& header, const TbFileSpec& dataFile) {
  if (header.segmentCount < 1 || header.segmentCount > kMaxSegments || header.segmentTable == kNoAddress)
    return kEngineNotDataFile;
  std::vector<uint8_t> table(size_t(header.segmentCount) * kSegmentRecordSize);
  if (ReadDataFileAt(table.data(), int32_t(table.size()), header.segmentTable, 0) != 0) return kEngineNotDataFile;
  // Segment 1 is already open, so its entry with the file reference and spec is kept aside and put
  // back before its record is decoded over it. The other entries start cleared.
  SegmentInfo first = *Segment(1);
  SetSegmentCount(header.segmentCount);
  for (int32_t number = 1; number <= header.segmentCount; ++number) {
    SegmentInfo* s = Segment(number);
    if (number == 1) {
      *s = first;
    } else {
      ClearSegment(s);
    }
    // Records lie in segment order without gaps: segment 3 is decoded from offset 2 *
    // kSegmentRecordSize.
    DecodeSegmentRecord(table.data() + (number - 1) * kSegmentRecordSize, DataFileIsBigEndian(), s);
    if (s->end < 0 || s->end > kSegmentEndLimit || s->sizeLimit < 0) return kEngineNotDataFile;
  }
  SegmentInfo* s1 = Segment(1);
  // Size and shift must belong to the same pair, since block arithmetic uses both; a default size
  // with the old shift is refused.
  const bool good = (s1->blockShift == kDefaultBlockShift && s1->blockSize == kDefaultBlockSize) ||
                    (s1->blockShift == kOldBlockShift && s1->blockSize == kOldBlockSize);
  (void)dataFile;
  return good ? 0 : kEngineBadBlockSize;
}

// Reads the directory twice: the head alone gives the number of tables, which sets the length of
// the second read of head and entries together. With no tables the second read is just the head
// again.
int16_t ReadDirectory(const DataFileHeader& header) {
  uint8_t headBytes[kTableDirectoryHeadSize];
  if (ReadDataFileAt(headBytes, sizeof headBytes, header.tableDirectory, 0) != 0) return kEngineNotDataFile;
  TableDirectoryHead head;
  DecodeTableDirectoryHead(headBytes, DataFileIsBigEndian(), &head);
  if (head.tables < 0) return kEngineNotDataFile;
  std::vector<uint8_t> whole(static_cast<size_t>(kTableDirectoryHeadSize + kTableEntrySize * head.tables));
  if (ReadDataFileAt(whole.data(), int32_t(whole.size()), header.tableDirectory, 0) != 0) return kEngineNotDataFile;
  if (!DecodeTableDirectory(whole.data(), int32_t(whole.size()), DataFileIsBigEndian())) return kEngineNotDataFile;
  return 0;
}

void SettleSegments() {
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    int32_t length = 0;
    TbGetEOF(s->refNum, &length);
    // The allocator compares this length with a new end to decide whether the file must grow, so
    // it has to be the real file length and not the end from the segment's record.
    s->physicalLength = length;
    s->durableEnd = s->end;
  }
}

}  // namespace

int16_t CreateNewDataFile(const TbFileSpec& spec) {
  if (gEngineState.dataFileOpen) CloseDataFile();
  TbDeleteFile(&spec);
  // A flush journal left from an earlier file of this name goes too; otherwise the open at the end
  // could find it and apply its blocks to the new file.
  const TbFileSpec journal = FlushJournalSpec(spec);
  TbDeleteFile(&journal);
  if (TbOSErr err = TbCreateFileSpec(&spec, kProgramCreator, kDataFileType, 0)) return err;
  int16_t refNum = 0;
  if (TbOSErr err = TbOpenDataFork(&spec, kTbFsRdWrPerm, &refNum)) return err;
  const int32_t stamp = int32_t(uint16_t(TbRandom())) * int32_t(TbTickCount() | 1);
  const int16_t err = WriteNewDataFileLayout(refNum, spec.name, stamp);
  // Closed before the result is looked at, so that a failed layout leaves no open reference and
  // OpenDataFile opens the file afresh.
  TbCloseFile(refNum);
  if (err) return err;
  return OpenDataFile(spec, false);
}

int16_t OpenDataFile(const TbFileSpec& spec, bool readOnly, DataFileOpening* opening) {
  DataFileOpening found;
  if (gEngineState.dataFileOpen) CloseDataFile();
  if (opening) opening->problemFile = spec;
  SetSegmentCount(1);
  SegmentInfo* first = Segment(1);
  ClearSegment(first);
  first->spec = spec;
  if (TbOSErr err = OpenSegmentFile(spec, readOnly, &first->refNum)) return Fail(err);
  first->open = 1;
  SetDataFileReadOnly(readOnly);
  // The order is unknown until the header is read, so the setting of a file opened earlier must
  // not linger.
  SetDataFileBigEndian(false);
  bool applied = false;
  if (int16_t err = OpenFlushJournal(spec, readOnly)) return Fail(err, FlushJournalSpec(spec), opening);
  const FlushJournalVerdict verdict = JudgeFlushJournal();
  // Read-only, a write to complete can be opened only when the file holds its every block already
  // (the write was cut after its blocks went in place, before the header's word went back).
  const bool mustBeInPlace = verdict == FlushJournalVerdict::kApply && readOnly;
  if (verdict == FlushJournalVerdict::kApply && !readOnly) applied = ApplyFlushJournal(1);
  // An applicable journal counts as none left, because by the time the open succeeds it was either
  // applied or found fully in place.
  found.flushJournalLeft = verdict == FlushJournalVerdict::kApply ? FlushJournalVerdict::kNone : verdict;
  DataFileHeader& header = DataFileHeaderInMemory();
  bool big = false;
  if (int16_t err = ReadHeader(&header, &big)) return Fail(err);
  SetDataFileBigEndian(big);
  if (header.formatVersion != kDataFileFormatVersion) return Fail(kEngineNotDataFile);
  if (int16_t err = ReadSegmentTable(header, spec)) return Fail(err);
  TbFileSpec segmentFailed = spec;
  if (int16_t err = OpenOtherSegments(spec, readOnly, &segmentFailed)) return Fail(err, segmentFailed, opening);
  if (mustBeInPlace) {
    if (!FlushJournalInPlace()) return Fail(kEngineWriteToComplete, FlushJournalSpec(spec), opening);
    // Changed in memory only: the blocks are all there, and a read-only file cannot have its state
    // word put back.
    header.state = kDataFileStateNone;
    header.stateArgument = -1;
  }
  if (applied) {
    // The second pass, possible only now that the other segments are open. The flush follows
    // before the state word is reset and the journal forgotten, as the journal is the means to
    // repeat an interrupted write.
    ApplyFlushJournal(0);
    FlushSegmentFiles();
    // The header's word first: a journal still sealed beside a file in its normal state is left.
    if (header.state == kDataFileStateCacheWrite) WriteDataFileState(kDataFileStateNone, -1);
    ForgetFlushJournal();
  }
  // A segment shorter than what its record says it holds was cut short: nothing in it is trusted.
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    // Only a shorter file is refused: with an end of 4096, a length of 4000 fails and 131072
    // passes, since files are grown ahead of their end.
    int32_t length = 0;
    if (TbGetEOF(Segment(number)->refNum, &length) == 0 && length < Segment(number)->end)
      return Fail(kEngineAddressOutOfRange, Segment(number)->spec, opening);
  }
  if (int16_t err = ReadDirectory(header)) return Fail(err);
  if (int16_t err = ReadIndexTable()) return Fail(err == kEngineAddressOutOfRange ? kEngineNotDataFile : err);
  SettleSegments();
  found.state = header.state;
  found.writeCompleted = applied;
  // A missing open mark does not stop the open; it is written back at once and reported, while a
  // read-only open leaves it as it is.
  if (header.openMark != kDataFileOpenMark && !readOnly) {
    header.openMark = kDataFileOpenMark;
    WriteDataFileHeader();
    FlushSegmentFiles();
    found.openMarkFixed = true;
  }
  found.problemFile = TbFileSpec{};
  // The full result is handed over only on success; after a failure the caller finds nothing but
  // problemFile changed.
  if (opening) *opening = found;
  for (int16_t t = 1; t <= TableCount(); ++t) SetTableFieldList(t, GetTableDescriptor(t));
  // A read-only file cannot take the index records of the builds the check would queue.
  if (!readOnly) CheckIndexAttachments(true, false);
  SetJournalCurrentOperation(DirectoryHead().lastOperation);
  ChangedParts() = DataFileChanges{};
  InstallEngineHooks();
  // Set last, so that no failed open counts as an open file.
  gEngineState.dataFileOpen = true;
  return 0;
}

bool DataFileIsOpen() { return gEngineState.dataFileOpen; }

int16_t SynchronizeTablesWithStructure() {
  // Each added table raises TableCount, which ends the loop: with 3 tables in the file and 5 in
  // the structure, tables 4 and 5 are added. Surplus tables in the file stay, and so do those
  // added before an error.
  while (TableCount() < StructureTableCount()) {
    if (int16_t err = AddTableToDataFile()) return err;
    SetTableFieldList(TableCount(), GetTableDescriptor(TableCount()));
  }
  return 0;
}

int16_t CloseDataFile() {
  if (!gEngineState.dataFileOpen) return 0;
  int16_t err = DataFileIsReadOnly() ? 0 : FlushCacheFully();
  // Pending writes are settled even when the flush failed, and the first error is the one
  // returned. The file is closed in either case, so the caller cannot retry after an error.
  if (const int16_t settled = SettleDataFileWrites(); err == 0) err = settled;
  ReleaseDataFileMemory();
  CloseFlushJournal();
  SetDataFileBigEndian(false);
  gEngineState.dataFileOpen = false;
  return err;
}
