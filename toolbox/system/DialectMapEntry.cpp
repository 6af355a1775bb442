// DialectMapEntry: the indexes are read from the file form of the tables, so that one reading serves
// a table just built and one mapped from a file. A double-byte to-UTF-16 table is indexed from its
// units (after the lead and trail flags), where the per-character routine reads them.
#include "toolbox/system/DialectMapEntry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>

#include "toolbox/system/ConversionTableBuilder.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/values/IntlCharRoutines.h"

namespace {

constexpr size_t kCharSizeOffset = 8;
constexpr uint16_t kLastIndexedSingleByte = 254;  // code 255 is never indexed
constexpr uint16_t kLastIndexedUnit = 65534;

// Reads two bytes with no size check: callers first make sure that the block is not empty or holds
// at least the header.
uint16_t CharSize(const std::vector<uint8_t>& fileForm) { return ReadBigEndian16(fileForm.data() + kCharSizeOffset); }

// A 16-bit number of a trash field: decimal digits, anything else skipped.
uint16_t TrashNumber(const std::string& text, size_t from, size_t to) {
  // The sum is cut to 16 bits only at the end, and a field without digits gives 0. "1a2" reads as
  // 12.
  uint32_t value = 0;
  for (size_t i = from; i < to; ++i)
    if (text[i] >= '0' && text[i] <= '9') value = value * 10 + uint32_t(text[i] - '0');
  return uint16_t(value);
}

void PutHost16(std::vector<uint8_t>* block, uint16_t value) {
  uint8_t bytes[2];
  std::memcpy(bytes, &value, 2);
  block->insert(block->end(), bytes, bytes + 2);
}

// Does not check bounds; LoadFromRanges tests the remaining size before each call.
uint16_t GetHost16(const std::vector<uint8_t>& block, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, block.data() + at, 2);
  return value;
}

// A value as the blocks hold it: its low byte for width 1, else its 16 bits.
void PutValue(std::vector<uint8_t>* block, int16_t width, uint16_t value) {
  if (width == 1) block->push_back(uint8_t(value));
  else PutHost16(block, value);
}

constexpr size_t kRangesCountOffset = 2;
constexpr size_t kRangesBody = 4;

}  // namespace

// One value may be set aside under several codes, so the whole run of equal keys is searched for
// the code.
bool _XU::InTrash(uint16_t value, uint16_t code) const {
  const auto [first, last] = fTrash.equal_range(value);
  return std::any_of(first, last, [code](const auto& pair) { return pair.second == code; });
}

// Empties the index but keeps the trash, which must therefore be filled first for its pairs to
// stay out. With no table, or one shorter than the header, the index stays empty and the answer is
// 0.
int32_t _XU::LoadFromTable(const std::vector<uint8_t>* fileForm) {
  fIndex.clear();
  fDuplicates.clear();
  if (!fileForm || fileForm->size() < size_t(kFlatHeaderSize)) return CountDuplicates();
  const bool oneByte = CharSize(*fileForm) == 1;
  const size_t body = oneByte ? size_t(kFlatHeaderSize) : size_t(kFlatDoubleByteUnitsOffset);
  const uint32_t last = oneByte ? kLastIndexedSingleByte : kLastIndexedUnit;
  for (uint32_t c = 0; c <= last; ++c) {
    const size_t at = body + 2 * c;
    // A table cut short gives an index of the codes it still holds.
    if (at + 2 > fileForm->size()) break;
    const uint16_t v = ReadBigEndian16(fileForm->data() + at);
    const uint16_t code = uint16_t(c);
    // A zero unit marks a code without a mapping, except at code 0, where zero is the real value.
    if ((v == 0 && c != 0) || InTrash(v, code)) continue;
    _XU_NonUnique& list = fIndex[code];
    // Each code comes up once after the clear, so its list starts with a single unit; AppendToList
    // and RestoreFromTrash make lists longer.
    list.insert(list.begin(), v);
  }
  RebuildDuplicates();
  return CountDuplicates();
}

