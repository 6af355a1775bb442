// ConversionTableBuilder: one pass over the 65,536 units per side; each unit is converted alone and
// back (HostCodePage). The corrections after the round trip are the historical mappings the tables
// have always carried on top of the system's: the Apple logo, the euro, the one-half sign of Mac
// Roman and the yen sign of code page 932.
#include "toolbox/system/ConversionTableBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/host/HostCodePages.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/values/IntlCharRoutines.h"

namespace {

constexpr char16_t kEuro = 0x20AC;
constexpr char16_t kAppleLogo = 0xF8FF;
constexpr char16_t kOneHalf = 0x00BD;
constexpr char16_t kYen = 0x00A5;
constexpr uint8_t kAppleLogoByte = 0xF0;
constexpr uint8_t kMacRomanOneHalfByte = 0xDA;
constexpr uint8_t kWindowsEuroByte = 0x80;
constexpr int32_t kMacRoman = 10000;
constexpr int32_t kJapanese = 932;
constexpr uint8_t kYenBytes[2] = {0x81, 0x8F};

// Bytes 0 to 3 of the head hold the kind, 4 and 5 the constants 0 and 1, 6 the code page, 8 the
// character size and 10 this count.
constexpr size_t kHeadCountOffset = 10;

// Copies bytes, so the offset need not be aligned; the caller makes sure that two bytes exist
// there.
void PutHost16(std::vector<uint8_t>& table, size_t at, uint16_t value) { std::memcpy(table.data() + at, &value, 2); }
uint16_t GetHost16(const std::vector<uint8_t>& table, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, table.data() + at, 2);
  return value;
}

void PutHead(std::vector<uint8_t>& table, uint32_t kind, int32_t codePage, int16_t charSize) {
  std::memcpy(table.data(), &kind, 4);
  table[4] = 0;
  table[5] = 1;
  PutHost16(table, 6, uint16_t(codePage));
  PutHost16(table, 8, uint16_t(charSize));
  PutHost16(table, kHeadCountOffset, 0);
}

void CountOne(std::vector<uint8_t>& table) { PutHost16(table, kHeadCountOffset, GetHost16(table, kHeadCountOffset) + 1); }

// The mask limits the text to four digits, so with "0x" and the end mark it takes seven of the
// eight bytes.
std::string Hex(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFF);
  return text;
}

// What the probe of one unit found.
struct Probe {
  bool converted = false;  // the system gave bytes without a default character
  bool reversible = false;
  uint8_t bytes[4] = {};
  int32_t count = 0;
};

// Bytes that cannot be turned back leave the unit converted but not reversible, without a report
// line. Bytes that turn into another unit are reported, and strict then drops the unit from both
// directions.
Probe RoundTrip(HostCodePage& codePage, char16_t unit, bool strict, std::string* report) {
  Probe probe;
  if (!codePage.FromUnit(unit, probe.bytes, &probe.count)) return probe;
  probe.converted = true;
  char16_t back = 0;
  if (!codePage.ToUnit(probe.bytes, probe.count, &back)) return probe;
  if (back != unit) {
    // Two bytes are shown lead first: 0x81 and 0x8F give 0x818F.
    const uint32_t code = probe.count == 1 ? probe.bytes[0] : uint32_t(probe.bytes[0]) * 256 + probe.bytes[1];
    *report += "no reversible :" + Hex(unit) + " -> " + Hex(code) + " -> " + Hex(back) + "\r\n";
    if (strict) probe.converted = false;
    return probe;
  }
  probe.reversible = true;
  return probe;
}

// Overrides whatever the probe found, and makes the unit reversible even where the system refused
// it; count must fit the four bytes of the probe.
void SetBytes(Probe& probe, const uint8_t* bytes, int32_t count) {
  std::memcpy(probe.bytes, bytes, size_t(count));
  probe.count = count;
  probe.converted = true;
  probe.reversible = true;
}

