/*
 * Replaces the references in form texts by values that the caller's ReferenceSources supply. The
 * string and length-prefixed variants both end in the block expansion, which cuts out one
 * reference, has ReferenceValue work out its text and inserts that at the same place.
 * ReferenceValue tries a field first and a variable second, and a value read from either is
 * written by FormatForDisplay. As the scan restarts at the front after each insertion, a limit set
 * beforehand ends values that refer to themselves. DefaultCodeText stands apart: it handles the
 * "#" codes and uses no sources.
 */
#include "forms/runtime/TextReferences.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "forms/runtime/StringListReferences.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/DisplayFormats.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int16_t kLanguageSymbols = 104;  // items 2 and 3: the table delimiters
// The characters used of a whole reference, of the part before its ";" and of a table or variable
// name. What lies beyond is ignored, not refused; text to be formatted is also cut to
// kMostExpression.
constexpr size_t kMostReference = 255, kMostExpression = 80, kMostName = 31;
constexpr int32_t kPassesPerReference = 5;
constexpr char kLozenge = char(215);
constexpr std::string_view kInterprocessPrefix = "<>";

// The position of the ">" that closes the "<" at start, npos when none does.
size_t MatchingClose(const std::string& text, size_t start) {
  // Pairs are counted so that an interprocess name stays whole: in "<<>v>" the depth runs 1, 2, 1,
  // 0, so the last ">" closes and "<>v" is the reference. start must be the position of a "<".
  int32_t depth = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] == '<') ++depth;
    else if (text[i] == '>' && --depth == 0) return i;
  }
  return std::string::npos;
}

// The buffer starts zeroed and an empty item gives the fallback, because an empty delimiter would
// be found at position 0 of every expression.
std::string Delimiter(int16_t item, const char* fallback) {
  unsigned char text[256] = {0};
  GetIndexedString(text, kLanguageSymbols, item);
  return text[0] ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string(fallback);
}

std::string PText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }


// tolower needs the value of an unsigned char; without the casts a character above 127 could reach
// it as a negative number.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// A decimal number that converts back to the same text, between 1 and most; 0 otherwise.
int16_t NumberNamed(const std::string& text, int32_t most) {
  // Five digits are enough for any int16_t and keep stoi in range. The conversion back refuses
  // leading zeros, so "007" gives 0.
  if (text.empty() || text.size() > 5) return 0;
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  const int32_t n = std::stoi(text);
  return std::to_string(n) == text && n >= 1 && n <= most ? int16_t(n) : 0;
}

// Names win over numbers: a table named "2" is found before table number 2. A text that is neither
// gives the form's table, not a failure.
int16_t TableNamed(const std::string& text, int16_t formTable) {
  const int16_t count = PropertiesTableCount();
  for (int16_t t = 1; t <= count; ++t) {
    unsigned char name[256] = {0};
    StructureTableName(t, name);
    if (SameName(PText(name), text)) return t;
  }
  const int16_t n = NumberNamed(text, count);
  return n ? n : formTable;
}

// Names come first here too, but a text that matches nothing gives 0, meaning no field.
int16_t FieldNamed(int16_t table, const std::string& text) {
  TbHandle descriptor = table > 0 ? TableDescriptor(table) : nullptr;
  if (!descriptor) return 0;
  const int16_t count = DescriptorFieldCount(descriptor);
  for (int16_t f = 1; f <= count; ++f) {
    unsigned char name[256] = {0};
    DescriptorFieldName(descriptor, f, name);
    if (SameName(PText(name), text)) return f;
  }
  return NumberNamed(text, count);
}

// Whole numbers below 1e15 get no decimals or exponent, so 3.0 gives "3"; others keep up to 15
// significant digits.
std::string NumberText(double number) {
  char text[64];
  if (number == std::floor(number) && std::fabs(number) < 1e15) std::snprintf(text, sizeof text, "%.0f", number);
  else std::snprintf(text, sizeof text, "%.15g", number);
  return text;
}

// Four digits at most keep the result within int16_t; an empty, longer or non-digit format gives
// style 0.
int16_t StyleNumber(const std::string& format) {
  return format.empty() || format.size() > 4 || format.find_first_not_of("0123456789") != std::string::npos
             ? 0
             : int16_t(std::stoi(format));
}

