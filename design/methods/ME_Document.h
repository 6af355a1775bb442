// ME_Document: one method while it is edited: its display text (every line as the text writer renders it,
// style runs included, lines joined by carriage returns), one 12-byte record per line, the selection, the
// undo history and the lock of its code resource on the server. An edit is committed line by line: the
// touched lines are tokenised again and take their normalised spelling, the other lines keep theirs. A
// line the tokeniser cannot read keeps the text as typed, marked as unknown, and the save refuses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/methods/ME_Undo.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class ME_BreakManager;
class ME_EditorView;
class VPrintSession;

// What a document tells the window that shows it (the method editor window; none for a preview).
class ME_DocumentOwner {
 public:
  virtual ~ME_DocumentOwner() = default;
  virtual void SetErrorText(const std::string& text) = 0;  // "vError"
  virtual void SetLockShown(bool unlocked) = 0;            // "me_lock"
  virtual void GetWindowRect(int16_t rect[4]) = 0;         // top, left, bottom, right
  virtual void UpdateMenus() = 0;
  virtual void RefreshPanel() = 0;
  // The focus given to the first side list (Shift+Tab); false when no list is shown.
  virtual bool FocusSideList() { return false; }
  // The side lists shown or hidden (message 1502); true when they are now shown.
  virtual bool ToggleSidePanels() { return false; }
  // A clipboard slot's text was stored or the clipboard history grew (both are shared by every
  // document).
  virtual void SlotsChanged() {}
  // The macro list was read again.
  virtual void ShowMacroNames() {}
};

constexpr int32_t kMaxMethodLines = 32000;
constexpr char16_t kLineEnd = 13;

// The line record; kind 8 for a line without tokens.
struct ME_Line {
  int32_t start = 0;
  int16_t indent = 0;
  int16_t width = -1;
  uint8_t kind = 0;
  uint8_t opensBlock = 0;
  uint8_t expanded = 1;
  uint8_t visible = 1;
};
static_assert(sizeof(ME_Line) == 12);
// A document's line records in line order, and the views that show it (not owned).
using VME_LineArray = std::vector<ME_Line>;
using ME_EditorViewArray = std::vector<ME_EditorView*>;

struct ME_Selection {
  int32_t start = 0;
  int32_t end = 0;
  int32_t anchorStart = 0;
  int32_t anchorEnd = 0;
  int32_t counter = 0;
};

// Why a line cannot be stored: its number from 1 and the parser's error (1 a stray "?", 2 a misplaced
// "[", 3 a name too long or a refused method, 4 more tokens than a line holds), or 5: it holds bytes that
// were not text where it came from, shown as U+FFFD.
constexpr int16_t kLineNotText = 5;
constexpr char16_t kNotText = 0xFFFD;
struct ME_UnreadableLine {
  int32_t line = 0;
  int16_t error = 0;
};

// The outcomes of a save.
enum : int16_t {
  kSaveDone = 0,
  kSaveNothingToDo = 1,      // not dirty, or not locked
  kSaveUnreadableLine = -30, // a line the tokeniser cannot read: see UnreadableLine()
  kSaveChangedOnServer = -31 // the method changed on the server since it was loaded
};

// A design object dragged from the explorer's lists, as its scrap carries it ('Q9ob'): the list's
// object name ("explo_lh_..."), the item's position (-1 none) and what the item is.
constexpr TbTypeCode kObjectDropType = TbFourCC("Q9ob");
struct ME_ObjectDrop {
  unsigned char listName[32] = {0};
  int32_t itemPosition = -1;
  int32_t dropOffset = 0;
  int16_t table = 0;          // tables and fields, forms and table methods: the table
  int16_t field = 0;          // 0 for the table itself
  int16_t command = 0;        // commands
  int16_t componentKind = 0;  // components
  uint8_t entry = 0;          // the entry's kind in its list: 1 a folder, theme or table entry
  uint8_t hasOwner = 0;       // components
  uint8_t alt = 0;            // the Alt key was down
  uint8_t fromExplorer = 1;   // the drag came from the explorer's window
  uint16_t nameLength = 0;
  char16_t name[256] = {0};   // the item's own text
};

