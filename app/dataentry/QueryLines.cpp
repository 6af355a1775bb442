/*
 * Converts query lines between their forms: the typed value inside a line, the text a user sees or
 * types, and the bytes of a query file. A line's value is a byte array whose meaning depends on
 * the line's type, so type and value have to change together, as TextToQueryValue does. In memory
 * numbers are in host order, while a file holds them high byte first and reals in 80-bit form.
 * Encoding and decoding work on memory alone; the read and write functions add the file handling
 * around them and answer 0 or an error number.
 */
#include "app/dataentry/QueryLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/core/RealTextConversion.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/ByteSwap.h"
#include "language/commands/DocumentPaths.h"
#include "toolbox/values/DateRec.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int16_t kDateStyle = 4;
constexpr int16_t kTimeStyle = 1;
// The structures' sizes are the file's record sizes, so a change to either structure's layout
// changes the file format.
constexpr int32_t kLineBytes = int32_t(sizeof(QueryLine));
constexpr int32_t kPathBytes = int32_t(sizeof(QueryLinePath));
constexpr int16_t kDamagedFile = -39;  // the end of the file came before the query did
constexpr int16_t kFileError = -36;
constexpr int16_t kFileNotFound = -43;

// The type of a line without a field is included, so that a query saved half finished loads again.
bool KnownType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldText: case kFieldDate: case kQueryTypeNone: case kFieldBoolean: case kFieldInteger:
    case kFieldLong: case kFieldTime: case kFieldLong8: return true;
    default: return false;
  }
}

// Values lie in byte arrays that need not be aligned for T, hence the copy here and in Put.
template <typename T>
T Get(const uint8_t* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
// The argument's type fixes how many bytes are written, so callers cast or name the type where the
// width matters.
template <typename T>
void Put(uint8_t* at, T v) {
  std::memcpy(at, &v, sizeof v);
}

void SwapWord(uint8_t* at) { SwapBytes16(at); }
void SwapLong(uint8_t* at) { SwapBytes32(at); }

// Both the length byte and the characters are cut to the limit; the target needs limit + 1 bytes.
void CopyText(const unsigned char* from, unsigned char* to, int limit) {
  const int n = from[0] > limit ? limit : from[0];
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, size_t(n));
}

void Decimal(int64_t n, unsigned char* text) {
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
  text[0] = uint8_t(length);
  std::memcpy(text + 1, buffer, size_t(length));
}

// A Pascal string has no terminator, so it is copied for strtoll. Reading stops at the first
// character that does not fit: "12abc" gives 12, and text without a number gives 0.
int64_t ReadDecimal64(const unsigned char* text) {
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  return std::strtoll(s.c_str(), nullptr, 10);
}

// A word that could not be read comes back empty and matches nothing; otherwise an empty text
// would count as equal to it.
bool SameWord(const unsigned char* text, int16_t item) {
  unsigned char word[256];
  TbGetIndString(word, kQueryWordsList, item);
  return word[0] != 0 && CompareNames(text, word) == 0;
}

// Whether the line's value is turned between the two byte orders: a field through a path always,
// else only a field the structure has.
bool ValueIsConverted(const QueryLine& line, int16_t queriedTable) {
  if (line.field < 0) return true;
  TbHandle d = GetTableDescriptor(line.table != 0 ? line.table : queriedTable);
  return d && line.field >= 1 && line.field <= DescriptorFieldCount(d);
}

// The value between host order and the file's, in place: every conversion here is its own inverse,
// except the real, which the caller turns each way.
void SwapValueWords(uint8_t type, uint8_t* value) {
  switch (type) {
    case kFieldDate: for (int i = 0; i < 3; ++i) SwapWord(value + 2 * i); break;
    case kFieldBoolean: case kFieldInteger: SwapWord(value); break;
    case kFieldLong: case kFieldTime: SwapLong(value); break;
    case kFieldLong8: SwapBytes64(value); break;
    default: break;
  }
}

}  // namespace

QueryLine EmptyQueryLine(uint8_t conjunction) {
  QueryLine line;
  line.conjunction = conjunction;
  return line;
}

