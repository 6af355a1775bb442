// ME_Undo: a method document's unlimited history as two lists of commands, undo and redo. A change is
// recorded before it is made as commands that restore the state before it; performing a command gives
// the command of the opposite change, which goes to the other list. The commands work on whole lines
// (the document's ReplaceLines and its line records), which keeps the history small; one user action is
// one group, and undo and redo handle a whole group.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/values/VObject.h"

class ME_Document;
struct ME_Line;

// The kinds of the groups: the action that began them.
enum : int32_t {
  kUndoTyping = 1,
  kUndoDeletion = 2,
  kUndoPaste = 3,
  kUndoCut = 4,
  kUndoReplace = 5,
  kUndoRetokenise = 6,
  kUndoDropName = 7,
  kUndoComment = 8,
  kUndoDragMove = 9,
  kUndoImport = 10,
};

class ME_UndoCmd : public VObject {
 public:
  // The command of the opposite change, or null when it cannot be made.
  virtual std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) = 0;

  std::unique_ptr<ME_UndoCmd> next;
  int32_t group = 0;
  int32_t kind = 0;
};

class ME_UndoSelChange : public ME_UndoCmd {
 public:
  explicit ME_UndoSelChange(const ME_Document& document);
  ME_UndoSelChange(int32_t start, int32_t end) : fStart(start), fEnd(end) {}
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  int32_t fStart, fEnd;
};

class ME_UndoLines : public ME_UndoCmd {
 public:
  explicit ME_UndoLines(const std::vector<ME_Line>& lines);
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  std::vector<ME_Line> fLines;
};

class ME_UndoClear : public ME_UndoCmd {
 public:
  ME_UndoClear(const ME_Document& document, int32_t start, int32_t end);
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  int32_t fFirst = 0, fCount = 0, fStart = 0, fEnd = 0;
  std::u16string fText;
};

class ME_RedoClear : public ME_UndoCmd {
 public:
  ME_RedoClear(const ME_Document& document, int32_t first, int32_t count, int32_t start, int32_t end);
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  int32_t fStart, fEnd, fFirst, fCount;
  std::u16string fText;
};

class ME_UndoTyping : public ME_UndoCmd {
 public:
  ME_UndoTyping(const ME_Document& document, int32_t line);
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  int32_t fLine, fBaseCount;
  std::u16string fText;
};

class ME_RedoTyping : public ME_UndoCmd {
 public:
  ME_RedoTyping(std::u16string text, int32_t line, int32_t count) : fLine(line), fCount(count), fText(std::move(text)) {}
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  int32_t fLine, fCount;
  std::u16string fText;
};

// The whole text and its records, for a change of every line at once (the lines written again after a
// replace-all).
class ME_UndoWhole : public ME_UndoCmd {
 public:
  explicit ME_UndoWhole(const ME_Document& document);
  std::unique_ptr<ME_UndoCmd> Perform(ME_Document& document) override;

 private:
  std::u16string fText;
  std::vector<ME_Line> fLines;
};

class ME_Undo : public VObject {
 public:
  ~ME_Undo() override { Clear(); }
  void BeginGroup(std::unique_ptr<ME_UndoCmd> command, int32_t kind);
  void Push(std::unique_ptr<ME_UndoCmd> command);
  void Undo(ME_Document& document);
  void Redo(ME_Document& document);
  void Clear();
  bool CanUndo() const { return fUndoList != nullptr; }
  bool CanRedo() const { return fRedoList != nullptr; }

 private:
  // Takes the newest group of one list, performs it and files the opposites on the other.
  static void Move(ME_Document& document, std::unique_ptr<ME_UndoCmd>& from, std::unique_ptr<ME_UndoCmd>& to);
  static void DeleteList(std::unique_ptr<ME_UndoCmd>& list);

  std::unique_ptr<ME_UndoCmd> fUndoList;
  std::unique_ptr<ME_UndoCmd> fRedoList;
  int32_t fGroupCounter = 0;
  int32_t fGroupKind = 0;
};
