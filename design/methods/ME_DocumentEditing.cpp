// The document's edits that record undo information: each opens its group (or joins the open typing run),
// records the lines it will change, then changes them through the line operations. Nothing is edited
// while the document is not editable: the caller beeps.
#include <algorithm>

#include "design/methods/CParser.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/MethodEditorTexts.h"
#include "language/core/MethodCode.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VClipScrap.h"

namespace {

constexpr int16_t kBeep = 1;

// VString counts its characters from 1, so the loop runs from 1 up to and including GetLength().
std::u16string FromVString(const VString& text) {
  std::u16string out;
  out.reserve(size_t(text.GetLength()));
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += text.GetUniChar(i);
  return out;
}

// The list keeps its size, newest first: the entries move one place back, the last one drops out
// and the text takes place 0. With A, B, C stored, adding D gives D, A, B. A text that is already
// listed keeps its place and is not brought to the front.
void AddClipboardHistory(const std::u16string& text) {
  auto& history = TheMethodEditorState().clipboardHistory;
  if (text.empty() || std::find(history.begin(), history.end(), text) != history.end()) return;
  std::move_backward(history.begin(), history.end() - 1, history.end());
  history[0] = text;
}

}  // namespace

// The value -1 in typingFirstLine makes the insideRun tests of both deletion methods fail, so the
// next deletion records its lines afresh. The undo groups themselves are not touched.
void ME_Document::EndTypingRun() {
  fInTypingRun = false;
  typingFirstLine = typingLastLine = typingLineCount = -1;
}

// Only the first input of a run opens a group and pushes an ME_UndoTyping record; what follows
// changes the text under that same record until something ends the run. A selection is deleted
// before the record is made, so that its line is taken from the collapsed selection.
void ME_Document::InsertTyped(const std::u16string& typed) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  const std::u16string text = ME_FilterInsertedText(typed);
  // This return comes before any group is opened, so input that the filter removes entirely leaves
  // no empty undo step.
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

// With newGroup the deletion is an undo step of its own. Without it, the caller must already have
// a group open, and kind is not used. An empty selection returns before anything is recorded.
void ME_Document::DeleteSelection(bool newGroup, int32_t kind) {
  const int32_t start = fSelection.start, end = fSelection.end;
  if (end <= start) return;
  if (newGroup) fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kind);
  const int32_t first = LineOfOffset(start, false), last = LineOfOffset(end, false);
  // The deletion needs no new record when its lines lie inside the run's lines and the line count
  // has not changed. The count is stored less one: after a deletion that leaves 10 lines, 9 is
  // kept, and 10 == 9 + 1 still matches, while 11 lines would not. The value -1 means that no
  // count has been taken yet.
  const bool insideRun = typingFirstLine >= 0 && first >= typingFirstLine && last <= typingLastLine &&
                         (typingLineCount == -1 || LineCount() == typingLineCount + 1);
  bool recorded = false;
  if (newGroup || !insideRun) {
    // Both records are made before DeleteRange, while the line table and the range they refer to
    // are still in place.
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
  // The tokeniser may change the line's length, so the caret goes in as an offset within the line,
  // is adjusted there, and gets the line's start added back for SetSelection.
  int32_t caret = start - s;
  ParsedLine parsed = ParseLine(GetLineText(line, false), true, &caret, true);
  // The line was read without its line end, which has to be put back on every line but the last;
  // otherwise the next line would run into this one.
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
    // Clearing the run makes DeleteSelection below fail its own insideRun test, so that it pushes
    // its records into the group just opened.
    typingFirstLine = typingLastLine = typingLineCount = -1;
  }
  SetSelection(start, end);
  DeleteSelection(false, kUndoDeletion);
  typingFirstLine = int16_t(LineOfOffset(fSelection.start, false));
  typingLastLine = typingFirstLine;
  typingLineCount = int16_t(LineCount() - 1);
  RevealSelection();
}

