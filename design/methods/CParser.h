// CParser: one line of method text (UTF-16) turned into tokens: the compact line stream (the form
// lines are stored and run in), one CToken per token with its record and its place in the styled
// text, and the styled text itself (the line's characters with a style marker before each token).
// Names resolve against the structure, the commands, the keywords, the project methods, the
// plug-in commands and the named constants; a command filter refuses what it does not allow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VSharedUniString.h"

class ACommandEnabler;
class CLex;
class SymbolIndex;
struct NameTranslation;

class CToken : public VObject {
 public:
  CToken(int32_t start, int32_t end, const VSharedUniString& styled, const TokenRecord& record)
      : fStart(start), fEnd(end), fStyled(styled), fRecord(record) {}
  int32_t Start() const { return fStart; }
  int32_t End() const { return fEnd; }
  const VSharedUniString& Styled() const { return fStyled; }
  const TokenRecord& Record() const { return fRecord; }

 private:
  int32_t fStart;
  int32_t fEnd;
  VSharedUniString fStyled;
  TokenRecord fRecord;
};

class CTokenArray {
 public:
  void Add(std::unique_ptr<CToken> token) { fTokens.push_back(std::move(token)); }
  void Empty() { fTokens.clear(); }
  int32_t Count() const { return int32_t(fTokens.size()); }
  const CToken* At(int32_t i) const { return i >= 0 && i < Count() ? fTokens[size_t(i)].get() : nullptr; }

 private:
  std::vector<std::unique_ptr<CToken>> fTokens;
};

class CParser : public VObject {
 public:
  explicit CParser(bool methodsByIndex = true);
  ~CParser() override;
  CParser(const CParser&) = delete;
  CParser& operator=(const CParser&) = delete;

  // Tokenises one line (no line end inside) for the default table descriptor (null: none): 0, or the
  // last error of the line (1 a stray "?", 2 a misplaced "[", 3 a name too long or a refused method),
  // whatever else the line holds 4 when its tokens do not fit in one line.
  int16_t Parse(TbHandle defaultTable, const VSharedUniString& text, bool continuation, const ACommandEnabler* filter);

  // The stream stays the parser's until taken.
  TbHandle Stream() const { return fStream; }
  TbHandle TakeStream();
  // Normalised: the line written back from its stream; otherwise the styled text, the caret given in
  // the source moved to the same place in it.
  void GetResultText(VSharedUniString& text, int32_t* caret, bool normalised) const;
  const VSharedUniString& StyledText() const { return fStyled; }
  uint8_t FirstTokenKind() const;
  bool FirstTokenOpensBlock() const;
  int16_t IndentChange(int16_t where) const;
  int32_t TokenCount() const { return fTokens.Count(); }
  const CToken* GetToken(int32_t index) const { return fTokens.At(index); }
  int32_t FindTokenBefore(int32_t position, bool inclusive) const;
  int16_t Error() const { return fError; }
  // The two sides of the line's first assignment exchanged, a trailing comment kept last; the line is
  // parsed again from the text so written. False, the line unchanged, when there is nothing to swap.
  bool SwapAssignment();
  bool LineTooLong() const { return fLineTooLong; }
  // A text whose closing quote was not typed yet: it ran to the end of the line.
  bool TextLeftOpen() const { return fTextLeftOpen; }

  // The whole text is one word of the language.
  static bool IsSingleName(const std::u16string& text);

  // Table and field names read through the names set for display (null: the structure's names).
  void SetUseDisplayNames(const NameTranslation* translation) { fTranslation = translation; }
  const NameTranslation* DisplayNames() const { return fTranslation; }
  void SetStoreTableNumber(bool store) { fStoreTableNumber = store; }
  bool Continuation() const { return fContinuation; }

 private:
  void Step();
  void Emit(const TokenRecord& record, int32_t sourceStart);
  void EmitSymbol(const TokenRecord& record) { Emit(record, fTokenStart); }
  void ScanText();
  void ScanComment();
  void ScanDate();
  void ScanTime();
  void ScanReference();
  void ScanWord(char16_t first);
  bool Follows(char16_t c);
  // On a system of two-byte characters: the spelling of the role of a two-byte symbol of list 104
  // (its full-width form), else null.
  const char* TwoByteRole(char16_t c) const;
  char16_t Mapped(char16_t c) const;

  std::u16string fSource;
  VSharedUniString fStyled;
  const ACommandEnabler* fFilter = nullptr;
  CLex* fLex = nullptr;
  TbHandle fDefaultTable = nullptr;
  TbHandle fStream = nullptr;
  int32_t fTokenStart = 0;
  int16_t fError = 0;
  bool fLineTooLong = false;  // a token was dropped from the stream
  bool fTextLeftOpen = false;
  CTokenArray fTokens;
  bool fContinuation = false;
  const NameTranslation* fTranslation = nullptr;
  bool fMethodsByIndex = true;
  bool fStoreTableNumber = false;
  std::unique_ptr<SymbolIndex> fSymbols;  // on a system of two-byte characters, for one parse
};

// A text of at most 31 characters that forms one name.
bool IsValidName(const unsigned char* name);
