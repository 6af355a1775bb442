/*
 * Loads the structure's style sheet table, brings it to the current layout and gives access to its
 * entries. LoadStyleSheets is the way in: it keeps the handle in the toolkit state and resolves
 * the font numbers that GetStyleFont later reads. A table is a head, with the entry count and the
 * entry size, followed by fixed-size entries, each with a name, a number and one font block per
 * platform. Entry and block pointers point into the handle, so they must be fetched again after
 * anything that can resize or move it.
 */
#include "design/toolkit/StyleSheetTable.h"

#include <algorithm>
#include <cstring>

#include "design/toolkit/DesignToolkitState.h"
#include "language/callback/ComponentModule.h"
#include "language/callback/ModuleMgr.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbVisualStyle.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

int16_t Word(const uint8_t* at) {
  int16_t w;
  std::memcpy(&w, at, 2);
  return w;
}
void PutWord(uint8_t* at, int16_t w) { std::memcpy(at, &w, 2); }

// A missing table has size 0, which the size checks of the callers then treat as no entries.
int32_t DataSize(TbHandle table) { return table && *table ? TbGetHandleSize(table) : 0; }

void SetCount(TbHandle table, int32_t count) { PutWord(reinterpret_cast<uint8_t*>(*table), int16_t(count)); }

// Without a component manager each style counts as editable.
int16_t ComponentLevel(int16_t number) {
  ModuleMgr* modules = TheModuleMgr();
  return modules ? modules->GetModuleResourceLevel(kStyleTableType, number) : int16_t(kModuleLevelEditable);
}

constexpr char kStyleExtensionFile[] = "Q9 Corvane.q9xr";
constexpr int8_t kReadOnlyPermission = 1;

// The style table of the extension file beside a structure file of this machine, copied into a
// structure that has none of its own yet (one a designer edited is never replaced).
void CopyStyleTableFromExtensionFile() {
  CPseudoResFile* structure = gStructurePseudoResFile;
  if (!structure || !structure->IsLocal() || FindPseudoResourceHandle(kStyleTableType, kStyleTableId) ||
      GetPseudoResource(kStyleTableType, kStyleTableId, true))
    return;
  const TbFileSpec& beside = structure->GetSpec();
  unsigned char name[64];
  // The name is length-prefixed, so the ending zero of the literal is not counted.
  name[0] = uint8_t(sizeof kStyleExtensionFile - 1);
  std::memcpy(name + 1, kStyleExtensionFile, name[0]);
  TbFileSpec spec{};
  if (TbMakeFileSpec(beside.vRefNum, beside.parID, name, &spec) != 0) return;
  // The current resource file is global state, so it is put back on both ways out below.
  const int16_t previous = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kReadOnlyPermission);
  if (file <= 0) {
    TbUseResFile(previous);
    return;
  }
  TbUseResFile(file);
  // TbGet1Resource looks in the current file alone, so a table in another open file is not taken
  // by mistake. The resource goes when its file is closed, hence the copy made before that.
  if (TbHandle shipped = TbGet1Resource(kStyleTableType, kStyleTableId); shipped && *shipped) {
    const int32_t size = TbGetHandleSize(shipped);
    if (TbHandle copy = TbNewHandle(size)) {
      std::memcpy(*copy, *shipped, size_t(size));
      if (AddPseudoResource(copy, kStyleTableType, kStyleTableId)) ChangedPseudoResource(copy);
      else TbDisposeHandle(copy);
    }
  }
  TbCloseResFile(file);
  TbUseResFile(previous);
}

}  // namespace

int16_t RunningStylePlatform() { return TbIsXPVisualStyleInEffect() ? kStylePlatformWindowsXP : kStylePlatformWindows; }

// A length that fits only the current entry size settles the matter. When it fits both sizes, the
// block count in each entry decides. A bare head without entries is current.
bool IsStyleTableCurrent(TbHandle table) {
  const int32_t rest = DataSize(table) - kStyleTableHead;
  if (rest < 0 || rest % kStyleEntrySize != 0) return false;
  if (rest % kOlderStyleEntrySize != 0) return true;
  for (int32_t n = 0; n < rest / kStyleEntrySize; ++n)
    if (Word(reinterpret_cast<const uint8_t*>(*table) + kStyleTableHead + n * kStyleEntrySize + kStyleBlockCountAt) !=
        kStyleBlocks)
      return false;
  return true;
}