// The selection goes out in two forms: the history gets the plain text with the document's own
// line ends and no indentation, the system clipboard gets tabs and newlines. An empty selection
// leaves both as they were.
void ME_Document::Copy() {
  if (fSelection.end <= fSelection.start) return;
  const std::u16string plain = ME_PlainText(GetSelectedText());
  AddClipboardHistory(plain);
  if (fEditor) fEditor->SlotsChanged();
  // Indentation is not part of a line's text: every line that begins inside the selection gets a tab
  // per level, and the first one too when the selection starts at its start and ends on another line.
  std::u16string out;
  const int32_t first = LineOfOffset(fSelection.start, false), last = LineOfOffset(fSelection.end, true);
  for (int32_t line = first; line <= last && line < LineCount(); ++line) {
    int32_t s = 0, e = 0;
    GetLineRange(line, &s, &e);
    // Each line is clipped to the selection. For lines at 0, 10 and 20, a selection from 5 to 25
    // gives 5 to 10, 10 to 20 and 20 to 25; the first piece gets no tabs, since 5 is not the start
    // of its line.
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
  // Copy reads the selection, so it has to come before the deletion. Ending the run and asking for
  // a new group then keep the cut apart from the typing before it.
  Copy();
  EndTypingRun();
  DeleteSelection(true, kUndoCut);
  RevealSelection();
  UpdateMenus();
}

// The deletion of the selection and the insertion share one group, so one undo takes back both.
// Text that is empty after filtering still deletes the selection.
void ME_Document::Paste(const std::u16string& pasted, int32_t kind) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  const std::u16string text = ME_FilterInsertedText(pasted);
  EndTypingRun();
  fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kind);
  DeleteSelection(false, kind);
  // DeleteSelection has just set the run to the joined line; clearing it again keeps a later
  // deletion on that line from joining the paste's group.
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
  // An entry out of range pastes an empty string, which still deletes the selection, whereas
  // PasteSlot beeps and changes nothing.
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

// The document is only read here, so this works without IsEditable. The slot gets the plain text
// without the tabs that Copy adds for the system clipboard.
void ME_Document::StoreSlot(int32_t slot) {
  auto& slots = TheMethodEditorState().clipboardSlots;
  if (fSelection.end <= fSelection.start || slot < 0 || slot >= int32_t(slots.size())) {
    TbSysBeep(kBeep);
    return;
  }
  slots[size_t(slot)] = ME_PlainText(GetSelectedText());
  if (fEditor) fEditor->SlotsChanged();
}

// Prepares a replacement whose new text the caller then inserts. The typing run is left open at
// the end, so an InsertTyped that follows joins this group instead of opening its own. With
// newGroup false, several replacements can share a group that the caller opened. When start equals
// end, the selection is left where it is.
void ME_Document::BeginReplace(int32_t kind, int32_t start, int32_t end, bool newGroup) {
  EndTypingRun();
  if (newGroup) fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kind);
  if (start != end) {
    SetSelection(start, end);
    DeleteSelection(false, kind);
  }
  // The deletion and the tokenising of the joined line may have left the text shorter than start,
  // hence the limit to its size.
  fUndo.Push(std::make_unique<ME_UndoTyping>(*this, LineOfOffset(std::min(start, int32_t(fText.size())), false)));
  fInTypingRun = true;
}

// The selection is hidden before the text changes and shown again only after the new layout.
// Ending the run makes the next typed character open its own group rather than join the one just
// undone.
void ME_Document::Undo() {
  if (!fUndo.CanUndo()) return;
  if (fActiveView) fActiveView->HideSelection();
  fUndo.Undo(*this);
  Reindent();
  fWidestLine = -1;
  // An undo step may have changed any number of lines, so every stored width is dropped and not
  // just those of one line.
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
  // As after an undo, typing that follows must open a new group.
  EndTypingRun();
  fDirty = true;
  if (fActiveView) fActiveView->ShowSelectionAgain(false);
  CheckLineCount();
}

