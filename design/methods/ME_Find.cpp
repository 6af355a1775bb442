/*
 * Finds and replaces text in a method, comparing only visible characters while the offsets it
 * reports still count the hidden runs. The find text, replace text, options and histories live in
 * the shared editor state, so a dialog and a later repeated search work from the same values. A
 * command proposes the selection as find text, the dialog loads the state when it opens and writes
 * it back on acceptance, and the command then searches. Document searches go through Search into
 * FindInText, and ReplaceOccurrence makes the edits. Dialog texts are Mac Roman bytes and are
 * converted on the way in and out.
 */
#include "design/methods/ME_Find.h"

#include <algorithm>
#include <cstring>

#include "design/methods/CStaticWordBreak.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kBeep = 1;
constexpr int16_t kSearchKindsList = 442;  // the kinds a derived dialog offers in "cType"
// Used as a selection end that lies past any text SetComboText can put in, since that is cut at
// 255 bytes.
constexpr int32_t kWholeEntry = 32767;

char16_t Fold(char16_t c, bool caseSensitive) {
  if (caseSensitive) return c;
  if (c >= u'a' && c <= u'z') return char16_t(c - 32);
  // The accented Latin-1 letters also sit 32 above their capitals: 0xE9 (é) becomes 0xC9 (É). 0xF7
  // is the division sign and would turn into the multiplication sign, so it is left out; 0xFF has
  // its capital outside this range and stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
  return c;
}

// The next visible position at or after `at`, past the hidden runs.
int32_t SkipRuns(const std::u16string& text, int32_t at) {
  while (at < int32_t(text.size()) && ME_IsRunStart(text, size_t(at))) at += kRunLength;
  return at;
}

// The visible character before `at`, hidden runs stepped over; -1 when none.
int32_t CharBefore(const std::u16string& text, int32_t at) {
  while (at >= kRunLength && ME_IsRunStart(text, size_t(at - kRunLength))) at -= kRunLength;
  return at > 0 ? at - 1 : -1;
}

// The pattern matches forwards from a visible position: its end, or -1.
int32_t MatchAt(const std::u16string& text, const std::u16string& pattern, int32_t at, bool caseSensitive) {
  for (char16_t p : pattern) {
    // Runs are skipped before each character rather than after it, so a run inside the occurrence
    // belongs to the match but one following its last character does not.
    at = SkipRuns(text, at);
    if (at >= int32_t(text.size()) || Fold(text[size_t(at)], caseSensitive) != Fold(p, caseSensitive)) return -1;
    ++at;
  }
  return at;
}

std::vector<std::u16string>& History(bool replace) {
  return replace ? TheMethodEditorState().replaceHistory : TheMethodEditorState().findHistory;
}

void AddToHistory(bool replace, const std::u16string& text) {
  auto& history = History(replace);
  // The comparison is exact, so "Foo" and "foo" are separate entries. An empty text is never
  // listed.
  if (text.empty() || std::find(history.begin(), history.end(), text) != history.end()) return;
  history.insert(history.begin(), text);
  // The newest entry is at the front, so the cut drops the oldest: a sixteenth text pushes out the
  // last of the fifteen.
  if (history.size() > kFindHistoryLength) history.resize(kFindHistoryLength);
}

std::string Mac(const std::u16string& text) { return TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(text)); }
std::u16string FromMac(const std::string& text) {
  VText converted;
  converted.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac);
  std::u16string out;
  // VText counts its characters from 1, hence the inclusive upper bound.
  for (int32_t i = 1; i <= converted.GetLength(); ++i) out += converted.GetUniChar(i);
  return out;
}

// The direction comes from the caller, not from the stored findDirection; whole word and case come
// from the state. FindInText takes its starting point through *start, which is why from is copied
// there first.
bool Search(ME_EditorView& view, bool backwards, int32_t from, int32_t* start, int32_t* end) {
  const MethodEditorState& state = TheMethodEditorState();
  *start = from;
  return FindInText(view.Document().Text(), state.findText, backwards ? -1 : 1, state.findWholeWord, state.findMatchCase,
                    start, end);
}

