// Selections: the array form is a cache block sized in 512-byte steps; when the cache cannot grow
// it, the numbers move to an ordinary handle, and only when memory itself runs out does the
// selection go to its file, a page of 1024 numbers at a time. A bitmap selection remembers where
// its last look-up ended, so that walking it position by position stays linear.
#include "server/engine/Selections.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineBits.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineState.h"
#include "server/engine/TemporaryFiles.h"
#include "server/engine/TransactionMaps.h"
#include "server/index/CachePool.h"

namespace {

// Keeps each table's record numbers and moves them between the array, bitmap and paged forms.
// SelectionSetCount sizes the storage and calls SelectionToPagedFile when an array cannot be given
// its bytes; callers then store numbers through SelectionSetRecord and read them through
// SelectionGetRecord, which both branch on the bitmap and paged flags. Page loads pages, stores
// mark them dirty, and WriteDirtySelectionPages writes them out. gEngineState holds one open
// selection file at a time, so file access goes through OpenSelectionFile. A change of content
// must also drop the remembered bitmap look-up, which Changed does.
constexpr int32_t kPageBytes = kSelectionPagePositions * 4;
// Eight bytes hold two numbers, so SelectOneRecord can store its record without another
// allocation.
constexpr int32_t kEmptyArrayBytes = 8;

TableSelectionState* S(int16_t table) { return TableState(table); }

int32_t* Numbers(TbHandle h) { return reinterpret_cast<int32_t*>(*h); }
TbHandle* PageDirectory(TableSelectionState* s) { return reinterpret_cast<TbHandle*>(*s->selection); }
// Rounds up, with one page as the least: 0 and 1024 numbers give 1 page, 1025 give 1024 / 1024 + 1
// = 2.
int32_t PageCountFor(int32_t count) { return count <= 0 ? 1 : (count - 1) / kSelectionPagePositions + 1; }

// Without the cursor reset SelectionBitmapRecordAt could start from a record whose position has
// shifted and answer a wrong number.
void Changed(TableSelectionState* s) {
  ++s->changeCounter;
  s->bitmapCursorPosition = -1;
  s->bitmapCursorRecord = -1;
}

std::string FileName(int16_t table, int16_t process) {
  return std::to_string(table) + "$" + std::to_string(process) + ".sel";
}

int32_t PageCount(TableSelectionState* s) { return CacheGetHandleSize(s->selection) / int32_t(sizeof(TbHandle)); }

// The directory keeps its size. Unwritten changes in the freed pages are lost, and a nulled slot
// makes Page read from the file again.
void FreePagesFrom(TableSelectionState* s, int32_t first) {
  TbHandle* pages = PageDirectory(s);
  for (int32_t p = first; p < PageCount(s); ++p) {
    CacheDisposeHandle(pages[p]);
    pages[p] = nullptr;
  }
}

// The selection's data freed and replaced by an empty array.
void MakeEmptyArray(int16_t table, TableSelectionState* s) {
  // The pages go first, because the directory in s->selection is what leads to their handles; the
  // file is closed before it is deleted.
  if (s->paged) {
    FreePagesFrom(s, 0);
    CloseSelectionFileOf(table);
    DeleteTemporaryFile(FileName(table, CurrentEngineProcessNumber()));
  }
  CacheDisposeHandle(s->selection);
  s->selection = CacheNewHandleClear(kEmptyArrayBytes, kCacheBlockBitTable);
  // With both flags at 0 the new 8 bytes are read as an array. The look-up cursor is not reset
  // here, so callers run Changed themselves.
  s->paged = s->bitmap = 0;
  s->leadingFullBits = -1;
  s->selectionCount = 0;
  s->position = 0;
}


// Seeking moves the descriptor's own offset, which does not matter because pread is given an
// explicit one. A failed seek counts as an empty file.
int64_t FileLength(int fd) {
  const off_t end = lseek(fd, 0, SEEK_END);
  return end < 0 ? 0 : end;
}

// The page of a paged selection, read from the file on first use; null without memory.
int32_t* Page(int16_t table, TableSelectionState* s, int32_t page) {
  TbHandle* pages = PageDirectory(s);
  if (page < 0 || page >= PageCount(s)) return nullptr;
  // A page needs loading when its slot is null, or when the handle exists but has no block; then
  // the existing handle is given its size back.
  if (!pages[page] || !*pages[page]) {
    if (!pages[page]) pages[page] = CacheNewHandleClear(kSelectionPageBlock, kCacheBlockBitTable);
    else if (CacheSetHandleSize(pages[page], kSelectionPageBlock) != 0) return nullptr;
    // The directory address is taken again, so the code does not depend on its block staying in
    // place during the allocation.
    pages = PageDirectory(s);
    if (!pages[page]) return nullptr;
    // The zeros cover numbers past the end of the file and also the dirty word, so a freshly
    // loaded page counts as unchanged.
    std::memset(*pages[page], 0, kSelectionPageBlock);
    if (OpenSelectionFile(table) == 0) {
      const int64_t offset = int64_t(page) * kPageBytes;
      const int64_t available = FileLength(gEngineState.selectionFile.fd) - offset;
      // Cuts the read to what the file still holds: with 10,000 bytes, page 2 starts at 8192 and
      // reads 1808; a page wholly past the end reads none.
      const size_t length = size_t(available < kPageBytes ? (available < 0 ? 0 : available) : kPageBytes);
      if (length > 0 && pread(gEngineState.selectionFile.fd, *pages[page], length, off_t(offset)) < 0) return nullptr;
    }
  }
  return Numbers(pages[page]);
}

// The dirty word is the 4 bytes after the 4096 bytes of numbers. The page must already be loaded,
// as its handle is followed without a check.
void MarkPageDirty(TableSelectionState* s, int32_t page) {
  const int32_t dirty = 1;
  std::memcpy(*PageDirectory(s)[page] + kPageBytes, &dirty, 4);
}

// The array grown or shrunk; a block the cache cannot grow moves to an ordinary handle.
bool ResizeArray(TableSelectionState* s, int32_t bytes) {
  // CacheSetHandleSize answers 0 on success. The replacement is filled before the old handle is
  // disposed, so a false result leaves the selection as it was. After a true one s->selection may
  // be another handle, and addresses taken from it earlier no longer hold.
  if (CacheSetHandleSize(s->selection, bytes) == 0) return true;
  TbHandle moved = CacheNewHandle(bytes, kCacheBlockBitTable);
  if (!moved) return false;
  const int32_t keep = CacheGetHandleSize(s->selection) < bytes ? CacheGetHandleSize(s->selection) : bytes;
  std::memcpy(*moved, *s->selection, size_t(keep));
  CacheDisposeHandle(s->selection);
  s->selection = moved;
  return true;
}

// The map is searched by the complement of the record number, so record 5 is looked up as -6.
bool DeletedInTransaction(int16_t table, int32_t record) {
  return FindTransactionRecord(~record, table) == kTransactionEntryDeleted;
}

bool CreatedRecordExists(int16_t table, int32_t n) {
  const intptr_t entry = FindTransactionRecord(~(kTransactionRecordBase + n), table);
  return entry != kTransactionEntryNone && entry != kTransactionEntryDeleted;
}

}  // namespace