// Returns true only if the line's text changed. A line that is already in the tokeniser's form
// returns early, with no undo group and with the typing run still open.
bool ME_Document::RetokeniseLine(int32_t line) {
  if (!IsEditable() || line < 0 || line >= LineCount()) return false;
  const std::u16string old = GetLineText(line, false);
  ParsedLine parsed = ParseLine(old, true, nullptr, true);
  if (parsed.text == old) return false;
  const int32_t s = fLines[size_t(line)].start;
  // Both lengths are without the line end, so this has to be worked out before the line end is
  // added to parsed.text below.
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
  // With a line at 40 that grows from 10 to 12 characters, delta is 2: an offset of 60 becomes 62,
  // while 45 stays 45.
  fSelection.start = moved(kept.start);
  fSelection.end = moved(kept.end);
  fSelection.anchorStart = moved(kept.anchorStart);
  fSelection.anchorEnd = moved(kept.anchorEnd);
  ++fSelection.counter;
  Reindent();
  Relayout(true, true);
  return true;
}

// The new text and line table are built aside and swapped in together, so nothing changes when
// every line is already in the tokeniser's form. No undo record is made, and indentation and
// layout are left to the caller.
bool ME_Document::NormaliseLines() {
  std::u16string text;
  std::vector<ME_Line> lines = fLines;
  bool changed = false;
  for (int32_t i = 0; i < LineCount(); ++i) {
    const std::u16string old = GetLineText(i, false);
    ParsedLine parsed = ParseLine(old, i + 1 < LineCount(), nullptr, true);
    changed = changed || parsed.text != old;
    // The start is the length of the text built so far, which keeps table and text in step: lines
    // of 5 and 3 characters put the third line at 10, as each line end takes one place.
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

// ---- whole lines: comments and the block check ----

namespace {

// The keyword names of the block kinds, as list 34 numbers them.
int16_t KeywordItem(uint8_t kind) {
  switch (kind) {
    case kTokenIf: return 1;
    case kTokenElse: return 2;
    case kTokenEndIf: return 3;
    case kTokenWhile: return 4;
    case kTokenEndWhile: return 5;
    case kTokenCaseOf: return 6;
    case kTokenCaseBranch: return 7;
    case kTokenEndCase: return 8;
    case kTokenFor: return 9;
    case kTokenEndFor: return 10;
    case kTokenRepeat: return 11;
    case kTokenUntil: return 12;
    default: return 0;
  }
}

// The result 0 means that the kind opens no block, so callers also use this as a test for openers.
// Else and the case branch are neither openers nor closers.
uint8_t CloserOf(uint8_t opener) {
  switch (opener) {
    case kTokenWhile: return kTokenEndWhile;
    case kTokenIf: return kTokenEndIf;
    case kTokenCaseOf: return kTokenEndCase;
    case kTokenFor: return kTokenEndFor;
    case kTokenRepeat: return kTokenUntil;
    default: return 0;
  }
}

// Searches the pairs of CloserOf backwards, so the pairing is written down in one place only. The
// result 0 means that the kind closes no block.
uint8_t OpenerOf(uint8_t closer) {
  for (uint8_t opener : {kTokenWhile, kTokenIf, kTokenCaseOf, kTokenFor, kTokenRepeat})
    if (CloserOf(opener) == closer) return opener;
  return 0;
}

}  // namespace

void ME_Document::SelectedLines(int32_t* first, int32_t* last) const {
  *first = LineOfOffset(fSelection.start, false);
  // Style runs just before the selection's end hold no text; stepping back over them lets the test
  // below recognise an end that really lies at a line's start.
  int32_t end = fSelection.end;
  while (fSelection.end > fSelection.start && end >= kRunLength && ME_IsRunStart(fText, size_t(end - kRunLength)))
    end -= kRunLength;
  *last = LineOfOffset(end, false);
  // A selection that ends where a line begins does not include that line: with lines at 0, 10 and
  // 20, a selection from 0 to 20 covers the first two.
  if (fSelection.end > fSelection.start && *last > *first && fLines[size_t(*last)].start == end) --*last;
}

// The first pass only parses and collects, so if no assignment can be swapped the document stays
// untouched and no group is opened. The collected line numbers stay valid during the second pass,
// because each replacement puts one line in place of one line.
bool ME_Document::SwapSelectedAssignments() {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return false;
  }
  int32_t first = 0, last = 0;
  SelectedLines(&first, &last);
  std::vector<std::pair<int32_t, std::u16string>> swapped;
  for (int32_t line = first; line <= last; ++line) {
    CParser parser;
    const std::u16string plain = ME_PlainText(GetLineText(line, false));
    parser.Parse(fContext, VSharedUniString(plain.data(), int32_t(plain.size())), true, nullptr);
    if (!parser.SwapAssignment()) continue;
    const VSharedUniString& text = parser.StyledText();
    swapped.emplace_back(line, std::u16string(text.GetText(), size_t(text.GetLength())));
  }
  if (swapped.empty()) return false;
  EndTypingRun();
  fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kUndoReplace);
  fUndo.Push(std::make_unique<ME_UndoWhole>(*this));
  for (const auto& [line, text] : swapped) {
    ParsedLine parsed = ParseLine(text, true, nullptr, true);
    if (line + 1 < LineCount()) parsed.text += kLineEnd;
    ReplaceLines(line, 1, parsed.text);
    fLines[size_t(line)].kind = parsed.kind;
  }
  // The offsets are read from the line table again, since the replacements may have changed the
  // lengths.
  const int32_t s = fLines[size_t(first)].start;
  int32_t e = 0, ignored = 0;
  GetLineRange(last, &ignored, &e);
  SetSelection(s, e);
  Reindent();
  fDirty = true;
  Relayout(true, true);
  return true;
}