// The occurrence [start, end) replaced by the replace text within the open group.
int32_t ReplaceOccurrence(ME_Document& document, int32_t start, int32_t end, bool newGroup) {
  document.BeginReplace(kUndoReplace, start, end, newGroup);
  const std::u16string& replacement = TheMethodEditorState().replaceText;
  // Read after BeginReplace and kept as the result when the replace text is empty, in which case
  // the occurrence is simply removed.
  int32_t caret = document.Selection().start;
  if (!replacement.empty()) document.InsertText(document.Selection().start, ME_FilterInsertedText(replacement), &caret);
  document.EndTypingRun();
  document.SetSelection(caret, caret);
  return caret;
}

}  // namespace

bool IsWordBreak(char16_t c) { return CStaticWordBreak::Get().IsWordBreak(c); }

// On failure *start and *end keep their values. A start outside the text is clamped to it.
bool FindInText(const std::u16string& text, const std::u16string& pattern, int16_t direction, bool wholeWord,
                bool caseSensitive, int32_t* start, int32_t* end) {
  if (pattern.empty()) return false;
  const int32_t length = int32_t(text.size());
  // Looks at the visible neighbours of [s, e); the edge of the text counts as a word break. A true
  // flag waives the test on its side.
  const auto wordOk = [&](int32_t s, int32_t e, bool firstIsBreak, bool lastIsBreak) {
    if (!wholeWord) return true;
    const int32_t before = CharBefore(text, s);
    const int32_t after = SkipRuns(text, e);
    const bool beforeOk = firstIsBreak || before < 0 || IsWordBreak(text[size_t(before)]);
    const bool afterOk = lastIsBreak || after >= length || IsWordBreak(text[size_t(after)]);
    return beforeOk && afterOk;
  };
  if (direction > 0) {
    // Each candidate start is a visible position, and a rejected one advances by a single visible
    // character. With whole words, "foo" in "xfoo foo" matches at 1 but is refused because of the
    // "x"; the search goes on and returns 5 to 8.
    for (int32_t b = SkipRuns(text, std::clamp(*start, 0, length)); b < length; b = SkipRuns(text, b + 1)) {
      const int32_t e = MatchAt(text, pattern, b, caseSensitive);
      if (e >= 0 && wordOk(b, e, false, false)) {
        *start = b;
        *end = e;
        return true;
      }
    }
    return false;
  }
  const bool firstBreak = IsWordBreak(pattern.front()), lastBreak = IsWordBreak(pattern.back());
  // Here b is the candidate end, not the start, so nothing reaching beyond the starting point is
  // found. Looking for "ab" in "abab" from 3, b = 3 fails on the "a" at 2, then b = 2 matches and
  // gives 0 to 2.
  for (int32_t b = std::clamp(*start, 0, length); b > 0;) {
    // The occurrence ends at b: walk back through the pattern.
    int32_t at = b, s = -1;
    bool matched = true;
    for (size_t k = pattern.size(); k-- > 0;) {
      const int32_t c = CharBefore(text, at);
      if (c < 0 || Fold(text[size_t(c)], caseSensitive) != Fold(pattern[k], caseSensitive)) {
        matched = false;
        break;
      }
      at = c;
      s = c;
    }
    if (matched && wordOk(s, b, firstBreak, lastBreak)) {
      *start = s;
      *end = b;
      return true;
    }
    const int32_t previous = CharBefore(text, b);
    // No visible character is left before b, so a pattern, which is never empty here, cannot end
    // any earlier.
    if (previous < 0) break;
    b = previous;
  }
  return false;
}

void SetFindText(const std::u16string& text) {
  TheMethodEditorState().findText = text;
  AddToHistory(false, text);
}

void SetReplaceText(const std::u16string& text) {
  TheMethodEditorState().replaceText = text;
  AddToHistory(true, text);
}

