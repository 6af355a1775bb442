/*
 * Imports and exports DIF files, in which a header of three-line topics is followed by values of
 * two lines each. Recognise takes the record and value counts from the header and marks where the
 * data starts; AnalyseFile makes the columns from the first record, then rewinds so that
 * ReadRecord delivers that record as data. Records have no fixed length, so reading and skipping
 * both walk pair by pair to the next pair with indicator -1. The export writes the same layout,
 * with "EOD" as its last pair.
 */
#include "services/importexport/DifIE.h"

#include <algorithm>
#include <cstdlib>

#include "language/core/TableDescriptors.h"
#include "services/importexport/DataFileStream.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/SylkIE.h"
#include "services/importexport/TextIE.h"

namespace {

// Macintosh code, PC code.
constexpr uint8_t kAccents[][2] = {
    {136, 133}, {137, 131}, {138, 132}, {142, 130}, {143, 138}, {144, 136}, {145, 137}, {148, 140},
    {149, 139}, {153, 147}, {154, 148}, {158, 150}, {159, 129}, {141, 135}, {229, 182}, {128, 142},
    {230, 210}, {232, 211}, {235, 215}, {236, 216}, {239, 226}, {133, 153}, {243, 234}, {134, 154},
};

// from picks the column to search, 0 for Macintosh codes and 1 for PC codes, and the other column
// gives the result. Codes outside the table stay as they are.
std::string Mapped(std::string text, int from) {
  for (char& c : text)
    for (const auto& pair : kAccents)
      if (uint8_t(c) == pair[from]) {
        c = char(pair[1 - from]);
        // Without this stop a changed byte could match again: 136 becomes 133, which the later
        // pair {133, 153} would turn into 153.
        break;
      }
  return text;
}

// Text without a leading number gives 0, and a number out of range is held at the limit:
// 3000000000 becomes 2147483647.
int32_t LongOf(const std::string& text) {
  const long long n = std::strtoll(text.c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

// Takes at most one quote from each end; a lone quote leaves an empty text, which the second test
// allows for.
std::string Unquoted(std::string text) {
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}

}  // namespace

std::string DIF_IE::MacToPc(std::string text) { return Mapped(std::move(text), 0); }

std::string DIF_IE::PcToMac(std::string text) { return Mapped(std::move(text), 1); }

// The lines "0,12.5" and "V" give indicator 0, number "12.5" and second "V". Without a comma the
// number is empty. On false the pair may be partly filled.
bool DIF_IE::ReadPair(Pair* pair, int32_t mostSecond) {
  std::string first;
  if (!ReadLine(&first, kMostDifHeaderLine)) return false;
  const size_t comma = first.find(',');
  pair->indicator = LongOf(first.substr(0, comma));
  pair->number = comma == std::string::npos ? std::string() : first.substr(comma + 1);
  return ReadLine(&pair->second, mostSecond);
}

int16_t DIF_IE::Recognise() {
  IE::Recognise();
  input->Seek(0);
  bool vectors = false, tuples = false, first = true;
  std::string topic, number, text;
  for (;;) {
    if (!ReadLine(&topic, kMostDifHeaderLine) || !ReadLine(&number, kMostDifHeaderLine) ||
        !ReadLine(&text, kMostDifHeaderLine)) {
      input->Seek(0);
      return kEndOfData;
    }
    // Only the first topic has to be TABLE; later topics of other names are passed over.
    if (first && topic != "TABLE") break;
    first = false;
    const size_t comma = number.find(',');
    const int32_t value = comma == std::string::npos ? 0 : LongOf(number.substr(comma + 1));
    if (topic == "VECTORS") {
      vectors = value >= 0;
      // VECTORS is read as the number of records and TUPLES as the values in each, the same way
      // round as WriteHeader writes them.
      recordCount = value;
    } else if (topic == "TUPLES") {
      tuples = value >= 0 && value <= kMostColumns;
      valuesPerRecord = int16_t(std::clamp(value, 0, kMostColumns));
    } else if (topic == "DATA") {
      // DATA counts only after usable VECTORS and TUPLES; a value count above kMostColumns ends in
      // refusal here.
      if (!vectors || !tuples) break;
      startOfData = input->Position();
      return 0;
    }
  }
  // VECTORS may already have set the count, so a refusal clears it.
  recordCount = 0;
  input->Seek(0);
  return 255;
}

// The first tuple's values make the columns; a value of an unknown indicator still takes a column,
// so that every value of a record keeps its place.
int16_t DIF_IE::AnalyseFile() {
  ForgetBlock();
  settings.columns.clear();
  currentRecord = 0;
  input->Seek(startOfData);
  Pair pair;
  if (ReadPair(&pair, kMostDifHeaderLine) && pair.indicator == -1 && pair.second == "BOT") {
    for (int16_t v = 0; v < valuesPerRecord; ++v) {
      // A first record shorter than the header claims yields only as many columns as it has
      // values.
      if (!ReadPair(&pair, kMostCellCharacters) || pair.indicator == -1) break;
      settings.AppendImportField(pair.indicator == 0 ? uint8_t(kFieldReal) : uint8_t(kFieldAlpha), "", 0);
    }
  }
  input->Seek(startOfData);
  return 0;
}

// A record runs from its BOT to the next "-1" pair; values beyond the columns are dropped, and a
// header that claims more records than the file holds is corrected at the end of the data.
int16_t DIF_IE::ReadRecord() {
  // A count of 0 sets no limit here, and reading goes on until no further "BOT" is found.
  if (recordCount > 0 && currentRecord >= recordCount) return kEndOfData;
  const int32_t element = currentRecord - firstOfBlock;
  Pair pair;
  // The closing pair also has indicator -1, but its second line is "EOD", so it ends the data
  // here.
  if (!ReadPair(&pair, kMostDifHeaderLine) || pair.indicator != -1 || pair.second != "BOT") {
    recordCount = currentRecord;
    return kEndOfData;
  }
  size_t column = 0;
  for (;;) {
    const int64_t start = input->Position();
    if (!ReadPair(&pair, kMostCellCharacters)) break;
    if (pair.indicator == -1) {
      // The pair belongs to the next record or to the end of the data, so it is put back for the
      // next call to find.
      input->Seek(start);
      break;
    }
    if (column < settings.columns.size()) {
      std::string value;
      // A number stands on the pair's first line, a text on its second. Any other indicator leaves
      // the value empty.
      if (pair.indicator == 0) value = pair.number;
      else if (pair.indicator == 1) value = settings.platform == 2 ? PcToMac(Unquoted(pair.second)) : Unquoted(pair.second);
      settings.columns[column]->SetFromText(value, element, previewing);
    }
    ++column;
  }
  // A short record fills its remaining columns with empty text: with five columns and three
  // values, columns 3 and 4 are set empty.
  for (; column < settings.columns.size(); ++column) settings.columns[column]->SetFromText("", element, previewing);
  CountRecord(false);
  return 0;
}

// Walks the pairs as ReadRecord does, since only the next -1 pair shows where a record ends, but
// stores nothing.
int16_t DIF_IE::SkipRecord() {
  Pair pair;
  if (!ReadPair(&pair, kMostDifHeaderLine) || pair.indicator != -1 || pair.second != "BOT") {
    recordCount = currentRecord;
    return kEndOfData;
  }
  for (;;) {
    const int64_t start = input->Position();
    if (!ReadPair(&pair, kMostCellCharacters)) break;
    if (pair.indicator == -1) {
      input->Seek(start);
      break;
    }
  }
  CountRecord(false);
  return 0;
}

void DIF_IE::WriteLine(const std::string& raw) {
  WriteRaw(raw);
  WriteLineEnd();
}

bool DIF_IE::WriteHeader() {
  const std::string records = std::to_string(std::abs(recordCount));
  const std::string values = std::to_string(settings.items.size());
  for (const char* line : {"TABLE", "0,1"}) WriteLine(line);
  WriteLine("\"" + VersionLabel() + "\"");
  // Each topic takes three lines, as Recognise reads them: five records of three items give "0,5"
  // under VECTORS and "0,3" under TUPLES.
  for (const std::string& line : {std::string("VECTORS"), "0," + records, std::string("\"\""), std::string("TUPLES"),
                                  "0," + values, std::string("\"\""), std::string("DATA"), std::string("0,0"),
                                  std::string("\"\"")})
    WriteLine(line);
  return true;
}

bool DIF_IE::WriteRecord(int32_t element) {
  WriteLine("-1,0");
  WriteLine("BOT");
  for (const auto& item : settings.items) {
    std::string text = item->ElementText(element, false);
    // A line break inside a text would end its line.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    switch (item->kind) {
      case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldLong8:
        WriteLine("0," + text);
        WriteLine("V");
        // A number is complete with its "V" line, so it must not reach the quoted form below.
        continue;
      case kFieldAlpha: case 24: case kFieldText:
        if (settings.platform == 2) text = MacToPc(text);
        break;
      default:
        break;
    }
    // All other kinds, dates and booleans included, go out as quoted text under indicator 1; only
    // the text kinds had their accents converted.
    WriteLine("1,0");
    WriteRaw("\"");
    WriteText(text);
    WriteRaw("\"");
    WriteLineEnd();
  }
  return true;
}

// ReadRecord and SkipRecord stop at this pair because its second line is not "BOT".
bool DIF_IE::WriteTrailer() {
  WriteLine("-1,0");
  WriteLine("EOD");
  return true;
}