// Counts codes, not surplus units: one list of three units and one of two count as 2.
int32_t _XU::CountDuplicates() const {
  return int32_t(std::count_if(fIndex.begin(), fIndex.end(), [](const auto& entry) { return entry.second.size() > 1; }));
}

// The code keeps its entry in the index even when its list becomes empty, so readers of the index
// must expect empty lists. fDuplicates stays as it was until RebuildDuplicates runs.
void _XU::MoveToTrash(uint16_t value, uint16_t code) {
  fTrash.emplace(value, code);
  _XU_NonUnique& list = GetList(code);
  const auto found = std::find(list.begin(), list.end(), value);
  if (found != list.end()) list.erase(found);
}

void _XU::RestoreFromTrash(uint16_t value, uint16_t code) {
  // The unit returns at the end of the list, so it becomes the code's first value, the one the
  // ranges block takes, only if the list was empty.
  AppendToList(value, code);
  const auto [first, last] = fTrash.equal_range(value);
  for (auto it = first; it != last; ++it)
    if (it->second == code) {
      // Only one matching pair goes, and the loop must stop here because the erase invalidates the
      // iterator.
      fTrash.erase(it);
      break;
    }
  RebuildDuplicates();
}

// The order is by value, and by insertion among equal values. The pairs (65,10) and (66,11) give
// "65;10;66;11", which ParseTrash reads back.
void _XU::FormatTrash(std::string* text) const {
  text->clear();
  for (const auto& [value, code] : fTrash) {
    if (!text->empty()) *text += ';';
    *text += std::to_string(value) + ";" + std::to_string(code);
  }
}

// Adds to the trash without clearing it or looking for pairs already there, so reading the same
// text twice stores each pair twice. From "65;10;66" it takes (65,10) and drops the 66.
void _XU::ParseTrash(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t firstEnd = text.find(';', start);
    if (firstEnd == std::string::npos) return;
    const size_t secondEnd = text.find(';', firstEnd + 1);
    // The last pair needs no closing semicolon. "65;" still counts as a pair, with an empty second
    // field that reads as 0.
    const size_t to = secondEnd == std::string::npos ? text.size() : secondEnd;
    fTrash.emplace(TrashNumber(text, start, firstEnd), TrashNumber(text, firstEnd + 1, to));
    if (secondEnd == std::string::npos) return;
    start = secondEnd + 1;
  }
}

// The map runs in ascending order and each code goes in at the front, which leaves the list
// descending.
void _XU::RebuildDuplicates() {
  fDuplicates.clear();
  for (const auto& [code, list] : fIndex)
    if (list.size() > 1) fDuplicates.insert(fDuplicates.begin(), code);
}

// Answers 1 even without a table, so the result tells nothing about success; look at Pairs
// instead. Units with no mapping are kept too, with value 0.
int32_t _UX::LoadFromTable(const std::vector<uint8_t>* fileForm) {
  fPairs.clear();
  if (!fileForm || fileForm->size() < size_t(kFlatHeaderSize)) return 1;
  const bool oneByte = CharSize(*fileForm) == 1;
  for (uint32_t u = 0; u <= kLastIndexedUnit; ++u) {
    // A one-byte table holds one byte per unit after the header, a double-byte table two: unit 65
    // lies 65 or 130 bytes into the body.
    const size_t at = kFlatHeaderSize + (oneByte ? u : 2 * u);
    if (at + (oneByte ? 1 : 2) > fileForm->size()) break;
    const uint16_t value = oneByte ? (*fileForm)[at] : ReadBigEndian16(fileForm->data() + at);
    fPairs.emplace_back(uint16_t(u), value);
  }
  return 1;
}

