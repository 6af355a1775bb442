/*
 * Splits a line of method text into tokens and builds three results side by side: the token
 * stream, the list of tokens and the styled text. Parse resets them and calls Step until the text
 * is used up; Step reads one blank, operator or mark, or hands over to a Scan method, and Emit
 * adds the finished token to all three. The lexer and the two-byte symbol index exist only while
 * Parse runs, so Step and the Scan methods depend on being called from it.
 */
#include "design/methods/CParser.h"

#include <cstring>
#include <string_view>

#include "design/methods/CBitMask.h"
#include "design/methods/CLex.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/ExternalReferences.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/TwoByteSymbols.h"
#include "design/methods/WordResolver.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/TimeTexts.h"

namespace {

// Byte limits of the Pascal strings built below, except kDateTimeLimit, which counts characters.
constexpr int32_t kConstantLimit = 81;
constexpr int32_t kWordLimit = 255;
constexpr int32_t kDateTimeLimit = 11;
constexpr int32_t kMarkedLimit = 50;
constexpr int32_t kReferenceLimit = 80;
constexpr char16_t kNoBreakSpace = u'\u00A0';
constexpr char16_t kDagger = u'\u2020';

int32_t HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

uint8_t StyleOf(const TokenRecord& r) {
  const uint8_t k = r.Kind();
  switch (k) {
    case kTokenCommand: return kStyleCommand;
    case kTokenField: {
      // Table 0 passes without a check of the field. The table number must be in range before its
      // descriptor is fetched; fields count from 1, so field 0 or one above the count gets the bad
      // field style.
      const int16_t table = r.Word(4), field = r.Word(2);
      if (table == 0) return kStyleField;
      if (table < 0 || table > DescriptorTableCount()) return kStyleBadField;
      if (field < 1 || field > DescriptorFieldCount(TableDescriptor(table))) return kStyleBadField;
      return kStyleField;
    }
    case kTokenProcessVariable: return kStyleProcessVariable;
    case kTokenMethod: return kStyleMethod;
    case kTokenParameter: return kStyleParameter;
    case kTokenPluginRoutine: return kStylePlugin;
    case kTokenComment: return kStyleComment;
    case kTokenLocalVariable: return kStyleLocal;
    case kTokenUntokenised: return kStyleUnknown;
    case kTokenInterprocessVariable: return kStyleInterprocess;
    case kTokenNamedConstant: return kStyleConstant;
    default:
      if ((k >= kTokenWhile && k <= kTokenEndCase) || (k >= kTokenFor && k <= kTokenUntil)) return kStyleKeyword;
      return kStylePlain;
  }
}

// Appends to a Pascal string whose length is in text[0]. A character goes in with all its bytes or
// not at all, so a two-byte character is never cut in half at the limit.
void AddMac(unsigned char* text, char16_t c, int32_t limit) {
  uint8_t bytes[2];
  const int32_t n = UnicodeToMacBytes(c, bytes);
  if (text[0] + n > limit) return;
  for (int32_t i = 0; i < n; ++i) text[++text[0]] = bytes[i];
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The characters a date or a time constant may hold, by code.
// The digits and the punctuation: 16 bytes, made for each constant scanned.
void AllowCharacters(CBitMask& mask, const char* punctuation) {
  mask.SetRange(u'0', 10);
  for (const char* p = punctuation; *p; ++p) mask.Set(*p);
}

// Leading and trailing characters below 33 (spaces, tabs, line ends) and non-breaking spaces: a tab
// after a name is no part of it.
void Trim(std::u16string& w) {
  while (!w.empty() && (w.back() < 33 || w.back() == kNoBreakSpace)) w.pop_back();
  size_t lead = 0;
  while (lead < w.size() && (w[lead] < 33 || w[lead] == kNoBreakSpace)) ++lead;
  w.erase(0, lead);
}

// The token of an operator that two characters spell.
TokenRecord TwoCharacterToken(const char* spelling) {
  static const struct {
    char spelling[3];
    uint8_t code;
  } kOperators[] = {{"<=", 11}, {">=", 12}, {"*+", 14}, {"*/", 15}, {"^|", 18}, {">>", 20},
                    {"<<", 21}, {"?+", 22}, {"?-", 23}, {"??", 24}};
  for (const auto& o : kOperators)
    if (std::strcmp(o.spelling, spelling) == 0) return OperatorToken(o.code);
  // Every spelling outside the table becomes an assignment, so a further two-character operator
  // needs a row above.
  return SimpleToken(kTokenAssign);
}

}  // namespace

CParser::CParser(bool methodsByIndex) : fMethodsByIndex(methodsByIndex) {}

CParser::~CParser() {
  if (fStream) TbDisposeHandle(fStream);
  delete fLex;
}

// The caller owns the handle from here on; the cleared field keeps the destructor and the next
// Parse from disposing of it. A normalised GetResultText reads the same stream and so has to come
// before this call.
TbHandle CParser::TakeStream() {
  TbHandle s = fStream;
  fStream = nullptr;
  return s;
}

int16_t CParser::Parse(TbHandle defaultTable, const VSharedUniString& text, bool continuation,
                       const ACommandEnabler* filter) {
  fTokens.Empty();
  fFilter = filter;
  fContinuation = continuation;
  fDefaultTable = defaultTable;
  // CLex keeps only a reference to its string, so the text is copied into a member that outlives
  // the lexer.
  fSource.assign(text.GetText(), size_t(text.GetLength()));
  delete fLex;
  fLex = new CLex(fSource);
  if (fStream) TbDisposeHandle(fStream);
  fStream = NewLineStream();
  fStyled.MakeEmpty();
  fError = 0;
  fLineTooLong = false;
  fTextLeftOpen = false;
  // Besides finding two-byte symbols, the presence of this index changes which character closes a
  // time constant in ScanTime.
  fSymbols = TwoByteScript() ? std::make_unique<SymbolIndex>() : nullptr;
  while (!fLex->AtEnd()) Step();
  // Set last, so a line that is too long outranks an error noted by one of the steps.
  if (fLineTooLong) fError = kParseLineTooLong;
  delete fLex;
  fLex = nullptr;
  fSymbols.reset();
  FinishLineStream(fStream);
  return fError;
}

// Turns "a:=b" into "b:=a" by reordering the tokens, writing them out as text and parsing that
// text anew. True says the line was rewritten; the outcome of the second parse is in fError. On
// false, the tokens and the stream are as they were.
bool CParser::SwapAssignment() {
  const int32_t n = fTokens.Count();
  int32_t assign = -1, comment = n;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t kind = fTokens.At(i)->Record().Kind();
    // A comment met before any assignment ends the search with assign at -1, so the line is left
    // alone.
    if (kind == kTokenComment) {
      comment = i;
      break;
    }
    if (kind == kTokenAssign) {
      assign = i;
      break;
    }
  }
  for (int32_t i = assign + 1; assign > 0 && i < n && comment == n; ++i)
    if (fTokens.At(i)->Record().Kind() == kTokenComment) comment = i;
  // A stream that lost a token would be written back without it.
  if (assign <= 0 || fLineTooLong || fError != 0) return false;
  TbHandle swapped = NewLineStream();
  if (!swapped) return false;
  bool kept = true;
  const auto append = [&](int32_t from, int32_t to) {
    for (int32_t i = from; i < to && kept; ++i) kept = AppendRecord(swapped, fTokens.At(i)->Record());
  };
  // For the tokens v, :=, 1, +, 2, comment the assignment is 1 and the comment 5, which gives the
  // order 2, 3, 4, 1, 0, 5. A long comment may be several tokens; all from the first one on stay
  // at the end.
  append(assign + 1, comment);
  append(assign, assign + 1);
  append(0, assign);
  append(comment, n);
  if (!kept) {
    TbDisposeHandle(swapped);
    return false;
  }
  FinishLineStream(swapped);
  VSharedUniString written;
  {
    CTokens2Text writer(swapped, fDefaultTable);
    writer.SetUseDisplayNames(fTranslation);
    writer.GetText(written);
  }
  TbDisposeHandle(swapped);
  std::u16string plain;
  for (int32_t i = 0, m = written.GetLength(); i < m;) {
    const char16_t c = written[i];
    // Drops embedded runs by the rule CLex follows: a unit of 1 goes together with the two units
    // after it.
    if (c <= 4) {
      i += c + 2;
      continue;
    }
    plain += c;
    ++i;
  }
  const TbHandle table = fDefaultTable;
  const ACommandEnabler* filter = fFilter;
  Parse(table, VSharedUniString(plain.data(), int32_t(plain.size())), fContinuation, filter);
  return true;
}

