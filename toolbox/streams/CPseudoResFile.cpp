// CPseudoResFile: construction, open, create, update and close. An update writes everything the
// header is to point at (data and map in free room, bitmaps, region table) before the header itself
// and forces it to disk in between, so that the header on disk never names a map or a table that is
// not there yet; data the old header names is moved, never overwritten. Closing without an update
// puts back the header the file last had, only without the open mark.
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/CPseudoResFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolbox/streams/CPseudoCustResFile.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileAccessServices.h"
#include "toolbox/streams/PseudoResDialogServices.h"
#include "toolbox/values/SystemTextServices.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsState.h"
#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

// The file's own numbers for callers: from 1, never 0 or negative.
int16_t TakeRefNum() {
  int16_t& next = CurrentStreamsState().pseudoRes.nextRefNum;
  const int16_t number = next;
  next = next == INT16_MAX ? int16_t(1) : int16_t(next + 1);
  return number;
}

// The question asked when a database that wants write access cannot be written.
constexpr int16_t kWriteAccessQuestionList = 1017;
constexpr int16_t kWriteAccessQuestionIndex = 39;

int32_t* RegionTableOf(TbHandle table) { return reinterpret_cast<int32_t*>(*table); }
TbHandle* BitmapSlotsOf(TbHandle list) { return reinterpret_cast<TbHandle*>(*list); }

// Through the file layer, which also records the type and creator; the porting layer's create when
// the file layer cannot make it.
TbOSErr CreateEmptyFile(const TbFileSpec& spec, TbTypeCode creator, TbTypeCode fileType) {
  VFile file(spec, fileType, creator, kFileKeepsExtension);  // the name as given
  if (file.Exists()) return kTbDupFNErr;
  if (file.CreateFile(false) == 0) {
    file.CloseFile(false);
    return kTbNoErr;
  }
  return TbCreateFileSpec(&spec, creator, fileType, 0);
}

}  // namespace

CPseudoResFile::CPseudoResFile(const TbFileSpec& spec, bool readOnly)
    : fRefNum(TakeRefNum()), fSpec(spec), fReadOnly(readOnly) {
  if (gAllPseudoResFiles) gAllPseudoResFiles->AddPtr(this);
}

CPseudoResFile::~CPseudoResFile() {
  NotePseudoResourceChange();
  if (gPseudoResManager) gPseudoResManager->Unlink(this);
  if (gStructurePseudoResFile == this) gStructurePseudoResFile = nullptr;
  if (gAllPseudoResFiles) {
    void* self = this;
    const int32_t index = gAllPseudoResFiles->IndexOf(&self);
    if (index >= 0) gAllPseudoResFiles->DeleteAt(index);
    for (int32_t k = 0; k < gAllPseudoResFiles->GetCount(); ++k) {  // an owner forgets its alternate
      auto* owner = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
      if (owner->fAlternate && static_cast<CPseudoResFile*>(owner->fAlternate) == this) owner->fAlternate = nullptr;
    }
  }
  FreeLoadedData();
  fMap.Free();
  FreeSpaceTables();
  CloseFork();
}

uint32_t CPseudoResFile::Now() const {
  uint32_t seconds = 0;
  TbGetDateTime(&seconds);
  return seconds - uint32_t(gPseudoResClockOffset);
}

int32_t CPseudoResFile::GetRegionCount() const {
  return fRegionTable ? TbGetHandleSize(fRegionTable) / int32_t(sizeof(int32_t)) : 0;
}

// ---- reading and writing the fork ----

int16_t CPseudoResFile::ReadFromFork(int32_t position, void* buffer, int32_t count) {
  if (TbOSErr err = TbSetFPos(fForkRef, kTbFsFromStart, position)) return err;
  int32_t done = count;
  TbOSErr err = TbFSRead(fForkRef, &done, buffer);
  if (err == kTbNoErr && done != count) err = kTbEofErr;
  return err;
}