// Gives back the same handle when it is already current, a new one belonging to the caller when it
// was converted, and null when the length fits neither layout. The table given is not modified.
TbHandle ConvertStyleTable(TbHandle table) {
  if (IsStyleTableCurrent(table)) return table;
  const int32_t rest = DataSize(table) - kStyleTableHead;
  if (rest < 0 || rest % kOlderStyleEntrySize != 0) return nullptr;
  const int32_t count = rest / kOlderStyleEntrySize;
  TbHandle converted = TbNewHandleClear(kStyleTableHead + count * kStyleEntrySize);
  if (!converted) return nullptr;
  HandleStateSaver lockOld(table), lockNew(converted);
  const auto* from = reinterpret_cast<const uint8_t*>(*table);
  auto* to = reinterpret_cast<uint8_t*>(*converted);
  PutWord(to, int16_t(count));
  PutWord(to + 2, int16_t(kStyleEntrySize));
  // Old blocks 1, 2, 3 become 0, 1, 2; block 3 takes the first again and block 4 the third.
  constexpr int kOldBlockOf[kStyleBlocks] = {0, 1, 2, 0, 2};
  for (int32_t n = 0; n < count; ++n) {
    const uint8_t* old = from + kStyleTableHead + n * kOlderStyleEntrySize;
    uint8_t* entry = to + kStyleTableHead + n * kStyleEntrySize;
    std::memcpy(entry, old, kStyleNameRoom + 2);
    PutWord(entry + kStyleBlockCountAt, kStyleBlocks);
    for (int k = 0; k < kStyleBlocks; ++k)
      std::memcpy(entry + kStyleFirstBlockAt + k * kStyleBlockSize, old + 34 + kOldBlockOf[k] * kStyleBlockSize,
                  kStyleBlockSize);
  }
  return converted;
}

// Only the block of the running platform gets its font number, the same block that GetStyleFont
// reads. The numbers in the other blocks are left as they were.
void ResolveStyleFontNumbers(TbHandle table) {
  const int32_t count = StyleEntryCount(table);
  const int16_t platform = RunningStylePlatform();
  HandleStateSaver lock(table);
  for (int32_t n = 0; n < count; ++n) {
    uint8_t* block = StyleBlock(StyleEntry(table, n), platform);
    int16_t font = 0;
    // With the high bit set the first byte is no name length but the font number itself,
    // sign-extended: 0xFE gives -2.
    if (block[0] & 0x80) {
      font = int16_t(int8_t(block[0]));
    } else {
      unsigned char name[kStyleFontRoom];
      // The length is capped in a copy, so the name stored in the table keeps its bytes.
      std::memcpy(name, block, kStyleFontRoom);
      name[0] = std::min<uint8_t>(name[0], kStyleFontRoom - 1);
      TbGetFontNumber(name, &font);
    }
    PutWord(block + kBlockFontNumberAt, font);
  }
}