int32_t GetFindHistoryCount() {
  const auto& history = History(false);
  return history.empty() ? -1 : int32_t(history.size());
}

std::u16string GetFindHistoryEntry(int32_t n) {
  const auto& history = History(false);
  // The lower bound is tested before the cast, because a negative n would become a huge size_t.
  // Out of range gives an empty text.
  return n >= 1 && size_t(n) <= history.size() ? history[size_t(n - 1)] : std::u16string();
}

std::u16string GetFindText() { return TheMethodEditorState().findText; }
std::u16string GetReplaceText() { return TheMethodEditorState().replaceText; }

bool FindNext(ME_EditorView& view, bool backwards) {
  const ME_Selection& sel = view.Document().Selection();
  int32_t start = 0, end = 0;
  // Starting at the far side of the selection keeps an occurrence that is already selected from
  // being found again.
  if (!Search(view, backwards, backwards ? sel.start : sel.end, &start, &end)) return false;
  view.SelectRange(start, end);
  return true;
}

bool ReplaceNext(ME_EditorView& view, bool backwards) {
  ME_Document& document = view.Document();
  if (!document.IsEditable()) return false;
  const ME_Selection& sel = document.Selection();
  int32_t start = 0, end = 0;
  // The selection itself when it is the occurrence, as after a find.
  if (!Search(view, backwards, backwards ? sel.end : sel.start, &start, &end)) return false;
  // A forward replacement must not touch anything before the selection.
  if (!backwards && start < sel.start) return false;
  ReplaceOccurrence(document, start, end, true);
  document.Reindent();
  document.Relayout(true, true);
  view.ShowSelectionAgain(false);
  view.ShowSelection(1);
  return true;
}

int32_t ReplaceAll(ME_EditorView& view) {
  ME_Document& document = view.Document();
  if (!document.IsEditable()) return 0;
  int32_t from = 0, count = 0;
  for (;;) {
    int32_t start = 0, end = 0;
    if (!Search(view, false, from, &start, &end)) break;
    // Only the first replacement opens an undo group; the later ones join it. The search resumes
    // at the returned caret instead of the occurrence's start, so that replacing "a" with "aa"
    // does not keep matching its own output.
    from = ReplaceOccurrence(document, start, end, count == 0);
    ++count;
  }
  // With nothing replaced, the document is neither marked dirty nor laid out again.
  if (count == 0) return 0;
  // Every line in its normal form again, in the same group.
  document.UndoLists().Push(std::make_unique<ME_UndoWhole>(document));
  document.NormaliseLines();
  document.SetDirty(true);
  document.Reindent();
  document.Relayout(true, true);
  view.ShowSelectionAgain(false);
  return count;
}

bool FindSelection(ME_EditorView& view, bool backwards) {
  const ME_Selection& sel = view.Document().Selection();
  if (sel.end <= sel.start) return false;
  MethodEditorState& state = TheMethodEditorState();
  SetFindText(ME_PlainText(view.Document().GetSelectedText()));
  // These are the shared options, so they stay off for later searches and show as off in the next
  // dialog.
  state.findWholeWord = false;
  state.findMatchCase = false;
  return FindNext(view, backwards);
}

bool SearchFromField(ME_EditorView& view, const std::u16string& text) {
  if (text.empty()) return false;
  SetFindText(text);
  const ME_Selection& sel = view.Document().Selection();
  int32_t start = 0, end = 0;
  // The second search runs only if the first began past 0, since otherwise it would repeat the
  // same search. The stored whole word and case options apply, and the text remains the find text
  // even when it is not found.
  if (!Search(view, false, sel.start, &start, &end) && (sel.start == 0 || !Search(view, false, 0, &start, &end)))
    return false;
  view.SelectRange(start, end);
  return true;
}

// ---- the dialogs ----