int16_t CPseudoResFile::WriteToFork(int32_t position, const void* buffer, int32_t count) {
  if (TbOSErr err = SeekExtending(position)) return err;
  int32_t done = count;
  TbOSErr err = TbFSWrite(fForkRef, &done, buffer);
  if (err == kTbNoErr && done != count) err = kTbIoErr;
  return err;
}

bool CPseudoResFile::SyncFile() {
  const int fd = TbNativeFileHandle(fForkRef);
  if (fd < 0 || fdatasync(fd) != 0) {
    SetPseudoResError(kTbIoErr);
    return false;
  }
  return true;
}

// An exclusive lock of the whole file for as long as it is open for writing: the open mark alone
// cannot tell a crashed writer from a running one, the lock can. A file system without locks
// leaves the open mark as the only guard.
bool CPseudoResFile::TakeWriteLock() {
  const int fd = TbNativeFileHandle(fForkRef);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES)) return false;
  return true;
}

void CPseudoResFile::CloseFork() {
  if (fForkRef) TbCloseFile(fForkRef);
  fForkRef = 0;
  fWritable = false;
}

void CPseudoResFile::FreeSpaceTables() {
  if (fBitmaps) {
    const int32_t slots = TbGetHandleSize(fBitmaps) / int32_t(sizeof(TbHandle));
    for (int32_t r = 0; r < slots; ++r) {
      if (TbHandle bitmap = BitmapSlotsOf(fBitmaps)[r]) TbDisposeHandle(bitmap);
    }
    TbDisposeHandle(fBitmaps);
    fBitmaps = nullptr;
  }
  if (fRegionTable) TbDisposeHandle(fRegionTable);
  fRegionTable = nullptr;
  fRegionTableChanged = false;
}

void CPseudoResFile::FreeLoadedData() {
  NotePseudoResourceChange();
  if (!fMap.IsLoaded()) return;
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      DisposeLoadedBlock(&fMap.EntryAt(t, i)->block);
    }
  }
}

void CPseudoResFile::JoinChain() {
  if (gPseudoResManager) gPseudoResManager->JoinChain(this);
}

// ---- open ----

bool CPseudoResFile::ReadHeader() {
  uint8_t bytes[sizeof(PseudoResFileHeader)];
  PseudoResFileHeader header{};
  int16_t err = ReadFromFork(0, bytes, sizeof bytes);
  if (err == kTbNoErr) {
    DecodePseudoResHeader(bytes, &header);
    fNative = IsPseudoResVersion(header.signature);
    if (!fNative) {  // written on a machine of the other order: the whole header by its template
      ByteSwapRecordByTemplate(kPseudoResHeaderTemplate, bytes, 0, nullptr, sizeof bytes);
      DecodePseudoResHeader(bytes, &header);
    }
  }
  fOrderMark = fNative ? -1 : 0;
  fSignature = header.signature;
  if (header.magic == kPseudoResMagic) {
    fOpenMarkFound = (header.flags & kPseudoResOpenMark) != 0;
  } else {
    header.flags = 0;
    header.magic = kPseudoResMagic;
    fOpenMarkFound = false;
  }
  fDiskHeader = header;
  return err == kTbNoErr;
}

bool CPseudoResFile::ReadRegionTable() {
  const int32_t regions = PseudoResRegionCount(fAllocationEnd);
  if (regions < 1 || regions > kPseudoResMaxRegions) return false;
  fRegionTable = TbNewHandle(regions * int32_t(sizeof(int32_t)));
  fBitmaps = TbNewHandleClear(regions * int32_t(sizeof(TbHandle)));
  if (!fRegionTable || !fBitmaps) return false;
  if (ReadFromFork(fRegionTablePosition, *fRegionTable, regions * int32_t(sizeof(int32_t)))) return false;
  if (!fNative) TbSwapLongs(*fRegionTable, regions);
  return true;
}