// Consumes the next character only when it matches, so calls can be chained to try one ending
// after another. It compares the raw character, without the substitution table.
bool CParser::Follows(char16_t c) {
  char16_t next;
  if (fLex->Peek(&next) == 0 || next != c) return false;
  fLex->Skip(1);
  return true;
}

void CParser::Emit(const TokenRecord& record, int32_t sourceStart) {
  const int32_t start = fStyled.GetLength();
  // The marker is itself an embedded run: its first unit, 1, makes readers skip all three, so it
  // does not count as text.
  const char16_t marker[3] = {1, char16_t(StyleOf(record) + 1), 1};
  fStyled.Append(3, marker);
  std::u16string source = fLex->Since(sourceStart);
  // Tabs become spaces one for one, which keeps the plain length of the token equal to its source
  // and lets GetResultText convert a caret by counting.
  for (char16_t& c : source)
    if (c == u'\t') c = u' ';
  if (!source.empty()) fStyled.Append(int32_t(source.size()), source.data());
  // The token still joins fTokens below, so after this failure the list holds more than the
  // stream; SwapAssignment refuses such a line.
  if (!AppendRecord(fStream, record)) fLineTooLong = true;
  fTokens.Add(std::make_unique<CToken>(start, fStyled.GetLength(), fStyled.Mid(start), record));
  // The next Emit begins where this one ended. A token emitted without reading further therefore
  // has no source text, only its marker.
  fTokenStart = fLex->Position();
}