void QueryValueToText(const QueryLine& line, unsigned char* text) {
  // Types without a value and dates that are not valid leave this empty text.
  text[0] = 0;
  const uint8_t* v = line.value;
  switch (line.type) {
    case kFieldAlpha:
    case kFieldText: CopyText(v, text, kQueryLineTextLimit); break;
    case kFieldReal: RealToText(Get<double>(v), text, false); break;
    case kFieldDate: {
      const DateRec date{Get<int16_t>(v), Get<int16_t>(v + 2), Get<int16_t>(v + 4)};
      // An unset date is all zeros and fails here, so it shows as empty. The day is checked
      // against 31 for each month alike.
      const bool valid = date.day >= 1 && date.day <= 31 && date.month >= 1 && date.month <= 12 && date.year > 0;
      if (valid) FormatDate(date, text, kDateStyle);
      break;
    }
    case kFieldBoolean: TbGetIndString(text, kQueryWordsList, Get<int16_t>(v) ? kQueryWordTrue : kQueryWordFalse); break;
    case kFieldInteger: Decimal(Get<int16_t>(v), text); break;
    case kFieldLong: Decimal(Get<int32_t>(v), text); break;
    case kFieldTime: FormatTime(Get<int32_t>(v), text, kTimeStyle); break;
    case kFieldLong8: Decimal(Get<int64_t>(v), text); break;
    default: break;
  }
}

void TextToQueryValue(const unsigned char* text, uint8_t type, QueryLine* line) {
  // The whole array is cleared, since a shorter value would leave bytes of the former one behind,
  // and those would also reach the file.
  std::memset(line->value, 0, sizeof line->value);
  line->type = type;
  uint8_t* v = line->value;
  switch (type) {
    case kFieldAlpha:
    case kFieldText: CopyText(text, v, kQueryLineTextLimit); break;
    case kFieldReal: {
      double x = 0;
      TextToReal(text, &x, false);
      Put(v, x);
      break;
    }
    case kFieldDate: {
      DateRec date{};
      PStringToDate(text, &date);
      Put(v, date.day);
      Put(v + 2, date.month);
      Put(v + 4, date.year);
      break;
    }
    // Whatever is not the word for true counts as false, empty text included.
    case kFieldBoolean: Put<int16_t>(v, SameWord(text, kQueryWordTrue) ? 1 : 0); break;
    case kFieldInteger: Put(v, int16_t(PStringToLong(text))); break;
    case kFieldLong: Put(v, PStringToLong(text)); break;
    case kFieldTime: {
      int32_t seconds = 0;
      PStringToTime(text, &seconds);
      Put(v, seconds);
      break;
    }
    case kFieldLong8: Put(v, ReadDecimal64(text)); break;
    default: break;
  }
}

std::vector<QueryLine> BuildCriteriaFromForm(int16_t table, const std::vector<FormSearchValue>& values) {
  struct Prefix { const char* text; int16_t op; };
  // The two-character prefixes before the one-character ones they start with.
  static constexpr Prefix kPrefixes[] = {{"<=", 6}, {">=", 4}, {"#", 2}, {"<", 5}, {">", 3}, {"=", 1}};
  TbHandle descriptor = GetTableDescriptor(table);
  std::vector<const FormSearchValue*> ordered;
  for (const FormSearchValue& v : values) ordered.push_back(&v);
  // Lines follow the field numbers. The sort is stable, so two values for one field keep the order
  // in which they came.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->field < b->field; });
  std::vector<QueryLine> lines;
  for (const FormSearchValue* v : ordered) {
    const uint8_t type = FieldType(descriptor, v->field);
    if (type != kFieldAlpha && type != kFieldReal && type != kFieldText && type != kFieldDate && type != kFieldBoolean && type != kFieldInteger &&
        type != kFieldLong && type != kFieldTime && type != kFieldLong8)
      continue;
    QueryLine line = EmptyQueryLine(kQueryConjunctionAnd);
    line.field = v->field;
    line.op = kQueryOperatorEqual;
    // A Boolean field takes no operator prefix: it is always compared with "equal", either by its
    // choice or by its text.
    if (type == kFieldBoolean) {
      if (lines.empty()) line.conjunction = 0;
      line.type = type;
      if (v->isBoolean) {
        Put<int16_t>(line.value, v->boolean ? 1 : 0);
      } else {
        unsigned char text[256];
        text[0] = uint8_t(std::min<size_t>(v->text.size(), kQueryLineTextLimit));
        std::memcpy(text + 1, v->text.data(), text[0]);
        TextToQueryValue(text, type, &line);
      }
      lines.push_back(line);
      continue;
    }
    // A field left blank sets no condition. The test comes before the prefix is taken off, so "#"
    // alone still makes a line: operator 2 with an empty value.
    if (v->text.empty()) continue;
    std::string rest = v->text;
    // ">=10" matches ">=" first and becomes operator 4 with the text "10"; if ">" were tried
    // earlier it would give operator 3 and leave "=10". Without a prefix the operator stays
    // "equal".
    for (const Prefix& p : kPrefixes)
      if (rest.compare(0, std::strlen(p.text), p.text) == 0) {
        line.op = p.op;
        rest.erase(0, std::strlen(p.text));
        break;
      }
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(rest.size(), kQueryLineTextLimit));
    std::memcpy(text + 1, rest.data(), text[0]);
    TextToQueryValue(text, type, &line);
    lines.push_back(line);
  }
  return lines;
}

