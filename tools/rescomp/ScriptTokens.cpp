// ScriptTokens: a hand-written lexer; it stops at the first fault and says where it is.
#include "tools/rescomp/ScriptTokens.h"

#include <cctype>

#include "platform/porting/TbFileNames.h"

namespace {

// The hyphen counts, so "5-3" is one word and not two numbers. The cast is needed because
// std::isalnum is undefined for a negative char.
bool IsWordChar(char c) { return std::isalnum(uint8_t(c)) || c == '_' || c == '-'; }

// Answers -1 for anything that is not a digit, which callers test before using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const char* KindName(TokenKind kind) {
  switch (kind) {
    case TokenKind::End: return "the end of the file";
    case TokenKind::Word: return "a word";
    case TokenKind::Number: return "a number";
    case TokenKind::String: return "a string";
    case TokenKind::Literal: return "a quoted literal";
    case TokenKind::LeftBrace: return "\"{\"";
    case TokenKind::RightBrace: return "\"}\"";
  }
  return "?";
}

// After a fault in the text all tokens are dropped, so nothing is parsed from half a source. The
// End token is added in either case, which keeps the list from ever being empty; it carries the
// last token's line so that "found the end of the file" points near the gap.
TokenStream::TokenStream(const std::string& text, const std::string& fileName) : fFileName(fileName) {
  if (!Lex(text)) fTokens.clear();
  Token end;
  end.kind = TokenKind::End;
  end.line = fTokens.empty() ? 1 : fTokens.back().line;
  fTokens.push_back(end);
}

std::string TokenStream::Where(const Token& at) const { return fFileName + ":" + std::to_string(at.line); }

// Keeps the first message only, since later ones tend to follow from it. It answers false so that
// a reader can report and give up in one return.
bool TokenStream::Fail(const Token& at, const std::string& message) {
  if (fError.empty()) fError = Where(at) + ": " + message;
  return false;
}

Token TokenStream::Take() {
  Token token = fTokens[fNext];
  // The last token, End, is never passed, so taking more at the end of the file yields End again
  // and does not run off the list.
  if (fNext + 1 < fTokens.size()) ++fNext;
  return token;
}

// A mismatch takes nothing and records no fault, so callers can try one word after another.
bool TokenStream::TakeWord(const char* word) {
  if (Peek().kind != TokenKind::Word || Peek().text != word) return false;
  Take();
  return true;
}

// On a mismatch the token stays in the stream and the fault is recorded. The token pointer may be
// null when only the kind matters.
bool TokenStream::Expect(TokenKind kind, const char* what, Token* token) {
  if (Peek().kind != kind) {
    return Fail(Peek(), std::string("expected ") + what + ", found " + KindName(Peek().kind) +
                            (Peek().kind == TokenKind::Word ? " \"" + Peek().text + "\"" : ""));
  }
  Token taken = Take();
  if (token) *token = taken;
  return true;
}

// Starts at the opening quote and leaves the position just after the closing one. Source text is
// UTF-8 and the token's text Mac Roman, so characters wait in run and are converted together;
// converting byte by byte would split the longer sequences.
bool TokenStream::LexQuoted(const std::string& text, size_t* at, int* line, char quote, Token* token) {
  std::string bytes;
  std::string run;  // UTF-8 waiting to be converted
  auto flush = [&]() {
    std::string mac;
    if (!TbUtf8ToMacRoman(run, &mac)) return false;
    bytes += mac;
    run.clear();
    return true;
  };
  size_t i = *at + 1;
  for (;;) {
    if (i >= text.size() || text[i] == '\n') {
      fError = fFileName + ":" + std::to_string(*line) + ": a quoted text is not closed on its line";
      return false;
    }
    char c = text[i];
    if (c == quote) break;
    if (c != '\\') {
      run += c;
      ++i;
      continue;
    }
    char e = i + 1 < text.size() ? text[i + 1] : '\0';
    i += 2;
    switch (e) {
      case 'n': run += '\n'; break;
      case 'r': run += '\r'; break;
      case 't': run += '\t'; break;
      case '0': run += '\0'; break;
      case '\\': case '"': case '\'': run += e; break;
      case 'x': {
        int high = i < text.size() ? HexValue(text[i]) : -1;
        int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
          fError = fFileName + ":" + std::to_string(*line) + ": \\x needs two hexadecimal digits";
          return false;
        }
        // The two digits name a finished byte that must not go through the conversion. What came
        // before is converted first to keep the order: "A\xCA" gives 41 CA.
        if (!flush()) {
          fError = fFileName + ":" + std::to_string(*line) + ": a character has no Mac Roman form";
          return false;
        }
        bytes += char(high * 16 + low);
        i += 2;
        continue;
      }
      default:
        fError = fFileName + ":" + std::to_string(*line) + ": unknown escape \\" + std::string(1, e);
        return false;
    }
  }
  if (!flush()) {
    fError = fFileName + ":" + std::to_string(*line) + ": a character has no Mac Roman form";
    return false;
  }
  token->kind = quote == '"' ? TokenKind::String : TokenKind::Literal;
  token->text = bytes;
  *at = i + 1;
  return true;
}

bool TokenStream::Lex(const std::string& text) {
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(uint8_t(c))) {
      ++i;
      continue;
    }
    // Skips to the end of the line but leaves the line break for the loop, which counts it. A #
    // within quotes, as in 'STR#', never gets here because LexQuoted takes the whole literal.
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    Token token;
    token.line = line;
    if (c == '{' || c == '}') {
      token.kind = c == '{' ? TokenKind::LeftBrace : TokenKind::RightBrace;
      ++i;
    } else if (c == '"' || c == '\'') {
      if (!LexQuoted(text, &i, &line, c, &token)) return false;
    } else if (std::isdigit(uint8_t(c)) || (c == '-' && i + 1 < text.size() && std::isdigit(uint8_t(text[i + 1])))) {
      // Takes the whole run of word characters before judging it, so a group such as "12AB" stays
      // one token. This case must come before the plain word, as digits are word characters too.
      size_t end = i + 1;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      const std::string digits = text.substr(i, end - i);
      const bool negative = digits[0] == '-';
      const std::string body = digits.substr(negative ? 1 : 0);
      const bool hex = body.size() > 2 && (body[1] == 'x' || body[1] == 'X') && body[0] == '0';
      int64_t value = 0;
      for (size_t k = hex ? 2 : 0; k < body.size(); ++k) {
        int digit = hex ? HexValue(body[k]) : (std::isdigit(uint8_t(body[k])) ? body[k] - '0' : -1);
        // The bound is tested before the next digit is added, so the value stays far below the
        // 64-bit limit. The sign is applied later, which leaves -1 free to mark text that is no
        // number.
        if (digit < 0 || value > (int64_t(1) << 40)) {
          value = -1;
          break;
        }
        value = value * (hex ? 16 : 10) + digit;
      }
      token.kind = value < 0 ? TokenKind::Word : TokenKind::Number;  // "00FF" in a hexadecimal body
      token.number = negative ? -value : value;
      // The spelling is kept for numbers too, because ReadHex works from the text.
      token.text = digits;
      i = end;
    } else if (IsWordChar(c)) {
      size_t end = i;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      token.kind = TokenKind::Word;
      token.text = text.substr(i, end - i);
      i = end;
    } else {
      fError = fFileName + ":" + std::to_string(line) + ": unexpected character \"" + std::string(1, c) + "\"";
      return false;
    }
    fTokens.push_back(token);
  }
  return true;
}
