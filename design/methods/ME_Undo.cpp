/*
 * Records document changes as commands and plays them back in either direction. Each command
 * captures what it needs when it is constructed, so it must be made before its change; performing
 * it first builds the opposite command from the current state, then alters the document. ME_Undo
 * keeps two linked lists with the newest command at the head. Commands with the same group number
 * are performed together and move to the other list.
 */
#include "design/methods/ME_Undo.h"

#include <algorithm>

#include "design/methods/ME_Document.h"

ME_UndoSelChange::ME_UndoSelChange(const ME_Document& document)
    : fStart(document.Selection().start), fEnd(document.Selection().end) {}

std::unique_ptr<ME_UndoCmd> ME_UndoSelChange::Perform(ME_Document& document) {
  auto opposite = std::make_unique<ME_UndoSelChange>(document);
  document.SetSelection(std::min(fStart, fEnd), std::max(fStart, fEnd));
  return opposite;
}

ME_UndoLines::ME_UndoLines(const std::vector<ME_Line>& lines) : fLines(lines) {}

std::unique_ptr<ME_UndoCmd> ME_UndoLines::Perform(ME_Document& document) {
  auto opposite = std::make_unique<ME_UndoLines>(document.Lines());
  // Only the line records are put back; the text is not touched here.
  document.MutableLines() = fLines;
  return opposite;
}

ME_UndoClear::ME_UndoClear(const ME_Document& document, int32_t start, int32_t end) : fStart(start), fEnd(end) {
  fEnd = std::min<int32_t>(fEnd, int32_t(document.Text().size()));
  fFirst = document.LineOfOffset(fStart, false);
  const int32_t last = document.LineOfOffset(fEnd, false);
  fCount = last - fFirst + 1;
  int32_t s = 0, e = 0, ls = 0, le = 0;
  document.GetLineRange(fFirst, &s, &e);
  document.GetLineRange(last, &ls, &le);
  fText = document.Text().substr(size_t(s), size_t(le - s));
  if (ls == le) --fCount;  // an empty last line at the end of the text
}

std::unique_ptr<ME_UndoCmd> ME_UndoClear::Perform(ME_Document& document) {
  auto opposite = std::make_unique<ME_RedoClear>(document, fFirst, fCount, fStart, fEnd);
  document.ReplaceLines(fFirst, 1, fText);
  return opposite;
}

ME_RedoClear::ME_RedoClear(const ME_Document& document, int32_t first, int32_t count, int32_t start, int32_t end)
    : fStart(start), fEnd(end), fFirst(first), fCount(count), fText(document.GetLineText(first, true)) {}

std::unique_ptr<ME_UndoCmd> ME_RedoClear::Perform(ME_Document& document) {
  auto opposite = std::make_unique<ME_UndoClear>(document, fStart, fEnd);
  // The count is 0 when the cleared range lay in a single empty line; one line must still be
  // replaced.
  document.ReplaceLines(fFirst, std::max<int32_t>(fCount, 1), fText);
  return opposite;
}

// The base count is the number of lines other than the typed one, which lets Perform find later
// how many lines the typing made of it.
ME_UndoTyping::ME_UndoTyping(const ME_Document& document, int32_t line)
    : fLine(line), fBaseCount(document.LineCount() - 1), fText(document.GetLineText(line, true)) {}

std::unique_ptr<ME_UndoCmd> ME_UndoTyping::Perform(ME_Document& document) {
  // With 10 lines at the start the base is 9; after two line ends are typed there are 12, so 3
  // lines go back to one.
  const int32_t n = std::max<int32_t>(1, document.LineCount() - fBaseCount);
  std::u16string current;
  for (int32_t i = fLine; i < fLine + n && i < document.LineCount(); ++i) {
    std::u16string line = document.GetLineText(i, true);
    if (line.empty() || line.back() != kLineEnd) line += kLineEnd;
    current += line;
  }
  // The last line of the text has no line end: the one added above goes when it is the last.
  if (fLine + n >= document.LineCount() && !current.empty()) current.pop_back();
  auto opposite = std::make_unique<ME_RedoTyping>(current, fLine, n);
  document.ReplaceLines(fLine, n, fText);
  return opposite;
}

std::unique_ptr<ME_UndoCmd> ME_RedoTyping::Perform(ME_Document& document) {
  auto opposite = std::make_unique<ME_UndoTyping>(document, fLine);
  document.ReplaceLines(fLine, 1, fText);
  return opposite;
}

ME_UndoWhole::ME_UndoWhole(const ME_Document& document) : fText(document.Text()), fLines(document.Lines()) {}

std::unique_ptr<ME_UndoCmd> ME_UndoWhole::Perform(ME_Document& document) {
  auto opposite = std::make_unique<ME_UndoWhole>(document);
  document.SwapContent(fText, fLines);
  return opposite;
}

// A null command still opens a new group, which later pushes join.
void ME_Undo::BeginGroup(std::unique_ptr<ME_UndoCmd> command, int32_t kind) {
  ++fGroupCounter;
  fGroupKind = kind;
  Push(std::move(command));
}

void ME_Undo::Push(std::unique_ptr<ME_UndoCmd> command) {
  // The redo commands fit only the state that undo left, so a new change discards them, even when
  // the command is null.
  DeleteList(fRedoList);
  if (!command) return;
  command->group = fGroupCounter;
  command->kind = fGroupKind;
  command->next = std::move(fUndoList);
  fUndoList = std::move(command);
}

// The opposites are linked in directly because Push would empty the redo list. Undoing A then B
// performs B first and leaves A's opposite at the head, so redo runs in the original order.
void ME_Undo::Move(ME_Document& document, std::unique_ptr<ME_UndoCmd>& from, std::unique_ptr<ME_UndoCmd>& to) {
  if (!from) return;
  const int32_t group = from->group;
  while (from && from->group == group) {
    std::unique_ptr<ME_UndoCmd> command = std::move(from);
    from = std::move(command->next);
    std::unique_ptr<ME_UndoCmd> opposite = command->Perform(document);
    // A command without an opposite drops out of the history, and the rest of its group goes on.
    if (!opposite) continue;
    opposite->group = group;
    opposite->kind = command->kind;
    opposite->next = std::move(to);
    to = std::move(opposite);
  }
}

void ME_Undo::Undo(ME_Document& document) {
  Move(document, fUndoList, fRedoList);
  document.UpdateMenus();
}

void ME_Undo::Redo(ME_Document& document) {
  Move(document, fRedoList, fUndoList);
  document.UpdateMenus();
}

// Iteratively, so that a long history does not recurse once per command.
void ME_Undo::DeleteList(std::unique_ptr<ME_UndoCmd>& list) {
  while (list) list = std::move(list->next);
}

// The group counter is not reset, so later groups go on with new numbers.
void ME_Undo::Clear() {
  DeleteList(fUndoList);
  DeleteList(fRedoList);
}
