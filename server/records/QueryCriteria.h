// QueryCriteria: the criterion lines of a query, as client and server send them, and their test on a value. A line is 96 bytes: the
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
// Whether a text holds the wildcard (it then matches as a pattern).
bool HasWildcard(const unsigned char* text);

// The typed order every comparison of a line goes through, which the engine's tests of stored records
// share: the order of two values that are not texts (-2 when they do not compare), whether an operator
// holds for an order, and a field's text tested against the line.
int CompareNonTextValues(const LangValue& a, const LangValue& b);
bool OperatorHolds(uint8_t op, int order);
bool TextSatisfies(const uint8_t* text, int32_t length, const CriterionLine& line);
// The orders (bit 0 less, bit 1 equal, bit 2 greater) for which the operator holds.
uint8_t OrdersHolding(uint8_t op);
// A date as one number ordered as CompareNonTextValues orders dates: year, then month, then day.
int64_t DateOrderKey(int16_t day, int16_t month, int16_t year);
// The line's value as the key a field of that packed form compares with; false when
// CompareNonTextValues would find the two of different kinds (the line then holds for no record).
bool KeyOfValue(PackedFixedForm form, const LangValue& v, int64_t* whole, double* real);