const char* CParser::TwoByteRole(char16_t c) const {
  // Characters below 0x80 are never two-byte symbols, and without an index nothing is looked up.
  if (!fSymbols || !gCurrentIntlMgr || c < 0x80) return nullptr;
  uint8_t bytes[4];
  const char16_t* from = &c;
  uint8_t* to = bytes;
  // Only a character that converts to exactly two bytes can have a role.
  if (!gCurrentIntlMgr->UniToMac(&from, &to, bytes + sizeof bytes, 1) || to - bytes != 2) return nullptr;
  const char* role = SymbolSpelling(fSymbols->Find(bytes, 2));
  return *role ? role : nullptr;
}

// A one-character role stands for its character; the first of two characters ends a word as the
// operator does.
char16_t CParser::Mapped(char16_t c) const {
  const char* role = TwoByteRole(c);
  return role ? MacToUnicode(uint8_t(role[0])) : c;
}

void CParser::Step() {
  // Marks where the source of the coming token starts, before the lexer moves.
  fTokenStart = fLex->Position();
  char16_t c;
  if (!fLex->NextMapped(&c)) return;
  if (const char* role = TwoByteRole(c)) {
    // A role of two characters is a whole operator and is emitted at once; a role of one character
    // goes through the switch as if it had been typed.
    if (role[1]) {
      EmitSymbol(TwoCharacterToken(role));
      return;
    }
    c = MacToUnicode(uint8_t(role[0]));
  }
  switch (c) {
    case u' ':
    // Blanks between tokens go into the styled text only; the stream gets no record of them.
    case kNoBreakSpace: fStyled.Append(c); return;
    case u'\t': fStyled.Append(u' '); return;
    case u':':
      if (Follows(u'=')) {
        EmitSymbol(SimpleToken(kTokenAssign));
        return;
      }
      // A colon without an equals sign is no operator and starts a word.
      break;
    case u'*': EmitSymbol(OperatorToken(Follows(u'/') ? 15 : Follows(u'+') ? 14 : 3)); return;
    case u'-': EmitSymbol(Follows(u'>') ? SimpleToken(kTokenArrow) : OperatorToken(1)); return;
    case u'/': EmitSymbol(OperatorToken(Follows(u'/') ? 20 : 2)); return;
    case u'\\': EmitSymbol(OperatorToken(Follows(u'\\') ? 21 : 16)); return;
    case u'^': EmitSymbol(OperatorToken(Follows(u'|') ? 18 : 10)); return;
    case u'<': {
      // In "<<>" only the first character is taken as an operator, which leaves "<>" together for
      // the next step.
      char16_t next, after;
      if (Follows(u'=')) EmitSymbol(OperatorToken(11));
      else if (fLex->Peek(&next) && next == u'<' && !(fLex->Peek(&after, 1) && after == u'>')) {
        fLex->Skip(1);
        EmitSymbol(OperatorToken(21));
      } else {
        EmitSymbol(OperatorToken(4));
      }
      return;
    }
    case u'>': EmitSymbol(OperatorToken(Follows(u'=') ? 12 : Follows(u'>') ? 20 : 5)); return;
    case u'?':
    case kDagger:
      // The pairs come first, since a dagger with none of these characters after it opens a time
      // constant. A lone question mark sets the error and yields no token, and parsing goes on.
      if (Follows(u'+')) EmitSymbol(OperatorToken(22));
      else if (Follows(u'-')) EmitSymbol(OperatorToken(23));
      else if (Follows(c)) EmitSymbol(OperatorToken(24));
      else if (c == kDagger) ScanTime();
      else fError = kParseStrayQuestionMark;
      return;
    case u'+': EmitSymbol(OperatorToken(0)); return;
    case u'=': EmitSymbol(OperatorToken(6)); return;
    case u'#': EmitSymbol(OperatorToken(7)); return;
    case u'&': EmitSymbol(OperatorToken(8)); return;
    case u'|': EmitSymbol(OperatorToken(9)); return;
    case u'\u00B1': EmitSymbol(OperatorToken(13)); return;
    case u'%': EmitSymbol(OperatorToken(17)); return;
    case u'~': EmitSymbol(OperatorToken(19)); return;
    case u'(': EmitSymbol(SimpleToken(kTokenOpen)); return;
    case u')': EmitSymbol(SimpleToken(kTokenClose)); return;
    case u';': EmitSymbol(SimpleToken(kTokenSeparator)); return;
    case u'\u00A7': EmitSymbol(SimpleToken(kTokenComputedName)); return;
    case u'{': EmitSymbol(SimpleToken(kTokenOpenIndex)); return;
    case u'}': EmitSymbol(SimpleToken(kTokenCloseIndex)); return;
    case u'\u00BB': EmitSymbol(SimpleToken(kTokenArrow)); return;
    case u'\u2264': EmitSymbol(SimpleToken(kTokenOpenChar)); return;
    case u'\u2265': EmitSymbol(SimpleToken(kTokenCloseChar)); return;
    case u'!': ScanDate(); return;
    case u'"': ScanText(); return;
    case u'`': ScanComment(); return;
    case u'\u2018': ScanReference(); return;
    default: break;
  }
  ScanWord(c);
}