// The sources are tried in order: the handle already loaded, the structure's own table (first
// copied from the extension file if it has none), an older table converted, and last a new one.
// Null comes back only when a new table cannot be made or added.
TbHandle LoadStyleSheets() {
  TbHandle& current = TheDesignToolkitState().styleTable;
  // Compared only: a structure closed since took its handle with it.
  if (current && FindPseudoResourceHandle(kStyleTableType, kStyleTableId) == current) return current;
  // The remembered index belongs to the table loaded before and must not be used on the next one.
  TheDesignToolkitState().lookedUpStyle = -1;
  CopyStyleTableFromExtensionFile();
  current = GetPseudoResource(kStyleTableType, kStyleTableId, true);
  if (!current) {
    if (TbHandle older = GetPseudoResource(kOlderStyleTableType, kStyleTableId, true)) {
      TbHandle converted = ConvertStyleTable(older);
      if (converted && AddPseudoResource(converted, kStyleTableType, kStyleTableId)) {
        ChangedPseudoResource(converted);
        current = converted;
      } else if (converted && converted != older) {
        TbDisposeHandle(converted);
      }
    }
  }
  if (!current) {
    TbHandle made = TbNewHandleClear(kStyleTableHead);
    if (!made) return nullptr;
    // AppendStyleEntries is the last condition, so a default style that is missing or too short
    // leaves a table with no entries.
    if (TbHandle style = TbGetResource(kOlderStyleTableType, kDefaultStyleId);
        style && *style && TbGetHandleSize(style) >= kStyleEntrySize && AppendStyleEntries(made, 1)) {
      std::memcpy(StyleEntry(made, 0), *style, kStyleEntrySize);
    }
    PutWord(reinterpret_cast<uint8_t*>(*made) + 2, int16_t(kStyleEntrySize));
    if (!AddPseudoResource(made, kStyleTableType, kStyleTableId)) {
      TbDisposeHandle(made);
      return nullptr;
    }
    ChangedPseudoResource(made);
    current = made;
  }
  ResolveStyleFontNumbers(current);
  // The entry size found in the table is remembered before the next line overwrites it.
  TheDesignToolkitState().styleEntrySizeRead = Word(reinterpret_cast<const uint8_t*>(*current) + 2);
  PutWord(reinterpret_cast<uint8_t*>(*current) + 2, int16_t(kStyleEntrySize));
  return current;
}

// Number -1 means no style: the table is not loaded, the remembered lookup is dropped and the
// defaults, font 1, size 0 and plain face, are written. They are also written when the style is
// not found. Each output pointer may be null.
bool GetStyleFont(int16_t number, int16_t* font, int16_t* size, uint8_t* face) {
  int16_t f = 1, z = 0;
  uint8_t c = 0;
  bool found = false;
  DesignToolkitState& state = TheDesignToolkitState();
  TbHandle table = number == -1 ? nullptr : LoadStyleSheets();
  if (number == -1) state.lookedUpStyle = -1;
  if (table) {
    int32_t index = state.lookedUpStyle == number ? state.lookedUpIndex : -1;
    // Entries can have been deleted or moved since the last lookup, so the remembered index counts
    // only if the entry there still has the number.
    if (index < 0 || index >= StyleEntryCount(table) || Word(StyleEntry(table, index) + kStyleNumberAt) != number) {
      index = -1;
      // The last entry of the number wins.
      for (int32_t n = 0; n < StyleEntryCount(table); ++n)
        if (Word(StyleEntry(table, n) + kStyleNumberAt) == number) index = n;
      state.lookedUpStyle = index >= 0 ? number : int16_t(-1);
      state.lookedUpIndex = index;
    }
    found = index >= 0;
    if (found) {
      const uint8_t* block = StyleBlock(StyleEntry(table, index), RunningStylePlatform());
      f = Word(block + kBlockFontNumberAt);
      z = block[kBlockSizeAt];
      c = block[kBlockFaceAt];
    }
  }
  if (font) *font = f;
  if (size) *size = z;
  if (face) *face = c;
  return found;
}

// The stored count is limited to the whole entries that the handle has room for, so loops up to
// this count stay inside the block.
int32_t StyleEntryCount(TbHandle table) {
  const int32_t size = DataSize(table);
  if (size < kStyleTableHead) return 0;
  const int32_t count = Word(reinterpret_cast<const uint8_t*>(*table));
  return std::clamp<int32_t>(count, 0, (size - kStyleTableHead) / kStyleEntrySize);
}

uint8_t* StyleEntry(TbHandle table, int32_t index) {
  if (index < 0 || index >= StyleEntryCount(table)) return nullptr;
  return reinterpret_cast<uint8_t*>(*table) + kStyleTableHead + index * kStyleEntrySize;
}

// A platform out of range takes the nearest block: -1 reads block 0, and 7 reads block 4. The
// entry must not be null, which StyleEntry returns for an absent index.
uint8_t* StyleBlock(uint8_t* entry, int16_t platform) {
  return entry + kStyleFirstBlockAt + std::clamp<int16_t>(platform, 0, kStyleBlocks - 1) * kStyleBlockSize;
}

std::string StyleEntryName(const uint8_t* entry) {
  return std::string(reinterpret_cast<const char*>(entry + 1), std::min<uint8_t>(entry[0], kStyleNameRoom - 1));
}