// The search runs on the line's plain characters and maps its result back to document offsets
// through the table at. A constant that holds the selection is tried first, then the parentheses
// around it. start and end are written only when the result is true.
bool ME_Document::EnclosingInLine(int32_t line, int32_t* start, int32_t* end) const {
  int32_t ls = 0, le = 0;
  GetLineRange(line, &ls, &le);
  if (le > ls && fText[size_t(le - 1)] == kLineEnd) --le;
  // The document's offset of each plain character of the line, and of its end.
  std::u16string plain;
  std::vector<int32_t> at;
  for (int32_t i = ls; i < le;) {
    if (ME_IsRunStart(fText, size_t(i))) {
      i += kRunLength;
      continue;
    }
    plain += fText[size_t(i)];
    at.push_back(i++);
  }
  at.push_back(le);
  // An offset inside a style run counts as the next plain character, and the line's end as the
  // plain length. With at = 100, 101, 105, 106, offset 103 gives 2 and 106 gives 3.
  const auto plainOf = [&](int32_t offset) {
    return int32_t(std::lower_bound(at.begin(), at.end() - 1, offset) - at.begin());
  };
  const int32_t sp = plainOf(fSelection.start), ep = plainOf(fSelection.end);
  CParser parser;
  parser.Parse(fContext, VSharedUniString(plain.data(), int32_t(plain.size())), true, nullptr);
  // Each token's plain range: the parser's styled text holds every source character after markers.
  const VSharedUniString& styled = parser.StyledText();
  // For every index of the styled text, this holds the number of plain characters before it.
  std::vector<int32_t> plainAt(size_t(styled.GetLength()) + 1, 0);
  for (int32_t i = 0, p = 0, n = styled.GetLength(); i <= n;) {
    plainAt[size_t(i)] = p;
    if (i == n) break;
    // A value of 0 to 4 begins a marker that is two units longer than the value: a 2 takes 4
    // units, all of which map to the same plain position.
    if (styled[i] <= 4) {
      const int32_t skip = styled[i] + 2;
      for (int32_t k = 1; k < skip && i + k <= n; ++k) plainAt[size_t(i + k)] = p;
      i += skip;
      continue;
    }
    ++i;
    ++p;
  }
  const int32_t count = parser.TokenCount();
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (int32_t i = 0; i < count; ++i) {
    const CToken* t = parser.GetToken(i);
    const auto first = [&](int32_t styledAt) {
      // Past the token's leading spaces.
      int32_t p = plainAt[size_t(std::min<int32_t>(styledAt, styled.GetLength()))];
      while (p < int32_t(plain.size()) && (plain[size_t(p)] == u' ' || plain[size_t(p)] == 160)) ++p;
      return p;
    };
    ranges.emplace_back(first(t->Start()), plainAt[size_t(std::min<int32_t>(t->End(), styled.GetLength()))]);
  }
  const auto tokenAt = [&](int32_t p, bool before) {
    // A start belongs to the token after it, an end to the token before it. For a token from 3 to
    // 6, a start matches at 3, 4 and 5, an end at 4, 5 and 6, so a selection of exactly that token
    // finds it at both ends.
    for (int32_t i = 0; i < count; ++i)
      if (before ? ranges[size_t(i)].first < p && p <= ranges[size_t(i)].second
                 : ranges[size_t(i)].first <= p && p < ranges[size_t(i)].second)
        return i;
    return -1;
  };
  const int32_t a = tokenAt(sp, false), b = ep > sp ? tokenAt(ep, true) : a;
  if (a >= 0 && a == b) {
    const TokenRecord& r = parser.GetToken(a)->Record();
    const auto [ts, te] = ranges[size_t(a)];
    const uint8_t sub = r.bytes[2];
    // A constant that is already selected exactly is passed over, so that a repeated call goes on
    // to the parentheses around it.
    if (r.Kind() == kTokenConstant && (sub == 0 || sub == 4 || sub == 11) && (ts != sp || te != ep)) {
      *start = at[size_t(ts)];
      *end = at[size_t(te)];
      return true;
    }
  }
  int32_t before = -1;
  // Only tokens that end at or before the selection count, so a selection that itself begins with
  // a parenthesis looks for pairs further out.
  for (int32_t i = 0; i < count; ++i)
    if (ranges[size_t(i)].second <= sp) before = i;
  // The unmatched opening parentheses before the selection, innermost first, until one's pair holds it.
  for (int32_t depth = 0, i = before; i >= 0; --i) {
    const uint8_t kind = parser.GetToken(i)->Record().Kind();
    if (kind == kTokenClose) {
      ++depth;
      continue;
    }
    if (kind != kTokenOpen) continue;
    if (depth > 0) {
      --depth;
      continue;
    }
    int32_t closer = -1;
    // Counts the pairs nested inside: in (a(b)c) the inner opening raises the count to 1, the
    // first closing brings it back to 0, and the second closing is the match.
    for (int32_t j = i + 1, inner = 0; j < count && closer < 0; ++j) {
      const uint8_t k = parser.GetToken(j)->Record().Kind();
      if (k == kTokenOpen) ++inner;
      else if (k == kTokenClose && inner-- == 0) closer = j;
    }
    if (closer < 0) return false;
    const int32_t ps = ranges[size_t(i)].first, pe = ranges[size_t(closer)].second;
    if (ps <= sp && ep <= pe && (ps != sp || pe != ep)) {
      *start = at[size_t(ps)];
      *end = at[size_t(pe)];
      return true;
    }
  }
  return false;
}