// Steps 1, 3 and 4 of the build: the euro put in, euro bytes of other units flagged, the corrections.
void Correct(Probe& probe, char16_t unit, int32_t codePage, bool onMacCodePage, std::string* report) {
  // Zero means that the page has no euro byte, so both euro steps test for it. On page 10000
  // another unit that gave 0xDB loses its way back, which leaves that place in the to-UTF-16 table
  // to the euro.
  const uint8_t euroByte = GetEuroByteForMacCodePage(codePage);
  if (onMacCodePage && probe.converted && probe.count == 1 && euroByte != 0 && probe.bytes[0] == euroByte &&
      unit != kEuro) {
    *report += "pb euro\r\n";
    probe.reversible = false;
  }
  if (onMacCodePage) {
    // The logo needs only the right byte, not a successful way back. Units are scanned upwards, so
    // 0xF8FF overwrites a lower unit already stored for byte 0xF0.
    if (unit == kAppleLogo && probe.converted && probe.count == 1 && probe.bytes[0] == kAppleLogoByte)
      probe.reversible = true;
    if (unit == kEuro && euroByte != 0) SetBytes(probe, &euroByte, 1);
    // Gives byte 0xDA to the one-half sign alone: another unit that converts to it keeps its
    // from-UTF-16 entry but may not write the way back.
    if (codePage == kMacRoman && unit == kOneHalf) SetBytes(probe, &kMacRomanOneHalfByte, 1);
    else if (codePage == kMacRoman && probe.converted && probe.count == 1 && probe.bytes[0] == kMacRomanOneHalfByte)
      probe.reversible = false;
  }
  // Outside the Mac test, so it holds for either side that uses page 932.
  if (codePage == kJapanese && unit == kYen) SetBytes(probe, kYenBytes, 2);
}

// Writes one converted unit into both tables and counts each entry written. With single bytes and
// the 12-byte head, unit 0x0041 giving byte 0x41 goes to offset 77 of fromUni, and the unit itself
// to offset 142 of toUni.
void Store(const Probe& probe, char16_t unit, int16_t charSize, std::vector<uint8_t>& fromUni,
           std::vector<uint8_t>& toUni) {
  CountOne(fromUni);
  if (charSize == 1) {
    fromUni[kFlatHeaderSize + unit] = probe.bytes[0];
    if (!probe.reversible) return;
    PutHost16(toUni, kFlatHeaderSize + 2 * size_t(probe.bytes[0]), unit);
    CountOne(toUni);
    return;
  }
  uint16_t code = probe.bytes[0];
  // A one-byte character in a double-byte page sets no flags and keeps its bare byte as code. For
  // 0x81 0x8F the flags of lead 0x81 and trail 0x8F are set and the code is 0x818F, even if the
  // unit is not reversible.
  if (probe.count >= 2) {
    toUni[kFlatLeadFlagsOffset + probe.bytes[0]] = 1;
    toUni[kFlatTrailFlagsOffset + probe.bytes[1]] = 1;
    code = uint16_t(probe.bytes[0] * 256 + probe.bytes[1]);
  }
  PutHost16(fromUni, kFlatHeaderSize + 2 * size_t(unit), code);
  if (!probe.reversible) return;
  // Written high byte first by hand, so AppendTable can copy this body unchanged.
  toUni[kFlatDoubleByteUnitsOffset + 2 * size_t(code)] = uint8_t(unit >> 8);
  toUni[kFlatDoubleByteUnitsOffset + 2 * size_t(code) + 1] = uint8_t(unit & 0xFF);
  CountOne(toUni);
}

void PutBE32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}
void PutBE16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value & 0xFF));
}

bool IsToUni(uint32_t kind) { return kind == kTableMacToUni || kind == kTableWinToUni; }

