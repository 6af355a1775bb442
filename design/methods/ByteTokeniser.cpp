#include "design/methods/ByteTokeniser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "design/methods/ExternalReferences.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/TwoByteSymbols.h"
#include "design/methods/WordResolver.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScript.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr int32_t kLengthLimit = 32767;
constexpr int32_t kCollectLimit = 80;
constexpr size_t kPieceLimit = 81;  // the bytes of one text or comment token, as the editor cuts them

unsigned char* Pascal(const std::string& s, unsigned char* out) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
  return out;
}
constexpr int16_t kNoMemory = -108;

// The bytes of the text one at a time. On a two-byte system each character is first looked up among
// the language's symbols (with the character after it, then alone) and a symbol is read as the
// spelling of its role; the bytes of a two-byte character are marked so that they never act as
// punctuation, and texts and comments keep the bytes as written.
class ByteScanner {
 public:
  ByteScanner(const uint8_t* text, int32_t length, const SymbolIndex* symbols)
      : fText(text), fLength(std::clamp(length, 0, kLengthLimit)), fSymbols(symbols) {}

  bool AtEnd() const { return fAhead.empty() && fPosition >= fLength; }
  uint8_t Next() {
    if (!fSymbols) {
      if (AtEnd()) return 0;
      uint8_t c = fText[fPosition++];
      return c == 0 ? 1 : c;
    }
    if (!Fill(1)) return 0;
    const Byte b = fAhead.front();
    fAhead.pop_front();
    fLastSingle = b.type == kTbSingleByte;
    return b.value;
  }
  int16_t Peek(int32_t n = 0) {
    if (!fSymbols) return fPosition + n < fLength ? int16_t(fText[fPosition + n] ? fText[fPosition + n] : 1) : -1;
    return Fill(size_t(n) + 1) ? int16_t(fAhead[size_t(n)].value) : -1;
  }
  // The byte n ahead is a one-byte character (false past the end).
  bool PeekSingle(int32_t n = 0) {
    if (!fSymbols) return fPosition + n < fLength;
    return Fill(size_t(n) + 1) && fAhead[size_t(n)].type == kTbSingleByte;
  }
  // What the byte n ahead is: one byte, or the first or last byte of a two-byte character.
  int16_t PeekType(int32_t n = 0) {
    if (!fSymbols) return kTbSingleByte;
    return Fill(size_t(n) + 1) ? fAhead[size_t(n)].type : int16_t(kTbSingleByte);
  }
  // The last byte read was a one-byte character.
  bool LastSingle() const { return fLastSingle; }
  void Skip(int32_t n) {
    for (int32_t i = 0; i < n && !AtEnd(); ++i) Next();
  }
  // Bytes up to the closing mark (consumed), at most 80 kept, never half a two-byte character.
  void Collect(uint8_t close, unsigned char* out) {
    out[0] = 0;
    if (!fSymbols) {
      while (!AtEnd()) {
        uint8_t c = Next();
        if (c == close) break;
        if (out[0] < kCollectLimit) out[++out[0]] = c;
      }
      return;
    }
    Rewind();
    while (fPosition < fLength) {
      const int32_t n = CharacterBytes(fText + fPosition, fText + fLength);
      const char* role = SymbolSpelling(fSymbols->Find(fText + fPosition, n));
      const bool closes = (role[0] == char(close) && role[1] == 0) || (n == 1 && fText[fPosition] == close);
      if (closes) {
        fPosition += n;
        return;
      }
      Keep(n, out);
    }
  }
  // Every byte up to the closing mark (consumed; with none, to the end), in pieces of at most limit
  // bytes that never split a two-byte character: a long text or comment is kept whole, as the editor
  // keeps it, where one buffer would cut it.
  std::vector<std::string> CollectPieces(int close, size_t limit) {
    std::vector<std::string> pieces(1);
    auto keep = [&](const uint8_t* bytes, size_t n) {
      if (pieces.back().size() + n > limit) pieces.emplace_back();
      pieces.back().append(reinterpret_cast<const char*>(bytes), n);
    };
    if (!fSymbols) {
      while (!AtEnd()) {
        const uint8_t c = Next();
        if (close >= 0 && c == uint8_t(close)) break;
        keep(&c, 1);
      }
      return pieces;
    }
    Rewind();
    while (fPosition < fLength) {
      const int32_t n = CharacterBytes(fText + fPosition, fText + fLength);
      const char* role = SymbolSpelling(fSymbols->Find(fText + fPosition, n));
      const bool closes = close >= 0 && ((role[0] == char(close) && role[1] == 0) || (n == 1 && fText[fPosition] == close));
      if (closes) {
        fPosition += n;
        return pieces;
      }
      uint8_t bytes[2];
      for (int32_t i = 0; i < n && i < 2; ++i) bytes[i] = fText[fPosition + i] ? fText[fPosition + i] : 1;
      keep(bytes, size_t(n < 2 ? n : 2));
      fPosition += n;
    }
    return pieces;
  }