class ME_Document : public VObject {
 public:
  // context: the table descriptor of a form or object method (null for a project method).
  ME_Document(ME_DocumentOwner* editor, TbHandle context, bool readOnly);
  ~ME_Document() override;
  ME_Document(const ME_Document&) = delete;
  ME_Document& operator=(const ME_Document&) = delete;

  // Loading and saving.
  bool Load(int16_t methodNumber);
  void Revert();
  void Relock();
  void Clear();
  int16_t Save();
  // The method's last rectangle for this user (top, left, bottom, right); false when none is stored.
  // The smallest window an editor is given, stored or resized.
  static constexpr int16_t kMinWindowWidth = 380;
  static constexpr int16_t kMinWindowHeight = 350;
  bool LoadWindowRect(int16_t rect[4]) const;
  void SaveWindowRect(const int16_t rect[4]) const;
  // Every line parsed: the text file form (lines joined by CR LF, no style runs, Macintosh set).
  std::string ExportText() const;
  // The text form, or the tokenised form of a method file, written to a file the user chooses, and to
  // a path (whole or not at all); false with its alert when it could not be written, or with the
  // unreadable line shown when a line has no tokenised form.
  void ExportToFile();
  bool ExportToPath(const std::string& path, bool methodFile = false);
  // The method file's bytes: the lines tokenised and packed as the code resource is stored.
  bool ExportMethodFile(std::string* bytes);
  // A method file's tokenised lines as plain text joined by line ends; false when it is damaged.
  bool ReadMethodFile(const std::string& bytes, std::u16string* text) const;

  // Text operations: offsets in code units of text; lines from 0.
  int32_t InsertText(int32_t offset, const std::u16string& inserted, int32_t* caret);
  void DeleteRange(int32_t offset, int32_t count);
  void ReplaceLines(int32_t first, int32_t count, const std::u16string& replacement);
  std::u16string GetLineText(int32_t line, bool withLineEnd) const;
  void GetLineRange(int32_t line, int32_t* start, int32_t* end) const;
  void GetBlockRange(int32_t line, int32_t* start, int32_t* end) const;
  int32_t LineOfOffset(int32_t offset, bool atStart) const;
  int32_t CountVisibleLines() const;
  int32_t SnapOffset(int32_t offset) const;
  bool SelectionHasCodeLine() const;
  bool IsCommentLine(int32_t line) const;
  bool Reindent();
  void ToggleBlock(int32_t line, bool recursive);
  void RevealLine(int32_t line);
  void RevealSelection() { RevealLine(LineOfOffset(fSelection.start, false)); }
  void ExpandAll();
  void CollapseAll();
  bool SelectLine(int32_t lineFromOne);
  std::u16string GetSelectedText() const;
  // The selection set (ordered) with its anchor; the counter moves on.
  void SetSelection(int32_t a, int32_t b);
  void ExtendSelection(int32_t to);

