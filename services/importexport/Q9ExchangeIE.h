// _Q9_IE: the system's own exchange format, which moves records between its databases without
// losing their kinds: a big-endian header ("Q9IE", versions, the byte order of the blocks, the
// counts, each field's title and kind), then per record a 32-bit length and one packed language
// value per field.
#pragma once

#include <cstdint>
#include <string>

#include "services/importexport/IE.h"

constexpr uint32_t kExchangeMark = 0x51394945u;  // "Q9IE"
constexpr uint32_t kExchangeVersion = 0x00010001u;

class _Q9_IE : public IE {
 public:
  using IE::IE;
  int16_t Recognise() override;
  int16_t AnalyseFile() override;
  int16_t ReadRecord() override;
  int16_t SkipRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override { return true; }
  std::string ReaderFault() const override { return fault; }

  bool swapBlocks = false;

 private:
  bool ReadBig(uint32_t* value, int bytes);
  void WriteBig(uint32_t value, int bytes);
  // The next record's length, bounded by what the file still holds; false at the end or on a lie.
  bool ReadLength(uint32_t* length);

  std::string fault;
};