 private:
  struct Byte {
    uint8_t value;
    int16_t type;    // kTbSingleByte, or the first or last byte of a two-byte character
    int32_t source;  // where its character starts in the text
  };

  // Translates characters until n bytes lie ahead; false when the text ends first.
  bool Fill(size_t n) {
    while (fAhead.size() < n) {
      if (fPosition >= fLength) return false;
      const uint8_t* at = fText + fPosition;
      const uint8_t* end = fText + fLength;
      const int32_t first = CharacterBytes(at, end);
      int32_t used = first;
      int16_t item = 0;
      if (first < end - at) {
        const int32_t pair = first + CharacterBytes(at + first, end);
        item = fSymbols->Find(at, pair);
        if (item && *SymbolSpelling(item)) used = pair;
        else item = 0;
      }
      if (!item) item = fSymbols->Find(at, first);
      const int32_t source = fPosition;
      if (item && *SymbolSpelling(item)) {
        for (const char* c = SymbolSpelling(item); *c; ++c) fAhead.push_back({uint8_t(*c), kTbSingleByte, source});
      } else if (first == 2) {
        fAhead.push_back({at[0], kTbFirstByte, source});
        fAhead.push_back({at[1], kTbLastByte, source});
      } else {
        fAhead.push_back({uint8_t(at[0] ? at[0] : 1), kTbSingleByte, source});
      }
      fPosition += used;
    }
    return true;
  }
  // Back to the first character not read, to take the bytes as written.
  void Rewind() {
    if (!fAhead.empty()) fPosition = fAhead.front().source;
    fAhead.clear();
  }
  void Keep(int32_t n, unsigned char* out) {
    if (out[0] + n <= kCollectLimit) {
      for (int32_t i = 0; i < n; ++i) out[++out[0]] = fText[fPosition + i] ? fText[fPosition + i] : 1;
    }
    fPosition += n;
  }

  const uint8_t* fText;
  int32_t fLength;
  int32_t fPosition = 0;
  const SymbolIndex* fSymbols;  // null on a one-byte system
  std::deque<Byte> fAhead;
  bool fLastSingle = true;
};

bool IsLetter(uint8_t c) { return std::isalpha(c) != 0; }
bool IsNameExtra(uint8_t c) { return c == 167 || c == 174 || c == 190 || c == 206 || c == 207 || (c >= 218 && c <= 223); }

bool StartsWord(uint8_t c) {
  return std::isdigit(c) || IsLetter(c) || c == '[' || c == '_' || c == '.' || (c >= 128 && c <= 159) || IsNameExtra(c) ||
         c == 216 || c == ':';
}