// Reads with Next rather than NextMapped, so the substitution table does not touch quoted text. A
// backslash that starts no known escape stays in the text as a character.
void CParser::ScanText() {
  unsigned char text[256] = {0};
  char16_t c;
  bool closed = false;
  while (fLex->Next(&c) && !(closed = c == u'"')) {
    if (c == u'\\') {
      char16_t e;
      if (fLex->Peek(&e)) {
        const char16_t lower = e >= u'A' && e <= u'Z' ? char16_t(e + 32) : e;
        if (lower == u'n' || lower == u'r' || lower == u't') {
          fLex->Skip(1);
          c = lower == u'n' ? u'\n' : lower == u'r' ? u'\r' : u'\t';
        } else if (e == u'"' || e == u'\'' || e == u'?' || e == u'\\') {
          fLex->Skip(1);
          c = e;
        } else if (char16_t high, low; lower == u'x' && fLex->Peek(&high, 1) && fLex->Peek(&low, 2) &&
                                         (high == u'0' || high == u'1') && HexDigit(low) >= 0) {
          // The form the text writer gives the other control characters reads back to them.
          fLex->Skip(3);
          // "\x1F" gives 1 * 16 + 15 = 31. The first digit can only be 0 or 1, so the form covers
          // codes 0 to 31.
          c = char16_t((high - u'0') * 16 + HexDigit(low));
        }
      }
    }
    // A full constant is closed only when another character arrives, and operator 0 (+) joins the
    // pieces: 100 single-byte characters become constants of 81 and 19 with a + between them,
    // while exactly 81 stay one constant.
    if (text[0] >= kConstantLimit) {
      Emit(TextConstant(text), fTokenStart);
      Emit(OperatorToken(0), fTokenStart);
      text[0] = 0;
    }
    AddMac(text, c, kConstantLimit);
  }
  // The end of the line closes the text as well; the flag records that the quote was absent.
  if (!closed) fTextLeftOpen = true;
  Emit(TextConstant(text), fTokenStart);
}

