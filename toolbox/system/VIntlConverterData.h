// VIntlConverterData: the four conversion tables of one table set (Mac to UTF-16, UTF-16 to Mac,
// Windows to UTF-16, UTF-16 to Windows). They come from a conversion-table file mapped read-only
// (flat tables) or, without one, from the tables' resources, copied (compact tables). Shared by
// every manager whose locale selects the set; the tables never change once built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolbox/values/VObject.h"

// What plug-ins are handed for a set: valid until they release the set.
struct ConverterDescriptor {
  uint8_t loaded;
  uint8_t padding;
  const uint8_t* macToUni;
  const uint8_t* uniToMac;
  const uint8_t* uniToWin;
  const uint8_t* winToUni;
};

class VIntlConverterData : public VObject, public IRefCountable {
 public:
  explicit VIntlConverterData(int32_t tableSet);
  ~VIntlConverterData() override;
  VIntlConverterData(const VIntlConverterData&) = delete;
  VIntlConverterData& operator=(const VIntlConverterData&) = delete;

  int16_t GetCharSize() const;
  void GetDescriptor(ConverterDescriptor* descriptor) const;

  int32_t GetTableSet() const { return fTableSet; }
  bool IsLoaded() const { return fLoaded; }
  bool HasTables() const { return fMacToUni && fUniToMac && fWinToUni && fUniToWin; }
  const uint8_t* GetMacToUni() const { return fMacToUni; }
  const uint8_t* GetUniToMac() const { return fUniToMac; }
  const uint8_t* GetWinToUni() const { return fWinToUni; }
  const uint8_t* GetUniToWin() const { return fUniToWin; }
  // The set's table file given up for the resources, and why; empty when none was.
  const std::string& GetRefusedFile() const { return fRefusedFile; }
  const std::string& GetRefusedReason() const { return fRefusedReason; }

 private:
  // Empty when mapped; otherwise why not, and nothing of the file is kept.
  std::string MapTableFile(const char* path);
  void CloseTableFile();
  void CopyTableResources();

  bool fTablesCopied = false;
  bool fLoaded = false;
  int16_t fCharSize = 0;
  int32_t fTableSet;
  const uint8_t* fMacToUni = nullptr;
  const uint8_t* fUniToMac = nullptr;
  const uint8_t* fUniToWin = nullptr;
  const uint8_t* fWinToUni = nullptr;
  void* fView = nullptr;
  size_t fViewSize = 0;
  int fFile = -1;
  std::string fRefusedFile;
  std::string fRefusedReason;
};

// Checks a table's layout against its size, so that the per-character routines can trust it.
// The kinds are the four-character codes of the tables.
// The folder the conversion-table files are found in, with its separator; empty without a program folder.
std::string LanguageSupportFolder();
bool IsValidFlatTable(uint32_t kind, const uint8_t* table, size_t size, int16_t charSize);
bool IsValidCompactTable(uint32_t kind, const uint8_t* table, size_t size);
