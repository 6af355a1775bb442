/*
 * Writes the token records of a line back as styled text. GetText reads the stream record by
 * record and Write picks the spelling and style class of each, building it in a Pascal string of
 * at most 255 bytes; Run then puts a style marker and the converted characters at the end of
 * fText. Text therefore accumulates in the object until Reset, which also brings in the next
 * stream. The kind of the first record is read ahead, so indentation can be asked for before any
 * text is written. PlainText undoes the styling by skipping the markers.
 */
#include "design/methods/CTokens2Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "design/methods/ExternalReferences.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/NameTranslation.h"
#include "design/methods/TwoByteSymbols.h"
#include "language/core/MethodCode.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/StringLocale.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int32_t kTokenTextLimit = 255;
constexpr uint8_t kLastOperator = 24;

// The list item of each operator code's symbol: list 104 below 100, list 404 from 100.
constexpr int16_t kOperatorItems[kLastOperator + 1] = {16, 17, 19, 18, 21, 22, 23, 25, 26, 27, 20, 28, 29,
                                                       24, 30, 31, 35, 36, 101, 102, 103, 104, 105, 106, 107};

// These codes are written with a separator on each side; the others, 19 among them, are written
// tight.
bool SpacedOperator(uint8_t code) { return code == 8 || code == 9 || code == 18 || (code >= 20 && code <= 24); }

// What does not fit in 255 bytes is dropped without notice; the limit also keeps the length byte
// from wrapping to 0.
void Add(unsigned char* text, const unsigned char* more) {
  for (int i = 1; i <= more[0] && text[0] < kTokenTextLimit; ++i) text[++text[0]] = more[i];
}

void AddChar(unsigned char* text, uint8_t c) {
  if (text[0] < kTokenTextLimit) text[++text[0]] = c;
}

void AddString(unsigned char* text, const std::string& s) {
  for (char c : s) AddChar(text, uint8_t(c));
}

// Operator code 18, for example, has item 101 and so takes symbol 1 of the second list.
void Symbol(int16_t item, unsigned char* text) {
  if (item >= 100) MoreSymbol(int16_t(item - 100), text);
  else LanguageSymbol(item, text);
}

// A text constant's characters with the escapes that read back to them; the bytes of a two-byte
// character are never escaped.
void EscapedText(const unsigned char* value, unsigned char* out) {
  static const char kHex[] = "0123456789abcdef";
  const bool twoByte = TwoByteScript();
  for (int i = 1; i <= value[0]; ++i) {
    // Five bytes must remain: the longest escape, such as \x1b, takes four and the closing quote
    // one. Otherwise the rest of the value is left out, so an escape is never split.
    if (kTokenTextLimit - out[0] < 5) break;
    const uint8_t c = value[i];
    // The second byte of a pair can have the value of a backslash, so the pair must be copied
    // before the tests below see it.
    if (twoByte && CharacterBytes(value + i, value + value[0] + 1) == 2) {
      AddChar(out, c);
      AddChar(out, value[++i]);
      continue;
    }
    if (c >= 32 && c != '"' && c != '\\') {
      AddChar(out, c);
      continue;
    }
    AddChar(out, '\\');
    switch (c) {
      case '\t': AddChar(out, 't'); break;
      case '\n': AddChar(out, 'n'); break;
      case '\r': AddChar(out, 'r'); break;
      case '"':
      case '\\': AddChar(out, c); break;
      default:
        AddChar(out, 'x');
        // Only codes below 32 get here, so the high digit is 0 or 1: 27 gives 1, then 27 & 15 =
        // 11, which is b, hence \x1b.
        AddChar(out, c >= 16 ? '1' : '0');
        AddChar(out, uint8_t(kHex[c & 15]));
    }
  }
}

// The longest number the tokenisers read whole: they take at most 80 characters of a number word.
constexpr size_t kRealWordLimit = 80;
constexpr int kMantissaBits = 53;
constexpr int kHalfPowerLimit = 537;  // 2^537 and 1/2^537 are normal: dividing by each loses nothing