// The format routines change a length-prefixed text in place, so the text is cut to 80 characters
// first. Without a format it comes back at full length.
std::string Formatted(const std::string& text, const std::string& format, bool number) {
  if (format.empty()) return text;
  unsigned char p[256], f[256];
  ToPString(text.substr(0, kMostExpression), p, kMostExpression);
  ToPString(format, f, 255);
  if (number) FormatNumberText(p, f);
  else FormatAlphaText(p, f);
  return PText(p);
}

// A field reference: the table part, then the field; false when it names no field with a value.
bool FieldReference(std::string expression, const std::string& format, const ReferenceSources& sources,
                    std::string* out) {
  if (!sources.field || DescriptorTableCount() <= 0) return false;
  // With "?" the answer is a name from the structure, not a value, so no record is read; when the
  // field part matches nothing, the table's name is given.
  const bool displayName = !expression.empty() && expression[0] == '?';
  if (displayName) expression.erase(0, 1);
  int16_t table = sources.formTable;
  const std::string open = Delimiter(2, "["), close = Delimiter(3, "]");
  const size_t opened = expression.find(open);
  // "[Orders]Total" loses "[", then "Orders" is looked up and "Orders]" removed, which leaves
  // "Total" as the field. Anything before the opening delimiter is dropped, and without a closing
  // one the form's table stays in force.
  if (opened != std::string::npos) {
    expression.erase(0, opened + open.size());
    const size_t closed = expression.find(close);
    if (closed != std::string::npos) {
      table = TableNamed(expression.substr(0, std::min(closed, kMostName)), sources.formTable);
      expression.erase(0, closed + close.size());
    }
  }
  const int16_t field = FieldNamed(table, expression);
  if (displayName) {
    unsigned char name[256] = {0};
    if (field) DescriptorFieldName(TableDescriptor(table), field, name);
    else StructureTableName(table, name);
    *out = PText(name);
    return true;
  }
  LangValue value;
  // False makes ReferenceValue try the same expression as a variable.
  if (!field || !sources.field(table, field, value)) return false;
  FormatForDisplay(value, format, out, nullptr);
  return true;
}

}  // namespace

namespace {

// Between a Boolean format's text for true and its text for false.
constexpr char kFormatSeparator = ';';

// A date's or time's style: a code byte below 32 as it is, else the format's digits.
int16_t StyleOfFormat(const std::string& format) {
  // Digits start at character code 48, so a code byte cannot be mistaken for one: the byte 4 and
  // the text "4" both give style 4.
  if (!format.empty() && uint8_t(format[0]) < 32) return int16_t(uint8_t(format[0]));
  return StyleNumber(format);
}

// "Yes;No" gives "Yes" for true and "No" for false. A format without the separator is ignored.
std::string BooleanText(bool on, const std::string& format) {
  const size_t separator = format.find(kFormatSeparator);
  if (separator != std::string::npos) return on ? format.substr(0, separator) : format.substr(separator + 1);
  unsigned char text[256] = {0};
  GetIndexedString(text, kBooleanTextsList, on ? 2 : 1);
  return PText(text);
}

// The number types return from the first switch while *number is true; every other type reaches
// the second with it false. FormatForDisplay takes the alignment from this flag.
std::string ShownText(const LangValue& value, const std::string& format, bool* number) {
  *number = true;
  switch (value.tag) {
    case kLangReal: return Formatted(NumberText(value.real), format, true);
    case kLangLong: return Formatted(std::to_string(value.longValue), format, true);
    case kLangInteger: return Formatted(std::to_string(value.integer), format, true);
    case kLangLong8: return Formatted(std::to_string(value.long8), format, true);
    default: break;
  }
  *number = false;
  switch (value.tag) {
    case kLangBoolean: return BooleanText(value.boolean != 0, format);
    case kLangDate: {
      unsigned char text[256] = {0};
      FormatDate(DateRec{value.date.day, value.date.month, value.date.year}, text, StyleOfFormat(format));
      return PText(text);
    }
    case kLangTime: {
      if (!format.empty()) {
        unsigned char text[256] = {0};
        // Only the low three bits pick the time style, so a format of "9" acts as 1.
        FormatTime(value.longValue, text, int16_t(StyleOfFormat(format) & 7));
        return PText(text);
      }
      char text[32];
      // Without a format 3661 seconds show as 01:01:01.
      const int32_t s = value.longValue;
      std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
      return text;
    }
    default: {
      const uint8_t* chars = nullptr;
      int32_t length = 0;
      if (!LangValueText(value, &chars, &length)) return std::string();
      return Formatted(std::string(reinterpret_cast<const char*>(chars), size_t(length)), format, false);
    }
  }
}

}  // namespace