// A value from elsewhere may hold a nonzero word other than 1; after this, true has a single form.
void NormaliseQueryBooleans(std::vector<QueryLine>* lines) {
  for (QueryLine& line : *lines)
    if (line.type == kFieldBoolean) Put<int16_t>(line.value, Get<int16_t>(line.value) != 0 ? 1 : 0);
}

std::vector<uint8_t> EncodeQueryFile(const std::vector<QueryLine>& lines, const std::vector<QueryLinePath>& paths,
                                     int16_t queriedTable) {
  const size_t n = lines.size();
  // The layout is a count word, then all the lines, then all the paths: path i starts at 2 + n *
  // kLineBytes + i * kPathBytes. The zero fill gives a line without a path an empty one.
  std::vector<uint8_t> bytes(2 + n * size_t(kLineBytes + kPathBytes), 0);
  Put(bytes.data(), int16_t(n));
  SwapWord(bytes.data());
  for (size_t i = 0; i < n; ++i) {
    // A copy is converted, so the caller's lines stay in host order.
    QueryLine line = lines[i];
    if (ValueIsConverted(line, queriedTable)) {
      if (line.type == kFieldReal) {
        // The number is taken out before its place is cleared, because the 10-byte form is written
        // over the same bytes.
        const double x = Get<double>(line.value);
        std::memset(line.value, 0, 8);
        DoubleToExtended80(&x, line.value);
      } else {
        SwapValueWords(line.type, line.value);
      }
    }
    uint8_t* at = bytes.data() + 2 + i * size_t(kLineBytes);
    std::memcpy(at, &line, sizeof line);  // a plain layout of fixed-width fields, no pointer
    // The words at 0 and 2 are the field and the table, which DecodeQueryFile turns back by name;
    // the structure must keep them there.
    SwapWord(at + 0);
    SwapWord(at + 2);
    uint8_t* path = bytes.data() + 2 + n * size_t(kLineBytes) + i * size_t(kPathBytes);
    if (i < paths.size()) std::memcpy(path, &paths[i], sizeof(QueryLinePath));
    for (int w = 0; w < kPathBytes / 2; ++w) SwapWord(path + 2 * w);
  }
  return bytes;
}

bool DecodeQueryFile(const uint8_t* bytes, size_t size, int16_t queriedTable, std::vector<QueryLine>* lines,
                     std::vector<QueryLinePath>* paths) {
  lines->clear();
  paths->clear();
  if (size < 2) return false;
  // The high byte comes first: 0 and 3 give 3. A first byte of 128 or more gives a negative count,
  // which is refused next.
  const int32_t n = int16_t((bytes[0] << 8) | bytes[1]);
  // The product is taken in 64 bits so that it cannot overflow. Bytes beyond the last path are
  // ignored.
  if (n < 0 || uint64_t(size - 2) < uint64_t(n) * uint64_t(kLineBytes + kPathBytes)) return false;
  // Everything is read into local vectors and handed over at the end, so a file refused halfway
  // leaves the caller's vectors empty and not partly filled.
  std::vector<QueryLine> read(static_cast<size_t>(n));
  std::vector<QueryLinePath> readPaths(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    QueryLine& line = read[size_t(i)];
    std::memcpy(&line, bytes + 2 + size_t(i) * kLineBytes, sizeof line);
    SwapWord(reinterpret_cast<uint8_t*>(&line.field));
    SwapWord(reinterpret_cast<uint8_t*>(&line.table));
    if (!KnownType(line.type) || line.conjunction > 3) return false;
    // The length byte comes from the file, and later copies rely on it staying within the value
    // array.
    if ((line.type == kFieldAlpha || line.type == kFieldText) && line.value[0] > kQueryLineTextLimit) return false;
    // The field and table words must already be in host order here, since they decide whether the
    // value is converted.
    if (ValueIsConverted(line, queriedTable)) {
      if (line.type == kFieldReal) {
        double x = 0;
        Extended80ToDouble(line.value, &x);
        // The file's real takes 10 bytes and a double 8, so all ten are cleared to leave no
        // remains after it.
        std::memset(line.value, 0, 10);
        Put(line.value, x);
      } else {
        SwapValueWords(line.type, line.value);
      }
    }
    QueryLinePath& path = readPaths[size_t(i)];
    std::memcpy(&path, bytes + 2 + size_t(n) * kLineBytes + size_t(i) * kPathBytes, sizeof path);
    SwapWord(reinterpret_cast<uint8_t*>(&path.count));
    for (int16_t& step : path.steps) SwapWord(reinterpret_cast<uint8_t*>(&step));
    // The count must fit the array of steps, and a negative field and a path go together: a line
    // with one and not the other is refused.
    if (path.count < 0 || path.count > kQueryPathSteps || (line.field < 0) != (path.count > 0)) return false;
  }
  lines->swap(read);
  paths->swap(readPaths);
  return true;
}