// The sign picks the counter: 7 answers the slots of table 7, -7 the records created for it in the
// transaction. An unknown table gives 0.
int32_t BitmapBound(int32_t table) {
  if (table <= 0) {
    const TableSelectionState* s = S(int16_t(-table));
    return s ? s->transactionCreated : 0;
  }
  const TableDirectoryEntry* e = DirectoryEntry(int16_t(table));
  return e ? e->slots : 0;
}

// 9 bits need 2 bytes and give (2 + 3) & ~1 = 4. The result is even and leaves at least two bytes
// past the last one needed.
int32_t BitmapBytes(int32_t bits) { return ((bits + 7) / 8 + 3) & ~1; }

// From 2 numbers up, and below the cap, there is room for at least one more: 127 take 508 bytes
// and get 512, 128 take 512 and get 1024. The 64-bit sum keeps count times 4 from overflowing.
int32_t SelectionArrayBytes(int32_t count) {
  if (count <= 1) return kEmptyArrayBytes;
  return (int64_t(count) * 4 / 512 + 1) * 512 > INT32_MAX ? INT32_MAX : int32_t((int64_t(count) * 4 / 512 + 1) * 512);
}

// Another table's or process's open file is left alone.
void CloseSelectionFileOf(int16_t table) {
  if (gEngineState.selectionFile.fd >= 0 && gEngineState.selectionFile.table == table && gEngineState.selectionFile.process == CurrentEngineProcessNumber()) {
    close(gEngineState.selectionFile.fd);
    gEngineState.selectionFile = SelectionFileState{};
  }
}

