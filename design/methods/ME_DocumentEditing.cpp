// The document's edits that record undo information: each opens its group (or joins the open typing run),
// records the lines it will change, then changes them through the line operations. Nothing is edited
// while the document is not editable: the caller beeps.
#include <algorithm>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VClipScrap.h"

namespace {

constexpr int16_t kBeep = 1;

std::u16string FromVString(const VString& text) {
  std::u16string out;
  out.reserve(size_t(text.GetLength()));
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += text.GetUniChar(i);
  return out;
}

void AddClipboardHistory(const std::u16string& text) {
  auto& history = TheMethodEditorState().clipboardHistory;
  if (text.empty() || std::find(history.begin(), history.end(), text) != history.end()) return;
  std::move_backward(history.begin(), history.end() - 1, history.end());
  history[0] = text;
}

}  // namespace

void ME_Document::EndTypingRun() {
  fInTypingRun = false;
  typingFirstLine = typingLastLine = typingLineCount = -1;
}

void ME_Document::InsertTyped(const std::u16string& typed) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  const std::u16string text = ME_FilterInsertedText(typed);
  if (text.empty()) return;
  if (!fInTypingRun) {
    fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kUndoTyping);
    if (fSelection.end > fSelection.start) DeleteSelection(false, kUndoTyping);
    fUndo.Push(std::make_unique<ME_UndoTyping>(*this, LineOfOffset(fSelection.start, false)));
    fInTypingRun = true;
  } else if (fSelection.end > fSelection.start) {
    DeleteSelection(false, kUndoTyping);
  }
  int32_t caret = fSelection.start;
  InsertText(fSelection.start, text, &caret);
  SetSelection(caret, caret);
  Reindent();
  RevealSelection();
}

void ME_Document::DeleteSelection(bool newGroup, int32_t kind) {
  const int32_t start = fSelection.start, end = fSelection.end;
  if (end <= start) return;
  if (newGroup) fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kind);
  const int32_t first = LineOfOffset(start, false), last = LineOfOffset(end, false);
  const bool insideRun = typingFirstLine >= 0 && first >= typingFirstLine && last <= typingLastLine &&
                         (typingLineCount == -1 || LineCount() == typingLineCount + 1);
  bool recorded = false;
  if (newGroup || !insideRun) {
    fUndo.Push(std::make_unique<ME_UndoLines>(fLines));
    fUndo.Push(std::make_unique<ME_UndoClear>(*this, start, end));
    recorded = true;
    if (!newGroup) {
      typingFirstLine = int16_t(first);
      typingLastLine = int16_t(first);
    }
  }
  DeleteRange(start, end - start);
  // The joined line written again by the tokeniser.
  const int32_t line = LineOfOffset(start, false);
  int32_t s = 0, e = 0;
  GetLineRange(line, &s, &e);
  int32_t caret = start - s;
  ParsedLine parsed = ParseLine(GetLineText(line, false), true, &caret, true);
  if (line + 1 < LineCount()) parsed.text += kLineEnd;
  ReplaceLines(line, 1, parsed.text);
  fLines[size_t(line)].kind = parsed.kind;
  if (!newGroup) typingLineCount = int16_t(LineCount() - 1);
  SetSelection(s + caret, s + caret);
  const bool reindented = Reindent();
  if (recorded || reindented) fWidestLine = -1;
  Relayout(true, true);
}

void ME_Document::DeleteRangeTyped(int32_t start, int32_t end) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  const int32_t first = LineOfOffset(start, false), last = LineOfOffset(end, false);
  const bool insideRun = typingFirstLine >= 0 && first >= typingFirstLine && last <= typingLastLine &&
                         (typingLineCount == -1 || LineCount() == typingLineCount + 1);
  // A run of deletions joins one group; typing ends with the first of them.
  fInTypingRun = false;
  if (!insideRun) {
    fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kUndoDeletion);
    typingFirstLine = typingLastLine = typingLineCount = -1;
  }
  SetSelection(start, end);
  DeleteSelection(false, kUndoDeletion);
  typingFirstLine = int16_t(LineOfOffset(fSelection.start, false));
  typingLastLine = typingFirstLine;
  typingLineCount = int16_t(LineCount() - 1);
  RevealSelection();
}

void ME_Document::Copy() {
  if (fSelection.end <= fSelection.start) return;
  const std::u16string plain = ME_PlainText(GetSelectedText());
  AddClipboardHistory(plain);
  // Indentation is not part of a line's text: every line that begins inside the selection gets a tab
  // per level, and the first one too when the selection starts at its start and ends on another line.
  std::u16string out;
  const int32_t first = LineOfOffset(fSelection.start, false), last = LineOfOffset(fSelection.end, true);
  for (int32_t line = first; line <= last && line < LineCount(); ++line) {
    int32_t s = 0, e = 0;
    GetLineRange(line, &s, &e);
    const int32_t from = std::max(s, fSelection.start), to = std::min(e, fSelection.end);
    const bool tabs = line > first || (fSelection.start == s && last > first);
    if (tabs) out.append(size_t(fLines[size_t(line)].indent), u'\t');
    for (char16_t c : ME_PlainText(fText.substr(size_t(from), size_t(to - from)))) out += c == kLineEnd ? u'\n' : c;
  }
  VClipScrap scrap;
  scrap.Clear();
  VText text;
  text.FromUniChars(out.data(), 0, int32_t(out.size()));
  scrap.PutText(text);
}

void ME_Document::Cut() {
  if (!IsEditable() || fSelection.end <= fSelection.start) {
    TbSysBeep(kBeep);
    return;
  }
  Copy();
  EndTypingRun();
  DeleteSelection(true, kUndoCut);
  RevealSelection();
  UpdateMenus();
}