// Takes the rest of the line. Text beyond 81 bytes continues in further comment tokens, with no
// operator between them.
void CParser::ScanComment() {
  unsigned char text[256] = {0};
  char16_t c;
  while (fLex->Next(&c)) {
    if (text[0] >= kConstantLimit) {
      Emit(TextToken(kTokenComment, text), fTokenStart);
      text[0] = 0;
    }
    AddMac(text, c, kConstantLimit);
  }
  Emit(TextToken(kTokenComment, text), fTokenStart);
}

// The characters up to the closing mark, with whether each was allowed and at most `limit` of them.
void CParser::ScanDate() {
  unsigned char text[256] = {0};
  bool valid = true;
  char16_t c;
  int32_t count = 0;
  // Codes from 128 up lie outside the mask, so Test refuses them and the date becomes invalid.
  CBitMask allowed(128);
  AllowCharacters(allowed, " -./");
  while (fLex->Next(&c) && Mapped(c) != u'!') {
    if (!allowed.Test(c)) valid = false;
    ++count;
    AddMac(text, c, kMarkedLimit);
  }
  // "01/02/2024" has 10 characters and passes. Nothing between the marks, a character not allowed
  // or more than 11 characters leads to an unknown word instead.
  if (valid && count <= kDateTimeLimit && count > 0) {
    DateRec date{};
    PStringToDate(text, &date);
    EmitSymbol(DateConstant(date.day, date.month, date.year));
    return;
  }
  unsigned char marked[256];
  // The unknown word starts with language symbol 4, followed by the scanned characters without the
  // closing mark, cut at 50 bytes.
  LanguageSymbol(4, marked);
  for (int i = 1; i <= text[0] && marked[0] < kMarkedLimit; ++i) marked[++marked[0]] = text[i];
  EmitSymbol(TextToken(kTokenUntokenised, marked));
}

void CParser::ScanTime() {
  unsigned char text[256] = {0};
  bool valid = true;
  char16_t c;
  int32_t count = 0;
  CBitMask allowed(128);
  AllowCharacters(allowed, " :");
  // Without a symbol index a question mark that stayed unsubstituted closes the time too. With one
  // it is an ordinary character, which the mask refuses, so the time becomes invalid.
  while (fLex->NextMapped(&c) && (c = Mapped(c)) != kDagger && (fSymbols || c != u'?')) {
    if (!allowed.Test(c)) valid = false;
    ++count;
    AddMac(text, c, kMarkedLimit);
  }
  if (valid && count <= kDateTimeLimit && count > 0) {
    int32_t seconds = 0;
    PStringToTime(text, &seconds);
    EmitSymbol(LongConstant(kConstantTime, seconds));
    return;
  }
  unsigned char marked[256];
  LanguageSymbol(37, marked);
  for (int i = 1; i <= text[0] && marked[0] < kMarkedLimit; ++i) marked[++marked[0]] = text[i];
  EmitSymbol(TextToken(kTokenUntokenised, marked));
}