int16_t OpenSelectionFile(int16_t table) {
  const int16_t process = CurrentEngineProcessNumber();
  if (gEngineState.selectionFile.fd >= 0 && gEngineState.selectionFile.table == table && gEngineState.selectionFile.process == process) return 0;
  if (gEngineState.selectionFile.fd >= 0) close(gEngineState.selectionFile.fd);
  // The state is reset before the open, so that a failure does not leave a closed descriptor which
  // later calls would take for a valid one.
  gEngineState.selectionFile = SelectionFileState{};
  const int fd = OpenTemporaryFile(FileName(table, process));
  if (fd < 0) return kEngineFileNotOpen;
  gEngineState.selectionFile = SelectionFileState{fd, table, process};
  return 0;
}

void WriteDirtySelectionPages(int16_t table) {
  TableSelectionState* s = S(table);
  if (!s || !s->paged || OpenSelectionFile(table) != 0) return;
  TbHandle* pages = PageDirectory(s);
  for (int32_t p = 0; p < PageCount(s); ++p) {
    if (!pages[p] || !*pages[p]) continue;
    int32_t dirty;
    std::memcpy(&dirty, *pages[p] + kPageBytes, 4);
    if (!dirty) continue;
    // The flag is cleared only after a successful write, so a page that could not be written stays
    // dirty for the next call. The dirty word itself does not go to the file.
    if (WriteAllAt(gEngineState.selectionFile.fd, *pages[p], kPageBytes, int64_t(p) * kPageBytes) == 0) {
      dirty = 0;
      std::memcpy(*pages[p] + kPageBytes, &dirty, 4);
    }
  }
}

int32_t SelectionBitmapRecordAt(TbHandle bitmap, int32_t position, int16_t table) {
  TableSelectionState* s = S(table);
  // The first leadingFullBits bits are all set, so below that limit position and record number are
  // equal and nothing needs scanning.
  const int32_t lead = s && s->leadingFullBits > 0 ? s->leadingFullBits : 0;
  if (position < lead) return position;
  const int32_t bound = CacheGetHandleSize(bitmap) * 8;
  const auto* bits = reinterpret_cast<const uint8_t*>(*bitmap);
  int32_t record;
  // The cursor belongs to the installed selection, while a caller may pass another bitmap. With
  // records 0, 1, 2, 5 and 9 lead is 3; after position 3 answered 5, position 4 starts at bit 6
  // with no set bits to skip and finds 9. A reset cursor of -1 fails the test against lead.
  if (s && s->bitmapCursorPosition >= lead && position > s->bitmapCursorPosition && s->selection == bitmap) {
    record = NthBitFrom(bits, s->bitmapCursorRecord + 1, position - s->bitmapCursorPosition - 1, bound);
  } else if (s && s->bitmapCursorPosition == position && s->selection == bitmap) {
    record = s->bitmapCursorRecord;
  } else {
    record = NthBitFrom(bits, lead, position - lead, bound);
  }
  if (s && s->selection == bitmap && record >= 0) {
    s->bitmapCursorPosition = position;
    s->bitmapCursorRecord = record;
  }
  return record;
}

int32_t SelectionGetRecord(int32_t position, int16_t table) {
  TableSelectionState* s = S(table);
  if (!s || !s->selection || position < 0 || position >= s->selectionCount) return -1;
  if (s->bitmap) return SelectionBitmapRecordAt(s->selection, position, table);
  if (s->paged) {
    // Position 2050 is slot 2 of page 2. A page that cannot be loaded answers -1, like a position
    // outside the selection.
    const int32_t* page = Page(table, s, position / kSelectionPagePositions);
    return page ? page[position % kSelectionPagePositions] : -1;
  }
  return Numbers(s->selection)[position];
}

