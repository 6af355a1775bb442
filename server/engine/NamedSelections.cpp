// NamedSelections: names are cut to 80 characters; the files of paged ones are temporary files whose
// names (name, ".", process) the engine maps to numbered files, so a client's name never reaches a
// file system path.
#include "server/engine/NamedSelections.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "server/engine/EngineState.h"
#include "toolbox/system/NameComparison.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/TemporaryFiles.h"
#include "server/index/CachePool.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

std::vector<NamedSelection*>& Interprocess() { return gEngineState.interprocessNamedSelections; }

// The prefix alone picks the list, so a process's own name and a shared name never meet in one
// search.
std::vector<NamedSelection*>& ListFor(const unsigned char* name) {
  return IsInterprocessName(name) ? Interprocess() : CurrentEngineProcess().namedSelections;
}

// Names are length-prefixed: byte 0 holds the length and the characters follow without a
// terminator. A null name becomes the empty name, and a 95-character name keeps its first 80,
// which with the length byte fill the 81-byte buffers used here.
void CutName(const unsigned char* name, unsigned char* cut) {
  const int32_t length = !name ? 0 : (name[0] > kSelectionNameLength ? kSelectionNameLength : name[0]);
  cut[0] = uint8_t(length);
  if (length > 0) std::memcpy(cut + 1, name + 1, size_t(length));
}

// Interprocess names take 0 in place of the process number, so every process arrives at the same
// file. In process 7, "abc" gives "abc.7", or "abc.0" when shared.
std::string FileName(const unsigned char* name, bool interprocess) {
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]) + "." +
         std::to_string(interprocess ? 0 : CurrentEngineProcessNumber());
}

// The table's own paging file: table 3 in process 7 gives "3$7.sel".
std::string SelectionFileName(int16_t table) {
  return std::to_string(table) + "$" + std::to_string(CurrentEngineProcessNumber()) + ".sel";
}

// Leaves the list alone, so the caller must unlink the record or clear the list. The flag must
// match the list it came from, since it decides which file name is deleted.
void Free(NamedSelection* selection, bool interprocess) {
  if (selection->paged) DeleteTemporaryFile(FileName(selection->name, interprocess));
  CacheDisposeHandle(selection->data);
  delete selection;
}

// Removes the pointer without freeing the record, which UseNamedSelection still needs for a moment
// after.
void Unlink(NamedSelection* selection, bool interprocess) {
  auto& list = interprocess ? Interprocess() : CurrentEngineProcess().namedSelections;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == selection) {
      list.erase(it);
      return;
    }
}

// The named selection of that name, when there is one, is freed.
void Forget(const unsigned char* name) {
  bool interprocess = false;
  if (NamedSelection* old = FindNamedSelection(name, &interprocess)) {
    Unlink(old, interprocess);
    Free(old, interprocess);
  }
}

// The name must be filled in before this call, because it selects the list.
void Link(NamedSelection* selection) {
  auto& list = ListFor(selection->name);
  list.insert(list.begin(), selection);
}

// Copy (duplicate the data) or cut (take it); the table's selection is emptied after a cut.
int16_t Keep(const unsigned char* given, int16_t table, bool cut) {
  TableSelectionState* s = TableState(table);
  if (!s) return kEngineTableNotAvailable;
  unsigned char name[81];
  CutName(given, name);
  // Refused before Forget runs, so a selection already kept under this name survives.
  if (s->paged && !cut) {
    ReportEngineError(kPlaceNamedSelectionCopy, kEngineNoMemory);
    return kEngineNoMemory;
  }
  // Must come before the rename below: a paged predecessor owns a file of the very same name, and
  // freeing it later would delete the new data.
  Forget(name);
  auto* kept = new NamedSelection;
  std::memcpy(kept->name, name, size_t(name[0]) + 1);
  kept->table = table;
  kept->count = s->selectionCount;
  kept->position = s->position;
  kept->bitmap = s->bitmap;
  kept->cut = cut ? 1 : 0;
  if (cut && s->paged) {
    // Changed pages go to the file before their handles are disposed, because from then on the
    // file is the only copy.
    WriteDirtySelectionPages(table);
    // While paged, the selection handle is a directory of page handles, so its byte size divided
    // by the handle size gives the number of pages.
    for (int32_t p = 0; p < CacheGetHandleSize(s->selection) / int32_t(sizeof(TbHandle)); ++p)
      CacheDisposeHandle(reinterpret_cast<TbHandle*>(*s->selection)[p]);
    CloseSelectionFileOf(table);
    RenameTemporaryFile(SelectionFileName(table), FileName(name, IsInterprocessName(name)));
    kept->paged = 1;
    CacheDisposeHandle(s->selection);
    s->selection = nullptr;
  } else if (cut) {
    // The block changes owner. Clearing the table's pointer keeps it from being disposed twice.
    kept->data = s->selection;
    s->selection = nullptr;
  } else {
    kept->data = s->selection ? CacheDuplicateHandle(s->selection) : nullptr;
    // Null data is an error only when there was something to duplicate; a table without a
    // selection block is kept with null data.
    if (s->selection && !kept->data) {
      delete kept;
      ReportEngineError(kPlaceNamedSelectionCopy, kEngineNoMemory);
      return kEngineNoMemory;
    }
  }
  Link(kept);
  // The count, position and bitmap flag were copied into the kept record earlier, so the table's
  // state can be reset here.
  if (cut) {
    s->paged = s->bitmap = 0;
    s->selectionCount = 0;
    SelectionSetCount(table, 0);
    s->position = 0;
    s->leadingFullBits = -1;
  }
  return 0;
}

}  // namespace