// The map at the map position: the list count, then per list its entry count, and its type with
// its entries in one read. Counts come from the file, so each is checked before it sizes a read.
bool CPseudoResFile::ReadMap(int32_t entrySize, uint32_t openTime) {
  int16_t lists = 0;
  if (ReadFromFork(fMapPosition, &lists, sizeof lists)) return false;
  if (!fNative) TbSwapShort(&lists);
  if (lists < 0) return false;
  int32_t position = fMapPosition + int32_t(sizeof lists);
  for (int32_t t = 0; t < lists; ++t) {
    int16_t count = 0;
    if (ReadFromFork(position, &count, sizeof count)) return false;
    if (!fNative) TbSwapShort(&count);
    if (count < 0) return false;
    const int32_t bytes = 4 + entrySize * count;
    TbHandle raw = TbNewHandle(int32_t(sizeof(PseudoResTypeList)) + entrySize * count);
    if (!raw) return false;
    uint8_t* at = reinterpret_cast<uint8_t*>(*raw);
    if (ReadFromFork(position + 2, at + 2, bytes)) {
      TbDisposeHandle(raw);
      return false;
    }
    position += 2 + bytes;
    TbTypeCode type = 0;
    std::memcpy(&type, at + 2, sizeof type);
    if (!fNative) TbSwapLong(&type);
    const int16_t list = fMap.AddType(type);
    for (int32_t i = 0; list && i < count; ++i) {
      uint8_t* stored = at + sizeof(PseudoResTypeList) + entrySize * i;
      PseudoResMapEntry e{};
      if (entrySize == kPseudoResOldEntrySize) {
        DecodePseudoResOldEntry(stored, &e);
        e.stamp = openTime;
      } else {
        if (!fNative) ByteSwapRecordByTemplate(kPseudoResEntryTemplate, stored, fOrderMark, nullptr, entrySize);
        DecodePseudoResEntry(stored, &e);
        if (e.stamp == kPseudoResUnknownStamp) e.stamp = openTime;
      }
      const PseudoResEntry entry{nullptr, e.position, e.length, uint16_t(e.attributes & kPseudoResStoredBits),
                                 e.id, e.stamp};
      if (!fMap.AddEntry(list, entry)) {
        TbDisposeHandle(raw);
        return false;
      }
    }
    TbDisposeHandle(raw);
    if (!list) return false;
  }
  return true;
}

bool CPseudoResFile::Open(bool force) {
  SetPseudoResError(kPseudoResNotPseudoFile);
  const uint32_t openTime = Now();

  const bool readOnly = fReadOnly || FileCannotBeWritten(&fSpec);
  if (TbOSErr err = TbOpenDataFork(&fSpec, readOnly ? kTbFsRdPerm : kTbFsRdWrPerm, &fForkRef)) {
    fForkRef = 0;
    SetPseudoResError(err);
    return false;
  }
  fWritable = !readOnly;

  int16_t error = 0;
  bool markWritten = false;
  bool markWriteFailed = false;
  if (fWritable && !TakeWriteLock()) {
    error = kPseudoResNotPseudoFile;  // another program has it open for writing
  } else if (!ReadHeader() || !IsPseudoResVersion(fSignature)) {
    error = kPseudoResNotPseudoFile;
  } else {
    if (fWritable && !fOpenMarkFound) {
      if (RewriteDiskHeader(true)) {
        markWritten = true;
      } else {
        fWritable = false;  // the file cannot be written; it opens all the same
        markWriteFailed = true;
      }
    }
    if (fOpenMarkFound && !force) error = kPseudoResNotPseudoFile;
    if (error && fSignature == kPseudoResVersionFirst) error = kPseudoResOldFormat;
  }

  if (!error) {
    fAllocationEnd = fDiskHeader.allocationEnd;
    fMapPosition = fDiskHeader.mapPosition;
    fRegionTablePosition = fDiskHeader.regionTablePosition;
    fMapLength = fDiskHeader.mapLength;
    if (!ReadRegionTable()) {
      error = kPseudoResMapUnreadable;
    } else if (!fMap.Start()) {
      error = kPseudoResNoMemory;
    } else if (!ReadMap(sizeof(PseudoResMapEntry), openTime)) {
      error = kPseudoResMapUnreadable;
    }
    if (error) {
      fMap.Free();
      FreeSpaceTables();
    }
  }

  if (!error) {
    JoinChain();
    if (markWriteFailed) {
      TbHandle access = GetResource(kTypeWriteAccess, kWriteAccessID, true);
      if (access && TbGetHandleSize(access) > 0 && **access != 0) {
        unsigned char question[256];
        Installed<SystemTextServices>().getIndexedString(question, kWriteAccessQuestionList, kWriteAccessQuestionIndex);
        if (!ConfirmPseudoResQuestion(nullptr, question)) error = kPseudoResCancelled;
      }
    }
    if (!error && !Verify(nullptr, nullptr)) error = kPseudoResNotPseudoFile;
  }

  if (error) {
    // A file this open marked must not stay marked once it is given up.
    if (markWritten) RewriteDiskHeader(false);
    CloseFork();
  }
  SetPseudoResError(error);
  return error == 0;
}

