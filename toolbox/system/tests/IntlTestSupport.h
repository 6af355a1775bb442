// IntlTestSupport: international managers made fresh for a test, in a program folder of the test's
// own (so that conversion-table files can be put beside the "program"), and the writing of
// conversion-table files.
#pragma once

#include <cstdint>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "toolbox/system/VIntlManagerRoot.h"

// Swaps the global managers for a private set during its lifetime and puts the former ones back
// afterwards. Construction only prepares the folder, the environment and empty globals; Start
// creates the managers, which leaves room to write table files first.
class FreshIntlManagers {
 public:
  explicit FreshIntlManagers(int32_t lcid = -2) {
    // The process number and a running counter keep test processes and successive instances out of
    // each other's folders.
    fFolder = std::filesystem::temp_directory_path() /
              ("q9-intl-" + std::to_string(::getpid()) + "-" + std::to_string(++sCount));
    std::filesystem::create_directories(fFolder);
    fPreviousCurrent = gCurrentIntlMgr;
    fPreviousRoot = gIntlManagerRoot;
    // Cleared at once, so that the destructor cannot delete the former managers even if Start was
    // never called.
    gCurrentIntlMgr = nullptr;
    gIntlManagerRoot = nullptr;
    ::setenv("Q9_APPLICATION_FOLDER", fFolder.c_str(), 1);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    fLCID = lcid;
  }
  ~FreshIntlManagers() {
    // Must come before the globals are restored, since it would otherwise act on the former
    // managers.
    DeleteIntlManagers();
    gCurrentIntlMgr = fPreviousCurrent;
    gIntlManagerRoot = fPreviousRoot;
    ::unsetenv("Q9_APPLICATION_FOLDER");
    std::filesystem::remove_all(fFolder);
  }
  FreshIntlManagers(const FreshIntlManagers&) = delete;
  FreshIntlManagers& operator=(const FreshIntlManagers&) = delete;

  void Start() { CreateIntlManagers(fLCID); }
  std::filesystem::path LanguageSupport() const {
    auto folder = fFolder / "Q9 Extensions" / "Language Support";
    std::filesystem::create_directories(folder);
    return folder;
  }

 private:
  static inline int sCount = 0;
  std::filesystem::path fFolder;
  VIntlMgr* fPreviousCurrent;
  VIntlManagerRoot* fPreviousRoot;
  int32_t fLCID;
};

// A flat conversion-table file. Single-byte sets give maps byte -> unit; double-byte sets give
// codes (lead * 256 + trail for two bytes) -> unit, the lead bytes flagged.
struct TableFileSpec {
  uint32_t tableSet = 0;
  uint16_t charSize = 1;
  std::map<uint32_t, char16_t> macToUni;
  std::map<uint32_t, char16_t> winToUni;
  std::vector<uint8_t> leadBytes;
};

// Writes into bytes that already exist, so the caller sizes the vector first; bits above the low
// 16 are dropped.
inline void PutBE16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = uint8_t(v >> 8);
  out[at + 1] = uint8_t(v);
}
inline void PutBE32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}

inline std::vector<uint8_t> FlatTable(uint32_t kind, const TableFileSpec& spec, const std::map<uint32_t, char16_t>& map) {
  bool toUni = kind == TbFourCC("macu") || kind == TbFourCC("winu");
  // A 12-byte header precedes the data. To Unicode, a single-byte table has 256 units and two
  // spare bytes (12 + 512 + 2 = 526), and a double-byte one has two rows of 256 flags and 65536
  // units (12 + 512 + 131072 = 131596). From Unicode there is one byte or one 16-bit code for each
  // of the 65536 units.
  size_t size = toUni ? (spec.charSize == 1 ? 526 : 131596) : (spec.charSize == 1 ? 65548 : 131084);
  std::vector<uint8_t> t(size, 0);
  PutBE32(t, 0, kind);
  t[5] = 1;
  PutBE16(t, 8, spec.charSize);
  PutBE16(t, 10, uint32_t(map.size()));
  // Double-byte sets get no such default, so their map has to list the ASCII characters too.
  if (spec.charSize == 1) {  // ASCII maps to itself unless the map says otherwise
    for (uint32_t b = 0; b < 0x80; ++b) {
      if (toUni) PutBE16(t, 12 + 2 * b, b); else t[12 + b] = uint8_t(b);
    }
  }
  if (toUni) {
    // In a double-byte table the units start after the flag rows at 12 and 268.
    size_t units = spec.charSize == 1 ? 12 : 524;
    if (spec.charSize == 2) {
      for (uint8_t lead : spec.leadBytes) t[12 + lead] = 1;
      for (int b = 0; b < 256; ++b) t[268 + b] = 1;
    }
    for (auto [code, unit] : map) PutBE16(t, units + 2 * code, unit);
  } else {
    // The reverse table is indexed by unit: code 0x8E for U+00E9 puts 0x8E at byte 12 + 233 = 245.
    // When several codes share a unit the highest wins, as the map runs in ascending order; units
    // without a code stay 0.
    for (auto [code, unit] : map) {
      if (spec.charSize == 1) {
        t[12 + unit] = uint8_t(code);
      } else {
        PutBE16(t, 12 + 2 * size_t(unit), code);
      }
    }
  }
  return t;
}

inline void WriteTableFile(const std::filesystem::path& path, const TableFileSpec& spec) {
  std::vector<uint8_t> tables[4] = {FlatTable(TbFourCC("macu"), spec, spec.macToUni),
                                    FlatTable(TbFourCC("umac"), spec, spec.macToUni),
                                    FlatTable(TbFourCC("winu"), spec, spec.winToUni),
                                    FlatTable(TbFourCC("uwin"), spec, spec.winToUni)};
  std::vector<uint8_t> file(44, 0);
  PutBE32(file, 0, TbFourCC("UCVT"));
  PutBE32(file, 8, spec.tableSet);
  for (int i = 0; i < 4; ++i) {
    // The offset is the file size before the table is appended: 44 for the first, 44 + 526 = 570
    // for the second of a single-byte set.
    PutBE32(file, 12 + 4 * i, uint32_t(file.size()));
    file.insert(file.end(), tables[i].begin(), tables[i].end());
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}