// The name is cut as it was when kept, so a 90-character name finds the entry stored under its
// first 80. The list flag is set even when nothing is found; Unlink and Free need it.
NamedSelection* FindNamedSelection(const unsigned char* given, bool* interprocess) {
  unsigned char name[81];
  CutName(given, name);
  *interprocess = IsInterprocessName(name);
  for (NamedSelection* selection : ListFor(name))
    if (CompareNames(selection->name, name) == 0) return selection;
  return nullptr;
}

int16_t CopyNamedSelection(const unsigned char* name, int16_t table) { return Keep(name, table, false); }

int16_t CutNamedSelection(const unsigned char* name, int16_t table) { return Keep(name, table, true); }

int16_t UseNamedSelection(const unsigned char* name) {
  bool interprocess = false;
  NamedSelection* kept = FindNamedSelection(name, &interprocess);
  if (!kept) {
    ReportEngineError(kPlaceNamedSelectionUse, kEngineNamedSelectionMissing);
    return -1;
  }
  // Taken now because a cut selection's record is deleted before the return.
  const int16_t table = kept->table;
  TableSelectionState* s = TableState(table);
  if (!s) return -1;
  SelectionSetCount(table, 0);
  if (kept->paged) {
    const std::string from = FileName(kept->name, interprocess);
    if (kept->cut) {
      RenameTemporaryFile(from, SelectionFileName(table));
    } else {
      const int source = OpenTemporaryFile(from);
      const int target = source >= 0 ? CreateTemporaryFile(SelectionFileName(table)) : -1;
      std::vector<uint8_t> buffer(1 << 16);
      for (ssize_t n; source >= 0 && target >= 0 && (n = read(source, buffer.data(), buffer.size())) > 0;)
        if (write(target, buffer.data(), size_t(n)) != n) break;
      if (source >= 0) close(source);
      if (target >= 0) close(target);
    }
    // One entry per page, rounded up, and at least one for an empty selection. If a page holds P
    // positions, P records need one entry and P + 1 need two. The entries start null; no page is
    // read here.
    TbHandle directory = CacheNewHandleClear(((kept->count > 0 ? kept->count - 1 : 0) / kSelectionPagePositions + 1) *
                                                 int32_t(sizeof(TbHandle)),
                                             kCacheBlockBitTable);
    if (!directory) return -1;
    CacheDisposeHandle(s->selection);
    s->selection = directory;
    s->paged = 1;
    s->selectionCount = kept->count;
    ++s->changeCounter;
  } else {
    // A cut hands over its own block, and the pointer is cleared so that Free below does not
    // dispose what the table now owns. A copy gives a duplicate and stays available for further
    // use.
    TbHandle data = kept->cut ? kept->data : CacheDuplicateHandle(kept->data);
    if (kept->cut) kept->data = nullptr;
    // A selection kept without data still gets a block to install, eight zero bytes long.
    if (!data) data = CacheNewHandleClear(8, kCacheBlockBitTable);
    if (kept->bitmap) {
      InstallBitmapSelection(table, data, kept->count);
    } else {
      InstallArraySelection(table, data, kept->count);
    }
  }
  s->position = kept->position;
  if (kept->cut) {
    Unlink(kept, interprocess);
    kept->paged = 0;  // its file is the table's now
    Free(kept, interprocess);
  }
  // An empty selection fails this test even at position 0, and the table is then left without a
  // current record.
  if (s->position >= 0 && s->position < s->selectionCount) {
    EngineLoadCurrentRecord(SelectionGetRecord(s->position, table), table, false, false);
  } else {
    ReleaseCurrentRecord(table);
  }
  return table;
}

int16_t ClearNamedSelection(const unsigned char* name) {
  bool interprocess = false;
  NamedSelection* kept = FindNamedSelection(name, &interprocess);
  if (!kept) {
    SetPendingEngineError(kEngineNamedSelectionToClearMissing);
    return kEngineNamedSelectionToClearMissing;
  }
  Unlink(kept, interprocess);
  Free(kept, interprocess);
  return 0;
}

// Records are freed in place and the list emptied once at the end, as unlinking inside the loop
// would invalidate its iterator. It must run in the process that owns the names, because their
// file names carry the current process number.
void ClearProcessNamedSelections() {
  auto& list = CurrentEngineProcess().namedSelections;
  for (NamedSelection* selection : list) Free(selection, false);
  list.clear();
}

// The pointers are borrowed: each one dangles once its selection is cleared, replaced or used up
// by a cut.
std::vector<const NamedSelection*> ReachableNamedSelections() {
  std::vector<const NamedSelection*> list(CurrentEngineProcess().namedSelections.begin(),
                                          CurrentEngineProcess().namedSelections.end());
  list.insert(list.end(), Interprocess().begin(), Interprocess().end());
  return list;
}