int32_t _UX::LoadFromRanges(const std::vector<uint8_t>* ranges) {
  fPairs.clear();
  if (!ranges || ranges->size() < kRangesBody) return 1;
  const uint8_t width = (*ranges)[0];
  const size_t valueSize = width == 1 ? 1 : 2;
  const int16_t count = int16_t(GetHost16(*ranges, kRangesCountOffset));
  size_t at = kRangesBody;
  for (int16_t r = 0; r < count; ++r) {
    if (at + 4 > ranges->size()) break;
    const uint16_t first = GetHost16(*ranges, at), last = GetHost16(*ranges, at + 2);
    at += 4;
    // The whole range is checked before any of its values is read. With two-byte values, the range
    // 10 to 12 needs 6 more bytes; if they are not there, it is dropped and the ranges before it
    // stay.
    if (last < first || at + valueSize * (size_t(last - first) + 1) > ranges->size()) break;
    // The counter is wider than 16 bits so that a range ending at 65535 ends the loop instead of
    // wrapping to 0.
    for (uint32_t code = first; code <= last; ++code, at += valueSize)
      fPairs.emplace_back(uint16_t(code), valueSize == 1 ? (*ranges)[at] : GetHost16(*ranges, at));
  }
  return 1;
}

// A locale with a table set takes its code pages and file base name from the set. Without one, the
// code pages are 0, the base name stays empty, which later makes WriteTableFile answer false, and
// the Euro patch is switched on.
_DCMapEntry::_DCMapEntry(int32_t lcid, const std::string& name) : fLCID(lcid), fName(name) {
  fTableSet = GetTableSetForLocale(lcid);
  unsigned char baseName[256] = {};
  if (fTableSet >= 0 && GetTableSetInfo(lcid, &fMacCodePage, &fWindowsCodePage, baseName)) {
    // The name is length-prefixed: its first byte gives the count and the text starts at the
    // second.
    fFileBaseName.assign(reinterpret_cast<const char*>(baseName + 1), baseName[0]);
  } else {
    fMacCodePage = 0;
    fWindowsCodePage = 0;
    fEuroPatch = true;
  }
}

// Drops tables, indexes and reverse tables but keeps the locale, code pages, width, flags and
// trash texts, which the next build or load still needs.
void _DCMapEntry::Clear() {
  for (std::vector<uint8_t>* table : {&fBuiltMacToUni, &fBuiltMacFromUni, &fBuiltWinToUni, &fBuiltWinFromUni,
                                      &fMacToUni, &fMacFromUni, &fWinToUni, &fWinFromUni, &fMacPairs, &fMacRanges,
                                      &fWinPairs, &fWinRanges})
    table->clear();
  // Fresh objects also drop the parsed trash; otherwise the next ParseTrash would add the same
  // pairs again.
  fMacIndex = _XU();
  fWinIndex = _XU();
  fMacIndexBuilt = fWinIndexBuilt = false;
  fMacReverse = _UX();
  fWinReverse = _UX();
}

// Runs in a fixed order: the builder's tables, their file form, the width, the trash, then the
// indexes and reverse tables, each step reading what the one before left. The answer is true in
// every case; HasFlatTables tells whether all four flat tables are there.
bool _DCMapEntry::BuildFromCodePages(int32_t macCodePage, int32_t windowsCodePage, std::string* diagnostics) {
  Clear();
  BuildFlatTables(fLCID, &fBuiltWinFromUni, &fBuiltWinToUni, macCodePage, windowsCodePage, false, fAutomaticCheck,
                  fEuroPatch, diagnostics);
  BuildFlatTables(fLCID, &fBuiltMacFromUni, &fBuiltMacToUni, macCodePage, windowsCodePage, true, fAutomaticCheck,
                  fEuroPatch, diagnostics);
  BuildCompactTables(fLCID, &fWinRanges, &fWinPairs, macCodePage, windowsCodePage, false, fAutomaticCheck,
                     diagnostics);
  BuildCompactTables(fLCID, &fMacRanges, &fMacPairs, macCodePage, windowsCodePage, true, fAutomaticCheck,
                     diagnostics);
  fMacToUni = FlatTableFileForm(fBuiltMacToUni);
  fMacFromUni = FlatTableFileForm(fBuiltMacFromUni);
  fWinToUni = FlatTableFileForm(fBuiltWinToUni);
  fWinFromUni = FlatTableFileForm(fBuiltWinFromUni);
  // CharSize reads big-endian, so it needs the file form made above. The Mac table sets the width
  // for both sides, and a missing one gives 1.
  fWidth = fMacToUni.empty() ? 1 : int16_t(CharSize(fMacToUni));
  // The trash is read before the tables, so that the pairs set aside stay out of the indexes.
  fMacIndex.ParseTrash(fMacTrashText);
  fWinIndex.ParseTrash(fWinTrashText);
  fMacIndex.LoadFromTable(fMacToUni.empty() ? nullptr : &fMacToUni);
  fWinIndex.LoadFromTable(fWinToUni.empty() ? nullptr : &fWinToUni);
  // Both indexes count as built even when their table is missing; they are then just empty.
  fMacIndexBuilt = fWinIndexBuilt = true;
  fMacReverse.LoadFromTable(fMacFromUni.empty() ? nullptr : &fMacFromUni);
  fWinReverse.LoadFromTable(fWinFromUni.empty() ? nullptr : &fWinFromUni);
  fMacEdited = fWinEdited = false;
  fMacCodePage = macCodePage;
  fWindowsCodePage = windowsCodePage;
  return true;
}