bool FormatForDisplay(const LangValue& value, const std::string& format, std::string* text, int16_t* alignment) {
  bool number = false;
  *text = ShownText(value, format, &number);
  if (alignment) *alignment = number ? kAlignRight : kAlignDefault;
  return number || !text->empty();
}

// A quick test that does not check the pairing; "<<a>" passes too, and the expansion then finds
// the pair that closes.
bool TextHasReference(const std::string& text) {
  const size_t open = text.find('<');
  return open != std::string::npos && text.find('>', open + 1) != std::string::npos;
}

// Counts every "<" before the last ">", so "<<>v>" counts as 2. The count only sets the pass
// limit, where a number too high does no harm.
int32_t CountTextReferences(const std::string& text) {
  int32_t count = 0;
  const size_t last = text.rfind('>');
  if (last == std::string::npos) return 0;
  for (size_t i = 0; i < last; ++i) count += text[i] == '<';
  return count;
}

// Nesting is not followed here: "a<b<c>d>e" becomes "ad>e". A "<" with no ">" after it is kept
// together with the rest of the text.
std::string StripTextReferences(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('<', i);
    const size_t close = open == std::string::npos ? open : text.find('>', open + 1);
    if (close == std::string::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, open - i);
    i = close + 1;
  }
  return out;
}

bool InsertIntoTextBlock(int32_t length, const void* source, TbHandle block, int32_t position) {
  if (length <= 0 || !block || !source) return false;
  const int32_t size = TbGetHandleSize(block);
  // A position equal to the size appends. The sum is taken in 64 bits so that the overflow check
  // cannot itself overflow.
  if (position < 0 || position > size || int64_t(size) + length > INT32_MAX) return false;
  TbSetHandleSize(block, size + length);
  if (TbMemError() != 0 || TbGetHandleSize(block) != size + length) return false;
  // The pointer is read only after the resize, which may have moved the block. The tail then
  // shifts with memmove because its old and new places can overlap.
  char* bytes = *block;
  std::memmove(bytes + position + length, bytes + position, size_t(size - position));
  std::memcpy(bytes + position, source, size_t(length));
  return true;
}

namespace {

std::string BlockText(TbHandle block) {
  const int32_t size = TbGetHandleSize(block);
  if (size <= 0) return std::string();
  return std::string(*block, size_t(size));
}

// The block holds the text again, shrunk to it (a shrink never fails).
void SetBlockText(TbHandle block, const std::string& text) {
  TbSetHandleSize(block, int32_t(text.size()));
  if (!text.empty()) std::memcpy(*block, text.data(), text.size());
}

// The text a reference (between its "<" and ">") stands for; empty when it names nothing.
std::string ReferenceValue(const std::string& reference, const ReferenceSources& sources) {
  // Only the first ";" separates, so "Paid;Yes;No" reads Paid with the format "Yes;No", which a
  // Boolean needs whole.
  const size_t semicolon = reference.find(';');
  const std::string format = semicolon == std::string::npos ? std::string() : reference.substr(semicolon + 1);
  std::string expression = reference.substr(0, std::min(semicolon, kMostExpression));
  std::string value;
  if (FieldReference(expression, format, sources, &value)) return value;
  // A leading lozenge is rewritten as "<>" so that one test recognises both spellings; the prefix
  // is then removed, as the lookup gets it as a flag.
  if (!expression.empty() && expression[0] == kLozenge) expression.replace(0, 1, kInterprocessPrefix);
  const bool interprocess = expression.compare(0, kInterprocessPrefix.size(), kInterprocessPrefix) == 0;
  if (interprocess) expression.erase(0, kInterprocessPrefix.size());
  // One length byte and 31 characters fill the buffer exactly.
  unsigned char name[32];
  ToPString(expression, name, kMostName);
  LangValue read;
  if (sources.variable && sources.variable(name, interprocess, read)) FormatForDisplay(read, format, &value, nullptr);
  return value;
}

}  // namespace

