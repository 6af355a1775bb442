// Keys, commands, the mouse and the caret's moves of the editor view. A typed character joins the open
// typing run and redraws only its line's band when the layout stays; every other key or click ends the
// run. Moving the caret to another line writes the line left in its normal form (undo kind 6).
#include <algorithm>
#include <utility>

#include "design/methods/CStaticWordBreak.h"
#include "design/methods/CompilerWindow.h"
#include "design/methods/ME_BreakManager.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/ME_Find.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/ME_TextSelDragger.h"
#include "design/methods/ME_TipsWindow.h"
#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/graphics/VPrintSession.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/system/VSystem.h"

namespace {

enum : int16_t {
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyHome = 138,
  kKeyEnd = 139,
  kKeyPageUp = 140,
  kKeyPageDown = 141,
  kKeyLeft = 142,
  kKeyRight = 143,
  kKeyUp = 144,
  kKeyDown = 145,
  kKeyBackspace = 149,
  kKeyDelete = 150,
  kKeyEnter = 152,
  kKeyEscape = 153,
  kKeyF1 = 158,
};
constexpr int16_t kBeep = 1;
constexpr int32_t kMoveCursor = 601, kCopyCursor = 602;


}  // namespace

// ---- caret moves ----

int32_t ME_EditorView::StepPosition(int32_t position, int32_t direction) const {
  // One step covers one character and the style runs around it, so the caret does not stop inside
  // a run. With "a", a run and "b", a step right from 0 lands just before "b", and a step left
  // from there returns to 0.
  const std::u16string& text = fDocument.Text();
  const int32_t length = int32_t(text.size());
  if (direction > 0) {
    if (position >= length) return length;
    int32_t at = position;
    while (at < length && ME_IsRunStart(text, size_t(at))) at += kRunLength;
    if (at < length) ++at;
    while (at < length && ME_IsRunStart(text, size_t(at))) at += kRunLength;
    // A run at the very end can carry the index past the text, so the result is held to its
    // length.
    return std::min(at, length);
  }
  if (position <= 0) return 0;
  int32_t at = position;
  while (at >= kRunLength && ME_IsRunStart(text, size_t(at - kRunLength))) at -= kRunLength;
  // The runs before the position were skipped above, so this passes a real character; the runs in
  // front of that one are then skipped too.
  if (at > 0) --at;
  while (at >= kRunLength && ME_IsRunStart(text, size_t(at - kRunLength))) at -= kRunLength;
  return std::max(at, 0);
}

int32_t ME_EditorView::WordEdge(int32_t position, int32_t direction) const {
  // Forward gives the end of the next word, backward the start of the previous one, as separators
  // are passed first and the word after them. In "foo bar", where the space is a break, 0 moves
  // forward to 3 and then 7, and 7 moves back to 4 and then 0.
  const std::u16string& text = fDocument.Text();
  const int32_t length = int32_t(text.size());
  const auto charAt = [&](int32_t at) -> char16_t {
    while (at < length && ME_IsRunStart(text, size_t(at))) at += kRunLength;
    // Past the end the character reads as 0, which inWord counts as outside a word, so the loops
    // below need no separate test.
    return at < length ? text[size_t(at)] : 0;
  };
  // The character at a position is in a word: not a word break, or "<" before ">" or ">" after "<"
  // (the process variables' mark).
  const auto inWord = [&](int32_t at) {
    const char16_t c = charAt(at);
    // A line end counts as a separator, so a word move can cross to another line but a word cannot
    // span two.
    if (c == 0 || c == kLineEnd) return false;
    // Both halves of the pair look at their neighbour through StepPosition, so a style run between
    // them does not hide it.
    if (c == u'<' && charAt(StepPosition(at, 1)) == u'>') return true;
    if (c == u'>' && at > 0 && charAt(StepPosition(at, -1)) == u'<') return true;
    return !CStaticWordBreak::Get().IsWordBreak(c);
  };
  int32_t at = position;
  if (direction > 0) {
    while (at < length && !inWord(at)) at = StepPosition(at, 1);
    while (at < length && inWord(at)) at = StepPosition(at, 1);
  } else {
    while (at > 0 && !inWord(StepPosition(at, -1))) at = StepPosition(at, -1);
    while (at > 0 && inWord(StepPosition(at, -1))) at = StepPosition(at, -1);
  }
  return at;
}

void ME_EditorView::AfterCaretMove() {
  RestartCaret();
  ShowSelection(1);
  Invalidate(kRedrawLater);
  fDocument.UpdateMenus();
}