// Each successful widening pushes the selection it replaces, and back pops them one at a time, so
// the steps can be retraced in reverse order.
bool ME_Document::SelectEnclosing(bool back) {
  if (back) {
    if (fSelectionHistory.empty()) return false;
    const auto [s, e] = fSelectionHistory.back();
    fSelectionHistory.pop_back();
    // The text may have become shorter since the selection was stored, hence the limits.
    SetSelection(std::min<int32_t>(s, int32_t(fText.size())), std::min<int32_t>(e, int32_t(fText.size())));
    return true;
  }
  int32_t first = 0, last = 0;
  SelectedLines(&first, &last);
  int32_t s = 0, e = 0;
  bool found = first == last && EnclosingInLine(first, &s, &e);
  if (!found) {
    // The block around the lines: from the nearest shallower line above to its last deeper line and
    // its closing line.
    int16_t level = INT16_MAX;
    // The shallowest selected line sets the level. With indents 0, 1, 1, 0 for an If block and the
    // caret in its second line, the level is 1, the head is the If line, the tail runs to the
    // third line and the closing line is then added. Lines at level 0 have no head, and the search
    // fails.
    for (int32_t line = first; line <= last; ++line) level = std::min(level, fLines[size_t(line)].indent);
    int32_t head = first - 1;
    while (head >= 0 && fLines[size_t(head)].indent >= level) --head;
    if (head < 0) return false;
    const int16_t outer = fLines[size_t(head)].indent;
    int32_t tail = head + 1;
    while (tail + 1 < LineCount() && fLines[size_t(tail + 1)].indent > outer) ++tail;
    // The next line at the head's indent is taken in only if its kind closes a block; an Else line
    // does not count as one.
    if (tail + 1 < LineCount() && fLines[size_t(tail + 1)].indent == outer && OpenerOf(fLines[size_t(tail + 1)].kind)) ++tail;
    int32_t ignored = 0;
    s = fLines[size_t(head)].start;
    GetLineRange(tail, &ignored, &e);
    if (e > s && fText[size_t(e - 1)] == kLineEnd) --e;
    found = s != fSelection.start || e != fSelection.end;
  }
  if (!found) return false;
  EndTypingRun();
  fSelectionHistory.emplace_back(fSelection.start, fSelection.end);
  SetSelection(s, e);
  return true;
}