int16_t ReadQueryFile(const std::string& path, int16_t queriedTable, std::vector<QueryLine>* lines,
                      std::vector<QueryLinePath>* paths) {
  lines->clear();
  paths->clear();
  TbFileSpec spec{};
  if (TbOSErr e = TbPathToFileSpec(path.c_str(), &spec); e != 0) return e;
  int16_t ref = 0;
  if (TbOSErr e = TbOpenDataFork(&spec, kTbFsRdPerm, &ref); e != 0) return e;
  int32_t length = 0;
  TbOSErr e = TbGetEOF(ref, &length);
  // After an error or for an empty file the buffer is empty; an empty file then fails to decode
  // and answers kDamagedFile.
  std::vector<uint8_t> bytes(e == 0 && length > 0 ? size_t(length) : 0);
  int32_t count = int32_t(bytes.size());
  // Each read is tried once more after an error of the disk.
  if (e == 0 && count > 0 && TbFSRead(ref, &count, bytes.data()) != 0) {
    // The failed read may have moved the position and changed the count, so both are set back
    // before the second try.
    TbSetFPos(ref, 1, 0);
    count = int32_t(bytes.size());
    e = TbFSRead(ref, &count, bytes.data());
  }
  TbCloseFile(ref);
  if (e != 0) return e;
  // The count read is passed and not the file's length, so a short read is seen as an incomplete
  // query.
  if (!DecodeQueryFile(bytes.data(), size_t(count), queriedTable, lines, paths)) return kDamagedFile;
  return 0;
}

// The query is written to a second file that then takes the name of the first, so an existing
// query stays whole until the new one is complete.
int16_t WriteQueryFile(const std::string& path, int16_t queriedTable, const std::vector<QueryLine>& lines,
                       const std::vector<QueryLinePath>& paths) {
  const std::vector<uint8_t> bytes = EncodeQueryFile(lines, paths, queriedTable);
  // The temporary file lies in the same folder, as a rename cannot move a file to another volume.
  const std::string temporary = path + ".q9new";
  TbFileSpec spec{};
  // A spec names a file that does not exist yet as well (-43).
  if (TbOSErr e = TbPathToFileSpec(temporary.c_str(), &spec); e != 0 && e != kFileNotFound) return e;
  // A file left by an interrupted save would make the creation fail. The result is ignored because
  // usually there is none.
  TbDeleteFile(&spec);
  if (TbOSErr e = TbCreateFileSpec(&spec, kProgramCreatorCode, kQueryFileType, 0); e != 0) return e;
  int16_t ref = 0;
  TbOSErr e = TbOpenDataFork(&spec, kTbFsWrPerm, &ref);
  if (e == 0) {
    int32_t count = int32_t(bytes.size());
    e = TbFSWrite(ref, &count, bytes.data());
    if (e == 0 && count != int32_t(bytes.size())) e = kFileError;
    // The contents must reach the disk before the rename; otherwise a crash could leave the final
    // name on an incomplete file.
    if (e == 0 && fsync(TbNativeFileHandle(ref)) != 0) e = kFileError;
    TbCloseFile(ref);
  }
  if (e == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) e = kFileError;
  if (e != 0) {
    TbDeleteFile(&spec);
    return e;
  }
  const size_t slash = path.rfind('/');
  // The folder is the path up to its last slash, or the current one when there is no slash.
  const int folder = open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    // This makes the rename itself last through a crash. The query is already in place, so a
    // failure here is not reported.
    fsync(folder);
    close(folder);
  }
  return 0;
}
