// DBF_IE: dBASE-style tables without a memo file (version byte 3): a little-endian header with one
// 32-byte descriptor per field, then fixed-length records of text, each opened by a deletion byte,
// and a final byte 26. Texts pass through two 256-byte tables: the Macintosh set to the ANSI code
// page on export and back on import.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/importexport/IE.h"

constexpr int32_t kDbfHeaderBytes = 32;
constexpr int32_t kDbfDescriptorBytes = 32;
constexpr uint8_t kDbfEndOfDescriptors = 13;
constexpr uint8_t kDbfLiveRecord = 32;
constexpr uint8_t kDbfEndOfFile = 26;

class DBF_IE : public IE {
 public:
  explicit DBF_IE(IE_Settings& settings);
  int16_t Recognise() override;
  int16_t AnalyseFile() override;
  int16_t ReadRecord() override;
  int16_t SkipRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override;

  int16_t fieldCount = 0;
  uint16_t recordLength = 0;

 private:
  struct FieldShape {
    char type = 'C';
    uint8_t width = 0;
    uint8_t decimals = 0;
  };
  // The shape an export item takes in the file.
  static FieldShape ShapeOf(const class IE_Field& item);
  void WriteMapped(const std::string& bytes, bool stopAtZero);
  std::string ReadMapped(int32_t count);
  std::string ReadBytes(int32_t count);

  // The import's table made the inverse of the export's, in memory: the program's resources are
  // not written while it runs.
  void BuildDBFImportTable();

  std::array<uint8_t, 256> toFile{};    // the export's table
  std::array<uint8_t, 256> fromFile{};  // its inverse, the import's
  std::vector<FieldShape> fields;       // an import file's, in record order
  int32_t declaredRecords = 0;
  int32_t recordsPassed = 0;  // records of the file read, deleted ones included
  std::string fRecord, fWhole;  // an export's record and value, kept from record to record
  std::vector<FieldShape> fShapes;  // the export's items' shapes, as its header wrote them
};