// A real constant written so that the tokeniser reads back the same double. The shortest digits
// that read back to it, in plain decimal form, since a word with an exponent is a name there. A
// number whose plain form is longer than a number word is written as its exact binary form
// m * 2^e in parentheses: every step of it is exact, so it evaluates to the same double.
void ConstantRealText(double x, unsigned char* text) {
  text[0] = 0;
  // The text stays empty, and Run then writes neither marker nor characters.
  if (std::isnan(x)) return;
  // Negative zero fails the second test and keeps its sign through to_chars, which writes "-0".
  if (std::signbit(x) && x != 0) {
    AddChar(text, '-');
    x = -x;
  }
  // 2^1024 lies just beyond the largest double, so working it out in doubles gives infinity again.
  if (std::isinf(x)) {
    AddString(text, "(2^1024)");
    return;
  }
  // Room for the longest fixed forms: the largest double has 309 digits, and 5e-324 takes 326
  // characters.
  char digits[400];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed);
  std::string plain(digits, r.ec == std::errc() ? r.ptr : digits);
  if (!plain.empty() && plain.size() <= kRealWordLimit) {
    // to_chars writes a point whatever the locale, so 0.5 becomes 0,5 where the separator is a
    // comma. A separator outside ASCII is not put in, and the point stays.
    const char16_t separator = CurrentStringLocale().decimalSeparator;
    for (char& c : plain)
      if (c == '.' && separator != 0 && separator < 0x80) c = char(separator);
    AddString(text, plain);
    return;
  }
  int e = 0;
  // frexp gives a fraction from 0.5 up to 1, and 53 bits hold the whole mantissa, so the cast
  // loses nothing. For 2^300 the fraction is 0.5 and e is 301; m becomes 2^52 and e 248, which the
  // loop reduces to 1 and 300, written (1*(2^300)).
  int64_t m = int64_t(std::ldexp(std::frexp(x, &e), kMantissaBits));
  e -= kMantissaBits;
  // The loop ends because m is not 0: zero has already been written in its plain form.
  while (m % 2 == 0) {
    m /= 2;
    ++e;
  }
  const std::string mantissa = std::to_string(m);
  // The smallest double, 2^-1074, arrives with m = 1 and e = -1074. A single 2^1074 would
  // overflow, so it is written as two divisions by 2^537.
  if (e >= 0) AddString(text, "(" + mantissa + "*(2^" + std::to_string(e) + "))");
  else if (-e <= kHalfPowerLimit) AddString(text, "(" + mantissa + "/(2^" + std::to_string(-e) + "))");
  else
    AddString(text, "(" + mantissa + "/(2^" + std::to_string(kHalfPowerLimit) + ")/(2^" +
                        std::to_string(-e - kHalfPowerLimit) + "))");
}

void TableName(int16_t table, const NameTranslation* translation, unsigned char* name) {
  name[0] = 0;
  // Once a translation holds tables, one that is missing from it gets an empty name; the
  // structure's name is not used in its place.
  if (translation && !translation->tables.empty()) {
    if (const TranslatedTable* t = translation->Table(table)) {
      name[0] = uint8_t(t->name.size() > 31 ? 31 : t->name.size());
      std::memcpy(name + 1, t->name.data(), name[0]);
    }
    return;
  }
  StructureTableName(table, name);
}

void FieldName(TbHandle descriptor, int16_t table, int16_t field, const NameTranslation* translation,
               unsigned char* name) {
  name[0] = 0;
  // As in TableName, a name missing from the translation stays empty. The loop goes on after a
  // match, so a field listed twice takes the later name.
  if (translation && !translation->tables.empty() && table > 0) {
    if (const TranslatedTable* t = translation->Table(table))
      for (const TranslatedField& f : t->fields)
        if (f.field == field) {
          name[0] = uint8_t(f.name.size() > 31 ? 31 : f.name.size());
          std::memcpy(name + 1, f.name.data(), name[0]);
        }
    return;
  }
  DescriptorFieldName(descriptor, field, name);
}

}  // namespace

bool KindOpensBlock(uint8_t k) {
  return k == kTokenWhile || k == kTokenIf || k == kTokenElse || k == kTokenCaseOf || k == kTokenCaseBranch ||
         k == kTokenFor || k == kTokenRepeat;
}