void SetStyleEntryName(uint8_t* entry, const std::string& name) {
  std::memset(entry, 0, kStyleNameRoom);
  entry[0] = uint8_t(std::min<size_t>(name.size(), kStyleNameRoom - 1));
  std::memcpy(entry + 1, name.data(), entry[0]);
}

// The two special font bytes have no name and give an empty string. They must be tested before the
// byte is taken as a length.
std::string StyleBlockFontName(const uint8_t* block) {
  if (block[0] == kSpecialFontOne || block[0] == kSpecialFontTwo) return {};
  size_t length = block[0];
  // A length of 255 is a zero-ended name.
  if (length == 255) length = strnlen(reinterpret_cast<const char*>(block + 1), kStyleFontRoom - 1);
  return std::string(reinterpret_cast<const char*>(block + 1), std::min<size_t>(length, kStyleFontRoom - 1));
}

// Writes the name alone; ResolveStyleFontNumbers turns it into the font number that drawing uses.
void SetStyleBlockFontName(uint8_t* block, const std::string& name) {
  std::memset(block, 0, kStyleFontRoom);
  block[0] = uint8_t(std::min<size_t>(name.size(), kStyleFontRoom - 1));
  std::memcpy(block + 1, name.data(), block[0]);
}

// New entries are zeroed before the count includes them. When the handle cannot grow, the count
// stays as it was and the result is false.
bool AppendStyleEntries(TbHandle table, int32_t n) {
  const int32_t count = StyleEntryCount(table);
  const int32_t size = kStyleTableHead + (count + n) * kStyleEntrySize;
  TbSetHandleSize(table, size);
  if (TbGetHandleSize(table) != size) return false;
  std::memset(reinterpret_cast<uint8_t*>(*table) + kStyleTableHead + count * kStyleEntrySize, 0, n * kStyleEntrySize);
  SetCount(table, count + n);
  return true;
}

void DeleteStyleEntries(TbHandle table, int32_t index, int32_t n) {
  const int32_t count = StyleEntryCount(table);
  if (index < 0 || index >= count) return;
  // A request past the end is shortened: 5 entries from index 3 of 6 removes 3.
  n = std::min(n, count - index);
  uint8_t* at = reinterpret_cast<uint8_t*>(*table) + kStyleTableHead;
  // The later entries move down before the handle shrinks, otherwise the cut would take them.
  std::memmove(at + index * kStyleEntrySize, at + (index + n) * kStyleEntrySize, (count - index - n) * kStyleEntrySize);
  SetCount(table, count - n);
  TbSetHandleSize(table, kStyleTableHead + (count - n) * kStyleEntrySize);
}

bool IsStyleListed(int16_t number) {
  ModuleMgr* modules = TheModuleMgr();
  return !modules || modules->IsObjectListed(kStyleTableType, number);
}

bool IsStyleEditable(int16_t number) { return ComponentLevel(number) < kModuleLevelUnreadable; }

void FillStyleList(HierList* list, bool clearFirst) {
  if (clearFirst) ClearHierList(list);
  TbHandle table = LoadStyleSheets();
  const int32_t count = StyleEntryCount(table);
  for (int32_t n = 0; n < count; ++n) {
    const uint8_t* entry = StyleEntry(table, n);
    const int16_t number = Word(entry + kStyleNumberAt);
    if (!IsStyleListed(number)) continue;
    unsigned char text[kStyleNameRoom];
    // The name is copied out of the table first, as adding list items can move memory and leave
    // the entry pointer stale.
    std::memcpy(text, entry, kStyleNameRoom);
    text[0] = std::min<uint8_t>(text[0], kStyleNameRoom - 1);
    HierItem item = AppendHierListTopItem(list, text, 0);
    if (!item) return;
    // The reference is the index in the table, not the row: if entry 1 is not listed, row 1 refers
    // to entry 2. Once entries are inserted or deleted the list must be filled again.
    SetHierListItemReference(item, n);
    // A style a component keeps may not be renamed.
    reinterpret_cast<HierListItem*>(*item)->enterable = IsStyleEditable(number);
  }
}