void CParser::ScanReference() {
  unsigned char text[256] = {0};
  char16_t c;
  while (fLex->NextMapped(&c) && c != u'\u2018') AddMac(text, c, kReferenceLimit);
  unsigned char reference[8];
  // The answer decides the kind of token: a named constant or a plug-in routine, both carrying the
  // reference just filled in.
  const bool constant = ParseExternalReference(text, reference);
  EmitSymbol(NamedToken(constant ? kTokenNamedConstant : kTokenPluginRoutine, reference));
}

// Gathers characters up to a separator and decides by the first one: $ gives a parameter or local
// variable, the lozenge an interprocess variable, and anything else goes to ResolveWord. A space
// is no separator, so a name may contain some; Trim removes those at the ends.
void CParser::ScanWord(char16_t first) {
  enum { kPlain, kLocal, kInterprocess } mark = kPlain;
  std::u16string word;
  if (first == u'$') mark = kLocal;
  else if (first == u'\u25CA') mark = kInterprocess;
  else word.push_back(first);
  const bool numeric = IsDigit(first) || first == u'.';
  char16_t c, following;
  while (fLex->Peek(&c)) {
    if (!fLex->Peek(&following, 1)) following = 0;
    if (const char* role = TwoByteRole(c); role && role[1]) break;  // an operator of two characters
    c = Mapped(c);
    following = Mapped(following);
    // Keeps "1e+5" in one word. In "1e5-2" the minus follows a 5 and ends the word, and a word
    // that starts with a letter never takes a sign.
    const bool signAfterExponent =
        numeric && (c == u'+' || c == u'-') && !word.empty() && (word.back() == u'e' || word.back() == u'E');
    if (CLex::IsSeparator(c, following) && !signAfterExponent) break;
    fLex->Skip(1);
    word.push_back(c);
  }
  // Stays 0 at the end of the line; otherwise it is the character that stopped the word, needed
  // below to tell "${" from a lone "$".
  char16_t ended = 0;
  fLex->Peek(&ended);
  ended = Mapped(ended);
  Trim(word);
  unsigned char text[256] = {0};
  // A word over 255 units becomes an unknown word further down, so only its first 81 bytes are
  // kept.
  const int32_t limit = word.size() > size_t(kWordLimit) ? kConstantLimit : kWordLimit;
  for (char16_t w : word) AddMac(text, w, limit);
  if (mark == kLocal) {
    bool digits = !word.empty();
    int32_t value = 0;
    for (char16_t w : word) {
      if (!IsDigit(w)) digits = false;
      else value = value * 10 + (w - u'0') > INT16_MAX ? INT16_MAX : value * 10 + (w - u'0');
    }
    // "${" gives parameter -1, a lone "$" gives 0 and "$12" gives 12; a name with any other
    // character in it is a local variable.
    if (word.empty()) EmitSymbol(ParameterToken(ended == u'{' ? -1 : 0));
    else if (digits) EmitSymbol(ParameterToken(int16_t(value)));
    else EmitSymbol(NamedToken(kTokenLocalVariable, text));
    return;
  }
  if (mark == kInterprocess) {
    EmitSymbol(NamedToken(kTokenInterprocessVariable, text));
    return;
  }
  if (word.empty()) {
    // Nothing but control characters or blanks was read: they are kept in the styled text without
    // a token.
    fStyled.Append(fLex->Since(fTokenStart).c_str());
    return;
  }
  // A word too long for any name keeps (the start of) its text as an unknown word.
  if (word.size() > size_t(kWordLimit)) {
    EmitSymbol(TextToken(kTokenUntokenised, text));
    return;
  }
  ResolveOptions options;
  options.defaultTable = fDefaultTable;
  options.defaultTableNumber = fDefaultTable ? DescriptorTableNumber(fDefaultTable) : 0;
  options.filter = fFilter;
  options.translation = fTranslation;
  options.storeTableNumber = fStoreTableNumber;
  options.methodsByIndex = fMethodsByIndex;
  Resolution r = ResolveWord(text, options);
  // An error does not stop the line, and a later one replaces it. A record of the end-of-line kind
  // means there is no token to add.
  if (r.error != 0) fError = r.error;
  if (r.record.Kind() != kTokenEndOfLine) EmitSymbol(r.record);
}

