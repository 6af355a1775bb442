/*
 * Turns lines of text into the bytes of tokenised code for the tests. AssembleTokens reads a line
 * from left to right and appends to one buffer; its helpers take the read position by reference
 * and leave it after the piece they consumed. AssembleLine puts the head before the tokens, and
 * MethodResource joins the lines behind the resource head and the line count. The token forms
 * written here have an even length, padded with a zero where a name or text makes them odd.
 */
#include "language/core/tests/MethodAssembler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "language/core/BinaryOperators.h"
#include "language/core/MethodCode.h"
#include "toolbox/values/ByteSwap.h"

namespace {

struct Keyword {
  const char* text;
  uint8_t kind;
};
const Keyword kKeywords[] = {
    {"End while", kTokenEndWhile}, {"End if", kTokenEndIf},     {"End case", kTokenEndCase}, {"End for", kTokenEndFor},
    {"Case of", kTokenCaseOf},     {"While", kTokenWhile},      {"If", kTokenIf},            {"Else", kTokenElse},
    {"Repeat", kTokenRepeat},      {"Until", kTokenUntil},      {"For", kTokenFor},
};

// An entry with a code of 0 or more becomes a four-byte operator token carrying that code; one
// with -1 becomes a two-byte token of its kind.
struct Operator {
  const char* text;
  int code;  // -1: not an operator token
  uint8_t kind;
};
// Searched from the top, and the first match wins, so a two-character spelling must stand before
// its own first character: with "<" ahead of "<=", the text "<=" would come out as less-than
// followed by equal.
const Operator kOperators[] = {
    {":=", -1, kTokenAssign}, {"->", -1, kTokenArrow}, {"[[", -1, kTokenOpenChar}, {"]]", -1, kTokenCloseChar},
    {"<=", kOpLessOrEqual, 0}, {">=", kOpGreaterOrEqual, 0}, {"<<", kOpShiftLeft, 0}, {">>", kOpShiftRight, 0},
    {"?+", kOpSetBit, 0},      {"?-", kOpClearBit, 0},       {"??", kOpTestBit, 0},   {"^|", kOpExclusiveOr, 0},
    {"+", kOpAdd, 0},          {"-", kOpSubtract, 0},        {"*", kOpMultiply, 0},   {"/", kOpDivide, 0},
    {"\\", kOpIntegerDivide, 0}, {"%", kOpModulo, 0},        {"^", kOpPower, 0},      {"<", kOpLess, 0},
    {">", kOpGreater, 0},      {"=", kOpEqual, 0},           {"#", kOpNotEqual, 0},   {"&", kOpAnd, 0},
    {"|", kOpOr, 0},           {"(", -1, kTokenOpen},        {")", -1, kTokenClose},  {";", -1, kTokenSeparator},
    {"{", -1, kTokenOpenIndex}, {"}", -1, kTokenCloseIndex},
};

// Low byte first, whatever the machine's own order; -1 becomes FF FF, and bits above the sixteenth
// are dropped.
void Word(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}

// The shifts work on the unsigned value, so a negative number gives its two's complement bytes,
// low byte first.
void Long(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// Evenness is counted from the token's start, not from the start of the buffer. A token of 5 bytes
// gets one zero, one of 6 gets none.
void Pad(std::vector<uint8_t>& out, size_t start) {
  if ((out.size() - start) % 2) out.push_back(0);
}

// Kind, a zero, the length and the letters. The padding byte is not part of the length: "ab" takes
// 3+2 bytes and one of padding, with 2 as its length. The length has a single byte, so a name may
// have at most 255 characters.
void Named(std::vector<uint8_t>& out, uint8_t kind, const std::string& name) {
  size_t start = out.size();
  out.push_back(kind);
  out.push_back(0);
  out.push_back(uint8_t(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  Pad(out, start);
}

// Like Named, but with three zeros before the length byte, so the text starts at the sixth byte.
// "ab" takes 5+2 bytes and one of padding.
void Text(std::vector<uint8_t>& out, uint8_t kind, const std::string& text) {
  size_t start = out.size();
  out.push_back(kind);
  out.push_back(0);
  out.push_back(0);
  out.push_back(0);
  out.push_back(uint8_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  Pad(out, start);
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Leaves i on the first character that cannot belong to a name; when there is none to take, the
// answer is empty and i stays put.
std::string TakeName(const std::string& s, size_t& i) {
  size_t start = i;
  while (i < s.size() && IsNameChar(s[i])) ++i;
  return s.substr(start, i - start);
}

// The digits are collected first and what follows or stands in them picks the form: the suffix i8
// gives 8 bytes, a point gives a 10-byte extended real, anything else a 4-byte long. A minus sign
// never gets here; it becomes an operator token of its own.
void Number(std::vector<uint8_t>& out, const std::string& s, size_t& i) {
  size_t start = i;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
  std::string digits = s.substr(start, i - start);
  if (s.compare(i, 2, "i8") == 0) {
    i += 2;
    out.insert(out.end(), {kTokenConstant, 0, kConstantLong8, 0});
    int64_t v = std::strtoll(digits.c_str(), nullptr, 10);
    for (int k = 0; k < 8; ++k) out.push_back(uint8_t(uint64_t(v) >> (8 * k)));
  } else if (digits.find('.') != std::string::npos) {
    out.insert(out.end(), {kTokenConstant, 0, kConstantReal, 0});
    double v = std::strtod(digits.c_str(), nullptr);
    uint8_t extended[10];
    DoubleToExtended80(&v, extended);
    out.insert(out.end(), extended, extended + 10);
  } else {
    out.insert(out.end(), {kTokenConstant, 0, kConstantLong, 0});
    Long(out, int32_t(std::strtoll(digits.c_str(), nullptr, 10)));
  }
}

// The field number is stored before the table number, the reverse of how they are written. "[1:2]"
// gives the words 2, 1 and 0; "[1:2:7,9]" gives 2, 1, a count of 2, then 7 and 9.
void Field(std::vector<uint8_t>& out, const std::string& s, size_t& i) {
  size_t end = s.find(']', i);
  std::string inside = s.substr(i + 1, end - i - 1);
  i = end + 1;
  std::vector<int> parts;
  size_t at = 0;
  // With "<=" an empty text between the brackets still makes one part of 0, so parts[0] exists
  // below, and a separator at the end adds a last part of 0.
  while (at <= inside.size()) {
    size_t next = inside.find_first_of(":,", at);
    parts.push_back(std::atoi(inside.substr(at, next - at).c_str()));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  out.push_back(kTokenField);
  out.push_back(0);
  Word(out, parts.size() > 1 ? parts[1] : 0);
  Word(out, parts[0]);
  Word(out, int(parts.size() > 2 ? parts.size() - 2 : 0));
  for (size_t k = 2; k < parts.size(); ++k) Word(out, parts[k]);
}

// Date !d/m/y! and time ?h:m:s?.
void DateOrTime(std::vector<uint8_t>& out, const std::string& s, size_t& i) {
  char mark = s[i];
  size_t end = s.find(mark, i + 1);
  std::string inside = s.substr(i + 1, end - i - 1);
  i = end + 1;
  // Parts that are not written keep their 0: ?12:30? has 0 seconds.
  int a = 0, b = 0, c = 0;
  std::sscanf(inside.c_str(), mark == '!' ? "%d/%d/%d" : "%d:%d:%d", &a, &b, &c);
  if (mark == '!') {
    out.insert(out.end(), {kTokenConstant, 0, kConstantDate, 0});
    // A date keeps its three numbers as separate words in the order written, !1/2/2003! as 1, 2
    // and 2003.
    Word(out, a);
    Word(out, b);
    Word(out, c);
  } else {
    out.insert(out.end(), {kTokenConstant, 0, kConstantTime, 0});
    // A time is one long of seconds: ?1:2:3? is 3600+120+3 = 3723.
    Long(out, a * 3600 + b * 60 + c);
  }
}

}  // namespace

// A control keyword or a case colon is looked for once, at the start of the line. After that the
// first character chooses the branch, and the order of the branches matters, since several signs
// begin more than one kind of token.
std::vector<uint8_t> AssembleTokens(const std::string& text) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (const Keyword& k : kKeywords) {
    size_t n = std::strlen(k.text);
    // The character after the word must not continue a name; otherwise a variable such as Format
    // would be read as For followed by mat.
    if (text.compare(i, n, k.text) == 0 && (i + n == text.size() || !IsNameChar(text[i + n]))) {
      out.insert(out.end(), {k.kind, 0});
      i += n;
      break;
    }
  }
  // A colon opening the line is a case branch unless "=" follows it. Colons further on belong to
  // ":=", to a prefix such as "M:" or to the inside of brackets and times.
  if (out.empty() && i < text.size() && text[i] == ':' && (i + 1 == text.size() || text[i + 1] != '=')) {
    out.insert(out.end(), {kTokenCaseBranch, 0});
    ++i;
  }
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (text.compare(i, 2, "//") == 0) {
      Text(out, kTokenComment, text.substr(i + 2));
      break;
    } else if (c == '~') {
      Text(out, kTokenUntokenised, text.substr(i + 1));
      break;
    } else if (c == '"') {
      size_t end = text.find('"', i + 1);
      std::string s = text.substr(i + 1, end - i - 1);
      i = end + 1;
      size_t start = out.size();
      out.insert(out.end(), {kTokenConstant, 0, kConstantString, 0, uint8_t(s.size())});
      out.insert(out.end(), s.begin(), s.end());
      Pad(out, start);
    } else if (c == '$') {
      ++i;
      if (i < text.size() && text[i] == '{') {
        out.insert(out.end(), {kTokenParameter, 0});
        // The number -1 marks a parameter whose number is computed. The brace is left unread, so
        // "${1}" becomes this token, an open index, the constant 1 and a close index.
        Word(out, -1);
      } else if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        out.insert(out.end(), {kTokenParameter, 0});
        Word(out, std::atoi(TakeName(text, i).c_str()));
      } else {
        Named(out, kTokenLocalVariable, "$" + TakeName(text, i));
      }
    } else if (text.compare(i, 2, "<>") == 0 && i + 2 < text.size() && IsNameChar(text[i + 2])) {
      i += 2;
      Named(out, kTokenInterprocessVariable, "<>" + TakeName(text, i));
    } else if (c == '#' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      ++i;
      out.insert(out.end(), {kTokenCommand, 0});
      Word(out, std::atoi(TakeName(text, i).c_str()));
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      Number(out, text, i);
    } else if (c == '[' && i + 1 < text.size() && text[i + 1] != '[') {
      Field(out, text, i);
    } else if (c == '!' || c == '?') {
      // The three bit operators also start with "?", so they are picked out before the rest is
      // read as a time.
      if (c == '?' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-' || text[i + 1] == '?')) {
        out.insert(out.end(), {kTokenOperator, 0, uint8_t(text[i + 1] == '+' ? kOpSetBit : text[i + 1] == '-' ? kOpClearBit : kOpTestBit), 0});
        i += 2;
      } else {
        DateOrTime(out, text, i);
      }
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // Tested before plain names, which would take the letter alone and leave a colon that no
      // operator matches.
      if (text.compare(i, 2, "M:") == 0 || text.compare(i, 2, "P:") == 0 || text.compare(i, 2, "K:") == 0) {
        uint8_t kind = c == 'M' ? kTokenMethod : c == 'P' ? kTokenPluginRoutine : kTokenNamedConstant;
        i += 2;
        Named(out, kind, TakeName(text, i));
      } else {
        std::string name = TakeName(text, i);
        if (name == "NAMEOF") out.insert(out.end(), {kTokenComputedName, 0});
        else Named(out, kTokenProcessVariable, name);
      }
    } else {
      bool found = false;
      for (const Operator& op : kOperators) {
        size_t n = std::strlen(op.text);
        if (text.compare(i, n, op.text) != 0) continue;
        if (op.code >= 0) out.insert(out.end(), {kTokenOperator, 0, uint8_t(op.code), 0});
        else out.insert(out.end(), {op.kind, 0});
        i += n;
        found = true;
        break;
      }
      // An unknown character throws with the rest of the line, so a mistyped test method does not
      // turn into shorter code unnoticed.
      if (!found) throw std::runtime_error("cannot assemble: " + text.substr(i));
    }
  }
  return out;
}

// The head is zeroed, then gets the marker in its first two bytes and the number of token bytes in
// the next two; the head's own size is not counted. Empty text gives a head alone with a count of
// 0.
std::vector<uint8_t> AssembleLine(const std::string& text, int16_t marker) {
  std::vector<uint8_t> tokens = AssembleTokens(text);
  std::vector<uint8_t> line(kCodeLineHeaderSize + tokens.size(), 0);
  std::memcpy(line.data(), &marker, 2);
  int16_t bytes = int16_t(tokens.size());
  std::memcpy(line.data() + 2, &bytes, 2);
  if (!tokens.empty()) std::memcpy(line.data() + kCodeLineHeaderSize, tokens.data(), tokens.size());
  return line;
}

// The count is written as given, not taken from the lines, because its sign tells the forms apart:
// negative for structured code, positive for lines linked through their heads. The size before a
// line includes the line's head.
std::vector<uint8_t> MethodResource(const std::vector<std::vector<uint8_t>>& lines, int16_t count) {
  std::vector<uint8_t> out(kMethodCodeHeadSize, 0);
  Word(out, count);
  for (const auto& line : lines) {
    Word(out, int(line.size()));
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// Structured code has its count negated: three lines are stored as -3.
std::vector<uint8_t> AssembleMethod(const std::vector<std::string>& lines) {
  std::vector<std::vector<uint8_t>> assembled;
  for (const std::string& l : lines) assembled.push_back(AssembleLine(l));
  return MethodResource(assembled, int16_t(-int(lines.size())));
}