void ME_Document::ToggleComment() {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  int32_t first = 0, last = 0;
  SelectedLines(&first, &last);
  // Decided once for the whole selection: a single code line among the selected ones makes every
  // line get a comment mark, including those that are comments already. Uncommenting takes off
  // just one mark, so such lines come back as comments.
  const bool uncomment = !SelectionHasCodeLine();
  EndTypingRun();
  fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kUndoComment);
  fUndo.Push(std::make_unique<ME_UndoWhole>(*this));
  for (int32_t line = first; line <= last; ++line) {
    std::u16string text = GetLineText(line, false);
    if (uncomment) {
      for (size_t i = 0; i < text.size();) {
        if (ME_IsRunStart(text, i)) {
          i += kRunLength;
          continue;
        }
        if (text[i] == u'`') {
          // Erases the spaces and style runs before the mark along with it. A line whose first
          // other character is not the mark is left as it is.
          text.erase(0, i + 1);
          break;
        }
        if (text[i] != u' ' && text[i] != 160) break;
        ++i;
      }
    } else {
      text.insert(0, 1, u'`');
    }
    ParsedLine parsed = ParseLine(text, true, nullptr, true);
    if (line + 1 < LineCount()) parsed.text += kLineEnd;
    ReplaceLines(line, 1, parsed.text);
    fLines[size_t(line)].kind = parsed.kind;
  }
  const int32_t s = fLines[size_t(first)].start;
  int32_t e = 0, ignored = 0;
  GetLineRange(last, &ignored, &e);
  // The end lies past the last line's line end, if it has one. SelectedLines does not count the
  // line after it, so toggling again works on the same lines.
  SetSelection(s, e);
  Reindent();
  fDirty = true;
  Relayout(true, true);
}