// The normalised text is written afresh from the stream and leaves the caret alone. Otherwise the
// styled text is returned and *caret changes from a position in the plain source to one in that
// text.
void CParser::GetResultText(VSharedUniString& text, int32_t* caret, bool normalised) const {
  if (normalised) {
    CTokens2Text writer(fStream, fDefaultTable);
    writer.SetUseDisplayNames(fTranslation);
    writer.GetText(text);
    return;
  }
  text = fStyled;
  if (!caret) return;
  // With "ab" and "+" as tokens, caret 2 passes the first marker (3 units) and two letters to
  // reach 5, then the marker of "+" to land on 8, so typing goes after the marker and not inside
  // it.
  int32_t source = 0, styled = 0;
  const int32_t wanted = *caret < 0 ? 0 : *caret;
  const int32_t n = fStyled.GetLength();
  while (source < wanted && styled < n) {
    const char16_t c = fStyled[styled];
    if (c <= 4) {
      styled += c + 2;
      continue;
    }
    ++styled;
    ++source;
  }
  while (styled < n && fStyled[styled] <= 4) styled += fStyled[styled] + 2;
  *caret = styled > n ? n : styled;
}

// Reads the token list, not the stream, so it and the two methods below still answer after
// TakeStream. A line without tokens counts as end of line.
uint8_t CParser::FirstTokenKind() const { return fTokens.Count() ? fTokens.At(0)->Record().Kind() : uint8_t(kTokenEndOfLine); }

bool CParser::FirstTokenOpensBlock() const { return KindOpensBlock(FirstTokenKind()); }

int16_t CParser::IndentChange(int16_t where) const {
  return fTokens.Count() ? KindIndentChange(FirstTokenKind(), where) : 0;
}

// Positions are those of the styled text, markers included. Starts rise from token to token, so
// the last match is the nearest: with starts 0 and 5, position 5 gives token 0, or token 1 when
// inclusive. -1 means none.
int32_t CParser::FindTokenBefore(int32_t position, bool inclusive) const {
  int32_t found = -1;
  for (int32_t i = 0; i < fTokens.Count(); ++i) {
    const int32_t start = fTokens.At(i)->Start();
    if (start < position || (inclusive && start == position)) found = i;
  }
  return found;
}

bool CParser::IsSingleName(const std::u16string& text) {
  if (text.empty()) return false;
  // These are barred only as the first character; further on, a space, a dot or a single bracket
  // is accepted.
  constexpr std::u16string_view kPunctuation = u"!.,'@:[] ";
  if (kPunctuation.find(text[0]) != std::u16string_view::npos) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 32 || c == kNoBreakSpace) return false;
    if (CLex::IsSeparator(c, i + 1 < text.size() ? text[i + 1] : 0)) return false;
  }
  return true;
}

// Checks the length in bytes first, then converts byte by byte. An empty name fails in
// IsSingleName.
bool IsValidName(const unsigned char* name) {
  if (name[0] > kTokenNameLimit) return false;
  std::u16string text;
  for (int i = 1; i <= name[0]; ++i) text.push_back(MacToUnicode(name[i]));
  return CParser::IsSingleName(text);
}