// With where 1 the answer is the step back of closing and branching lines, with other values the
// step in of opening ones. Case of gives 2, a branch takes 1 and gives 1, End case takes 2, so the
// level ends where it began; Else likewise gives -1 and 1.
int16_t KindIndentChange(uint8_t k, int16_t where) {
  if (where == 1) {
    if (k == kTokenEndWhile || k == kTokenElse || k == kTokenEndIf || k == kTokenCaseBranch || k == kTokenEndFor ||
        k == kTokenUntil)
      return -1;
    return k == kTokenEndCase ? -2 : 0;
  }
  if (k == kTokenWhile || k == kTokenIf || k == kTokenElse || k == kTokenCaseBranch || k == kTokenFor || k == kTokenRepeat)
    return 1;
  return k == kTokenCaseOf ? 2 : 0;
}

std::u16string PlainText(const VSharedUniString& styled) {
  std::u16string out;
  const int32_t n = styled.GetLength();
  for (int32_t i = 0; i < n;) {
    const char16_t c = styled[i];
    // A unit of 4 or less begins a marker: the count, that many units, then the count again, c + 2
    // in all. The three units written by BeginStyle are skipped this way with c = 1.
    if (c <= 4) {
      i += c + 2;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

std::string PlainMacText(const VSharedUniString& styled) {
  std::string out;
  for (char16_t c : PlainText(styled)) out.push_back(char(UnicodeToMac(c)));
  return out;
}

CTokens2Text::CTokens2Text(TbHandle defaultTable) : fDefaultTable(defaultTable) {}

CTokens2Text::CTokens2Text(TbHandle stream, TbHandle defaultTable) : fStream(stream), fDefaultTable(defaultTable) {
  ReadFirstKind();
}

void CTokens2Text::ReadFirstKind() {
  // Only the first record is read. Without a stream the kind is end of line, which opens no block
  // and leaves the indent alone.
  int32_t position = 0;
  fFirstKind = fStream ? ReadRecord(fStream, &position).Kind() : uint8_t(kTokenEndOfLine);
}

// Lets one object write line after line; the default table and the translation stay. If fDone were
// not cleared, GetText would return the emptied text without reading the new stream.
void CTokens2Text::Reset(TbHandle stream) {
  fText.MakeEmpty();
  fStream = stream;
  fDone = false;
  ReadFirstKind();
}

void CTokens2Text::SetUseDisplayNames(const NameTranslation* translation) { fTranslation = translation; }

int16_t CTokens2Text::IndentChange(int16_t where) const { return KindIndentChange(fFirstKind, where); }

bool CTokens2Text::FirstTokenOpensBlock() const { return KindOpensBlock(fFirstKind); }

void CTokens2Text::BeginStyle(uint8_t styleClass) {
  // The class is stored one higher than its value, so a reader of the marker must subtract 1.
  const char16_t marker[3] = {1, char16_t(styleClass + 1), 1};
  fText.Append(3, marker);
  fStyle = styleClass;
}

void CTokens2Text::AppendText(const unsigned char* text) {
  std::u16string units;
  if (TwoByteScript()) {
    // The bytes must be converted as one run, since a single byte may be half a character.
    units = MacBytesToUnicode(text + 1, text[0]);
  } else {
    // The no-break byte is mapped here and not by MacToUnicode, so the separators that Write adds
    // come out as U+00A0.
    for (int i = 1; i <= text[0]; ++i) units.push_back(text[i] == kMacNoBreakSpace ? u'\u00A0' : MacToUnicode(text[i]));
  }
  if (!units.empty()) fText.Append(int32_t(units.size()), units.data());
}

void CTokens2Text::GetText(VSharedUniString& text) {
  // The stream is written once; later calls return the kept text until Reset.
  if (!fDone && fStream) {
    fCommentLeadWritten = false;
    int32_t position = 0;
    for (TokenRecord r = ReadRecord(fStream, &position); r.Kind() != kTokenEndOfLine; r = ReadRecord(fStream, &position))
      Write(r);
    fDone = true;
  }
  text = fText;
}

// Returns everything accumulated so far, not just this token. The comment lead flag is not cleared
// here, so it carries over from one call to the next.
void CTokens2Text::WriteToken(VSharedUniString& text, const TokenRecord& record) {
  Write(record);
  text = fText;
}

void CTokens2Text::WriteConstant(const TokenRecord& r) {
  unsigned char text[256] = {0}, piece[256];
  switch (r.bytes[2]) {
    case kConstantString: {
      LanguageSymbol(5, piece);
      Add(text, piece);
      unsigned char value[256];
      // Byte 4 of the record is the length, and the characters follow from byte 5.
      value[0] = r.bytes[4];
      std::memcpy(value + 1, r.bytes + 5, value[0]);
      EscapedText(value, text);
      Add(text, piece);
      break;
    }
    case kConstantReal: ConstantRealText(r.Real(), text); break;
    case kConstantDate: {
      DateRec date{r.Word(4), r.Word(6), r.Word(8)};
      LanguageSymbol(4, piece);
      Add(text, piece);
      unsigned char formatted[256];
      FormatDate(date, formatted, 4);
      Add(text, formatted);
      Add(text, piece);
      break;
    }
    case kConstantLong: {
      // Read as unsigned, so a negative value takes eight digits: -1 gives 0xFFFFFFFF, 255 gives
      // 0x00FF and 70000 gives 0x00011170.
      const uint32_t v = uint32_t(r.Long(4));
      char digits[16];
      std::snprintf(digits, sizeof digits, v <= 0xFFFF ? "0x%04X" : "0x%08X", v);
      AddString(text, digits);
      break;
    }
    case kConstantTime: {
      LanguageSymbol(37, piece);
      Add(text, piece);
      unsigned char formatted[256];
      FormatTime(r.Long(4), formatted, 1);
      Add(text, formatted);
      Add(text, piece);
      break;
    }
    default: break;
  }
  Run(kStylePlain, text);
}

void CTokens2Text::Run(uint8_t style, const unsigned char* text) {
  // Without this exit an empty text would leave a marker with nothing after it.
  if (text[0] == 0) return;
  BeginStyle(style);
  AppendText(text);
}

void CTokens2Text::WriteField(const TokenRecord& r) {
  // After the field, the table and the depth, the record holds one field number per subtable
  // level, from byte 8 on.
  const int16_t field = r.Word(2), table = r.Word(4), depth = r.Word(6);
  unsigned char text[256] = {0}, name[256], piece[256];
  TbHandle descriptor = nullptr;
  // Table 0 means a field of the default table, written without a table name; with no default
  // table nothing is written.
  if (table == 0) {
    descriptor = fDefaultTable;
    if (!descriptor) return;
    // The table's own number is passed, not the record's 0, so that a translation applies to the
    // default table too.
    FieldName(descriptor, DescriptorTableNumber(descriptor), field, fTranslation, name);
    Add(text, name);
  } else if (table < 0 || table > DescriptorTableCount()) {
    return;
  } else {
    descriptor = TableDescriptor(table);
    LanguageSymbol(2, piece);
    Add(text, piece);
    TableName(table, fTranslation, name);
    Add(text, name);
    LanguageSymbol(3, piece);
    Add(text, piece);
    // A field number outside the table leaves the bracketed table name alone, in a style of its
    // own.
    if (field <= 0 || field > DescriptorFieldCount(descriptor)) {
      Run(kStyleBadField, text);
      return;
    }
    FieldName(descriptor, table, field, fTranslation, name);
    Add(text, name);
  }
  int16_t last = field;
  // The second condition keeps each word inside the record whatever the depth says: level 0 needs
  // bytes 8 and 9, level 1 bytes 10 and 11.
  for (int16_t level = 0; level < depth && 8 + 2 * level + 2 <= kTokenRecordSize; ++level) {
    // The subtable is found through the field of the level above, so this must run before last
    // moves on. Subfield names come from the descriptor, not from the translation.
    descriptor = FieldType(descriptor, last) == kSubtableFieldType ? DescriptorSubtable(descriptor, last) : nullptr;
    last = r.Word(8 + 2 * level);
    LanguageSymbol(6, piece);
    Add(text, piece);
    DescriptorFieldName(descriptor, last, name);
    Add(text, name);
  }
  Run(kStyleField, text);
}

void CTokens2Text::Write(const TokenRecord& r) {
  unsigned char text[256] = {0}, piece[256];
  const unsigned char space[2] = {1, ' '};
  // The word separator: a plain space on a system of two-byte characters.
  const unsigned char separator[2] = {1, uint8_t(TwoByteScript() ? ' ' : kMacNoBreakSpace)};
  const uint8_t k = r.Kind();
  auto name = [&r](unsigned char* out) {
    // The cap limits the copy to bytes 3 to 33 of the record, whatever the length byte says.
    out[0] = r.bytes[2] > 31 ? 31 : r.bytes[2];
    std::memcpy(out + 1, r.bytes + 3, out[0]);
  };
  auto styled = [this](uint8_t style, const unsigned char* t) { Run(style, t); };
  // Cases that return have written in their own style or written nothing; those that break share
  // the plain style at the end.
  switch (k) {
    case kTokenOperator: {
      const uint8_t code = r.bytes[2];
      // A code past 24 would index beyond kOperatorItems.
      if (code > kLastOperator) return;
      Symbol(kOperatorItems[code], piece);
      if (SpacedOperator(code)) Add(text, separator);
      Add(text, piece);
      if (SpacedOperator(code)) Add(text, separator);
      styled(kStylePlain, text);
      return;
    }
    case kTokenCommand:
      CommandName(r.Word(2), text);
      styled(kStyleCommand, text);
      return;
    case kTokenConstant: WriteConstant(r); return;
    case kTokenField: WriteField(r); return;
    case kTokenOpen: LanguageSymbol(7, text); break;
    case kTokenClose: LanguageSymbol(8, text); break;
    case kTokenSeparator: LanguageSymbol(1, text); break;
    case kTokenAssign: LanguageSymbol(15, text); break;
    case kTokenComputedName: LanguageSymbol(14, text); break;
    case kTokenOpenIndex: LanguageSymbol(9, text); break;
    case kTokenCloseIndex: LanguageSymbol(10, text); break;
    case kTokenArrow: MoreSymbol(8, text); break;
    case kTokenOpenChar: LanguageSymbol(33, text); break;
    case kTokenCloseChar: LanguageSymbol(34, text); break;
    case kTokenProcessVariable:
      name(text);
      styled(kStyleProcessVariable, text);
      return;
    case kTokenMethod:
      name(text);
      // This is a plain space even where the operators get a no-break one.
      Add(text, space);
      styled(kStyleMethod, text);
      return;
    case kTokenParameter:
      LanguageSymbol(12, text);
      // -1 marks the symbol written without a number.
      if (r.Word(2) != -1) AddString(text, std::to_string(r.Word(2)));
      styled(kStyleParameter, text);
      return;
    case kTokenPluginRoutine:
      name(piece);
      PluginCommandText(piece, text);
      Add(text, space);
      styled(kStylePlugin, text);
      return;
    case kTokenComment:
      // A comment may take several records. Only the first gets the separators and the comment
      // symbol, so the pieces read as one comment.
      if (!fCommentLeadWritten) {
        Add(text, separator);
        Add(text, separator);
        LanguageSymbol(11, piece);
        Add(text, piece);
        fCommentLeadWritten = true;
      }
      piece[0] = r.bytes[4];
      std::memcpy(piece + 1, r.bytes + 5, piece[0]);
      Add(text, piece);
      styled(kStyleComment, text);
      return;
    case kTokenLocalVariable:
      LanguageSymbol(12, text);
      name(piece);
      Add(text, piece);
      styled(kStyleLocal, text);
      return;
    case kTokenUntokenised:
      text[0] = r.bytes[4];
      std::memcpy(text + 1, r.bytes + 5, text[0]);
      styled(kStyleUnknown, text);
      return;
    case kTokenInterprocessVariable:
      LanguageSymbol(39, text);
      name(piece);
      Add(text, piece);
      styled(kStyleInterprocess, text);
      return;
    case kTokenNamedConstant:
      name(piece);
      ConstantText(piece, text);
      Add(text, space);
      styled(kStyleConstant, text);
      return;
    default:
      // The keywords lie in two ranges of kinds; a kind outside them that has no case above writes
      // nothing.
      if ((k >= kTokenWhile && k <= kTokenEndCase) || (k >= kTokenFor && k <= kTokenUntil)) {
        KeywordText(k, text);
        Add(text, space);
        styled(kStyleKeyword, text);
      }
      return;
  }
  styled(kStylePlain, text);
}