void SelectionSetRecord(int32_t position, int16_t table, int32_t record) {
  TableSelectionState* s = S(table);
  if (!s || !s->selection || position < 0) return;
  if (s->bitmap) {
    // In a bitmap the record number chooses the bit and position is ignored. selectionCount and
    // leadingFullBits are left to the caller.
    if (record >= 0 && record < CacheGetHandleSize(s->selection) * 8) SetBit(reinterpret_cast<uint8_t*>(*s->selection), record);
    s->bitmapCursorPosition = -1;
    return;
  }
  if (s->paged) {
    const int32_t page = position / kSelectionPagePositions;
    if (int32_t* numbers = Page(table, s, page)) {
      numbers[position % kSelectionPagePositions] = record;
      MarkPageDirty(s, page);
    }
    return;
  }
  // The test is against the handle's room and not selectionCount, so SelectionSetCount has to make
  // the room first; a position beyond it is ignored.
  if ((position + 1) * 4 <= CacheGetHandleSize(s->selection)) Numbers(s->selection)[position] = record;
}

int16_t SelectionSetCount(int16_t table, int32_t count) {
  if (table == 0) {
    for (int16_t t = 1; t <= TableCount(); ++t) SelectionSetCount(t, count);
    return 0;
  }
  TableSelectionState* s = S(table);
  if (!s) return kEngineTableNotAvailable;
  if (!s->selection) s->selection = CacheNewHandleClear(kEmptyArrayBytes, kCacheBlockBitTable);
  if (count < 0) count = 0;
  s->resizing = 1;
  Changed(s);
  int16_t err = 0;
  if (s->bitmap) {
    if (count == 0) {
      MakeEmptyArray(table, s);
    } else {
      // A bitmap is sized by the table's slots, not by count, and added bytes are zeroed so that
      // they select no record.
      const int32_t bytes = BitmapBytes(BitmapBound(table));
      const int32_t had = CacheGetHandleSize(s->selection);
      if (bytes > had && ResizeArray(s, bytes)) std::memset(*s->selection + had, 0, size_t(bytes - had));
    }
  } else if (s->paged) {
    // Fewer pages than before change just the count: the directory keeps its size and the surplus
    // pages are no longer reached.
    const int32_t pages = PageCountFor(count);
    if (count == 0) {
      MakeEmptyArray(table, s);
    } else if (pages > PageCount(s) && OpenSelectionFile(table) == 0) {
      const int32_t had = PageCount(s);
      if (CacheSetHandleSize(s->selection, pages * int32_t(sizeof(TbHandle))) != 0) {
        err = kEngineNoMemory;
      } else {
        static const uint8_t zeros[kPageBytes + kSelectionFileTail] = {};
        for (int32_t p = had; p < pages && err == 0; ++p) {
          // A null slot tells Page to read from the file, where the zeros written next give the
          // page defined content.
          PageDirectory(s)[p] = nullptr;
          err = WriteAllAt(gEngineState.selectionFile.fd, zeros, kPageBytes, int64_t(p) * kPageBytes);
        }
        if (err == 0) err = WriteAllAt(gEngineState.selectionFile.fd, zeros, kSelectionFileTail, int64_t(pages) * kPageBytes);
      }
    }
  } else if (count == 1) {
    // Growing from 0 to 1 leaves -1 in the slot until the caller stores a record; shrinking to 1
    // keeps the first number.
    const int32_t first = s->selectionCount > 0 ? Numbers(s->selection)[0] : -1;
    if (!ResizeArray(s, kEmptyArrayBytes)) err = kEngineNoMemory;
    Numbers(s->selection)[0] = first;
  } else if (count == 0) {
    if (CacheGetHandleSize(s->selection) != kEmptyArrayBytes) MakeEmptyArray(table, s);
  } else if (!ResizeArray(s, SelectionArrayBytes(count))) {
    // SelectionToPagedFile still sees the old selectionCount, which tells it how many numbers to
    // save; the new count is set below once it has succeeded.
    err = SelectionToPagedFile(table, count);
  }
  if (err == 0) s->selectionCount = count;
  s->resizing = 0;
  return err;
}

void ReduceSelection(int16_t table, int32_t n) {
  TableSelectionState* s = S(table);
  if (!s) return;
  s->position = 0;
  if (n >= s->selectionCount) return;
  if (n <= 0) {
    SelectionSetCount(table, 0);
    return;
  }
  if (s->bitmap) {
    // The last kept record must be looked up while the bits are whole. With records 2, 5, 9 and 12
    // and n = 2, last is 5 and bits from 6 on are cleared. The look-up also moves the cursor, so
    // Changed has to come afterwards.
    const int32_t last = SelectionGetRecord(n - 1, table);
    ClearBitsFrom(reinterpret_cast<uint8_t*>(*s->selection), last + 1, CacheGetHandleSize(s->selection));
  } else if (s->paged) {
    FreePagesFrom(s, (n - 1) / kSelectionPagePositions + 1);
  } else {
    // Rounds with one number to spare, as SelectionArrayBytes does: n = 127 gives 512 bytes, n =
    // 128 gives 1024.
    ResizeArray(s, (n * 4 + 515) / 512 * 512);
  }
  s->selectionCount = n;
  Changed(s);
}