// The pairs block lists every unit of a code, the ranges block only the first. With one unit each
// for codes 65, 66 and 68, the ranges are 65-66 and 68-68 with a count of 2; at width 1 that block
// takes 4 + 6 + 5 = 15 bytes.
void _DCMapEntry::WriteReverseHandles(const _XU& index, std::vector<uint8_t>* pairs,
                                      std::vector<uint8_t>* ranges) const {
  pairs->clear();
  PutHost16(pairs, uint16_t(fWidth));
  PutHost16(pairs, uint16_t(index.Index().size()));
  for (const auto& [code, values] : index.Index())
    for (uint16_t value : values) {
      PutValue(pairs, fWidth, value);
      PutHost16(pairs, code);
    }
  ranges->clear();
  PutHost16(ranges, uint16_t(fWidth));
  // Holds the place of the count, which is known only after the last run and is copied in at the
  // end.
  PutHost16(ranges, 0);
  uint16_t count = 0;
  const auto& codes = index.Index();
  for (auto run = codes.begin(); run != codes.end();) {
    // A code whose units all went to the trash has no first value, so it is skipped and also ends
    // a run.
    if (run->second.empty()) {
      ++run;
      continue;
    }
    auto end = std::next(run);
    // The run grows while the next code is exactly one higher and has a unit.
    uint16_t last = run->first;
    while (end != codes.end() && !end->second.empty() && end->first == last + 1) last = (end++)->first;
    PutHost16(ranges, run->first);
    PutHost16(ranges, last);
    // The front unit stands for the code, so reordering a list changes what the ranges block says.
    for (auto c = run; c != end; ++c) PutValue(ranges, fWidth, c->second.front());
    ++count;
    run = end;
  }
  std::memcpy(ranges->data() + kRangesCountOffset, &count, 2);
}

void _DCMapEntry::RebuildSide(_XU& index, const std::string& trashText, std::vector<uint8_t>* pairs,
                              std::vector<uint8_t>* ranges, _UX* reverse) {
  // Must come before the reading at the end, which takes its pairs from the ranges written here:
  // each code with its first unit.
  WriteReverseHandles(index, pairs, ranges);
  *reverse = _UX();
  // The index holds its trash already: reading the text again adds only what it lacks, so that a
  // second rebuild does not double every pair.
  _XU saved;
  saved.ParseTrash(trashText);
  for (const auto& [value, code] : saved.Trash()) index.AddToTrashOnce(value, code);
  reverse->LoadFromRanges(ranges);
}

// A side is rewritten only if it was edited and has an index. The flag is cleared with the
// rewrite, so a second call without a new edit does nothing; an edited side without an index keeps
// its flag.
void _DCMapEntry::RebuildReverseTables() {
  if (fMacEdited && fMacIndexBuilt) {
    fMacEdited = false;
    RebuildSide(fMacIndex, fMacTrashText, &fMacPairs, &fMacRanges, &fMacReverse);
  }
  if (fWinEdited && fWinIndexBuilt) {
    fWinEdited = false;
    RebuildSide(fWinIndex, fWinTrashText, &fWinPairs, &fWinRanges, &fWinReverse);
  }
}