bool ME_FindReplaceDialog::BeforeOpen() {
  SetTextArray("cFind", FindHistoryTexts());
  FillFromResource("cType", TbFourCC("STR#"), kSearchKindsList);
  if (fReplace) {
    std::vector<std::string> entries;
    for (const auto& h : History(true)) entries.push_back(Mac(h));
    SetTextArray("cReplace", entries);
  }
  return true;
}

std::string GetComboText(VDialQ9& dialog, const char* name) {
  // The focused field is read directly, because its array element may not yet hold what is being
  // typed.
  if (dialog.GetCurrentObjectName() == name) return dialog.GetCurrentText();
  LangValue value;
  // A Pascal string, with its length in byte 0 and its text from byte 1. Zeroing it makes the
  // result empty when the variable cannot be read.
  unsigned char text[256] = {0};
  if (GetDialogVariableValue(dialog.GetContext(), name, &value)) GetArrayElementTextFromZero(value, 0, text, 255);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void SetComboText(VDialQ9& dialog, const char* name, const std::string& text) {
  unsigned char pascal[256];
  // The length must fit in one byte, so a longer text is cut to its first 255 bytes.
  pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  dialog.RetainContext();
  SetDialogArrayElementTextFromZero(dialog.GetContext(), name, 0, pascal);
  // The entry equal to it, compared exactly: the history keeps texts that differ only in case.
  int32_t chosen = 0;
  LangValue value;
  if (GetDialogVariableValue(dialog.GetContext(), name, &value)) {
    // Element 0 is the edit text, so the entries start at 1 and the first equal one ends the loop.
    // With entries "foo" and "Foo", the text "Foo" chooses 2.
    for (int32_t i = 1; i <= ::GetArraySize(value) && chosen == 0; ++i) {
      unsigned char element[256];
      GetArrayElementTextFromZero(value, i, element, 255);
      if (element[0] == pascal[0] && std::memcmp(element + 1, pascal + 1, pascal[0]) == 0) chosen = i;
    }
  }
  dialog.SetVariableLong(name, chosen);
}

std::u16string FindTextFromMac(const std::string& text) { return FromMac(text); }

std::vector<std::string> FindHistoryTexts() {
  std::vector<std::string> entries;
  for (const auto& h : History(false)) entries.push_back(Mac(h));
  return entries;
}

std::string ME_FindReplaceDialog::GetComboText(const char* name) { return ::GetComboText(*this, name); }

void ME_FindReplaceDialog::SetComboText(const char* name, const std::string& text) {
  ::SetComboText(*this, name, text);
}

bool ME_FindReplaceDialog::AfterOpen() {
  const MethodEditorState& state = TheMethodEditorState();
  fEmpty = state.findText.empty();
  // The first event may still move the caret: the text is selected again at the first tick.
  SetTimer(1, 0);
  SetComboText("cFind", Mac(state.findText));
  if (fReplace) SetComboText("cReplace", Mac(state.replaceText));
  // UpdateButtons acts only on a change of fEmpty, so the buttons have to agree with it from the
  // start.
  EnableButtons(!fEmpty);
  SetVariableLong("bWhole", state.findWholeWord ? 1 : 0);
  SetVariableLong("bCase", state.findMatchCase ? 1 : 0);
  // A stored direction of 1 means down; any other value shows as up.
  SetVariableLong("dDown", state.findDirection == 1 ? 1 : 0);
  SetVariableLong("dUp", state.findDirection == 1 ? 0 : 1);
  FocusObject("bOK");
  // "cFind" takes the focus last, because SelectFindText does nothing unless it is the current
  // object.
  FocusObject("cFind");
  SelectFindText();
  return true;
}

void ME_FindReplaceDialog::SelectFindText() {
  if (GetCurrentObjectName() == "cFind") SetDialogTextSelection(GetContext(), 0, kWholeEntry);
}

void ME_FindReplaceDialog::TimerFired(int16_t) {
  // The flag allows one reselection only, so a later tick cannot select over what the user has
  // typed.
  if (fSelectAtTick) {
    fSelectAtTick = false;
    SelectFindText();
  }
  StopTimer();
}

void ME_FindReplaceDialog::EnableButtons(bool enabled) {
  EnableObject("bOK", enabled);
  // The replace buttons are addressed only when the dialog was made for replacing.
  if (fReplace) {
    EnableObject("bReplace", enabled);
    EnableObject("bReplaceAll", enabled);
  }
}

void ME_FindReplaceDialog::UpdateButtons() {
  // The text as it is being typed, while the field is being edited.
  const std::string text = GetComboText("cFind");
  // Only a change between empty and not empty matters: typing "f" into an empty field enables the
  // buttons, while going on to "fo" returns here.
  if (text.empty() == fEmpty) return;
  fEmpty = text.empty();
  EnableButtons(!fEmpty);
}

void ME_FindReplaceDialog::OnTextChanged(const std::string& name) {
  if (name == "cFind") UpdateButtons();
}

void ME_FindReplaceDialog::ObjectClicked(const std::string& name, int16_t) {
  if (name == "bReplaceAll") {
    // Set before accepting, so that RunReplaceDialog can read it once the dialog has closed.
    fReplaceAll = true;
    Accept();
  } else {
    // A click can change the find text without a keystroke, for example by choosing a history
    // entry.
    UpdateButtons();
  }
}

bool ME_FindReplaceDialog::OnAccept() {
  MethodEditorState& state = TheMethodEditorState();
  const std::u16string find = FromMac(GetComboText("cFind"));
  // An empty find text still accepts the dialog but stores nothing, neither options nor replace
  // text.
  if (find.empty()) return true;
  SetFindText(find);
  state.findWholeWord = GetVariableLong("bWhole") != 0;
  state.findMatchCase = GetVariableLong("bCase") != 0;
  state.findDirection = GetVariableLong("dDown") != 0 ? 1 : -1;
  // An empty replace text is stored too, and makes a replacement delete the occurrence;
  // AddToHistory leaves it out of the history.
  if (fReplace) SetReplaceText(FromMac(GetComboText("cReplace")));
  return true;
}

bool RunFindDialog() {
  ME_FindReplaceDialog dialog("ME_Find", false);
  return dialog.Open(0, 1) && !TheMethodEditorState().findText.empty();
}

bool RunReplaceDialog(bool* replaceAll) {
  ME_FindReplaceDialog dialog("ME_FindReplace", true);
  const bool accepted = dialog.Open(0, 1) && !TheMethodEditorState().findText.empty();
  *replaceAll = dialog.ReplaceAllAsked();
  return accepted;
}

void FindCommand(ME_EditorView& view) {
  MethodEditorState& state = TheMethodEditorState();
  const ME_Selection& sel = view.Document().Selection();
  const std::u16string saved = state.findText;
  // Assigned directly rather than through SetFindText, so that a proposal the user cancels does
  // not enter the history. AfterOpen picks it up from the state to fill the field.
  if (sel.end > sel.start) state.findText = ME_PlainText(view.Document().GetSelectedText());
  if (!RunFindDialog()) {
    state.findText = saved;
    return;
  }
  // The direction is read after the dialog, which may just have changed it.
  if (!FindNext(view, state.findDirection != 1)) TbSysBeep(kBeep);
}

void ReplaceCommand(ME_EditorView& view) {
  MethodEditorState& state = TheMethodEditorState();
  const ME_Selection& sel = view.Document().Selection();
  const std::u16string saved = state.findText;
  if (sel.end > sel.start) state.findText = ME_PlainText(view.Document().GetSelectedText());
  bool all = false;
  if (!RunReplaceDialog(&all)) {
    state.findText = saved;
    return;
  }
  // Replacing all ignores the direction. The beep covers both no occurrence and a document that
  // cannot be edited.
  if (all ? ReplaceAll(view) == 0 : !ReplaceNext(view, state.findDirection != 1)) TbSysBeep(kBeep);
}
