// QueryLines: the criteria lines of the query editor (96 bytes each, with a parallel 12-byte path
// record), their values shown and read as text by the field's type, and the query file of type
// 'RECH' that keeps them. In memory a line holds its numbers in host order; the file holds the
// count, the lines and the paths big-endian, except the operator word, which is kept as the writer's
// memory held it (little-endian). A file is read all or nothing: a count, a value length, a type or a
// path that the file cannot hold leaves no line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int32_t kQueryLineValueSize = 84;
constexpr int32_t kQueryLineTextLimit = 80;
constexpr int16_t kQueryPathSteps = 5;
constexpr TbTypeCode kQueryFileType = 0x52454348;  // 'RECH'

struct QueryLine {
  int16_t field = 0;    // negative: minus the field reached through the line's path
  int16_t table = 0;    // 0 for the queried table itself
  int16_t op = 0;       // 0 none, else the operator number
  uint8_t type = 5;     // the field's type; 5 for an empty line
  uint8_t reserved = 0;
  uint8_t value[kQueryLineValueSize] = {};
  uint8_t conjunction = 0;  // with the line before; 0 for the first
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint8_t reserved2 = 0;
};
static_assert(sizeof(QueryLine) == 96);

struct QueryLinePath {
  int16_t count = 0;  // relation steps, 0 when the line needs none
  int16_t steps[kQueryPathSteps] = {};
};
static_assert(sizeof(QueryLinePath) == 12);

constexpr uint8_t kQueryTypeNone = 5;
constexpr uint8_t kQueryConjunctionAnd = 1;
constexpr uint8_t kQueryOperatorEqual = 1;

// The Boolean words of the editor: items 15 (true) and 16 (false) of string list 1060.
constexpr int16_t kQueryWordsList = 1060;
constexpr int16_t kQueryWordTrue = 15;
constexpr int16_t kQueryWordFalse = 16;

// A value typed into a field of a form shown to query by form: a Boolean field's choice, or the
// text of any other field as typed, an operator prefix ("#", "<=", "<", ">=", ">", "=") before the value.
struct FormSearchValue {
  int16_t field = 0;
  bool isBoolean = false;
  bool boolean = false;
  std::string text;
};
// One line per value, in field order: a Boolean's choice as equal to it; any other field's text
// read for its operator prefix (equal without one), the rest (at most 80 characters) read by the
// field's type. Every line is joined by "and". Values of fields the table does not have are left out.
std::vector<QueryLine> BuildCriteriaFromForm(int16_t table, const std::vector<FormSearchValue>& values);

// A line with no field, no operator and no value, joined by the conjunction.
QueryLine EmptyQueryLine(uint8_t conjunction);

// The line's value as text (length-prefixed, at most 255): alpha and text as they are, real in the
// system format, date in style 4 (empty when not valid), Boolean as its word, integers in decimal,
// time in style 1.
void QueryValueToText(const QueryLine& line, unsigned char* text);
// The text read by the type into the line's value (the type stored with it); a Boolean text that
// is not the true word gives false.
void TextToQueryValue(const unsigned char* text, uint8_t type, QueryLine* line);
// Boolean values made exactly 0 or 1.
void NormaliseQueryBooleans(std::vector<QueryLine>* lines);

// The file form of the lines. Values are turned to the file's order only for lines that name an
// existing field of an existing table (or a field through a path); queriedTable stands for table 0.
std::vector<uint8_t> EncodeQueryFile(const std::vector<QueryLine>& lines, const std::vector<QueryLinePath>& paths,
                                     int16_t queriedTable);
// False, with no line, when the bytes are no whole query.
bool DecodeQueryFile(const uint8_t* bytes, size_t size, int16_t queriedTable, std::vector<QueryLine>* lines,
                     std::vector<QueryLinePath>* paths);

// The file at the native path: 0 or the file's error (-39 for a damaged query, no line then).
int16_t ReadQueryFile(const std::string& path, int16_t queriedTable, std::vector<QueryLine>* lines,
                      std::vector<QueryLinePath>* paths);
// Written beside the path, synced and renamed over it, so a crash leaves the old file or the new.
int16_t WriteQueryFile(const std::string& path, int16_t queriedTable, const std::vector<QueryLine>& lines,
                       const std::vector<QueryLinePath>& paths);