// Beside the characters the runtime has always ended words with, "?" and "~": the editor ends words
// there, and a line it writes back ("vA ?+ 1", "vB~vC") must read back to the same tokens here.
bool EndsWord(uint8_t c) {
  static const char kEnds[] = "\"#%&()*+-/;<=>?\\^`{|}~";
  if (c == 0) return true;
  if (c < 128 && std::strchr(kEnds, c)) return true;
  switch (c) {
    case kMacDagger:
    case kMacSection:
    case 165:
    case kMacPlusMinus:
    case kMacLessOrEqual:
    case kMacGreaterOrEqual:
    case kMacGuillemet:
    case kMacEllipsis:
    case kMacQuoteLeft:
    case kMacLozenge: return true;
    default: return false;
  }
}

// The bytes of a word or name, at most 80, never half of a two-byte character; trailing spaces,
// tabs, line ends and non-breaking spaces are no part of it (a tab after a name), the second byte
// of a two-byte character always is.
struct NameBytes {
  unsigned char text[256] = {0};
  int32_t kept = 0;  // the length up to the last byte of a two-byte character
  bool full = false;
  void Keep(uint8_t b, int16_t type) {
    if (full || text[0] >= kCollectLimit || (type == kTbFirstByte && text[0] + 2 > kCollectLimit)) {
      full = true;
      return;
    }
    text[++text[0]] = b;
    if (type != kTbSingleByte) kept = text[0];
  }
  unsigned char* Trimmed() {
    while (text[0] > kept && (text[text[0]] <= ' ' || text[text[0]] == kMacNoBreakSpace)) --text[0];
    return text;
  }
};

class ByteTokeniser {
 public:
  ByteTokeniser(int16_t defaultTable, TbHandle stream, bool noProcessTable, bool twoByte)
      : fStream(stream), fTwoByte(twoByte) {
    fOptions.defaultTable = defaultTable > 0 ? TableDescriptor(defaultTable) : nullptr;
    fOptions.defaultTableNumber = defaultTable;
    fOptions.storeTableNumber = !noProcessTable;
    fOptions.byteText = true;
  }

  // False when a token did not fit in the line.
  bool Run(ByteScanner& s) {
    while (!s.AtEnd()) Step(s);
    return fFits;
  }

 private:
  void Emit(const TokenRecord& r) {
    if (!AppendRecord(fStream, r, fTwoByte)) fFits = false;
  }
  void Op(uint8_t code) { Emit(OperatorToken(code)); }
  void Kind(uint8_t kind) { Emit(SimpleToken(kind)); }
  // Consumes the next byte when it is the one asked.
  static bool Take(ByteScanner& s, uint8_t c) {
    if (s.Peek() != c || !s.PeekSingle()) return false;
    s.Skip(1);
    return true;
  }

