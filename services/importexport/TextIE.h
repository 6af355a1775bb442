// TEXT_IE: delimited text, values between field delimiters and records ended by the record
// delimiter; a value that holds a delimiter, a line break or a quote is written between double
// quotes (a quote in it doubled) and read back whole, so that any text makes the round trip.
// FxTEXT_IE: fixed-width text, every value taking its column's width, padded with the fill
// characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/importexport/IE.h"

class IE_Field;

// How a cell ended.
enum : int16_t {
  kCellAtFieldDelimiter = 0,
  kCellAtRecordDelimiter = 1,
  kCellAtMaximum = 2,
  kCellAtEnd = 3,  // the data ended first
};

// The longest cell a column takes: the rest of a longer one is read as the next cell.
constexpr int32_t kMostCellCharacters = 32767;
constexpr int32_t kShortCellCharacters = 255;
constexpr int32_t kMostColumns = 511;

class TEXT_IE : public IE {
 public:
  using IE::IE;
  int16_t AnalyseFile() override;
  int16_t SkipRecord() override;
  int16_t ReadRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override;
  std::string ReaderFault() const override;

  // A cell's text in the program's character set, ended by either delimiter (the field delimiter
  // may be empty), or at the maximum; `stop` says how it ended.
  std::string ReadDelimited(int32_t maximum, const std::string& fieldDelimiter, const std::string& recordDelimiter,
                            int16_t* stop);
  // A cell passed over as ReadDelimited reads it: its length.
  int32_t ScanDelimited(int32_t maximum, const std::string& fieldDelimiter, const std::string& recordDelimiter,
                        int16_t* stop);
  // The rest of a cell that reached the short maximum, up to the longest a column takes.
  std::string ReadLongCell(std::string cell, const std::string& fieldDelimiter, const std::string& recordDelimiter,
                           int16_t* stop);
  // As ReadDelimited, a cell also ending after its third fill character and the run of fills after it.
  std::string ReadPaddedCell(int32_t maximum, int16_t* stop);
  // The kind a cell's text looks like: real, Boolean, time, date or alphanumeric.
  static uint8_t GuessKind(const std::string& text, uint8_t numberFill);
  // Passes over one line; false at the end of the data.
  bool SkipLine();

  // The line of the data file being read (from 1), for what a fault reports.
  int64_t line = 1;
  // Set when a cell began with a quote that never closed: the data are not what they claim.
  bool unterminatedQuote = false;
  int64_t quoteLine = 0;

 protected:
  void GiveCell(IE_Field& column, const std::string& text);
  // The value's text, quoted when it must be, appended to the record.
  void WriteValue(const IE_Field& item, int32_t element, std::string& record);
  // The characters that make a value quoted, for the delimiters of the settings.
  void LearnQuotedCharacters();
  bool skippedMark = false;
  // Buffers kept from record to record: the record, a value's text, the text as written.
  std::string fRecord, fCell, fQuotedCell;

 private:
  std::array<bool, 256> fQuoted{};
  uint8_t fQuotedFor[2] = {0, 0};
  bool fQuotedKnown = false;
};

class FxTEXT_IE : public TEXT_IE {
 public:
  using TEXT_IE::TEXT_IE;
  int16_t Recognise() override;
  int16_t AnalyseFile() override;
  int16_t ReadRecord() override;
  int16_t RetypeColumns() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;

  int32_t recordLength = 0;

 private:
  int64_t CellWidth(int64_t from, int16_t stop) const;
};
