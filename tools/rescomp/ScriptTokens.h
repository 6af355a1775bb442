// ScriptTokens: the tokens of a resource source file: words, numbers, "strings", 'literals' and
// braces; "#" starts a comment to the end of the line. Strings and literals are turned into Mac
// Roman as they are read (the sources are UTF-8); \xHH puts one Mac Roman byte as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TokenKind { End, Word, Number, String, Literal, LeftBrace, RightBrace };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // a word, or the Mac Roman bytes of a string or literal
  int64_t number = 0;
  int line = 0;
};

// All tokens of one source, read up front, with the first error met (lexing or parsing).
class TokenStream {
 public:
  TokenStream(const std::string& text, const std::string& fileName);

  bool Ok() const { return fError.empty(); }
  const std::string& Error() const { return fError; }
  const std::string& FileName() const { return fFileName; }

  const Token& Peek() const { return fTokens[fNext]; }
  Token Take();
  bool TakeWord(const char* word);  // takes the word when it comes next
  bool Expect(TokenKind kind, const char* what, Token* token = nullptr);
  bool Fail(const Token& at, const std::string& message);  // always false
  std::string Where(const Token& at) const;

 private:
  bool Lex(const std::string& text);
  bool LexQuoted(const std::string& text, size_t* at, int* line, char quote, Token* token);

  std::string fFileName;
  std::vector<Token> fTokens;
  size_t fNext = 0;
  std::string fError;
};

const char* KindName(TokenKind kind);
