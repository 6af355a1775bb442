// CompilerErrorList: the errors and warnings of the last compile. The compile task adds them to a
// pending list; the filter (errors, warnings) moves them into a two-level tree, methods then their
// messages, which the error window shows and the method editor walks with next and previous; and
// after a compile the list can be written as an XML file beside the database. Each message is owned
// by one place: the pending list or its child in the tree.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct ACompilerError {
  int32_t codeRef = 0;  // its low 16 bits name the method; -1 there: no method
  int32_t line = 0;     // negative: no position
  std::string message;  // Macintosh character set
  std::string name;     // the method's or object's name, at most 255 characters
  uint8_t isError = 1;

  int16_t Method() const { return int16_t(codeRef & 0xFFFF); }
  bool operator==(const ACompilerError& other) const;
  // Opens the method at the line in the method editor, showing the message (nothing for a
  // negative line or when no editor may be opened).
  void GoTo() const;
};

struct CompilerTreeItem {
  int16_t reference = 0;
  std::string name;
  uint8_t style = 2;  // 1: at least one error; 2: warnings only
  std::vector<std::unique_ptr<ACompilerError>> children;
};

class ACompilerErrorList {
 public:
  void Add(std::unique_ptr<ACompilerError> error);
  void Clear();
  int32_t ShowFiltered();
  int32_t HideKind(bool hideWarnings);
  void ShowErrors(bool show);
  void ShowWarnings(bool show);
  const ACompilerError* NextError();
  const ACompilerError* PreviousError();
  void SetCurrent(const ACompilerError* error);
  // The document as bytes (UTF-8, lines ending in CR LF) after ShowFiltered; false when the file
  // cannot be written (written whole under a temporary name, then moved over the old one).
  std::string ErrorDocument(const std::string& gmtDate);
  bool WriteErrorFile(const std::string& path);

  int32_t Errors() const { return fErrors; }
  int32_t Warnings() const { return fWarnings; }
  int32_t ChangeCount() const { return fChangeCount; }
  bool ShowsErrors() const { return fShowErrors; }
  bool ShowsWarnings() const { return fShowWarnings; }
  const std::vector<CompilerTreeItem>& Tree() const { return fTree; }
  const ACompilerError* Current() const { return fCurrent; }
  size_t PendingCount() const { return fPending.size(); }

 private:
  CompilerTreeItem* MethodItem(int16_t reference);
  bool Passes(const ACompilerError& e) const { return e.isError ? fShowErrors : fShowWarnings; }
  static void Restyle(CompilerTreeItem& item);

  std::vector<CompilerTreeItem> fTree;
  std::deque<std::unique_ptr<ACompilerError>> fPending;  // newest first
  int32_t fErrors = 0;
  int32_t fWarnings = 0;
  bool fShowErrors = true;
  bool fShowWarnings = true;
  int32_t fChangeCount = 0;
  const ACompilerError* fCurrent = nullptr;
};

// The error file's name for a structure file's name: a final ".Q9" and one character dropped, then
// ".xml" appended.
std::string ErrorFileName(const std::string& structureName);
// Now in the date form of RFC 1123, Greenwich time.
std::string FormatGmtDate();
