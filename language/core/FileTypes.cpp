/*
 * Keeps a table of file types in one memory block, loaded from resources on first use and searched
 * entry by entry. The last entry has type 0 and closes the table, and additions go in before it.
 * The porting layer is given a pointer into the block, so it is told again whenever the table is
 * replaced or grown.
 */
#include "language/core/FileTypes.h"

#include <cctype>
#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kEntrySize = int32_t(sizeof(TbFileTypeEntry));
constexpr int16_t kUnknownTypeDescription = 7;

TbHandle& Table() { return CurrentLanguageCoreState().started.fileTypes; }

TbFileTypeEntry Terminator() {
  TbFileTypeEntry end{};
  std::memcpy(end.extension, "???", 3);
  return end;
}

int32_t EntryCount() { return Table() ? TbGetHandleSize(Table()) / kEntrySize : 0; }

// Resizing the block may move it, so fetch this pointer again afterwards.
TbFileTypeEntry* Entries() { return reinterpret_cast<TbFileTypeEntry*>(*Table()); }

const TbFileTypeEntry* Find(TbTypeCode type) {
  // Type 0 marks the end of the table and so can never be found.
  if (type == 0) return nullptr;
  TbHandle table = GetFileTypeTable();
  if (!table) return nullptr;
  int32_t n = EntryCount();
  for (int32_t i = 0; i < n && Entries()[i].type != 0; ++i) {
    if (Entries()[i].type == type) return &Entries()[i];
  }
  return nullptr;
}

void HandToPortingLayer() { TbSetFileTypeTable(Table() ? Entries() : nullptr); }

}  // namespace

TbHandle GetFileTypeTable() {
  if (!Table()) LoadFileTypeTable();
  return Table();
}

void LoadFileTypeTable() {
  TbHandle table = NewMemHandle(0);
  if (!table) return;
  int32_t size = 0;
  int16_t count = TbCountResources(kFileTypeResource);
  for (int16_t i = 1; i <= count; ++i) {
    TbHandle resource = TbGetIndResource(kFileTypeResource, i);
    if (!resource) continue;
    // Rounds down to whole entries, so a partial entry at the end of a resource is dropped and the
    // next resource starts on an entry boundary.
    int32_t bytes = TbGetHandleSize(resource) / kEntrySize * kEntrySize;
    if (bytes > 0 && SetMemHandleSize(table, size + bytes) == 0) {
      std::memcpy(*table + size, *resource, size_t(bytes));
      size += bytes;
    }
    TbReleaseResource(resource);
  }
  // Entries end at the first of type 0; the terminator closes the block in every case.
  int32_t used = 0;
  while (used < size / kEntrySize && reinterpret_cast<TbFileTypeEntry*>(*table)[used].type != 0) ++used;
  // On failure only the new block is thrown away; the table in use and the pointer given out stay
  // as they were.
  if (SetMemHandleSize(table, (used + 1) * kEntrySize) != 0) {
    DisposeMemHandle(table);
    return;
  }
  TbFileTypeEntry* entries = reinterpret_cast<TbFileTypeEntry*>(*table);
  // Puts a zero at index 32, which limits a description from a resource to 32 characters.
  for (int32_t i = 0; i < used; ++i) entries[i].description[32] = 0;
  entries[used] = Terminator();
  // The order matters: the old pointer is withdrawn before its block is disposed of, and the new
  // one is given out once the table is in place.
  TbSetFileTypeTable(nullptr);
  DisposeMemHandleRef(&Table());
  Table() = table;
  HandToPortingLayer();
}

// Either output may be null, and both are left untouched when the type is unknown.
bool FindFileType(TbTypeCode type, char* extension, unsigned char* description) {
  const TbFileTypeEntry* entry = Find(type);
  if (!entry) return false;
  if (extension) {
    std::memcpy(extension, entry->extension, 3);
    extension[3] = 0;
  }
  if (description) {
    size_t length = strnlen(entry->description, sizeof entry->description);
    description[0] = uint8_t(length);
    std::memcpy(description + 1, entry->description, length);
  }
  return true;
}

void AddFileType(TbTypeCode type, const unsigned char* extension, const unsigned char* description) {
  // The search also loads the table when needed. A type already present keeps its entry.
  if (Find(type) || !GetFileTypeTable()) return;
  int32_t n = EntryCount();
  if (SetMemHandleSize(Table(), (n + 1) * kEntrySize) != 0) return;
  TbFileTypeEntry entry{};
  entry.type = type;
  std::memcpy(entry.extension, extension + 1, extension[0] < 3 ? extension[0] : 3);
  size_t length = description[0] < 32 ? description[0] : 32;
  std::memcpy(entry.description, description + 1, length);
  // The count n includes the terminator: with 5 entries the new one overwrites the terminator at
  // index 4, and a fresh terminator goes to index 5.
  Entries()[n - 1] = entry;
  Entries()[n] = Terminator();
  HandToPortingLayer();
}

void FileTypeNames(TbTypeCode type, char* extension, unsigned char* description) {
  if (FindFileType(type, extension, description)) return;
  for (int i = 0; i < 3; ++i) {
    // The shifts 24, 16 and 8 take the first three characters of the code, so the type 'abcd'
    // gives "ABC". The extension must not be null on this path.
    extension[i] = char(std::toupper(static_cast<unsigned char>((type >> (24 - 8 * i)) & 0xFF)));
  }
  extension[3] = 0;
  if (description) GetIndexedString(description, kFileDialogStrings, kUnknownTypeDescription);
}