void ME_EditorView::LeaveLineIfNeeded(int32_t newLine) {
  // Must run before the selection changes, since the line being left is read from the old caret.
  // With a range selected nothing is rewritten.
  const ME_Selection& sel = fDocument.Selection();
  if (sel.start != sel.end) return;
  const int32_t line = fDocument.LineOfOffset(sel.start, false);
  if (line != newLine) fDocument.RetokeniseLine(line);
}

void ME_EditorView::SetCaret(int32_t position) {
  fDocument.SetSelection(position, position);
  AfterCaretMove();
}

void ME_EditorView::SelectRange(int32_t a, int32_t b) {
  fDocument.SetSelection(a, b);
  // The ends may come in either order, so the smaller and the larger are sorted out here. Both
  // lines are revealed before the selection is shown, as either may lie in a collapsed block.
  fDocument.RevealLine(fDocument.LineOfOffset(std::min(a, b), false));
  fDocument.RevealLine(fDocument.LineOfOffset(std::max(a, b), false));
  fDocument.EndTypingRun();
  ShowSelectionAgain(false);
  ShowSelection(1);
}

void ME_EditorView::MoveCaretHorizontally(int32_t direction, bool byWord, bool extend) {
  ME_Selection& sel = fDocument.Selection();
  int32_t point;
  // When extending, the end away from the anchor moves. With the anchor at 5 and the selection
  // from 5 to 9, Left takes 9 back and Right takes it further; with the selection from 2 to 5,
  // both start from 2.
  if (extend) point = direction < 0 ? (sel.end > sel.anchorEnd ? sel.end : sel.start) : (sel.start < sel.anchorStart ? sel.start : sel.end);
  else point = direction < 0 ? sel.start : sel.end;
  // Without Shift, a selected range collapses to its edge and no step is made: from 4 to 9, Left
  // gives 4 and Right gives 9, by word or not.
  if (!extend && sel.end > sel.start) {
    fDocument.EndTypingRun();
    fDocument.SetSelection(point, point);
    AfterCaretMove();
    return;
  }
  int32_t moved = byWord ? WordEdge(point, direction) : StepPosition(point, direction);
  // Into a collapsed block: on to the nearest visible line in that direction.
  const auto& lines = fDocument.Lines();
  int32_t line = fDocument.LineOfOffset(moved, false);
  if (!lines[size_t(line)].visible) {
    int32_t next = line;
    while (next >= 0 && next < int32_t(lines.size()) && !lines[size_t(next)].visible) next += direction > 0 ? 1 : -1;
    if (next < 0 || next >= int32_t(lines.size())) {
      // No visible line lies that way, so the move is given up and the caret stays.
      moved = point;
    } else {
      int32_t s = 0, e = 0;
      fDocument.GetLineRange(next, &s, &e);
      // Going right enters the visible line at its start. Going left enters it at its end, in
      // front of its line end character if it has one.
      moved = direction > 0 ? s : (e > s && fDocument.Text()[size_t(e - 1)] == kLineEnd ? e - 1 : e);
    }
  }
  // The beep is for a bare caret that cannot move; a range being extended goes on with the same
  // end.
  if (moved == point && sel.start == sel.end) {
    TbSysBeep(kBeep);
    fDocument.UpdateMenus();
    return;
  }
  fDocument.EndTypingRun();
  // The line must be left while the selection still holds the old caret, so this comes before the
  // selection is set.
  if (!extend) LeaveLineIfNeeded(fDocument.LineOfOffset(moved, false));
  if (extend) fDocument.ExtendSelection(moved);
  else fDocument.SetSelection(moved, moved);
  AfterCaretMove();
}

void ME_EditorView::MoveCaretVertically(bool up, bool extend) {
  const ME_Selection& sel = fDocument.Selection();
  // Moving up starts from the top of a selected range, moving down from its bottom.
  const int32_t from = up ? sel.start : sel.end;
  int32_t x = 0, top = 0;
  RectFromPosition(from, false, &x, &top);
  // The first vertical move stores the x that later ones aim for, so passing a short line does not
  // lose the column. HandleKey and the mouse handlers set it back to -1, which means none; a caret
  // x of 32767 is replaced by the line's left edge.
  if (fGoalX < 0) fGoalX = x == 32767 ? GetLineLeft(fDocument.LineOfOffset(from, false)) : x;
  if (top < 0) return;
  // One pixel above the caret's row, or the first pixel of the row below: with rows 16 high and
  // the caret at top 32, that is 31 or 48.
  const int32_t y = up ? top - 1 : top + fLineHeight;
  const int32_t moved = (up && y < 0) ? from : PositionFromPoint(fGoalX, y);
  // Up from the first row leaves moved equal to from, and Down from the last gives a y past the
  // visible rows. With 10 rows of 16, top 144 leads to 160 and a beep.
  if (moved == from || (!up && y >= fDocument.CountVisibleLines() * fLineHeight)) {
    TbSysBeep(kBeep);
    return;
  }
  fDocument.EndTypingRun();
  if (!extend) LeaveLineIfNeeded(fDocument.LineOfOffset(moved, false));
  if (extend) fDocument.ExtendSelection(moved);
  else fDocument.SetSelection(moved, moved);
  RestartCaret();
  ShowSelection(up ? 1 : 2);
  Invalidate(kRedrawLater);
  fDocument.UpdateMenus();
}