void SelectOneRecord(int16_t table, int32_t record) {
  TableSelectionState* s = S(table);
  if (!s) return;
  MakeEmptyArray(table, s);
  s->selectionCount = 1;
  Numbers(s->selection)[0] = record;
  Changed(s);
}

// Saves an array or bitmap selection to a new file and installs a directory of null page handles,
// so no page is loaded until Page asks for it. A negative count means the present one.
// selectionCount is left to the caller.
int16_t SelectionToPagedFile(int16_t table, int32_t count) {
  TableSelectionState* s = S(table);
  if (!s) return kEngineTableNotAvailable;
  const int32_t oldCount = s->selectionCount;
  if (count < 0) count = oldCount;
  Installed<EngineMessageServices>().logEvent(kSelectionPagedEvent, table);
  if (gEngineState.selectionFile.fd >= 0) close(gEngineState.selectionFile.fd);
  gEngineState.selectionFile = SelectionFileState{};
  const int16_t process = CurrentEngineProcessNumber();
  const int fd = CreateTemporaryFile(FileName(table, process));
  if (fd < 0) return kEngineFileNotOpen;
  gEngineState.selectionFile = SelectionFileState{fd, table, process};
  const int64_t most = oldCount > count ? oldCount : count;
  // The numbers are rounded up to 512 bytes, then a page and the tail are added: 130 numbers take
  // 520 bytes, so 1024 + 4096 + 10 = 5130.
  const int64_t length = (most * 4 + 511) / 512 * 512 + kPageBytes + kSelectionFileTail;
  static const uint8_t zeros[kPageBytes + kSelectionFileTail] = {};
  int16_t err = ftruncate(fd, off_t(length)) == 0 ? 0 : kEngineDiskFull;
  if (err == 0 && oldCount > 0 && !s->bitmap) err = WriteAllAt(fd, *s->selection, size_t(oldCount) * 4, 0);
  if (err == 0 && s->bitmap) {
    // A bitmap has no numbers to copy, so they are listed first; going up by position lets each
    // look-up continue from the last hit.
    std::vector<int32_t> numbers(static_cast<size_t>(oldCount));
    for (int32_t p = 0; p < oldCount; ++p) numbers[size_t(p)] = SelectionGetRecord(p, table);
    err = WriteAllAt(fd, numbers.data(), numbers.size() * 4, 0);
  }
  // Clears the room between the old and the new count: from 100 to 300 numbers it writes 512 bytes
  // at 400 and the last 288 at 912.
  for (int64_t at = int64_t(oldCount) * 4; err == 0 && at < most * 4; at += 512)
    err = WriteAllAt(fd, zeros, size_t(most * 4 - at < 512 ? most * 4 - at : 512), at);
  if (err == 0) err = WriteAllAt(fd, zeros, kPageBytes + kSelectionFileTail, most * 4);
  // The selection is still in its old form here, because its data is disposed only once the
  // directory exists.
  if (err != 0) {
    close(fd);
    gEngineState.selectionFile = SelectionFileState{};
    DeleteTemporaryFile(FileName(table, process));
    return err;
  }
  TbHandle directory = CacheNewHandleClear(PageCountFor(count) * int32_t(sizeof(TbHandle)), kCacheBlockBitTable);
  if (!directory) return kEngineNoMemory;
  CacheDisposeHandle(s->selection);
  s->selection = directory;
  s->paged = 1;
  s->bitmap = 0;
  s->leadingFullBits = -1;
  Changed(s);
  return 0;
}

// Takes over the array handle, which the selection later resizes or frees. It must not be the
// handle already installed, since that one is disposed first.
void InstallArraySelection(int16_t table, TbHandle array, int32_t count) {
  TableSelectionState* s = S(table);
  if (!s) return;
  MakeEmptyArray(table, s);
  CacheDisposeHandle(s->selection);
  s->selection = array;
  s->selectionCount = count;
  Changed(s);
}