  // Editing with undo records.
  void InsertTyped(const std::u16string& text);
  void DeleteSelection(bool newGroup, int32_t kind);
  void DeleteRangeTyped(int32_t start, int32_t end);
  void Cut();
  void Copy();
  void Paste(const std::u16string& text, int32_t kind);
  void PasteClipboard();
  void PasteHistory(int32_t entry);
  void PasteSlot(int32_t slot);
  void StoreSlot(int32_t slot);
  // The selection dragged to an offset: copied there, or moved (one undo step); the caret after it.
  void DropText(int32_t dropOffset, bool copy);
  // Text of another document dropped at an offset (undo kind 7); the caret after it.
  void DropForeignText(int32_t dropOffset, const std::u16string& text);
  // The name of an explorer item dropped at its offset (undo kind 7); a beep when the document may not
  // change. The text inserted, empty for none.
  std::u16string DropObjectName(const ME_ObjectDrop& drop);
  void BeginReplace(int32_t kind, int32_t start, int32_t end, bool newGroup);
  void Undo();
  void Redo();
  void EndTypingRun();
  // The lines the selection touches commented (a backquote put first) or, when all are comment lines,
  // uncommented, in one undo group of kind 8.
  void ToggleComment();
  // In every line the selection touches, the two sides of its assignment exchanged (one undo group of
  // kind 5); false, nothing changed, when no line holds an assignment.
  bool SwapSelectedAssignments();
  // The selection grown to what encloses it: the string under it, the parentheses around it, else the
  // block of lines around it; the old selection kept on a stack that `back` returns to (edits clear it).
  // False when nothing changed.
  bool SelectEnclosing(bool back);
  // Every line in its normal form (one undo group of kind 6 when one changed) and the blocks checked: the
  // first line that is wrong (from 0) selected with its message in the error text; -1 when none is.
  int32_t CheckMethod();
  // Every line written in its normal form, within the open group; true when one changed.
  bool NormaliseLines();
  void SwapContent(std::u16string& text, std::vector<ME_Line>& lines) {
    fSelectionHistory.clear();
    fText.swap(text);
    fLines.swap(lines);
    ++fSelection.counter;
  }
  // After an edit that adds lines: more than the limit shows the line-limit alert.
  void CheckLineCount() const;
  // The line the caret leaves written again as the tokeniser writes it (undo kind 6); true when it changed.
  bool RetokeniseLine(int32_t line);

  // Views and the window.
  void AddView(ME_EditorView* view);
  void RemoveView(ME_EditorView* view);
  ME_EditorView* ActiveView() const { return fActiveView; }
  void SetActiveView(ME_EditorView* view) { fActiveView = view; }
  const ME_EditorViewArray& Views() const { return fViews; }
  // Measures the lines not measured yet and gives every view its new content size; redrawn all of them
  // (redrawCurrent) or all but the current one.
  void Relayout(bool measure, bool redrawCurrent);
  void UpdateMenus();
  ME_DocumentOwner* Editor() const { return fEditor; }
  void SetEditor(ME_DocumentOwner* editor) { fEditor = editor; }
  // Saves, then runs the method as File > Execute Method does (in a process of its own); nothing when
  // the save was refused.
  void Run(bool debug, bool newProcess = false);

  // State.
  const std::u16string& Text() const { return fText; }
  const VME_LineArray& Lines() const { return fLines; }
  VME_LineArray& MutableLines() { return fLines; }
  int32_t LineCount() const { return int32_t(fLines.size()); }
  ME_Selection& Selection() { return fSelection; }
  const ME_Selection& Selection() const { return fSelection; }
  ME_Undo& UndoLists() { return fUndo; }
  bool IsDirty() const { return fDirty; }
  void SetDirty(bool dirty) { fDirty = dirty; }
  bool IsLocked() const { return fLocked; }
  bool IsReadOnly() const { return fReadOnly; }
  bool IsEditable() const { return fLocked && !fReadOnly; }
  bool HasProjectName() const { return fHasProjectName; }
  int16_t MethodNumber() const { return fMethodNumber; }
  const std::string& Name() const { return fName; }
  void SetName(const std::string& name) { fName = name; }
  TbHandle Context() const { return fContext; }
  int32_t WidestLine() const { return fWidestLine; }
  void SetWidestLine(int32_t width) { fWidestLine = width; }
  // The text of the line check for the window's "vError".
  const std::string& ErrorText() const { return fErrorText; }
  void SetErrorText(const std::string& text);
  const ME_UnreadableLine& UnreadableLine() const { return fUnreadable; }
  bool InTypingRun() const { return fInTypingRun; }
  std::vector<uint16_t>& BreakMarks() { return fBreakMarks; }
  bool HadLoadError() const { return fLoadFailed; }
  // Made at the first print and kept until the document goes.
  VPrintSession& PrintSession();