bool CPseudoResFile::OpenOldFormat() {
  SetPseudoResError(kPseudoResNotPseudoFile);
  const uint32_t openTime = Now();
  if (TbOSErr err = TbOpenDataFork(&fSpec, fReadOnly ? kTbFsRdPerm : kTbFsRdWrPerm, &fForkRef)) {
    fForkRef = 0;
    SetPseudoResError(err);
    return false;
  }
  fWritable = !fReadOnly;
  uint8_t bytes[sizeof(PseudoResFileHeader)];
  int16_t error = 0;
  if ((fWritable && !TakeWriteLock()) || ReadFromFork(0, bytes, sizeof bytes)) {
    error = kPseudoResNotPseudoFile;
  } else {
    DecodePseudoResHeader(bytes, &fDiskHeader);
    if (fDiskHeader.signature != kPseudoResVersionFirst) error = kPseudoResNotPseudoFile;
  }
  if (!error) {
    fNative = true;
    fOrderMark = -1;
    fSignature = fDiskHeader.signature;
    fAllocationEnd = fDiskHeader.allocationEnd;
    fMapPosition = fDiskHeader.mapPosition;
    fRegionTablePosition = fDiskHeader.regionTablePosition;
    fMapLength = fDiskHeader.mapLength;
    fDiskHeader.flags = 0;
    fDiskHeader.magic = kPseudoResMagic;
    if (!ReadRegionTable() || !fMap.Start() || !ReadMap(kPseudoResOldEntrySize, openTime)) {
      fMap.Free();
      FreeSpaceTables();
      error = kPseudoResMapUnreadable;
    } else {
      fMap.changed = true;  // the next update writes the entries in their current form
      JoinChain();
    }
  }
  if (error) CloseFork();
  SetPseudoResError(error);
  return error == 0;
}

// ---- create ----