// The bitmap handle is taken over too. count has to equal the number of set bits, because it is
// stored as given and bounds the positions.
void InstallBitmapSelection(int16_t table, TbHandle bitmap, int32_t count) {
  TableSelectionState* s = S(table);
  if (!s) return;
  MakeEmptyArray(table, s);
  CacheDisposeHandle(s->selection);
  s->selection = bitmap;
  s->bitmap = 1;
  s->selectionCount = count;
  s->leadingFullBits = LeadingFullBits(reinterpret_cast<const uint8_t*>(*bitmap), CacheGetHandleSize(bitmap) * 8);
  Changed(s);
}

void SetBitmapToSelection(TbHandle bitmap, int32_t tableAndFlags) {
  // Table numbers must stay below 1024 for this to work: 1031 means table 7 with the flag.
  const bool leaveOutDeleted = tableAndFlags >= kLeaveOutDeleted;
  const int16_t table = int16_t(leaveOutDeleted ? tableAndFlags - kLeaveOutDeleted : tableAndFlags);
  TableSelectionState* s = S(table);
  if (!s || !bitmap) return;
  auto* bits = reinterpret_cast<uint8_t*>(*bitmap);
  int32_t bound = BitmapBound(table);
  if (bound > CacheGetHandleSize(bitmap) * 8) bound = CacheGetHandleSize(bitmap) * 8;
  if (leaveOutDeleted && InTransaction()) {
    // This clears bits in the caller's own bitmap, so one that must stay intact has to be passed
    // as a copy, as UseSetHandle does.
    for (int32_t n = NextBit(bits, 0, bound); n >= 0; n = NextBit(bits, n + 1, bound))
      if (DeletedInTransaction(table, n)) ClearBit(bits, n);
  }
  // Going through 0 first ends a bitmap or paged form, so the next call starts from an array and
  // chooses pages only if it must.
  SelectionSetCount(table, 0);
  const int32_t count = CountBits(bits, bound);
  if (SelectionSetCount(table, count) != 0) return;
  if (!s->paged) {
    ListBits(bits, bound, Numbers(s->selection), 0);
    return;
  }
  int32_t position = 0;
  for (int32_t n = NextBit(bits, 0, bound); n >= 0; n = NextBit(bits, n + 1, bound)) SelectionSetRecord(position++, table, n);
  WriteDirtySelectionPages(table);
}

// Appends created records in ascending order, bit 3 as 18,000,003. The selection must not be a
// bitmap, which has no bits for such numbers. If room cannot be made, the records appended so far
// stay.
void AppendTransactionRecords(TbHandle transactionBitmap, int16_t table) {
  TableSelectionState* s = S(table);
  if (!s || !InTransaction() || !transactionBitmap) return;
  const auto* bits = reinterpret_cast<const uint8_t*>(*transactionBitmap);
  int32_t bound = s->transactionCreated;
  if (bound > CacheGetHandleSize(transactionBitmap) * 8) bound = CacheGetHandleSize(transactionBitmap) * 8;
  for (int32_t n = NextBit(bits, 0, bound); n >= 0; n = NextBit(bits, n + 1, bound)) {
    if (!CreatedRecordExists(table, n)) continue;
    const int32_t at = s->selectionCount;
    if (SelectionSetCount(table, at + 1) != 0) return;
    SelectionSetRecord(at, table, kTransactionRecordBase + n);
  }
}