// One table as the file holds it: its head as big-endian numbers, then its body, whose 16-bit words
// are turned big-endian where memory holds them in the host's order.
void AppendTable(std::vector<uint8_t>& out, const std::vector<uint8_t>& table) {
  uint32_t kind = 0;
  std::memcpy(&kind, table.data(), 4);
  const uint16_t charSize = GetHost16(table, 8);
  PutBE32(out, kind);
  out.push_back(0);
  out.push_back(1);
  PutBE16(out, GetHost16(table, 6));
  PutBE16(out, charSize);
  PutBE16(out, GetHost16(table, kHeadCountOffset));
  // Single-byte to-UTF-16 bodies hold 16-bit units and double-byte from-UTF-16 bodies hold 16-bit
  // codes. The other two are plain bytes, or flags and units already big-endian, and swapping them
  // would spoil them.
  const bool words = IsToUni(kind) ? charSize == 1 : charSize == 2;
  if (!words) {
    out.insert(out.end(), table.begin() + kFlatHeaderSize, table.end());
    return;
  }
  for (size_t at = kFlatHeaderSize; at + 1 < table.size(); at += 2) PutBE16(out, GetHost16(table, at));
}

// Must agree with AppendTable on the length, because the file's offsets are computed from it
// before the tables are appended. A word body is rounded down to whole words, as the loop there
// drops an odd last byte.
size_t WrittenSize(const std::vector<uint8_t>& table) {
  uint32_t kind = 0;
  std::memcpy(&kind, table.data(), 4);
  const uint16_t charSize = GetHost16(table, 8);
  const bool words = IsToUni(kind) ? charSize == 1 : charSize == 2;
  return words ? kFlatHeaderSize + (table.size() - kFlatHeaderSize) / 2 * 2 : table.size();
}

// The set's code pages of the locale, each replaced by its argument other than -1; false when the
// locale has no table set.
bool SideCodePages(int32_t lcid, int32_t macCodePage, int32_t windowsCodePage, int32_t* setMac, int32_t* setWindows) {
  unsigned char name[256];
  if (GetTableSetForLocale(lcid) < 0 || !GetTableSetInfo(lcid, setMac, setWindows, name)) return false;
  if (macCodePage != -1) *setMac = macCodePage;
  if (windowsCodePage != -1) *setWindows = windowsCodePage;
  return true;
}

void AppendHost16(std::vector<uint8_t>& block, uint16_t value) {
  uint8_t bytes[2];
  std::memcpy(bytes, &value, 2);
  block.insert(block.end(), bytes, bytes + 2);
}

constexpr size_t kCompactMaxWidth = 4;
constexpr size_t kCompactRangeCountOffset = 2;

// The compact from-UTF-16 table as it grows: the open range's entries are kept apart until a unit
// that does not convert (or the end of the scan) closes it.
struct CompactRanges {
  std::vector<uint8_t> block;
  std::vector<uint8_t> open;
  uint32_t first = 0;
  bool isOpen = false;
  uint16_t count = 0;

  // Only the first unit of a run is remembered, so calls must come with consecutive units until
  // Close.
  void Extend(uint32_t unit, const uint8_t* entry, size_t width) {
    if (!isOpen) {
      isOpen = true;
      first = unit;
      open.clear();
    }
    open.insert(open.end(), entry, entry + width);
  }
  // The last unit follows from the number of entries: a run from 0x0020 with 190 bytes at width 2
  // has 95 entries and ends at 0x007E. With no run open it does nothing, so the scan may call it
  // for each unit that fails.
  void Close(size_t width) {
    if (!isOpen) return;
    isOpen = false;
    AppendHost16(block, uint16_t(first));
    AppendHost16(block, uint16_t(first + open.size() / width - 1));
    block.insert(block.end(), open.begin(), open.end());
    ++count;
  }
};

struct CompactEntry {
  char16_t unit;
  uint8_t key[kCompactMaxWidth];
};

}  // namespace

uint8_t GetEuroByteForMacCodePage(int32_t codePage) {
  switch (codePage) {
    case 10000:
    case 10010:
    case 10079:
    case 10082: return 0xDB;
    case 10006: return 0x9C;
    case 10007:
    case 10017: return 0xFF;
    default: return 0;
  }
}

