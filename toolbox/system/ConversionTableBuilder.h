// ConversionTableBuilder: the flat and the compact conversion tables of one side (Mac or Windows) of
// a locale's table set, made by probing every UTF-16 unit against the system's own conversion of the
// code page and keeping what survives the way back; and the conversion-table file (".uni") that holds a set's four
// tables, which the international conversion maps at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Flat tables in memory: the 12-byte head (kind, 0, 1, code page, character size, count) and the
// body, 16-bit values in the host's order except the units of a double-byte to-UTF-16 table, which
// are big-endian as in the file. Sizes of the blocks, by direction and character size:
constexpr size_t kFlatToUniSingleBytes = 526;
constexpr size_t kFlatToUniDoubleBytes = 131596;
constexpr size_t kFlatFromUniSingleBytes = 65551;
constexpr size_t kFlatFromUniDoubleBytes = 131086;

// The euro byte of a Mac code page, 0 when it has none.
uint8_t GetEuroByteForMacCodePage(int32_t codePage);

// The two tables of one side; false (both empty, the report untouched) when the locale has no table
// set or the side's code page is not one the system converts or has characters of more than two
// bytes. A code page other than -1 replaces the set's. The report gets "MAC \r\n" or "WIN \r\n",
// then a line per unit that did not survive the way back.
bool BuildFlatTables(int32_t lcid, std::vector<uint8_t>* fromUni, std::vector<uint8_t>* toUni, int32_t macCodePage,
                     int32_t windowsCodePage, bool macSide, bool strict, bool euro, std::string* report);

// The compact tables of one side, 16-bit numbers in the host's order. From UTF-16: the character
// size n, the range count, then each run of units that converted: its first and last unit and one
// entry of w bytes per unit (w = n rounded up to even, the bytes lead first, padded with zeros).
// To UTF-16: n, then for n = 1 the 256 units by byte (0xFFFF where no unit gave the byte, the
// lowest unit where several did); else the entry count and the entries (unit, then the w key bytes)
// sorted by their key bytes, so that the per-character routines find them. False (both empty) when
// the locale has no table set or the system does not convert the side's code page.
bool BuildCompactTables(int32_t lcid, std::vector<uint8_t>* fromUni, std::vector<uint8_t>* toUni,
                        int32_t macCodePage, int32_t windowsCodePage, bool macSide, bool strict, std::string* report);

// A table as it stands in the file (big-endian), which the per-character routines read; empty for
// a table shorter than its head.
std::vector<uint8_t> FlatTableFileForm(const std::vector<uint8_t>& table);

struct ConversionTableSet {
  int32_t tableSet = -1;
  std::vector<uint8_t> macToUni;
  std::vector<uint8_t> uniToMac;
  std::vector<uint8_t> winToUni;
  std::vector<uint8_t> uniToWin;
};

// Writes the set's file, big-endian throughout, through a temporary file renamed over the path, so
// that a failed write leaves what was there. False when a table is missing or the file cannot be
// written.
bool WriteConversionTableFile(const std::string& path, const ConversionTableSet& tables);