bool AppendRecordToSelection(int16_t table, int32_t record) {
  TableSelectionState* s = S(table);
  if (!s) return false;
  if (!s->selection) SelectionSetCount(table, 0);
  if (s->bitmap && record >= kTransactionRecordBase) {
    // The records are listed, the selection is emptied to leave the bitmap form, and the list is
    // stored back. count is read before the emptying sets it to 0.
    TbHandle numbers = SelectionToArray(table, nullptr);
    if (!numbers) return false;
    const int32_t count = s->selectionCount;
    SelectionSetCount(table, 0);
    if (SelectionSetCount(table, count) != 0) return false;
    for (int32_t p = 0; p < count; ++p) SelectionSetRecord(p, table, Numbers(numbers)[p]);
    CacheDisposeHandle(numbers);
  }
  if (s->bitmap) {
    if (record < 0) return false;
    const int32_t bytes = BitmapBytes(record + 1);
    const int32_t had = CacheGetHandleSize(s->selection);
    if (bytes > had) {
      if (!ResizeArray(s, bytes)) return false;
      std::memset(*s->selection + had, 0, size_t(bytes - had));
    }
    auto* bits = reinterpret_cast<uint8_t*>(*s->selection);
    // A record already selected is not counted twice, and the call still succeeds. The array form
    // below appends duplicates.
    if (!TestBit(bits, record)) {
      SetBit(bits, record);
      ++s->selectionCount;
    }
    // A filled gap can lengthen the leading run: adding 3 to 0, 1, 2 and 4 takes it from 3 to 5.
    s->leadingFullBits = LeadingFullBits(bits, CacheGetHandleSize(s->selection) * 8);
  } else {
    const int32_t at = s->selectionCount;
    if (SelectionSetCount(table, at + 1) != 0) return false;
    SelectionSetRecord(at, table, record);
  }
  Changed(s);
  return true;
}

int32_t PositionOfRecord(int16_t table, int32_t record) {
  TableSelectionState* s = S(table);
  if (!s || !s->selection) return -1;
  if (s->bitmap) {
    const auto* bits = reinterpret_cast<const uint8_t*>(*s->selection);
    if (record < 0 || record >= kTransactionRecordBase || record >= CacheGetHandleSize(s->selection) * 8 ||
        !TestBit(bits, record))
      return -1;
    // The position is the number of set bits below the record: with 2, 5 and 9 selected, record 9
    // is at position 2.
    return CountBits(bits, record);
  }
  // The other forms are searched from the start, so a duplicated record answers its first
  // position.
  for (int32_t p = 0; p < s->selectionCount; ++p)
    if (SelectionGetRecord(p, table) == record) return p;
  return -1;
}


void SelectAllRecords(int16_t table) {
  TableSelectionState* s = S(table);
  TableDirectoryEntry* e = DirectoryEntry(table);
  if (!s || !e) return;
  Changed(s);
  // Created records count too, so a table whose records exist only in the transaction is not taken
  // for an empty one.
  int32_t live = CountLiveRecords(table) + (InTransaction() ? s->transactionCreated : 0);
  if (live <= 0) {
    SelectionSetCount(table, 0);
    ReleaseCurrentRecord(table);
    return;
  }
  const int32_t bytes = BitmapBytes(e->slots);
  TbHandle bitmap = CacheNewHandle(bytes, kCacheBlockBitTable);
  if (!bitmap) {
    SetPendingEngineError(kEngineNoMemory);
    return;
  }
  auto* bits = reinterpret_cast<uint8_t*>(*bitmap);
  // Every bit starts set and what is not a record is then taken out: 10 slots get 4 bytes, and
  // ClearBitsFrom removes bits 10 to 31 before the free slots go.
  std::memset(bits, 0xFF, size_t(bytes));
  ClearBitsFrom(bits, e->slots, bytes);
  ClearFreeRecordBits(table, bits, e->slots);
  if (InTransaction()) {
    for (int32_t n = NextBit(bits, 0, e->slots); n >= 0; n = NextBit(bits, n + 1, e->slots))
      if (DeletedInTransaction(table, n)) ClearBit(bits, n);
  }
  if (InTransaction() && s->transactionCreated > 0) {
    // Created records need the form with numbers, so the bitmap is listed and freed here. In the
    // other branch the selection takes the handle over and it must not be disposed.
    SetBitmapToSelection(bitmap, table);
    CacheDisposeHandle(bitmap);
    TbHandle created = CacheNewHandle(BitmapBytes(s->transactionCreated), kCacheBlockBitTable);
    if (created) {
      // Bits past transactionCreated are set as well; AppendTransactionRecords cuts the range and
      // skips records deleted again.
      std::memset(*created, 0xFF, size_t(CacheGetHandleSize(created)));
      AppendTransactionRecords(created, table);
      CacheDisposeHandle(created);
    }
  } else {
    InstallBitmapSelection(table, bitmap, CountBits(bits, e->slots));
  }
  s->position = 0;
  if (s->selectionCount > 0) {
    EngineLoadCurrentRecord(SelectionGetRecord(0, table), table, false, false);
  } else {
    ReleaseCurrentRecord(table);
  }
}