// Clears both tables first so that each early return leaves them empty, then sizes them with
// zeros, writes the heads and passes each unit through probe, correction and store. The heads must
// precede the scan, since PutHead sets the counts to 0 and Store raises them.
bool BuildFlatTables(int32_t lcid, std::vector<uint8_t>* fromUni, std::vector<uint8_t>* toUni, int32_t macCodePage,
                     int32_t windowsCodePage, bool macSide, bool strict, bool euro, std::string* report) {
  fromUni->clear();
  toUni->clear();
  int32_t setMac = 0;
  int32_t setWindows = 0;
  if (!SideCodePages(lcid, macCodePage, windowsCodePage, &setMac, &setWindows)) return false;
  const int32_t codePage = macSide ? setMac : setWindows;
  HostCodePage converter;
  if (!converter.Open(codePage)) return false;
  const int32_t maxSize = converter.MaxCharSize();
  if (maxSize < 1 || maxSize > 2) return false;
  const int16_t charSize = int16_t(maxSize);
  *report += macSide ? "MAC \r\n" : "WIN \r\n";

  fromUni->assign(charSize == 1 ? kFlatFromUniSingleBytes : kFlatFromUniDoubleBytes, 0);
  toUni->assign(charSize == 1 ? kFlatToUniSingleBytes : kFlatToUniDoubleBytes, 0);
  PutHead(*fromUni, macSide ? kTableUniToMac : kTableUniToWin, codePage, charSize);
  PutHead(*toUni, macSide ? kTableMacToUni : kTableWinToUni, codePage, charSize);
  // Compares code pages and not sides, so a Windows side given the Mac page gets the Mac
  // corrections too.
  const bool onMacCodePage = codePage == setMac;
  // Counts in 32 bits, because a 16-bit counter would wrap to 0 after 0xFFFF and the loop would
  // not end.
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    const char16_t unit = char16_t(u);
    Probe probe;
    if (euro && unit == kEuro) {
      // A provisional byte, for the from-UTF-16 table only. Correct replaces it where the Mac page
      // has its own euro byte, 0xFF for 10007, and makes it reversible there.
      const uint8_t byte = codePage == setMac ? 0xDB : kWindowsEuroByte;
      SetBytes(probe, &byte, 1);
      probe.reversible = false;
    } else {
      probe = RoundTrip(converter, unit, strict, report);
    }
    Correct(probe, unit, codePage, onMacCodePage, report);
    if (probe.converted) Store(probe, unit, charSize, *fromUni, *toUni);
  }
  return true;
}