namespace {

// A flat table of the builder's form is whole when its block has its direction's size for the
// character size in its head.
bool IsWholeFlatTable(const std::vector<uint8_t>& table, bool toUnicode) {
  if (table.size() < size_t(kFlatHeaderSize)) return false;
  // The low byte comes first here, the reverse of the file form, so CharSize cannot be used: the
  // bytes 1, 0 mean size 1.
  const uint16_t charSize = uint16_t(table[kCharSizeOffset] | table[kCharSizeOffset + 1] << 8);
  if (charSize == 1) return table.size() == (toUnicode ? kFlatToUniSingleBytes : kFlatFromUniSingleBytes);
  if (charSize == 2) return table.size() == (toUnicode ? kFlatToUniDoubleBytes : kFlatFromUniDoubleBytes);
  return false;
}

}  // namespace

// Each table is judged alone, so a refused one stays empty in both forms while the others load.
// True promises only the Mac to-UTF-16 table; callers that need all four must ask HasFlatTables.
bool _DCMapEntry::LoadTables(std::vector<uint8_t> macToUni, std::vector<uint8_t> macFromUni,
                             std::vector<uint8_t> winToUni, std::vector<uint8_t> winFromUni) {
  Clear();
  const auto take = [](std::vector<uint8_t>& from, std::vector<uint8_t>* built, std::vector<uint8_t>* file,
                       bool toUnicode) {
    // The size is tested before the move, so a refused table leaves both targets as Clear left
    // them.
    if (!IsWholeFlatTable(from, toUnicode)) return false;
    *built = std::move(from);
    *file = FlatTableFileForm(*built);
    return !file->empty();
  };
  const bool mac = take(macToUni, &fBuiltMacToUni, &fMacToUni, true);
  take(macFromUni, &fBuiltMacFromUni, &fMacFromUni, false);
  const bool win = take(winToUni, &fBuiltWinToUni, &fWinToUni, true);
  take(winFromUni, &fBuiltWinFromUni, &fWinFromUni, false);
  // Windows characters are also read at this width, even when only the Windows tables were loaded
  // and it falls back to 1.
  fWidth = mac ? int16_t(CharSize(fMacToUni)) : 1;
  // The pairs set aside stay out of the indexes, as after a build.
  fMacIndex.ParseTrash(fMacTrashText);
  fMacIndex.LoadFromTable(mac ? &fMacToUni : nullptr);
  // Unlike after a build, a side without its to-UTF-16 table has no index, and its getter answers
  // null.
  fMacIndexBuilt = mac;
  if (win) {
    fWinIndex.ParseTrash(fWinTrashText);
    fWinIndex.LoadFromTable(&fWinToUni);
    fWinIndexBuilt = true;
  }
  // The reverse tables depend only on the from-UTF-16 tables and load even when the other
  // direction was refused.
  if (!fMacFromUni.empty()) fMacReverse.LoadFromTable(&fMacFromUni);
  if (!fWinFromUni.empty()) fWinReverse.LoadFromTable(&fWinFromUni);
  fMacEdited = fWinEdited = false;
  return mac;
}

UnicodeProjectRecord _DCMapEntry::MakeProject() const {
  UnicodeProjectRecord project;
  project.platform = 1;
  project.dialectCode = fLCID;
  project.dialectName = fName;
  project.macCodePage = fMacCodePage;
  project.winCodePage = fWindowsCodePage;
  // The trash comes from the index, not from the stored text, so it includes pairs moved since the
  // build. Without an index the field stays empty.
  if (fMacIndexBuilt) fMacIndex.FormatTrash(&project.macTrash);
  if (fWinIndexBuilt) fWinIndex.FormatTrash(&project.winTrash);
  project.autoCheck = fAutomaticCheck ? 1 : 0;
  project.patchEuro = fEuroPatch ? 1 : 0;
  return project;
}