bool CPseudoResFile::Create(TbTypeCode creator, TbTypeCode fileType) {
  TbOSErr err = CreateEmptyFile(fSpec, creator, fileType);
  if (err == kTbDupFNErr) {
    if (Open(true)) return true;
    SetPseudoResError(kPseudoResFileExists);
    return false;
  }
  if (err == kTbNoErr) err = TbOpenDataFork(&fSpec, kTbFsRdWrPerm, &fForkRef);
  if (err != kTbNoErr) {
    fForkRef = 0;
    SetPseudoResError(err);
    return false;
  }
  fWritable = true;
  int16_t error = TakeWriteLock() ? 0 : kPseudoResNotPseudoFile;

  TbHandle image = error ? nullptr : TbNewHandle(kPseudoResNewFileSize);
  if (!error && !image) error = kPseudoResNoMemory;
  if (!error) {
    BuildNewPseudoResFile(reinterpret_cast<uint8_t*>(*image));
    error = WriteToFork(0, *image, kPseudoResNewFileSize);
    if (!error) DecodePseudoResHeader(reinterpret_cast<uint8_t*>(*image), &fDiskHeader);
    TbDisposeHandle(image);
  }
  if (!error && !SyncFile()) error = kTbIoErr;
  if (!error) {
    fNative = true;
    fOrderMark = -1;
    fLocal = true;
    fSignature = kPseudoResVersionCurrent;
    fAllocationEnd = kPseudoResNewFileSize;
    fMapPosition = kPseudoResNewMapStart;
    fRegionTablePosition = kPseudoResRegionTableStart;
    fMapLength = fDiskHeader.mapLength;
    fRegionTable = TbNewHandle(sizeof(int32_t));
    fBitmaps = TbNewHandleClear(sizeof(TbHandle));
    if (!fRegionTable || !fBitmaps || !fMap.Start()) {
      error = kPseudoResNoMemory;
    } else {
      RegionTableOf(fRegionTable)[0] = kPseudoResFirstBitmap;
    }
  }
  if (error) {
    fMap.Free();
    FreeSpaceTables();
    CloseFork();
    SetPseudoResError(error);
    return false;
  }
  JoinChain();
  SetPseudoResError(0);
  return true;
}

// ---- update ----

PseudoResFileHeader CPseudoResFile::CurrentHeader() const {
  PseudoResFileHeader header{};
  header.signature = fSignature;
  header.allocationEnd = fAllocationEnd;
  header.mapPosition = fMapPosition;
  header.regionTablePosition = fRegionTablePosition;
  header.mapLength = fMapLength;
  header.flags = kPseudoResOpenMark;
  header.magic = kPseudoResMagic;
  return header;
}

bool CPseudoResFile::WriteHeader(const PseudoResFileHeader& header) {
  uint8_t bytes[sizeof(PseudoResFileHeader)];
  EncodePseudoResHeader(header, bytes);
  if (!fNative) ByteSwapRecordByTemplateFromHost(kPseudoResHeaderTemplate, bytes, fOrderMark, nullptr, sizeof bytes);
  if (int16_t err = WriteToFork(0, bytes, sizeof bytes)) {
    SetPseudoResError(err);
    return false;
  }
  fDiskHeader = header;
  return true;
}

// The header the file holds now, with the open mark set or cleared.
bool CPseudoResFile::RewriteDiskHeader(bool openMark) {
  PseudoResFileHeader header = fDiskHeader;
  header.flags = openMark ? (header.flags | kPseudoResOpenMark) : (header.flags & ~kPseudoResOpenMark);
  return WriteHeader(header);
}