// Uses the same probe as the flat build but applies none of its corrections. Each converted unit
// gets an entry, reversible or not; strict is what leaves out those that come back as another
// unit.
bool BuildCompactTables(int32_t lcid, std::vector<uint8_t>* fromUni, std::vector<uint8_t>* toUni,
                        int32_t macCodePage, int32_t windowsCodePage, bool macSide, bool strict, std::string* report) {
  fromUni->clear();
  toUni->clear();
  int32_t setMac = 0;
  int32_t setWindows = 0;
  if (!SideCodePages(lcid, macCodePage, windowsCodePage, &setMac, &setWindows)) return false;
  // The conversion is opened for the code page itself, so no locale of the thread is set around
  // the scan; a code page the system cannot convert builds nothing.
  HostCodePage converter;
  if (!converter.Open(macSide ? setMac : setWindows)) return false;
  const int32_t charSize = converter.MaxCharSize();
  if (charSize < 1 || size_t(charSize) > kCompactMaxWidth) return false;
  *report += macSide ? "MAC \r\n" : "WIN \r\n";
  // Rounds up to even: sizes 1 and 2 give width 2, sizes 3 and 4 give width 4.
  const size_t width = size_t(charSize + 1) / 2 * 2;

  CompactRanges ranges;
  AppendHost16(ranges.block, uint16_t(charSize));
  // Holds the place of the range count, which is known only after the last run is closed.
  AppendHost16(ranges.block, 0);
  std::vector<uint16_t> byteUnits(charSize == 1 ? 256 : 0, 0xFFFF);
  // Remembers which bytes are taken, apart from the 0xFFFF filler. The first unit to give a byte
  // keeps it, and as the scan goes upwards that is the lowest.
  std::vector<bool> byteGiven(byteUnits.size(), false);
  std::vector<CompactEntry> entries;
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    const char16_t unit = char16_t(u);
    const Probe probe = RoundTrip(converter, unit, strict, report);
    if (!probe.converted) {
      ranges.Close(width);
      continue;
    }
    CompactEntry entry{unit, {}};
    // The entry starts as zeros, so a shorter character stays padded: byte 0x41 at width 2 gives
    // the key 0x41 0x00.
    std::memcpy(entry.key, probe.bytes, std::min(size_t(probe.count), width));
    ranges.Extend(u, entry.key, width);
    if (charSize == 1) {
      if (!byteGiven[probe.bytes[0]]) {
        byteGiven[probe.bytes[0]] = true;
        byteUnits[probe.bytes[0]] = unit;
      }
    } else {
      entries.push_back(entry);
    }
  }
  // A run reaching the last unit is kept like the others.
  ranges.Close(width);
  // Fills in the count before the block is moved out to the caller.
  std::memcpy(ranges.block.data() + kCompactRangeCountOffset, &ranges.count, 2);
  *fromUni = std::move(ranges.block);

  AppendHost16(*toUni, uint16_t(charSize));
  if (charSize == 1) {
    for (uint16_t value : byteUnits) AppendHost16(*toUni, value);
    return true;
  }
  // Keys compare lead byte first, as the per-character routines search them.
  std::stable_sort(entries.begin(), entries.end(), [width](const CompactEntry& a, const CompactEntry& b) {
    // Compares unsigned bytes, so 0x41 0x00 comes before 0x81 0x40. Units with the same key keep
    // their scan order, lowest first, because the sort is stable.
    return std::memcmp(a.key, b.key, width) < 0;
  });
  AppendHost16(*toUni, uint16_t(entries.size()));
  for (const CompactEntry& entry : entries) {
    AppendHost16(*toUni, entry.unit);
    toUni->insert(toUni->end(), entry.key, entry.key + width);
  }
  return true;
}

std::vector<uint8_t> FlatTableFileForm(const std::vector<uint8_t>& table) {
  std::vector<uint8_t> file;
  // AppendTable reads the head without checking, so the length is tested here.
  if (table.size() >= kFlatHeaderSize) AppendTable(file, table);
  return file;
}

bool WriteConversionTableFile(const std::string& path, const ConversionTableSet& tables) {
  // This order fixes both the four offsets and the sequence of the bodies, so the loops below must
  // share it.
  const std::vector<uint8_t>* order[4] = {&tables.macToUni, &tables.uniToMac, &tables.winToUni, &tables.uniToWin};
  for (const std::vector<uint8_t>* table : order)
    if (table->size() < kFlatHeaderSize) return false;
  std::vector<uint8_t> file;
  PutBE32(file, kTableFileMagic);
  PutBE32(file, 0);
  PutBE32(file, uint32_t(tables.tableSet));
  // Three numbers and four offsets take 28 bytes; zeros fill the head up to 44. With two
  // single-byte sides the tables start at 44, 570, 66121 and 66647.
  uint32_t offset = 44;
  for (const std::vector<uint8_t>* table : order) {
    PutBE32(file, offset);
    offset += uint32_t(WrittenSize(*table));
  }
  file.resize(44, 0);
  for (const std::vector<uint8_t>* table : order) AppendTable(file, *table);

  // Lies beside the target, so the rename stays within one directory and replaces the old file in
  // one step.
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);  // the file keeps its rights
  size_t written = 0;
  // A write may take only part of the data, so the loop goes on from where it stopped; an error or
  // a zero result ends it and counts as failure.
  while (written < file.size()) {
    const ssize_t n = ::write(fd, file.data() + written, file.size() - written);
    if (n <= 0) break;
    written += size_t(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  const bool complete = written == file.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