void ReleaseInterprocessNamedSelections() {
  for (NamedSelection* selection : Interprocess()) Free(selection, true);
  Interprocess().clear();
}

// A null or empty name means the table's current selection. With a name, the table argument is
// ignored and the kept record decides.
TbHandle SelectionToArray(int16_t table, const unsigned char* name) {
  if (name && name[0] > 0) {
    bool interprocess = false;
    NamedSelection* kept = FindNamedSelection(name, &interprocess);
    if (!kept) {
      SetPendingEngineError(kEngineNamedSelectionMissing);
      return nullptr;
    }
    TbHandle h = NewMemHandle(kept->count * 4);
    if (!h) {
      SetPendingEngineError(kEngineNoMemory);
      return nullptr;
    }
    auto* numbers = reinterpret_cast<int32_t*>(*h);
    if (kept->paged) {
      const int fd = OpenTemporaryFile(FileName(kept->name, interprocess));
      const ssize_t wanted = ssize_t(kept->count) * 4;
      // All or nothing: if 3 records need 12 bytes and only 8 arrive, all three numbers become -1.
      if (fd < 0 || pread(fd, numbers, size_t(wanted), 0) != wanted) std::memset(numbers, 0xFF, size_t(wanted));
      if (fd >= 0) close(fd);
    } else if (kept->bitmap) {
      // A 16-byte bitmap offers 128 bits to list. The output has room for the kept count only, so
      // the bitmap must not hold more set bits than that.
      ListBits(reinterpret_cast<const uint8_t*>(*kept->data), CacheGetHandleSize(kept->data) * 8, numbers, 0);
    } else if (kept->count > 0) {
      std::memcpy(numbers, *kept->data, size_t(kept->count) * 4);
    }
    return h;
  }
  TableSelectionState* s = TableState(table);
  if (!s) return nullptr;
  TbHandle h = NewMemHandle(s->selectionCount * 4);
  if (!h) {
    SetPendingEngineError(kEngineNoMemory);
    return nullptr;
  }
  auto* numbers = reinterpret_cast<int32_t*>(*h);
  // Reading by position works whichever form the selection is stored in.
  for (int32_t p = 0; p < s->selectionCount; ++p) numbers[p] = SelectionGetRecord(p, table);
  return h;
}

// Kind 0 replaces the table's current selection, 1 keeps the numbers under the name, and 2 makes a
// set of them; other values do nothing.
void ArrayToSelection(int16_t table, const unsigned char* given, int16_t kind, int32_t count, const int32_t* records) {
  unsigned char name[81];
  CutName(given, name);
  if (count < 0) count = 0;
  if (kind == 0) {
    TableSelectionState* s = TableState(table);
    if (!s) return;
    ReleaseCurrentRecord(table);
    SelectionSetCount(table, 0);
    // The block is never smaller than 8 bytes: counts 0 and 1 both give 8, and 3 gives 12.
    TbHandle array = CacheNewHandle(count > 1 ? count * 4 : 8, kCacheBlockBitTable);
    if (!array) {
      ReportEngineError(kPlaceNamedSelectionUse, kEngineNoMemory);
      return;
    }
    if (count > 0) std::memcpy(*array, records, size_t(count) * 4);
    InstallArraySelection(table, array, count);
    // No record is loaded here, so the table has a position but no current record.
    s->position = 0;
  } else if (kind == 1) {
    Forget(name);
    // The defaults describe an unpaged array that is not cut, so it can be used repeatedly.
    auto* kept = new NamedSelection;
    std::memcpy(kept->name, name, size_t(name[0]) + 1);
    kept->table = table;
    kept->count = count;
    kept->data = CacheNewHandle(count > 1 ? count * 4 : 8, kCacheBlockBitTable);
    if (!kept->data) {
      delete kept;
      ReportEngineError(kPlaceNamedSelectionCopy, kEngineNoMemory);
      return;
    }
    if (count > 0) std::memcpy(*kept->data, records, size_t(count) * 4);
    // Linked only once its data exists, so a failed allocation leaves no half-built entry in the
    // list.
    Link(kept);
  } else if (kind == 2) {
    CreateSetFromArray(table, name, count, records);
  }
}

// The selection is cut, not copied, so paged ones can be saved too, and the table's selection is
// empty until it is restored. The returned number is the caller's key to it: 12 stands for
// "zzsel12".
int32_t SaveSelectionTemporarily(int16_t table) {
  const int32_t n = ++gEngineState.temporarySelectionCounter;
  const std::string text = "zzsel" + std::to_string(n);
  unsigned char name[81];
  name[0] = uint8_t(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  CutNamedSelection(name, table);
  return n;
}

// Rebuilds the name from the number. The saved selection was a cut, so each number restores once.
void RestoreSelectionTemporarily(int32_t n) {
  const std::string text = "zzsel" + std::to_string(n);
  unsigned char name[81];
  name[0] = uint8_t(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  UseNamedSelection(name);
}