bool CPseudoResFile::WriteRegionTable() {
  if (!fRegionTableChanged) return true;
  const int32_t regions = GetRegionCount();
  TbHandle copy = fRegionTable;
  if (TbHandToHand(&copy) != kTbNoErr) {
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  if (!fNative) TbSwapLongs(*copy, regions);
  const int16_t err = WriteToFork(fRegionTablePosition, *copy, regions * int32_t(sizeof(int32_t)));
  TbDisposeHandle(copy);
  if (err) {
    SetPseudoResError(err);
    return false;
  }
  fRegionTableChanged = false;
  return true;
}

bool CPseudoResFile::UpdateFile() {
  if (!fLocal) return true;
  if (!fForkRef) {
    SetPseudoResError(kPseudoResNoFile);
    return false;
  }
  bool dataChanged = false;
  for (int32_t t = 1; t <= fMap.CountTypes() && !dataChanged; ++t) {
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      if (fMap.EntryAt(t, i)->attributes & kPseudoResChanged) dataChanged = true;
    }
  }
  const PseudoResFileHeader current = CurrentHeader();
  const bool headerCurrent = std::memcmp(&current, &fDiskHeader, sizeof current) == 0;
  // Nothing pending and the header as it should be: the update has nothing to write.
  const bool pending = dataChanged || fMap.changed || fRegionTableChanged || BitmapsChanged();
  if (!pending && (headerCurrent || !fWritable)) {
    SetPseudoResError(0);
    return true;
  }
  if (!fWritable) {
    SetPseudoResError(kTbWrPermErr);
    return false;
  }
  // Data and map go to free room, then the bitmaps (the units of the old state and of the new) and
  // the region table: what the header is to point at stands on disk before the header does.
  if (!WriteChangedData()) return false;
  const bool mapChanged = fMap.changed;
  const int32_t mapLength = mapChanged ? fMap.StoredLength() : fMapLength;
  const int32_t mapPosition = mapChanged ? PlaceMap(mapLength) : fMapPosition;
  if (mapPosition < 0) return false;
  // Until the header names the new map, its room is given back on failure, and the map is still to
  // be written.
  auto giveUpNewRoom = [&] {
    if (mapChanged) {
      FreeSpace(mapPosition, PseudoResMapRoom(mapLength));
      fMap.changed = true;
    }
    return false;
  };
  if (mapChanged) {
    if (!WriteMapAt(mapPosition)) return giveUpNewRoom();
    FreeSpace(fMapPosition, PseudoResMapRoom(fMapLength));  // held while the header on disk names it
  }
  if (!WriteBitmaps() || !WriteRegionTable() || !SyncFile()) return giveUpNewRoom();
  PseudoResFileHeader header = CurrentHeader();
  header.mapPosition = mapPosition;
  header.mapLength = mapLength;
  const bool headerWritten = WriteHeader(header);
  if (headerWritten) {
    fMapPosition = mapPosition;
    fMapLength = mapLength;
  }
  if (!headerWritten || !SyncFile()) {
    HoldAllSpace();
    if (!headerWritten) fMap.changed = mapChanged;
    return false;
  }
  ReleaseFreedSpace();
  // The room given up is free on disk too, or a close right after this update would leave it
  // marked in use for good; a failure leaves it to the next update.
  WriteBitmaps();
  SetPseudoResError(0);
  return true;
}