void ME_Document::Paste(const std::u16string& pasted, int32_t kind) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  const std::u16string text = ME_FilterInsertedText(pasted);
  EndTypingRun();
  fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kind);
  DeleteSelection(false, kind);
  EndTypingRun();
  fUndo.Push(std::make_unique<ME_UndoTyping>(*this, LineOfOffset(fSelection.start, false)));
  int32_t caret = fSelection.start;
  InsertText(fSelection.start, text, &caret);
  SetSelection(caret, caret);
  fDirty = true;
  Reindent();
  Relayout(true, true);
  RevealSelection();
  if (fActiveView) fActiveView->ShowSelection(0);
  CheckLineCount();
}

void ME_Document::PasteClipboard() {
  VClipScrap scrap;
  VText text;
  if (!scrap.GetTextInto(text)) {
    TbSysBeep(kBeep);
    return;
  }
  Paste(FromVString(text), kUndoPaste);
}

void ME_Document::PasteHistory(int32_t entry) {
  const auto& history = TheMethodEditorState().clipboardHistory;
  Paste(entry >= 0 && entry < int32_t(history.size()) ? history[size_t(entry)] : std::u16string(), kUndoPaste);
}

void ME_Document::PasteSlot(int32_t slot) {
  const auto& slots = TheMethodEditorState().clipboardSlots;
  if (slot < 0 || slot >= int32_t(slots.size()) || slots[size_t(slot)].empty()) {
    TbSysBeep(kBeep);
    return;
  }
  Paste(slots[size_t(slot)], kUndoPaste);
}

void ME_Document::StoreSlot(int32_t slot) {
  auto& slots = TheMethodEditorState().clipboardSlots;
  if (fSelection.end <= fSelection.start || slot < 0 || slot >= int32_t(slots.size())) {
    TbSysBeep(kBeep);
    return;
  }
  slots[size_t(slot)] = ME_PlainText(GetSelectedText());
}

void ME_Document::BeginReplace(int32_t kind, int32_t start, int32_t end, bool newGroup) {
  EndTypingRun();
  if (newGroup) fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kind);
  if (start != end) {
    SetSelection(start, end);
    DeleteSelection(false, kind);
  }
  fUndo.Push(std::make_unique<ME_UndoTyping>(*this, LineOfOffset(std::min(start, int32_t(fText.size())), false)));
  fInTypingRun = true;
}

void ME_Document::Undo() {
  if (!fUndo.CanUndo()) return;
  if (fActiveView) fActiveView->HideSelection();
  fUndo.Undo(*this);
  Reindent();
  fWidestLine = -1;
  for (ME_Line& l : fLines) l.width = -1;
  Relayout(true, true);
  EndTypingRun();
  fDirty = true;
  if (fActiveView) fActiveView->ShowSelectionAgain(false);
  CheckLineCount();
}

void ME_Document::Redo() {
  if (!fUndo.CanRedo()) return;
  if (fActiveView) fActiveView->HideSelection();
  fUndo.Redo(*this);
  Reindent();
  for (ME_Line& l : fLines) l.width = -1;
  Relayout(true, true);
  EndTypingRun();
  fDirty = true;
  if (fActiveView) fActiveView->ShowSelectionAgain(false);
  CheckLineCount();
}

bool ME_Document::RetokeniseLine(int32_t line) {
  if (!IsEditable() || line < 0 || line >= LineCount()) return false;
  const std::u16string old = GetLineText(line, false);
  ParsedLine parsed = ParseLine(old, true, nullptr, true);
  if (parsed.text == old) return false;
  const int32_t s = fLines[size_t(line)].start;
  const int32_t delta = int32_t(parsed.text.size()) - int32_t(old.size());
  const ME_Selection kept = fSelection;
  EndTypingRun();
  fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kUndoRetokenise);
  fUndo.Push(std::make_unique<ME_UndoTyping>(*this, line));
  if (line + 1 < LineCount()) parsed.text += kLineEnd;
  ReplaceLines(line, 1, parsed.text);
  fLines[size_t(line)].kind = parsed.kind;
  // The selection stays on the same text: past the line it moves with the change of length.
  const auto moved = [&](int32_t at) { return at > s + int32_t(old.size()) ? at + delta : std::min(at, s + int32_t(parsed.text.size())); };
  fSelection.start = moved(kept.start);
  fSelection.end = moved(kept.end);
  fSelection.anchorStart = moved(kept.anchorStart);
  fSelection.anchorEnd = moved(kept.anchorEnd);
  ++fSelection.counter;
  Reindent();
  Relayout(true, true);
  return true;
}

bool ME_Document::NormaliseLines() {
  std::u16string text;
  std::vector<ME_Line> lines = fLines;
  bool changed = false;
  for (int32_t i = 0; i < LineCount(); ++i) {
    const std::u16string old = GetLineText(i, false);
    ParsedLine parsed = ParseLine(old, i + 1 < LineCount(), nullptr, true);
    changed = changed || parsed.text != old;
    lines[size_t(i)].start = int32_t(text.size());
    lines[size_t(i)].kind = parsed.kind;
    lines[size_t(i)].width = -1;
    text += parsed.text;
    if (i + 1 < LineCount()) text += kLineEnd;
  }
  if (!changed) return false;
  const int32_t caret = std::min<int32_t>(fSelection.start, int32_t(text.size()));
  fText.swap(text);
  fLines.swap(lines);
  SetSelection(caret, caret);
  fDirty = true;
  return true;
}