// Takes over settings only. The trash texts wait here until the next build or load parses them
// into the new indexes.
void _DCMapEntry::ApplyProject(const UnicodeProjectRecord& project) {
  Clear();
  fLCID = project.dialectCode;
  fMacCodePage = project.macCodePage;
  fWindowsCodePage = project.winCodePage;
  fMacTrashText = project.macTrash;
  fWinTrashText = project.winTrash;
  fAutomaticCheck = project.autoCheck != 0;
  fEuroPatch = project.patchEuro != 0;
  fTableSet = GetTableSetForLocale(fLCID);
  // The set's file base name goes with the set.
  int32_t mac = 0, win = 0;
  unsigned char baseName[256] = {};
  // Cleared first, so that a locale without a set does not keep the previous locale's file name.
  fFileBaseName.clear();
  if (fTableSet >= 0 && GetTableSetInfo(fLCID, &mac, &win, baseName))
    fFileBaseName.assign(reinterpret_cast<const char*>(baseName + 1), baseName[0]);
}

// Looks the unit up directly before converting, to tell a missing mapping from a real result. It
// relies on a full-size table, since the unit indexes it without a bounds check.
bool _DCMapEntry::ConvertFromUnicode(const std::vector<uint8_t>& fileForm, uint16_t unit, uint8_t bytes[3]) const {
  bytes[0] = bytes[1] = bytes[2] = 0;
  if (fileForm.empty()) return false;
  const bool oneByte = CharSize(fileForm) == 1;
  // A unit the table does not map leaves the bytes 0, where the run-time routine would put "?".
  const uint16_t mapped = oneByte ? fileForm[kFlatHeaderSize + unit]
                                  : ReadBigEndian16(fileForm.data() + kFlatHeaderSize + 2 * size_t(unit));
  // A zero entry means unmapped, except for unit 0 in a one-byte table and units below 0x80 in a
  // double-byte one, which go on to the routine.
  if (mapped == 0 && (oneByte ? unit != 0 : unit >= 0x80)) return false;
  const char16_t units[1] = {char16_t(unit)};
  const char16_t* source = units;
  uint8_t* destination = bytes;
  if (oneByte)
    UniCharToFlatSingleByte(fileForm.data(), &source, &destination, bytes + 3, 0);
  else
    UniCharToFlatDoubleByte(fileForm.data(), &source, &destination, bytes + 3, 0);
  // A result of byte 0 answers false as well.
  return bytes[0] != 0;
}

bool _DCMapEntry::ConvertToUnicode(const std::vector<uint8_t>& fileForm, const uint8_t* source, uint16_t* unit) const {
  *unit = 0;
  if (fileForm.empty()) return false;
  uint8_t buffer[3] = {};
  // The caller must supply this many bytes at the source. The clamp keeps the copy inside the
  // buffer.
  const int32_t width = std::clamp<int32_t>(fWidth, 1, 2);
  std::copy(source, source + width, buffer);
  const uint8_t* cursor = buffer;
  char16_t out[1] = {0};
  char16_t* destination = out;
  if (CharSize(fileForm) == 1)
    FlatSingleByteToUniChar(fileForm.data(), &cursor, buffer + width, &destination);
  else
    FlatDoubleByteToUniChar(fileForm.data(), &cursor, buffer + width, &destination);
  *unit = out[0];
  // A character that converts to unit 0 answers false, just like a missing table.
  return *unit != 0;
}

bool _DCMapEntry::HasFlatTables() const {
  return !fBuiltMacToUni.empty() && !fBuiltMacFromUni.empty() && !fBuiltWinToUni.empty() &&
         !fBuiltWinFromUni.empty();
}

// Writes the builder's form, not the file form, and needs all four tables as well as a base name,
// which a locale without a table set lacks.
bool _DCMapEntry::WriteTableFile(const std::string& folder) const {
  if (!HasFlatTables() || fFileBaseName.empty()) return false;
  ConversionTableSet set;
  set.tableSet = fTableSet;
  set.macToUni = fBuiltMacToUni;
  set.uniToMac = fBuiltMacFromUni;
  set.winToUni = fBuiltWinToUni;
  set.uniToWin = fBuiltWinFromUni;
  return WriteConversionTableFile((std::filesystem::path(folder) / (fFileBaseName + ".uni")).string(), set);
}
