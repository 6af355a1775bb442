// SpellCheckRun: one spell check of a text with the spelling library: the run walks the text from
// its check range's start block by block (32000 characters at most, cut after a word), stops at
// each word the library reports and selects it; ignoring, changing and adding move the walk on.
// The run talks to the text only through VNLSAPISpellCheckerCom, so any holder of text can be
// checked; VStringSpellClient holds a plain text. Texts are 8-bit characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostSpelling.h"
#include "toolbox/values/VObject.h"

class VNLSAPISpellCheckerCom : public VObject {
 public:
  void Retain() { ++fRefCount; }
  void ReleaseRef() {
    if (--fRefCount == 0) delete this;
  }
  virtual bool ReplaceRange(const std::string& text, int32_t first, int32_t last) = 0;
  virtual bool SelectRange(int32_t first, int32_t last) = 0;
  virtual void GetCheckRange(int32_t* first, int32_t* last) = 0;
  virtual void GetTextRange(int32_t first, int32_t last, std::string* text) = 0;
  virtual void BeginCheck() = 0;
  virtual void EndCheck() = 0;
  virtual void MarkError(int32_t first, int32_t last) = 0;
  virtual void UnmarkError(int32_t first, int32_t last) = 0;

 private:
  int32_t fRefCount = 1;
};

// A text of its own; the selection is only remembered.
class VStringSpellClient : public VNLSAPISpellCheckerCom {
 public:
  explicit VStringSpellClient(std::string text) : fText(std::move(text)) {}
  bool ReplaceRange(const std::string& text, int32_t first, int32_t last) override;
  bool SelectRange(int32_t first, int32_t last) override;
  void GetCheckRange(int32_t* first, int32_t* last) override;
  void GetTextRange(int32_t first, int32_t last, std::string* text) override;
  void BeginCheck() override {}
  void EndCheck() override {}
  void MarkError(int32_t first, int32_t last) override { marked.emplace_back(first, last); }
  void UnmarkError(int32_t, int32_t) override {}
  const std::string& Text() const { return fText; }
  std::vector<std::pair<int32_t, int32_t>> marked;
  int32_t selectedFirst = 0, selectedLast = 0;

 private:
  std::string fText;
};

class VNLSAPISpellChecker {
 public:
  explicit VNLSAPISpellChecker(VNLSAPISpellCheckerCom* client);
  ~VNLSAPISpellChecker();
  VNLSAPISpellChecker(const VNLSAPISpellChecker&) = delete;
  VNLSAPISpellChecker& operator=(const VNLSAPISpellChecker&) = delete;

  // Only when spelling is available: the walk starts at the check range's start.
  bool Prepare();
  // Finds and selects the next word the library reports; false at the end of the text.
  bool NextError();
  void Ignore();
  void IgnoreAll();
  void Change(const std::string& replacement);
  void ChangeAll(const std::string& replacement);
  void AddWord();
  // The library's suggestions for the current word.
  std::vector<std::string> Suggestions();
  std::string CurrentWord() const;
  // Without dialog: marks every word reported in first..last.
  bool CheckRange(int32_t first, int32_t last);
  bool Finished() const { return fFinished; }
  void Release();

 private:
  void Advance(int32_t count);
  bool FetchBlock();

  VNLSAPISpellCheckerCom* fClient;
  SpellRequest fRequest{};
  SpellResult fResult{};
  std::vector<char> fSuggestions;
  std::string fText;     // the block under check
  int32_t fAt = 0;       // the request's first character in the block
  int32_t fPosition = 0, fEnd = 0;
  bool needBlock = true;
  bool fFinished = false;
};