void ExpandTextReferences(TbHandle block, const ReferenceSources& sources) {
  if (!block) return;
  // Two references allow 10 passes. A variable whose value contains its own reference would
  // otherwise be expanded forever; at the limit the remaining pairs are stripped instead. With a
  // count of 0 the first pass ends the work and leaves the text as it is.
  const int32_t limit = kPassesPerReference * CountTextReferences(BlockText(block));
  for (int32_t pass = 0;; ++pass) {
    std::string text = BlockText(block);
    if (pass >= limit) {
      SetBlockText(block, StripTextReferences(text));
      return;
    }
    // A "<" that never closes is skipped, not treated as an error: in "a < b <v>" the first finds
    // no partner and the scan moves on to "<v>". When no pair is left, such lone characters stay
    // in the text.
    size_t open = text.find('<'), close = std::string::npos;
    while (open != std::string::npos && (close = MatchingClose(text, open)) == std::string::npos)
      open = text.find('<', open + 1);
    if (open == std::string::npos) return;
    const std::string reference = text.substr(open + 1, std::min(close - open - 1, kMostReference));
    // The whole reference goes, even if only its first 255 characters are evaluated. It leaves the
    // block before the value is looked up, so a reference that names nothing simply disappears and
    // open is still the right place to insert.
    text.erase(open, close - open + 1);
    SetBlockText(block, text);
    // A bare "<>" is removed and stands for nothing, but uses up a pass.
    if (reference.empty()) continue;
    // A value the block cannot grow for is dropped; the passes go on.
    const std::string value = ReferenceValue(reference, sources);
    InsertIntoTextBlock(int32_t(value.size()), value.data(), block, int32_t(open));
  }
}

std::string ExpandTextReferences(const std::string& source, const ReferenceSources& sources) {
  if (!TextHasReference(source)) return source;
  TbHandle block = TbNewHandle(int32_t(std::min<size_t>(source.size(), INT32_MAX)));
  // Without the memory for its block the text shows as stored.
  if (!block) return source;
  // The handle's size is the number of bytes copied, so the copy cannot run past the block.
  if (!source.empty()) std::memcpy(*block, source.data(), size_t(TbGetHandleSize(block)));
  ExpandTextReferences(block, sources);
  std::string expanded = BlockText(block);
  TbDisposeHandle(block);
  return expanded;
}

void ExpandPStringReferences(unsigned char* text, int32_t maximum, const ReferenceSources& sources, bool stringList) {
  std::string expanded(reinterpret_cast<const char*>(text + 1), text[0]);
  // The list item is fetched before the expansion, so references inside the item are expanded as
  // well.
  if (stringList && expanded.size() > 1 && expanded[0] == ':') ResolveStringListReference(expanded);
  expanded = ExpandTextReferences(expanded, sources);
  // The clamp keeps the length within its single byte. The caller's buffer must hold maximum
  // characters plus that byte.
  const size_t kept = std::min<size_t>(expanded.size(), size_t(std::clamp<int32_t>(maximum, 0, 255)));
  text[0] = uint8_t(kept);
  std::memcpy(text + 1, expanded.data(), kept);
}

int16_t DefaultCodeText(std::string& text, int16_t table) {
  constexpr int16_t kDefaultDateStyle = 4, kDefaultTimeStyle = 1;
  const size_t hash = text.find('#');
  // A "#" at the very end has no letter and is no code. Only the first "#" is looked at, so "#x
  // #D" stays unchanged.
  if (hash == std::string::npos || hash + 1 >= text.size()) return kLangText;
  const char code = char(std::toupper(static_cast<unsigned char>(text[hash + 1])));
  unsigned char produced[256] = {0};
  int16_t type = kLangText;
  DateRec today{};
  int32_t seconds = 0;
  switch (code) {
    case 'D':
      VSystem::GetCurrentDateTime(&today, &seconds);
      FormatDate(today, produced, kDefaultDateStyle);
      type = kLangDate;
      break;
    case 'H':
      VSystem::GetCurrentDateTime(&today, &seconds);
      FormatTime(seconds, produced, kDefaultTimeStyle);
      type = kLangTime;
      break;
    // The type stays kLangText here although the text produced is a number.
    case 'N': {
      const std::string number = std::to_string(AskNextSequenceNumber(table));
      produced[0] = uint8_t(number.size());
      std::memcpy(produced + 1, number.data(), number.size());
      break;
    }
    default: return kLangText;
  }
  // The two code characters give way to the result and the text around them stays: with sequence
  // number 12, "Nr #N" becomes "Nr 12".
  text.replace(hash, 2, reinterpret_cast<const char*>(produced + 1), produced[0]);
  return type;
}
