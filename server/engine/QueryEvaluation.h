// QueryEvaluation: the criterion lines of a query tested on the engine's records: the calling
// process's current record, with relations and subrecords followed, and stored records in their
// packed form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/records/QueryCriteria.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/LangValue.h"

// The one record of `related` that a relation field of the table leads to from the record buffer,
// -1 when none (or when no field of the table relates to that table).
int32_t RelatedOneRecord(int16_t table, TbHandle record, int16_t related);
// The first record of the table whose field holds the value (through the field's index, in key
// order, else read one by one), -1 when none.
int32_t FirstRecordWithValue(int16_t table, int16_t field, const LangValue& value);
// The value of a field of a record as the calling process sees it (its transaction's copy, the
// record cache or the data file), without making the record current.
bool RecordFieldValue(int16_t table, int32_t record, int16_t field, LangValue* value);

// The lines from `first` on, strictly from left to right (and, or, except without precedence),
// on the table's current record of the calling process (`table` the queried table): fields of
// the table, fields inside its subtables (any subrecord), fields of a table one of its fields
// relates to, and fields of tables that relate back to it (any of their related records).
bool EvaluateCriteria(int16_t table, const std::vector<CriterionLine>& lines, size_t first);
// The same on records' packed contents, for lines on the table's own fields (false in *decided
// when a line needs the record loaded), made ready once for the many records of a query: the
// lines on fixed-size fields find their field where the record form places it in records of the
// table's present form and compare it there; other lines, and records of another form, read their
// fields one by one. Alphanumeric fields whose characters the form can place are compared in place.
// A fixed-size field whose bytes the form describes is compared as they lie, against the line's
// value made once into the same key: when every line is such, a record costs a load and a compare
// a line.
class StoredRecordTest {
 public:
  StoredRecordTest(int16_t table, const std::vector<CriterionLine>& lines, size_t first);
  bool Evaluate(const uint8_t* packed, int32_t length, bool* decided) const;
  // The same for records every line of which compares in place, with no value made and nothing
  // allocated; the others are left undecided.
  bool EvaluateInPlace(const uint8_t* packed, int32_t length, bool* decided) const;

 private:
  struct Place {
    bool placed = false;
    uint8_t type = 0;
    int32_t offset = 0;
    std::vector<int32_t> lengthWords;  // an alphanumeric field's, as the form's spot gives them
    // Compared in place: the field's bytes as a key, the line's value as the same key, and the
    // orders (bit 0 less, 1 equal, 2 greater) for which the line holds; none when the value is
    // not of the field's kind.
    PackedFixedForm form = PackedFixedForm::kUnknown;
    uint8_t holdsWhen = 0;
    uint8_t conjunction = 0;  // with the result of the lines before, the first line's "and"
    int64_t whole = 0;
    double real = 0;
  };
  bool PlacedHolds(const Place& place, const CriterionLine& line, const uint8_t* packed, int32_t length,
                   bool* read) const;
  static bool CompiledHolds(const Place& place, const uint8_t* packed);
  bool EvaluateCompiled(const uint8_t* packed) const;
  bool EvaluateByLines(const uint8_t* packed, int32_t length, bool present, bool* decided) const;
  bool EvaluateInPlaceByPlaces(const uint8_t* packed, int32_t length, bool* decided) const;
  void MakeRanges();
  bool InRanges(const uint8_t* packed) const;
  // When every line is "and" (or the first) and holds for a range of a 16- or 32-bit whole number,
  // the lines of each field made into one range: a record then costs a load and one compare a field.
  struct WholeRange {
    int32_t offset;
    bool wide;        // 32 bits, else 16
    int64_t least;
    uint64_t width;   // the most minus the least
  };
  std::vector<WholeRange> fRanges;
  bool fByRanges = false;
  bool fNoValueHolds = false;  // two of the ranges leave nothing between them
  int16_t fTable;
  const std::vector<CriterionLine>& fLines;
  size_t fFirst;
  std::vector<Place> fPlaces;  // one per line from fFirst on
  uint8_t fHead[4] = {};
  int32_t fLeastLength = 0;
  void (*fRead)(uint8_t type, const uint8_t* at, LangValue* value) = nullptr;
  bool fPresentForm = false;  // a line's spot was given
  bool fAllCompiled = false;  // every line compares in place
};

// Inline: a scan calls it for every record it holds.
inline bool StoredRecordTest::InRanges(const uint8_t* packed) const {
  if (fNoValueHolds) return false;
  for (const WholeRange& range : fRanges) {
    int64_t value;
    if (range.wide) {
      int32_t v;
      std::memcpy(&v, packed + range.offset, 4);
      value = v;
    } else {
      int16_t v;
      std::memcpy(&v, packed + range.offset, 2);
      value = v;
    }
    if (uint64_t(value - range.least) > range.width) return false;
  }
  return true;
}

inline bool StoredRecordTest::EvaluateInPlace(const uint8_t* packed, int32_t length, bool* decided) const {
  if (!fByRanges) return EvaluateInPlaceByPlaces(packed, length, decided);
  *decided = length >= fLeastLength && std::memcmp(packed, fHead, sizeof fHead) == 0;
  return *decided && InRanges(packed);
}