void ME_EditorView::MoveToLineEdge(bool end, bool wholeText, bool extend) {
  const ME_Selection& sel = fDocument.Selection();
  int32_t target;
  if (wholeText) {
    target = end ? int32_t(fDocument.Text().size()) : 0;
  } else {
    const int32_t line = fDocument.LineOfOffset(end ? sel.end : sel.start, end);
    int32_t s = 0, e = 0;
    fDocument.GetLineRange(line, &s, &e);
    // End stops in front of the line end character, so the caret stays on its line: a range from
    // 10 to 18 with the line end at 17 gives 17. A last line without one gives its full end.
    target = end ? (e > s && fDocument.Text()[size_t(e - 1)] == kLineEnd ? e - 1 : e) : s;
  }
  fDocument.EndTypingRun();
  if (extend) fDocument.ExtendSelection(target);
  else fDocument.SetSelection(target, target);
  AfterCaretMove();
}

// ---- typing ----

void ME_EditorView::TypeCharacter(char16_t c) {
  if (!fDocument.IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  // The line count and the caret's line are noted before the insertion, since comparing them
  // afterwards decides how much is laid out and redrawn.
  const int32_t linesBefore = fDocument.LineCount();
  const int32_t lineBefore = fDocument.LineOfOffset(fDocument.Selection().start, false);
  const bool typedLineEnd = c == kLineEnd;
  fDocument.InsertTyped(std::u16string(1, c));
  const bool layoutChanged = typedLineEnd || fDocument.LineCount() != linesBefore ||
                             fDocument.LineOfOffset(fDocument.Selection().start, false) != lineBefore;
  if (layoutChanged) {
    // The line a line end closed took its normal form with the commit.
    fDocument.Relayout(true, true);
  } else {
    InvalidateLine(lineBefore);
    // The line's indentation may have changed the lines below (a block opened or closed).
    fDocument.Relayout(true, false);
  }
  // The line count is checked after a typed line end and not after other characters.
  if (typedLineEnd) fDocument.CheckLineCount();
  RestartCaret();
  FlashBracket(c);
  ShowSelection(1);
}

void ME_EditorView::DeleteKey(bool forward) {
  if (!fDocument.IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  const ME_Selection& sel = fDocument.Selection();
  if (sel.end > sel.start) {
    fDocument.EndTypingRun();
    fDocument.DeleteSelection(true, kUndoDeletion);
  } else {
    // StepPosition includes the style runs next to the character, so a deletion takes whole runs
    // and does not leave part of one in the text.
    const int32_t other = StepPosition(sel.start, forward ? 1 : -1);
    // At the start or the end of the text there is nothing to delete; the caret is just brought
    // back into view.
    if (other == sel.start) {
      fDocument.RevealSelection();
      return;
    }
    // Backspace steps below the caret and Delete above it, so the two ends are put in order first.
    // The typing run is not closed here, unlike for a selected range.
    fDocument.DeleteRangeTyped(std::min(other, sel.start), std::max(other, sel.start));
  }
  RestartCaret();
  ShowSelection(1);
  Invalidate(kRedrawLater);
}

namespace {

// A key that comes through a form's area carries its character alone: the navigation and editing keys
// are known by their classic characters then, and a function key is taken for the help key.
int16_t KeyTypeOf(const VKeySwitch& key) {
  TbEventRecord record{};
  // Bits 8 to 15 of the message hold the key code and bits 0 to 7 the character. A code other than
  // 0 means the key's own type can be used; a message of 0x001C has code 0 and character 28, and
  // is taken as Left.
  if (!key.GetEventRecord(&record) || ((record.message >> 8) & 0xFF) != 0) return key.GetKeyType();
  const struct {
    uint8_t character;
    int16_t type;
  } kByCharacter[] = {
      {1, kKeyHome},      {3, kKeyEnter},   {4, kKeyEnd},   {8, kKeyBackspace}, {9, kKeyTab},  {11, kKeyPageUp},
      {12, kKeyPageDown}, {13, kKeyReturn}, {27, kKeyEscape}, {28, kKeyLeft},   {29, kKeyRight}, {30, kKeyUp},
      {31, kKeyDown},     {127, kKeyDelete}, {16, kKeyF1},
  };
  const uint8_t character = uint8_t(record.message & 0xFF);
  for (const auto& k : kByCharacter)
    if (k.character == character) return k.type;
  // A character outside the table, such as a letter, keeps the type the key itself reports.
  return key.GetKeyType();
}

}  // namespace

int16_t ME_EditorView::HandleKey(VKeySwitch& key) {
  const int16_t type = KeyTypeOf(key);
  const bool shift = key.IsShift(), command = key.IsCommand();
  // Keys outside this list forget the column kept for vertical moves. Home, End and the page keys
  // leave it in place.
  if (type != kKeyUp && type != kKeyDown && type != kKeyHome && type != kKeyEnd && type != kKeyPageUp &&
      type != kKeyPageDown)
    fGoalX = -1;
  // While the type-ahead list is open it takes the moves in it, its acceptance and Escape.
  if (fTips) {
    switch (type) {
      case kKeyUp:
      case kKeyDown:
        fTips->Move(type == kKeyUp ? -1 : 1);
        return kKeyHandled;
      case kKeyTab:
      case kKeyReturn:
      case kKeyEnter:
        AcceptCompletion();
        return kKeyHandled;
      case kKeyEscape:
        CloseCompletions();
        return kKeyHandled;
      default: {
        const char16_t c = key.GetCharacter();
        // The completion is accepted before the key is processed, so a typed "(" lands after the
        // completed name. This break leaves only the inner switch, and the key goes on to the one
        // below.
        if (command || c == u'(' || c == u')' || c == u':' || c == u';') AcceptCompletion();
        else if (fTips) fTips->NoteTyping();
        break;
      }
    }
  }
  switch (type) {
    case kKeyTab:
      // Tab inserts no character: with Shift it moves the focus to the side list, without it it
      // opens the type-ahead list.
      if (shift) {
        if (fDocument.Editor()) fDocument.Editor()->FocusSideList();
        return kKeyHandled;
      }
      OfferCompletions();
      return kKeyHandled;
    case kKeyReturn:
      TypeCharacter(kLineEnd);
      return kKeyHandled;
    case kKeyEnter:
      // Enter is not Return: it checks the method and adds no line.
      fDocument.CheckMethod();
      ShowSelection(1);
      return kKeyHandled;
    case kKeyHome:
    case kKeyEnd:
      MoveToLineEdge(type == kKeyEnd, command, shift);
      return kKeyHandled;
    case kKeyPageUp:
    case kKeyPageDown: {
      int32_t ox = 0, oy = 0;
      GetScrollOrigin(&ox, &oy);
      // The page keys scroll the view and leave the caret and the selection where they are.
      ScrollTo(ox, oy + (type == kKeyPageUp ? -1 : 1) * GetVerticalPageStep(true));
      return kKeyHandled;
    }
    case kKeyLeft:
    case kKeyRight:
      MoveCaretHorizontally(type == kKeyLeft ? -1 : 1, command, shift);
      return kKeyHandled;
    case kKeyUp:
    case kKeyDown:
      MoveCaretVertically(type == kKeyUp, shift);
      return kKeyHandled;
    case kKeyBackspace:
    case kKeyDelete:
      DeleteKey(type == kKeyDelete);
      return kKeyHandled;
    case kKeyEscape:
      // With no type-ahead list open, Escape is reported as not handled so that the caller can act
      // on it.
      return kKeyNotHandled;
    case kKeyF1:
      ExplainError();
      return kKeyHandled;
    default:
      break;
  }
  // Alt with a digit types nothing.
  if (!command && key.IsOption() && type >= '0' && type <= '9') return kKeyHandled;
  return TypeKey(key, type, shift, command);
}

// A key that is neither a move nor an editing key: with Control a clipboard slot or a shortcut,
// without it a character typed.
int16_t ME_EditorView::TypeKey(VKeySwitch& key, int16_t type, bool shift, bool command) {
  const char16_t c = key.GetCharacter();
  if (command) {
    // Control with a digit: the clipboard slots (Shift stores, without it pastes).
    const int16_t digit = (type >= '1' && type <= '9') ? int16_t(type - '0') : (type >= 129 && type <= 137) ? int16_t(type - 128) : 0;
    // Types '1' to '9' and 129 to 137 both stand for the digits 1 to 9, so 131 is digit 3. Slots
    // count from 0, which makes that slot 2; a result of 0 means the key is no slot.
    if (digit > 0) {
      if (shift) fDocument.StoreSlot(digit - 1);
      else fDocument.PasteSlot(digit - 1);
      return kKeyHandled;
    }
    // Lower case letters are raised to upper case, so a shortcut works whatever the state of Caps
    // Lock: 'z', 122, becomes 'Z', 90.
    const char16_t letter = char16_t(c >= u'a' && c <= u'z' ? c - 32 : c);
    const struct {
      char16_t key;
      int32_t command;
    } kShortcuts[] = {
        {u'Z', MenuCommand(kEditMenu, 1)}, {u'Y', MenuCommand(kEditMenu, 2)}, {u'X', MenuCommand(kEditMenu, 4)},
        {u'C', MenuCommand(kEditMenu, 5)}, {u'V', MenuCommand(kEditMenu, 6)}, {u'A', MenuCommand(kEditMenu, 8)},
        {u'F', MenuCommand(kFindMenu, 1)}, {u'G', MenuCommand(kFindMenu, 2)}, {u'R', MenuCommand(kFindMenu, 6)},
        {u'S', MenuCommand(kFileMenu, 6)},
    };
    for (const auto& s : kShortcuts)
      if (s.key == letter) {
        // Shift turns Undo into Redo, the same command that Control with Y gives.
        if (s.key == u'Z' && shift) return DoCommand(MenuCommand(kEditMenu, 2)) ? kKeyHandled : kKeyNotHandled;
        return DoCommand(s.command) ? kKeyHandled : kKeyNotHandled;
      }
    // An unknown letter with Control is left to the caller, and its character is not typed.
    return kKeyNotHandled;
  }
  // What remains below 32 is a control character and must not reach the text.
  if (c < 32) return kKeyNotHandled;
  TypeCharacter(c);
  return kKeyHandled;
}

// ---- commands ----

bool ME_EditorView::DoCommand(int32_t command) {
  // True means the command is known here, even when it only beeped or found nothing to do. False
  // is for unknown commands alone.
  ME_Selection& sel = fDocument.Selection();
  switch (command) {
    case MenuCommand(kEditMenu, 1):
      fDocument.Undo();
      ShowSelection(1);
      return true;
    case MenuCommand(kEditMenu, 2):
      fDocument.Redo();
      ShowSelection(1);
      return true;
    case MenuCommand(kEditMenu, 4):
      fDocument.Cut();
      ShowSelection(1);
      return true;
    case MenuCommand(kEditMenu, 5):
      fDocument.Copy();
      return true;
    case MenuCommand(kEditMenu, 6):
      fDocument.PasteClipboard();
      ShowSelection(1);
      return true;
    case MenuCommand(kEditMenu, 7):
      // With nothing selected this deletes the character before the caret, as Backspace does.
      DeleteKey(false);
      return true;
    case MenuCommand(kEditMenu, 8):
      fDocument.EndTypingRun();
      fDocument.SetSelection(0, int32_t(fDocument.Text().size()));
      Invalidate(kRedrawLater);
      fDocument.UpdateMenus();
      return true;
    case MenuCommand(kMethodMenu, 25):
      if (fDocument.HasProjectName()) ShowMethodProperties(fDocument.MethodNumber(), nullptr);
      return true;
    case MenuCommand(kMethodMenu, 1):
      TheMethodEditorState().appearance.lineNumbers = !TheMethodEditorState().appearance.lineNumbers;
      SaveEditorSettings();
      // Line numbers move the text sideways without changing the selection. Raising the counter
      // makes Idle notice a change and place the caret again.
      ++fDocument.Selection().counter;
      return true;
    case MenuCommand(kMethodMenu, 14):
      fDocument.ToggleComment();
      return true;
    case MenuCommand(kMethodMenu, 10):
      if (fDocument.SelectEnclosing(VSystem::IsShiftKeyDown())) ShowSelection(0);
      return true;
    case MenuCommand(kMethodMenu, 15):
      if (fDocument.SwapSelectedAssignments()) ShowSelection(0);
      return true;
    case MenuCommand(kMethodMenu, 5):
    case MenuCommand(kMethodMenu, 6):
      GoToCompilerError(command == MenuCommand(kMethodMenu, 5));
      return true;
    case MenuCommand(kMethodMenu, 3):
      GoToLineDialog();
      return true;
    case MenuCommand(kMethodMenu, 17):
    case MenuCommand(kMethodMenu, 18):
    case MenuCommand(kMethodMenu, 19):
      // Three neighbouring commands become modes by their distance from the first: 17 gives 0, 18
      // gives 1 and 19 gives 2.
      SetBracketMode(int16_t(command - MenuCommand(kMethodMenu, 17)));
      return true;
    case MenuCommand(kMethodMenu, 22):
      ImportFile();
      return true;
    case MenuCommand(kMethodMenu, 23):
      fDocument.ExportToFile();
      return true;
    case MenuCommand(kMethodMenu, 8):
      fDocument.ExpandAll();
      return true;
    case MenuCommand(kMethodMenu, 9):
      fDocument.CollapseAll();
      return true;
    case MenuCommand(kFileMenu, 6):
      fDocument.Save();
      return true;
    case MenuCommand(kFileMenu, 8):
      fDocument.Revert();
      return true;
    case MenuCommand(kFileMenu, 10):
      fDocument.PrintSession().PageSetupDialog();
      return true;
    case MenuCommand(kFileMenu, 11):
      // An empty method is not printed, but the command still counts as handled.
      if (!fDocument.Text().empty()) PrintMethod(true);
      return true;
    case MenuCommand(kFindMenu, 1):
      FindCommand(*this);
      return true;
    case MenuCommand(kFindMenu, 6):
      if (fDocument.IsEditable()) ReplaceCommand(*this);
      else TbSysBeep(kBeep);
      return true;
    case MenuCommand(kFindMenu, 2):
    case MenuCommand(kFindMenu, 3):
      if (!FindNext(*this, command == MenuCommand(kFindMenu, 3))) TbSysBeep(kBeep);
      return true;
    case MenuCommand(kFindMenu, 4):
      // With nothing selected the command does nothing and stays silent; the beep tells of a
      // search that found no match.
      if (sel.end > sel.start && !FindSelection(*this, false)) TbSysBeep(kBeep);
      return true;
    case MenuCommand(kFindMenu, 7):
    case MenuCommand(kFindMenu, 8):
      if (!ReplaceNext(*this, command == MenuCommand(kFindMenu, 8))) TbSysBeep(kBeep);
      return true;
    default:
      return false;
  }
}

// ---- the mouse ----

void ME_EditorView::SelectWordAt(int32_t position) {
  // The step forward makes a click at a word's first letter pick that word. In "foo bar", position
  // 4 steps to 5, goes back to 4 and then on to 7; without it the way back from 4 would reach
  // "foo".
  const int32_t start = WordEdge(StepPosition(position, 1), -1);
  const int32_t end = WordEdge(start, 1);
  fDocument.SetSelection(start, std::max(end, start));
}

void ME_EditorView::SelectLineAt(int32_t line) {
  int32_t s = 0, e = 0;
  fDocument.GetBlockRange(line, &s, &e);
  fDocument.SetSelection(s, e);
}

void ME_EditorView::ClickGutter(int32_t line, bool properties) {
  const auto& shell = Installed<MethodEditorShellServices>();
  // The debugger's breakpoints are the marks: the line's mark is read from it, not from what was drawn.
  GetMethodBreakpoints(fDocument.MethodNumber(), &fDocument.BreakMarks());
  auto& marks = fDocument.BreakMarks();
  // The marks may be fewer than the lines. The list is grown with 0, which means no mark, before
  // the line's entry is read.
  if (marks.size() <= size_t(line)) marks.resize(size_t(line) + 1, 0);
  uint16_t& mark = marks[size_t(line)];
  if (mark != 0) {
    if (properties) {
      shell.editMarkProperties(mark, false);
    } else {
      // The entry is set to 0 before removeMark runs, so nothing is written through the reference
      // afterwards, when the call may have changed the list.
      shell.removeMark(std::exchange(mark, 0));
    }
  } else if (const uint16_t set = shell.setBreakpoint(fDocument.MethodNumber(), line + 1); set != 0) {
    // The listener may have refilled the marks while the breakpoint was set.
    if (marks.size() <= size_t(line)) marks.resize(size_t(line) + 1, 0);
    // The entry is reached through the list again, because the reference taken above does not
    // survive a resize. Lines count from 0 here and from 1 for setBreakpoint.
    marks[size_t(line)] = set;
    // A false result from the properties of a new breakpoint takes the breakpoint away again. The
    // size is tested once more below, as removing it may have changed the marks.
    if (properties && !shell.editMarkProperties(set, true)) {
      shell.removeMark(set);
      if (marks.size() > size_t(line)) marks[size_t(line)] = 0;
    }
  }
  InvalidateGutterCell(line);
}

void ME_EditorView::InvalidateGutterCell(int32_t line) { InvalidateBand(line, GetTextLeft()); }

bool ME_EditorView::MouseDown(VClic& clic) {
  // The tests run from the most specific place to the plain text: right button, gutter, block
  // marker, press in the selection, then a selection by mouse. The first that applies ends the
  // method.
  fGoalX = -1;
  CloseCompletions();
  RequestFocus();
  const int32_t x = clic.GetX(), y = clic.GetY();
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const int32_t position = PositionFromPoint(x, y);
  const int32_t line = fDocument.LineOfOffset(position, false);
  const auto& lines = fDocument.Lines();
  if (clic.IsRight()) return RightMouseDown(clic);
  // The gutter: a breakpoint set or removed on the line; with Alt its properties shown.
  if (x < ox + GetTextLeft()) {
    ClickGutter(line, clic.IsAlt() && !clic.IsShift());
    return true;
  }
  // A block's marker folds or unfolds it.
  const int32_t markerX = GetLineNumberWidth() + lines[size_t(line)].indent * TheMethodEditorState().appearance.indentation + 14;
  // With line numbers 30 wide, indent 2 and an indentation of 10, markerX is 64 and the marker
  // answers for x from 66 to 77. The y test leaves out presses below the last visible line.
  if (TheMethodEditorState().appearance.blockDisplay && lines[size_t(line)].opensBlock && x > markerX + 1 && x < markerX + 14 &&
      y >= 0 && y < fDocument.CountVisibleLines() * fLineHeight) {
    fDocument.ToggleBlock(line, clic.IsCtrl());
    const ME_Selection& sel = fDocument.Selection();
    // Folding may hide the line of either end of the selection. The caret then goes to the start
    // of the block's own line, which stays in sight.
    if (!lines[size_t(fDocument.LineOfOffset(sel.start, false))].visible ||
        !lines[size_t(fDocument.LineOfOffset(sel.end, false))].visible)
      fDocument.SetSelection(lines[size_t(line)].start, lines[size_t(line)].start);
    Invalidate(kRedrawLater);
    return true;
  }
  // A press inside the selection drags it, when dragging is allowed.
  const ME_Selection& current = fDocument.Selection();
  // Both edges are excluded, so a press there places the caret. Shift and repeated clicks are
  // excluded as well, since they extend or select.
  if (TheMethodEditorState().appearance.dragAllowed && !clic.IsShift() && clic.GetClickCount() <= 1 &&
      current.end > current.start && position > current.start && position < current.end && x >= ox + GetTextLeft()) {
    fDocument.EndTypingRun();
    StartTextDrag(clic);
    return true;
  }
  // 0 selects by character, 1 by word and 2 by line. With Shift the last mode stays, so extending
  // goes on in the units of the click before.
  fClickMode = clic.IsShift() ? fClickMode : clic.GetClickCount() >= 3 ? 2 : clic.GetClickCount() == 2 ? 1 : 0;
  fDocument.EndTypingRun();
  if (!clic.IsShift()) {
    const ME_Selection& sel = fDocument.Selection();
    const int32_t selLine = fDocument.LineOfOffset(sel.start, false);
    // A bare caret that leaves its line has that line written in normal form, as LeaveLineIfNeeded
    // does for the keys. The redraw is asked for when RetokeniseLine reports true.
    if (selLine != line && sel.start == sel.end && fDocument.RetokeniseLine(selLine)) Invalidate(kRedrawLater);
  }
  // The selection follows the mouse until the button is released.
  fTracking = true;
  // fTracking stays set after Track returns, so that MouseUp can still take in the place of the
  // release.
  ME_TextSelDragger dragger(*this, clic);
  dragger.Track();
  RestartCaret();
  Invalidate(kRedrawLater);
  fDocument.UpdateMenus();
  return true;
}

void ME_EditorView::StartClickSelection(const VClic& press) {
  // The line left may have been written again: the press's place is found in the text as it is now.
  const int32_t target = PositionFromPoint(press.GetX(), press.GetY());
  // Shift is tested first: it extends from the existing anchor instead of starting a new word or
  // line.
  if (press.IsShift()) {
    fDocument.ExtendSelection(target);
  } else if (fClickMode == 1) {
    SelectWordAt(target);
  } else if (fClickMode == 2) {
    SelectLineAt(fDocument.LineOfOffset(target, false));
  } else {
    fDocument.SetSelection(target, target);
  }
  RedrawNow();
}

void ME_EditorView::ExtendClickSelection(int32_t x, int32_t y) {
  const int32_t position = PositionFromPoint(x, y);
  // This must be a copy: ExtendSelection changes the document's selection, and the comparison at
  // the end needs the old ends.
  const ME_Selection before = fDocument.Selection();
  int32_t to = position;
  if (fClickMode == 1) {
    // By words: to the start of the word before the anchor, to its end after it.
    const int32_t start = WordEdge(StepPosition(position, 1), -1);
    // In "foo bar baz" with "bar" (4 to 7) as anchor, position 9 finds the word from 8 to 11 and
    // extends to 11, while position 1 extends back to 0. Where the word ends before the mouse, the
    // mouse position is taken.
    to = position < before.anchorStart ? start : std::max(WordEdge(start, 1), position);
  } else if (fClickMode == 2) {
    int32_t s = 0, e = 0;
    fDocument.GetBlockRange(fDocument.LineOfOffset(position, false), &s, &e);
    to = position < before.anchorStart ? s : e;
  }
  fDocument.ExtendSelection(to);
  const ME_Selection& after = fDocument.Selection();
  // The view is redrawn at once, but not for mouse moves that leave both ends where they were.
  if (after.start != before.start || after.end != before.end) RedrawNow();
}

void ME_EditorView::RedrawNow() {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // The rectangle starts at the scroll origin, so it covers the visible part of the content and no
  // more.
  InvalidateRect(ox, oy, GetWidth(), GetHeight(), kRedrawNow);
}

bool ME_EditorView::RightMouseDown(VClic& clic) {
  fGoalX = -1;
  CloseCompletions();
  RequestFocus();
  // Neither this method nor the path from MouseDown changes the selection before the context
  // click, so that is handled with the selection as it was.
  fDocument.EndTypingRun();
  HandleContextClick(clic);
  return true;
}

void ME_EditorView::TrackMouse(VClic& clic) {
  // After a gutter click, a fold or a text drag the flag is not set, and the mouse must not extend
  // the selection.
  if (!fTracking) return;
  // The release's place, which the drag may not have seen when the button went up at once.
  ExtendClickSelection(clic.GetX(), clic.GetY());
  Invalidate(kRedrawLater);
}

bool ME_EditorView::MouseUp(VClic& clic) {
  // The flag is cleared after this call, because TrackMouse does nothing without it.
  if (fTracking) TrackMouse(clic);
  fTracking = false;
  return true;
}

void ME_EditorView::HandleWheel(VClic& clic) {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // A positive delta scrolls towards the start: with rows 16 high, a delta of 1 moves the origin
  // from 100 to 84.
  ScrollTo(ox, oy - clic.GetWheelDelta() * fLineHeight);
}

int32_t ME_EditorView::GetCursorIdAt(const VPoint& point) {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  if (fDocument.Text().empty() || point.GetX() < ox + GetTextLeft()) return 0;
  const ME_Selection& sel = fDocument.Selection();
  if (TheMethodEditorState().appearance.dragAllowed && sel.end > sel.start && !VSystem::IsShiftKeyDown()) {
    const int32_t position = const_cast<ME_EditorView*>(this)->PositionFromPoint(point.GetX(), point.GetY());
    // The test is as strict as in MouseDown, so the drag cursor is shown where a press would start
    // a drag and not at the selection's edges.
    if (position > sel.start && position < sel.end) return VSystem::IsControlKeyDown() ? kCopyCursor : kMoveCursor;
  }
  return 1;
}

void ME_EditorView::TakeFocus() {
  VScrolledView::TakeFocus();
  // Only the current view's caret shows.
  for (ME_EditorView* other : fDocument.Views()) other->fCaret.active = other == this;
  // Set after the flags of the document's views, so that UpdateMenus below runs with this view as
  // the active one.
  fDocument.SetActiveView(this);
  RestartCaret();
  fDocument.UpdateMenus();
  Invalidate(kRedrawLater);
}

void ME_EditorView::LoseFocus(VFrame* newFocus) {
  VScrolledView::LoseFocus(newFocus);
  Invalidate(kRedrawLater);
}

void ME_EditorView::RestartCaret() {
  // The caret is shown solid for a full blink time after each restart, so it stays visible while
  // the user types or moves.
  fCaret.on = true;
  fCaret.nextBlink = TbTickCount() + TbGetCaretTime();
}

void ME_EditorView::PlaceCaret() {
  int32_t x = 0, top = 0;
  RectFromPosition(fDocument.Selection().start, false, &x, &top);
  fCaret.Place(x, top, fLineHeight - 1);
}

void ME_EditorView::Idle(bool) {
  TrackCompletions();
  IdleTip();
  const ME_Selection& sel = fDocument.Selection();
  // The counter is compared instead of the positions, which also catches changes that leave both
  // ends alone, such as switching line numbers.
  if (sel.counter != fCounterSeen) {
    // The selection moved: the caret is placed again, and drawn by the redraw the move asked for.
    fCounterSeen = sel.counter;
    PlaceCaret();
    RestartCaret();
    return;
  }
  // The caret blinks for an empty selection in a visible, editable view. A hidden view, a selected
  // range, a read-only document or an unshown selection ends the idle work here.
  if (!IsVisible() || sel.start != sel.end || !fDocument.IsEditable() || !fSelectionShown) return;
  if (!IsFocused()) {
    // Without the focus the caret stays on.
    if (!fCaret.on && fCaret.active) {
      fCaret.on = true;
      fCaret.DrawNow(*this);
    }
    return;
  }
  const uint32_t now = TbTickCount();
  // The signed difference holds when the tick count wraps round: with now 0xFFFFFFFE and the next
  // blink at 5 it is -7, so the wait goes on.
  if (int32_t(now - fCaret.nextBlink) < 0) return;
  fCaret.on = !fCaret.on;
  fCaret.nextBlink = now + TbGetCaretTime();
  fCaret.DrawNow(*this);
}