  void Step(ByteScanner& s) {
    uint8_t c = s.Next();
    if (!s.LastSingle()) {  // a two-byte character starts a word
      Word(s, c, kTbFirstByte);
      return;
    }
    uint8_t substituted;
    if (int32_t n = Substitute(c, s.PeekSingle() ? s.Peek() : -1, s.PeekSingle(1) ? s.Peek(1) : -1, &substituted)) {
      s.Skip(n - 1);
      c = substituted;
    }
    unsigned char text[256];
    switch (c) {
      case '!': {
        s.Collect('!', text);
        DateRec date{};
        PStringToDate(text, &date);
        Emit(DateConstant(date.day, date.month, date.year));
        return;
      }
      case '"': {
        bool first = true;
        for (const std::string& piece : s.CollectPieces('"', kPieceLimit)) {
          if (!first) Op(0);
          first = false;
          Emit(TextConstant(Pascal(piece, text)));
        }
        return;
      }
      case '#': Op(7); return;
      case '%': Op(17); return;
      case '&': Op(8); return;
      case '+': Op(0); return;
      case '=': Op(6); return;
      case '|': Op(9); return;
      case '~': Op(19); return;
      case kMacPlusMinus: Op(13); return;
      case '(': Kind(kTokenOpen); return;
      case ')': Kind(kTokenClose); return;
      case ';': Kind(kTokenSeparator); return;
      case '{': Kind(kTokenOpenIndex); return;
      case '}': Kind(kTokenCloseIndex); return;
      case kMacSection: Kind(kTokenComputedName); return;
      case kMacLessOrEqual: Kind(kTokenOpenChar); return;
      case kMacGreaterOrEqual: Kind(kTokenCloseChar); return;
      case kMacGuillemet: Kind(kTokenArrow); return;
      case '*': Op(Take(s, '/') ? 15 : Take(s, '+') ? 14 : 3); return;
      case '-':
        if (Take(s, '>')) Kind(kTokenArrow);
        else Op(1);
        return;
      case '/': Op(Take(s, '/') ? 20 : 2); return;
      case '\\': Op(Take(s, '\\') ? 21 : 16); return;
      case '^': Op(Take(s, '|') ? 18 : 10); return;
      case '<':
        if (Take(s, '=')) Op(11);
        else if (s.Peek() == '<' && s.Peek(1) != '>') {
          s.Skip(1);
          Op(21);
        } else {
          Op(4);
        }
        return;
      case '>': Op(Take(s, '=') ? 12 : Take(s, '>') ? 20 : 5); return;
      case '?': Op(Take(s, '+') ? 22 : Take(s, '-') ? 23 : (Take(s, '?'), 24)); return;
      case '`':
        for (const std::string& piece : s.CollectPieces(-1, kPieceLimit))
          Emit(TextToken(kTokenComment, Pascal(piece, text)));
        return;
      case kMacDagger:
        if (Take(s, '+')) Op(22);
        else if (Take(s, '-')) Op(23);
        else if (Take(s, kMacDagger)) Op(24);
        else {
          s.Collect(kMacDagger, text);
          int32_t seconds = 0;
          PStringToTime(text, &seconds);
          Emit(LongConstant(kConstantTime, seconds));
        }
        return;
      case '$': Local(s); return;
      case kMacQuoteLeft: {
        s.Collect(kMacQuoteLeft, text);
        unsigned char reference[8];
        const bool constant = ParseExternalReference(text, reference);
        Emit(NamedToken(constant ? kTokenNamedConstant : kTokenPluginRoutine, reference));
        return;
      }
      case kMacLozenge: {
        NameBytes name;
        while (!s.AtEnd()) {
          uint8_t b = uint8_t(s.Peek());
          const int16_t type = s.PeekType();
          if (!(type != kTbSingleByte || std::isdigit(b) || IsLetter(b) || b == ' ' || b == '_' || IsNameExtra(b))) break;
          s.Skip(1);
          name.Keep(b, type);
        }
        Emit(NamedToken(kTokenInterprocessVariable, name.Trimmed()));
        return;
      }
      case ':':
        if (Take(s, '=')) {
          Kind(kTokenAssign);
          return;
        }
        break;
      default: break;
    }
    if (StartsWord(c)) Word(s, c, kTbSingleByte);
  }

  void Local(ByteScanner& s) {
    NameBytes name;
    bool number = true;
    while (!s.AtEnd()) {
      uint8_t b = uint8_t(s.Peek());
      uint8_t upper = uint8_t(std::toupper(b));
      const int16_t type = s.PeekType();
      if (!(type != kTbSingleByte || upper == ' ' || upper == '$' || std::isdigit(upper) || IsLetter(upper) ||
            upper == '_' || IsNameExtra(upper)))
        break;
      s.Skip(1);
      name.Keep(b, type);
    }
    const unsigned char* text = name.Trimmed();
    int32_t value = 0;
    for (int i = 1; i <= text[0]; ++i) {
      if (std::isdigit(text[i])) value = std::min(value * 10 + (text[i] - '0'), int32_t(INT16_MAX));
      else if (text[i] != ' ' && text[i] != '$') number = false;
    }
    if (text[0] == 0) Emit(ParameterToken(s.Peek() == '{' ? -1 : 0));
    else if (number) Emit(ParameterToken(int16_t(value)));
    else Emit(NamedToken(kTokenLocalVariable, text));
  }