// One pass rewrites each line in the tokeniser's form and checks the nesting of blocks with a
// stack of the openers not yet closed. Returns the index of the first faulty line, counted from 0,
// or -1 if there is none.
int32_t ME_Document::CheckMethod() {
  EndTypingRun();
  bool recorded = false;
  const int32_t caret = fSelection.start;
  const int32_t caretLine = LineOfOffset(caret, false);
  const int32_t inLine = caret - fLines[size_t(caretLine)].start;
  std::vector<uint8_t> open;
  std::string error;
  int32_t errorLine = -1;
  const auto fail = [&](int32_t line, const std::string& text) {
    // Only the first error is kept, since a block that is out of step tends to cause further
    // errors below it.
    if (errorLine >= 0) return;
    errorLine = line;
    error = text;
  };
  const auto name = [](uint8_t kind) { return TbIndText(34, KeywordItem(kind)); };
  for (int32_t line = 0; line < LineCount(); ++line) {
    const std::u16string old = GetLineText(line, false);
    ParsedLine parsed = ParseLine(old, true, nullptr, true);
    if (parsed.text != old) {
      // The whole document is recorded once, before the first line that changes; if no line
      // changes, no undo group is opened.
      if (!recorded) {
        fUndo.BeginGroup(std::make_unique<ME_UndoSelChange>(*this), kUndoRetokenise);
        fUndo.Push(std::make_unique<ME_UndoWhole>(*this));
        recorded = true;
      }
      std::u16string replacement = parsed.text;
      if (line + 1 < LineCount()) replacement += kLineEnd;
      ReplaceLines(line, 1, replacement);
    }
    fLines[size_t(line)].kind = parsed.kind;
    if (parsed.error != 0) fail(line, parsed.check);
    const uint8_t kind = parsed.kind;
    if (CloserOf(kind)) {
      open.push_back(kind);
    } else if (OpenerOf(kind)) {
      // A closer must match the innermost open block. After If and While, an End if finds While on
      // top of the stack, so the message asks for the closer of While.
      if (open.empty() || open.back() != OpenerOf(kind)) {
        if (open.empty()) fail(line, ReplaceMarks(BlockCheckText(kTextBlockWithoutOpener), name(OpenerOf(kind)), ""));
        else fail(line, ReplaceMarks(BlockCheckText(kTextBlockExpected), name(CloserOf(open.back())), ""));
      } else {
        open.pop_back();
      }
    } else if (kind == kTokenElse && (open.empty() || (open.back() != kTokenIf && open.back() != kTokenCaseOf))) {
      fail(line, ReplaceMarks(BlockCheckText(kTextBlockOutside), name(kTokenElse), name(kTokenIf) + ", " + name(kTokenCaseOf)));
    } else if (kind == kTokenCaseBranch && (open.empty() || open.back() != kTokenCaseOf)) {
      fail(line, ReplaceMarks(BlockCheckText(kTextBlockOutside), name(kTokenCaseBranch), name(kTokenCaseOf)));
    }
  }
  // A block still open at the end is reported on the last line, naming the closer of the innermost
  // one, unless an earlier error has been kept.
  if (!open.empty()) fail(LineCount() - 1, ReplaceMarks(BlockCheckText(kTextBlockExpected), name(CloserOf(open.back())), ""));
  Reindent();
  if (recorded) {
    fDirty = true;
    // The caret goes back to its line and its offset within that line, as offsets in the whole
    // text may have shifted with the rewritten lines.
    const int32_t start = fLines[size_t(std::min(caretLine, LineCount() - 1))].start;
    SetSelection(std::min<int32_t>(start + inLine, int32_t(fText.size())), std::min<int32_t>(start + inLine, int32_t(fText.size())));
  }
  SetErrorText(error);
  // SelectLine gets the line counted from 1. It comes after the caret is restored, so that the
  // faulty line ends up selected.
  if (errorLine >= 0) SelectLine(errorLine + 1);
  Relayout(true, true);
  return errorLine;
}
