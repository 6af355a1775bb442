// DIF_IE: the Data Interchange Format: a header of three-line items (TABLE, VECTORS for the number
// of records, TUPLES for the values of each, DATA), then per record "-1,0" "BOT" and per value two
// lines ("0,<number>" "V", or "1,0" and a quoted text), ended by "-1,0" "EOD". With the platform 2
// the accented letters of texts are written in the PC code page.
#pragma once

#include <cstdint>
#include <string>

#include "services/importexport/IE.h"

// A header or indicator line is read up to this length, a text's line up to a cell's.
constexpr int32_t kMostDifHeaderLine = 255;

class DIF_IE : public IE {
 public:
  using IE::IE;
  int16_t Recognise() override;
  int16_t AnalyseFile() override;
  int16_t ReadRecord() override;
  int16_t SkipRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override;

  // The 24 accented letters between the Macintosh set and the PC code page.
  static std::string MacToPc(std::string text);
  static std::string PcToMac(std::string text);

  int16_t valuesPerRecord = 0;

 private:
  // A value's two lines: the indicator (the text before the comma of the first), the text after
  // the comma, and the second line; false at the end of the data.
  struct Pair {
    int32_t indicator = 0;
    std::string number;
    std::string second;
  };
  bool ReadPair(Pair* pair, int32_t mostSecond);
  void WriteLine(const std::string& raw);
};