// The map in its stored form, in one write, so that it stands whole or not at all.
bool CPseudoResFile::WriteMap() {
  const int16_t lists = fMap.CountTypes();
  const int32_t length = fMap.StoredLength();
  TbHandle image = TbNewHandle(length);
  if (!image) {
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  uint8_t* at = reinterpret_cast<uint8_t*>(*image);
  int16_t count = lists;
  if (!fNative) TbSwapShort(&count);
  std::memcpy(at, &count, sizeof count);
  at += sizeof count;
  for (int32_t t = 1; t <= lists; ++t) {
    const int32_t bytes = int32_t(sizeof(PseudoResTypeList)) + int32_t(sizeof(PseudoResMapEntry)) * fMap.CountEntries(t);
    fMap.EncodeList(t, at);
    if (!fNative) ByteSwapRecordByTemplateFromHost(kPseudoResTypeListTemplate, at, fOrderMark, nullptr, bytes);
    at += bytes;
  }
  int32_t done = length;
  TbOSErr err = TbFSWrite(fForkRef, &done, *image);
  TbDisposeHandle(image);
  if (err == kTbNoErr && done != length) err = kTbIoErr;
  if (err != kTbNoErr) {
    SetPseudoResError(err);
    return false;
  }
  fMap.changed = false;
  return true;
}

// Always a new room: the room of the map on disk is held until the header no longer names it. The
// room is taken before the bitmaps are written, so that they hold it.
int32_t CPseudoResFile::PlaceMap(int32_t length) { return AllocateSpace(PseudoResMapRoom(length)); }

bool CPseudoResFile::WriteMapAt(int32_t position) {
  if (TbOSErr err = SeekExtending(position)) {
    SetPseudoResError(err);
    return false;
  }
  return WriteMap();
}

bool CPseudoResFile::WriteDataBlock(const PseudoResEntry& entry, TbTypeCode type, TbHandle data) {
  uint8_t head[sizeof(PseudoResDataHead)];
  EncodePseudoResDataHead(PseudoResDataHead{gPseudoResDataMark, type, entry.id}, head);
  if (!fNative) {
    TbSwapShort(head);
    TbSwapLong(head + 2);
    TbSwapShort(head + 6);
  }
  if (int16_t err = WriteToFork(entry.position, head, sizeof head)) {
    SetPseudoResError(err);
    return false;
  }
  const int32_t length = entry.length - int32_t(sizeof head);
  const int32_t available = data ? TbGetHandleSize(data) : 0;
  const int32_t fromData = available < length ? available : length;
  // In the file: the data in the file's order, then scrambled when protected; memory keeps it plain.
  if (!fNative && fromData > 0) SwapPseudoResourceFromHost(1, type, fromData, *data);
  ScrambleProtectedData(data, entry, type);
  int32_t done = fromData;
  TbOSErr err = fromData > 0 ? TbFSWrite(fForkRef, &done, *data) : kTbNoErr;
  ScrambleProtectedData(data, entry, type);
  if (!fNative && fromData > 0) SwapPseudoResourceToHost(1, type, fromData, *data);
  // A handle that shrank behind the file's back: the block keeps its length, padded with zeros.
  static const uint8_t kZeros[kPseudoResUnitSize] = {};
  for (int32_t left = length - fromData; err == kTbNoErr && left > 0;) {
    done = left < kPseudoResUnitSize ? left : kPseudoResUnitSize;
    err = TbFSWrite(fForkRef, &done, kZeros);
    left -= done;
  }
  if (err != kTbNoErr) {
    SetPseudoResError(err);
    return false;
  }
  return true;
}

bool CPseudoResFile::WriteChangedData() {
  if (!fForkRef) {
    SetPseudoResError(kPseudoResNoFile);
    return false;
  }
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    const TbTypeCode type = fMap.TypeAt(t);
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      PseudoResEntry* entry = fMap.EntryAt(t, i);
      if (!(entry->attributes & kPseudoResChanged)) continue;
      const bool hasBlock = entry->length >= int32_t(sizeof(PseudoResDataHead));
      if (hasBlock && entry->block && *entry->block) {
        if (!MoveHeldBlock(entry) || !WriteDataBlock(*entry, type, entry->block)) return false;
      }
      entry->attributes &= uint16_t(~kPseudoResChanged);
    }
  }
  SetPseudoResError(0);
  return true;
}

// A changed block that the header on disk names is written elsewhere: the old one must stand until
// the header no longer names it.
bool CPseudoResFile::MoveHeldBlock(PseudoResEntry* entry) {
  if (!IsSpaceHeld(entry->position, entry->length)) return true;
  const int32_t position = AllocateSpace(entry->length);
  if (position < 0) return false;
  FreeSpace(entry->position, entry->length);
  entry->position = position;
  fMap.changed = true;
  return true;
}

void CPseudoResFile::SetSignature(TbTypeCode signature) {
  fSignature = signature;
  if (fReadOnly || !fWritable) return;
  TbTypeCode stored = signature;
  if (!fNative) TbSwapLong(&stored);
  if (int16_t err = WriteToFork(0, &stored, sizeof stored)) {
    SetPseudoResError(err);
    return;
  }
  fDiskHeader.signature = signature;
  SetPseudoResError(0);
}

// ---- close ----

void CPseudoResFile::Close(bool updateFirst) {
  if (fCacheFile) {
    fCacheFile->Close(true);
    fCacheFile = nullptr;
  }
  if (fLocal && fForkRef) {
    if (updateFirst) UpdateFile();
    FreeSpaceTables();
    if (fWritable && !fReadOnly && RewriteDiskHeader(false)) SyncFile();
    CloseFork();
  }
  FreeLoadedData();
  fMap.Free();
  if (fAlternate) {
    CPseudoCustResFile* alternate = fAlternate;
    fAlternate = nullptr;
    alternate->Close(true);
  }
  delete this;
}
