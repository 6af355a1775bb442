// QueryCriteria: the criterion lines of a query and their test on a record. A line is 96 bytes: the
// field (16-bit; negative for a field inside a subtable, whose path the line's 12-byte companion
// holds: a step count and the fields from the table down), the field's table (16-bit), the
// operator (byte 4: 1 equal, 2 not equal, 3 greater, 4 greater or equal, 5 less, 6 less or equal,
// 7 contains, 8 does not contain), the value in the field's type at 6 (84 bytes: a length-prefixed
// text of at most 80 characters, a double, a date's three words, a 16-, 32- or 64-bit integer), its
// kind at 90 (the field type) and the conjunction with the line before at 92 (1 and, 2 or,
// 3 except). Texts compare in the language's order without regard to case, the wildcard standing
// for any run of characters; 64-bit integers compare as signed numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/LangValue.h"

constexpr int32_t kCriterionLineSize = 96;
constexpr int32_t kCriterionPathSize = 12;
constexpr int32_t kCriterionValueSize = 84;
enum : int32_t {
  kLineField = 0,
  kLineTable = 2,
  kLineOperator = 4,
  kLineValue = 6,
  kLineKind = 90,
  kLineConjunction = 92,
};
enum : uint8_t {
  kQueryEqual = 1,
  kQueryNotEqual = 2,
  kQueryGreater = 3,
  kQueryGreaterOrEqual = 4,
  kQueryLess = 5,
  kQueryLessOrEqual = 6,
  kQueryContains = 7,
  kQueryNotContains = 8,
};
enum : uint8_t {
  kConjunctionNone = 0,
  kConjunctionAnd = 1,
  kConjunctionOr = 2,
  kConjunctionExcept = 3,
};
constexpr unsigned char kQueryWildcard = '@';

struct CriterionLine {
  int16_t field = 0;
  int16_t table = 0;
  uint8_t op = 0;
  uint8_t conjunction = 0;
  uint8_t kind = 0;
  LangValue value;
  std::vector<int16_t> path;  // a subtable field's steps: subtable fields, then the field
};

// The lines of a request (with their companions, or none); false for a line that cannot be read.
bool DecodeCriteria(const uint8_t* lines, int32_t count, const uint8_t* companions, std::vector<CriterionLine>* out);
// Fills a 96-byte line (the companion, when given, with the path).
void EncodeCriterionLine(const CriterionLine& line, uint8_t* bytes, uint8_t* companion);

// Whether a field value satisfies the line's operator and value (false for kinds that do not compare).
bool ValueSatisfies(const LangValue& field, uint8_t fieldType, const CriterionLine& line);
// The order of two values of one kind (texts by their primary order): -1, 0, 1, or -2 when they do
// not compare.
int CompareLangValues(const LangValue& a, const LangValue& b);
// The one record of `related` that a relation field of the table leads to from the record buffer,
// -1 when none (or when no field of the table relates to that table).
int32_t RelatedOneRecord(int16_t table, TbHandle record, int16_t related);
// The first record of the table whose field holds the value (through the field's index, in key
// order, else read one by one), -1 when none.
int32_t FirstRecordWithValue(int16_t table, int16_t field, const LangValue& value);
// Whether a text holds the wildcard (it then matches as a pattern).
bool HasWildcard(const unsigned char* text);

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
