// ConversionTablesFuzz: a conversion-table file from outside, found in the language-support folder
// beside the program and mapped by the converter data of its set, which checks every table before
// it is used; when it is taken, every byte and every unit goes through its tables. The input's head
// is made a table file's (its magic, its set among the seventeen), so that mutations reach the
// tables. The seeds are the files the table builder writes for a single-byte and a double-byte set.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "toolbox/system/ConversionTableBuilder.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/values/IntlCharRoutines.h"

namespace {

constexpr size_t kHeadSize = 12;

std::string TableFolder() { return FuzzScratchFolder() + "/Q9 Extensions/Language Support"; }

std::vector<uint8_t> BuiltFile(int32_t lcid) {
  ConversionTableSet set;
  set.tableSet = GetTableSetForLocale(lcid);
  std::string report;
  BuildFlatTables(lcid, &set.uniToMac, &set.macToUni, -1, -1, true, false, true, &report);
  BuildFlatTables(lcid, &set.uniToWin, &set.winToUni, -1, -1, false, false, false, &report);
  const std::string path = FuzzScratchFolder() + "/seed.uni";
  std::vector<uint8_t> bytes;
  if (WriteConversionTableFile(path, set)) bytes = ReadFuzzScratchFile(path);
  std::filesystem::remove(path);
  return bytes;
}

void ConvertThrough(const VIntlConverterData& data) {
  const bool doubleByte = data.GetCharSize() == 2;
  uint8_t bytes[256];
  for (int b = 0; b < 256; ++b) bytes[b] = uint8_t(b);
  for (const uint8_t* table : {data.GetMacToUni(), data.GetWinToUni()}) {
    char16_t units[256];
    const uint8_t* source = bytes;
    char16_t* destination = units;
    ConvertTextToUni(doubleByte ? FlatDoubleByteToUniChar : FlatSingleByteToUniChar, table, &source, &destination,
                     units + 256, 256);
  }
  std::vector<char16_t> all(0x10000);
  for (size_t u = 0; u < all.size(); ++u) all[u] = char16_t(u);
  std::vector<uint8_t> out(2 * all.size());
  for (const uint8_t* table : {data.GetUniToMac(), data.GetUniToWin()}) {
    const char16_t* source = all.data();
    uint8_t* destination = out.data();
    ConvertTextFromUni(doubleByte ? UniCharToFlatDoubleByte : UniCharToFlatSingleByte, table, 0, &source,
                       &destination, out.data() + out.size(), int32_t(all.size()));
  }
}

}  // namespace

void FuzzStartUp() {
  ::setenv("Q9_APPLICATION_FOLDER", FuzzScratchFolder().c_str(), 1);
  std::filesystem::create_directories(TableFolder());
  StartSystemForFuzzing();
}

std::vector<FuzzSeed> FuzzSeeds() { return {{"western", BuiltFile(0x0409)}, {"japanese", BuiltFile(0x0411)}}; }

void FuzzOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  int32_t set = 0;
  if (file.size() >= kHeadSize) {
    const uint8_t magic[4] = {'U', 'C', 'V', 'T'};
    std::memcpy(file.data(), magic, 4);
    set = int32_t(file[11] % kIntlTableSetCount);
    std::memset(file.data() + 8, 0, 3);
    file[11] = uint8_t(set);
  }
  WriteFuzzScratchFile("Q9 Extensions/Language Support/input.uni", file.data(), file.size());
  VIntlConverterData converter(set);
  if (converter.IsLoaded()) ConvertThrough(converter);
}