  // A number's exponent keeps its sign ("1e+5").
  void Word(ByteScanner& s, uint8_t first, int16_t firstType) {
    NameBytes word;
    word.Keep(first, firstType);
    const bool numeric = std::isdigit(first) || first == '.';
    while (!s.AtEnd()) {
      int16_t b = s.Peek();
      const uint8_t last = word.text[word.text[0]];
      const bool exponentSign = numeric && (b == '+' || b == '-') && (last == 'e' || last == 'E');
      const int16_t type = s.PeekType();
      if (type == kTbSingleByte && ((EndsWord(uint8_t(b)) && !exponentSign) || (b == ':' && s.Peek(1) == '='))) break;
      s.Skip(1);
      word.Keep(uint8_t(b), type);
    }
    Resolution r = ResolveWord(word.Trimmed(), fOptions);
    if (r.record.Kind() != kTokenEndOfLine) Emit(r.record);
  }

  TbHandle fStream;
  bool fTwoByte;
  bool fFits = true;
  ResolveOptions fOptions;
};

}  // namespace

bool TokeniseBytes(int16_t defaultTable, TbHandle stream, const uint8_t* text, int32_t length, bool noProcessTable) {
  if (!stream) return false;
  int16_t first = 0;
  if (TbGetHandleSize(stream) >= 2) std::memcpy(&first, *stream, 2);
  if (SetMemHandleSize(stream, kLineGrowth) != 0) SetMemHandleSize(stream, 24);
  std::memset(*stream, 0, size_t(std::min<int32_t>(TbGetHandleSize(stream), kLineHeadSize)));
  int16_t capacity = int16_t(TbGetHandleSize(stream));
  std::memcpy(*stream, &capacity, 2);
  bool fits = length <= kLengthLimit;
  if (fits && text && length > 0) {
    const bool twoByte = TwoByteScript();
    std::optional<SymbolIndex> symbols;
    if (twoByte) symbols.emplace();
    ByteScanner scanner(text, length, symbols ? &*symbols : nullptr);
    fits = ByteTokeniser(defaultTable, stream, noProcessTable, twoByte).Run(scanner);
  }
  FinishLineStream(stream);
  std::memcpy(*stream, &first, 2);
  return fits;
}

int16_t Tokeniser(const MethodCall* context, TbHandle* tokens, TbHandle text, int32_t length, uint16_t flags) {
  *tokens = NewLineStream();
  if (!*tokens) return kNoMemory;
  const int16_t table = context ? context->defaultTable : CurrentLanguageTask()->defaultTable;
  length = std::clamp(length, 0, text ? TbGetHandleSize(text) : 0);
  HandleStateSaver lock;
  if (text) lock.SaveAndLock(text);
  if (!TokeniseBytes(table, *tokens, length > 0 ? reinterpret_cast<const uint8_t*>(*text) : nullptr, length,
                     (flags & kTokeniseNoProcessTable) != 0)) {
    TbDisposeHandle(*tokens);
    *tokens = nullptr;
    return kTokeniseLineTooLong;
  }
  return 0;
}

TokenRecord TokeniseSingleName(const unsigned char* name) {
  TbHandle stream = NewLineStream();
  TokenRecord r = SimpleToken(kTokenEndOfLine);
  if (!stream) return r;
  TokeniseBytes(0, stream, name + 1, name[0], true);
  int32_t position = 0;
  r = ReadRecord(stream, &position);
  TbDisposeHandle(stream);
  if (r.Kind() != kTokenField) {
    r.SetWord(2, 0);
    r.SetWord(4, 0);
    r.SetWord(6, 0);
  }
  return r;
}