  // The typing run's lines (Part of the undo model).
  int16_t typingFirstLine = -1;
  int16_t typingLastLine = -1;
  int16_t typingLineCount = -1;

 private:
  // One line of source text parsed: its kind, whether it opens a block, its normalised text (or the
  // source kept as an unknown line when the tokeniser cannot read it), the caret mapped into it.
  struct ParsedLine {
    std::u16string text;
    uint8_t kind = 8;
    bool opensBlock = false;
    int16_t error = 0;
    std::string check;  // the line check's text
  };
  // The first and last lines the selection touches (a selection ending at a line's start leaves it out).
  void SelectedLines(int32_t* first, int32_t* last) const;
  // Within one line, the range of the string or the parentheses that enclose the selection.
  bool EnclosingInLine(int32_t line, int32_t* start, int32_t* end) const;
  ParsedLine ParseLine(const std::u16string& source, bool continuation, int32_t* caret, bool normalise) const;
  void ToggleBlockFlags(int32_t line, bool recursive);
  uint8_t ParseKind(const std::u16string& source) const;
  void ShiftStarts(int32_t fromLine, int32_t delta);
  void LoadLines(TbHandle code, int16_t lineCount);
  bool ReadCodeLocked(TbHandle* code, int16_t* lineCount, bool* busy);
  void ReleaseLock();
  std::vector<char> StoredImage() const;
  void SetLockVariable() const;

  ME_DocumentOwner* fEditor;
  std::string fName;
  std::u16string fText;
  VME_LineArray fLines;
  TbHandle fContext;
  bool fDirty = false;
  bool fLocked = false;
  bool fReadOnly;
  bool fInTypingRun = false;
  bool fHasProjectName = false;
  bool fLoadFailed = false;
  bool fChangeReported = false;  // the change on the server was reported once: the next save overwrites
  std::vector<char> fLoadedImage;  // the stored code when it was read or last written
  ME_Selection fSelection;
  ME_EditorViewArray fViews;
  ME_EditorView* fActiveView = nullptr;
  ME_Undo fUndo;
  std::vector<std::pair<int32_t, int32_t>> fSelectionHistory;
  int16_t fMethodNumber = 0;
  int32_t fWidestLine = -1;
  std::vector<uint16_t> fBreakMarks;
  std::string fErrorText;
  ME_UnreadableLine fUnreadable;
  std::unique_ptr<VPrintSession> fPrintSession;
  std::unique_ptr<ME_BreakManager> fBreakManager;  // the marks follow the debugger while the document lives

  friend class ME_Undo;
};

// The line's kind opens a block (14, 16, 17, 19, 20, 29, 31).
bool ME_KindOpensBlock(uint8_t kind);
// Text entering the document from outside: only tabs, line ends and units from 32 up are kept; a line
// feed becomes a line end unless it follows one.
std::u16string ME_FilterInsertedText(const std::u16string& text);
// UTF-8 from outside (a drop, a file) as UTF-16: a byte that does not begin a valid sequence becomes
// U+FFFD, which marks the place.
std::u16string ME_Utf8ToText(const std::string& utf8);
// The text without its hidden runs.
std::u16string ME_PlainText(const std::u16string& text);
// A code unit that opens a hidden run: 0 to 5 followed by a unit from 1 to 15 and the first unit again.
// Only the text writer makes runs, always of three units (1, style, 1), since inserted text keeps no unit
// below 32 but tabs and line ends; the closing unit tells a run from the text before it when walking back.
inline bool ME_IsRunStart(const std::u16string& text, size_t at) {
  return at + 2 < text.size() && text[at] <= 5 && text[at + 1] >= 1 && text[at + 1] <= 15 && text[at + 2] == text[at];
}
constexpr int32_t kRunLength = 3;
