// ME_EditorView: the scrolled pane that shows and edits one method document: lines indented by their block
// level, tokens in the colour and face of their style, a gutter with line numbers and breakpoint marks,
// block markers that fold and unfold blocks, the selection and the caret. Several views may show one
// document; each keeps its own scroll position, caret and goal column. Keys and commands turn into the
// document's edits; a keystroke redraws only the band of the caret's line unless the layout changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/methods/ME_Caret.h"
#include "toolbox/views/VScrolledView.h"

class ME_Document;
class ME_TipsWindow;
class CTipInfoArray;
struct ME_Candidate;
class VPainter;
class VClic;

// The menu commands of the editor: menu * 65536 + item.
constexpr int32_t MenuCommand(int32_t menu, int32_t item) { return menu * 65536 + item; }
enum : int32_t {
  kEditMenu = 1500,
  kFileMenu = 1400,
  kMethodMenu = 300,
  kFindMenu = 151,
};

// A text as a menu shows it: its line ends as " \n ", cut to 40 characters followed by "...".
std::string ME_MenuEntryText(const std::u16string& text);
// The opening character on the caret's line that a closer typed just before the caret matches
// (parentheses, brackets and braces nested, a double quote the last one left open); -1 for none.
int32_t ME_FindBracketOpener(const std::u16string& text, int32_t caret, char16_t typed);

// The choices of the editor's pop-ups that are no menu command: a clipboard-history entry, a clipboard
// slot, a macro (by its index in the macro list), a command of the language (by its number).
constexpr int32_t kHistoryChoice = 1401, kSlotChoice = 1450, kMacroChoice = 4000, kCommandChoice = 6000;
// A choice's text in a menu; the choices of the clipboard's texts and of the visible macros, in groups
// apart (0: a separating line).
std::string ME_ChoiceText(int32_t choice);
std::vector<int32_t> ME_TextChoices(bool clipboard, bool macros);
// A pop-up of choices at a point of the screen, the first ones with the texts given, each enabled
// unless said otherwise, one item (from 1) checked; with commands, a last item of that title opens the
// themes, each over the menu of its commands. The choice made, 0 for none.
class CommandMenus;
int32_t ME_PopUpChoices(const std::vector<int32_t>& choices, const std::vector<std::string>& commandTexts,
                        const std::vector<bool>& enabled, int16_t checked, int16_t top, int16_t left,
                        const CommandMenus* commands = nullptr, const std::string& commandsTitle = {});

// A line's runs from start to end (the style marks included) drawn from x on a baseline, each in the
// colour and face of its kind, tabs as one space; stops past right. Answers the x where it stopped.
double ME_DrawStyledRuns(VPainter& painter, const std::u16string& text, int32_t start, int32_t end, double x,
                         double baseline, double right);
// The first lines of a stored method that fit in a rectangle of the painter, indented by their blocks
// and in their kinds' colours, in the application font at the editor's size; false when the method
// cannot be read (nothing drawn). The method is not marked edited nor locked.
class VRect;
bool DrawMethodPreview(int16_t methodNumber, const VRect& rect, VPainter& painter);
// The call-back of an area that shows the drawn preview of the method last given to
// SetDrawnPreviewMethod (0: an empty area); it takes no keys and no focus.
struct AreaCallData;
class VPlugIn;
void MethodDrawnPreviewCallback(VPlugIn** panelSlot, AreaCallData* data, int32_t token, TbEventRecord* event);
void SetDrawnPreviewMethod(int16_t methodNumber);

class ME_EditorView : public VScrolledView {
 public:
  ME_EditorView(VFrame* parent, const VShape* shape, ME_Document& document);
  ~ME_EditorView() override;

  // Another view of the same document, as a split pane shows it.
  VFrame* Clone(VFrame* newParent, int32_t value) override;

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  bool MouseUp(VClic& clic) override;
  // The context menu.
  bool RightMouseDown(VClic& clic) override;
  // Text dropped from another program, pasted where it fell (undo kind 3); refused when the method may
  // not change.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  bool IsTrackingMouse() const override { return fTracking; }
  void TrackMouse(VClic& clic) override;
  void HandleWheel(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void TakeFocus() override;
  void LoseFocus(VFrame* newFocus) override;
  void Idle(bool mouseDown) override;
  int32_t GetCursorIdAt(const VPoint& point) override;
  int32_t GetVerticalLineStep(bool) const override { return fLineHeight; }
  int32_t GetHorizontalLineStep(bool) const override { return 30; }
  int32_t GetHorizontalPageStep(bool) const override { return GetWidth() - 30; }
  int32_t GetVerticalPageStep(bool) const override { return GetHeight() - fLineHeight; }

  ME_Document& Document() const { return fDocument; }

  // Geometry.
  int32_t LineHeight() const { return fLineHeight; }
  int32_t GetLineNumberWidth() const;
  int32_t GetTextLeft() const { return GetLineNumberWidth() + 14; }
  int32_t GetLineLeft(int32_t line) const;
  int32_t LineTop(int32_t line) const;  // -1 for a hidden line
  int32_t PositionFromPoint(int32_t x, int32_t y);
  // The caret's place at a position: x (32767 past the line's text), the line's top.
  void RectFromPosition(int32_t position, bool preferPreviousLine, int32_t* x, int32_t* top);
  // Each line's drawn width (with its indentation) for the lines not measured yet.
  void MeasureLines();
  void UpdateFontMetrics();

  // Selection and caret.
  void ShowSelection(int16_t mode);
  void HideSelection();
  void ShowSelectionAgain(bool keepIdle);
  // The caret on again, its blink starting over; placed at the selection's start.
  void RestartCaret();
  void PlaceCaret();
  const ME_Caret& Caret() const { return fCaret; }
  void SetCaret(int32_t position);
  void SelectRange(int32_t a, int32_t b);
  void MoveCaretHorizontally(int32_t direction, bool byWord, bool extend);
  void MoveCaretVertically(bool up, bool extend);
  void MoveToLineEdge(bool end, bool wholeText, bool extend);
  void ScrollTo(int32_t x, int32_t y);
  // The press's selection by the click mode (characters, words, lines) or, with Shift, extended to it;
  // then extended to each point the mouse moves to. Points in content coordinates.
  void StartClickSelection(const VClic& press);
  void ExtendClickSelection(int32_t x, int32_t y);
  int16_t ClickMode() const { return fClickMode; }
  // What the view shows drawn at once, as during a drag.
  void RedrawNow();

  // Keys and commands.
  void TypeCharacter(char16_t c);
  void DeleteKey(bool forward);
  // A key typed (not a move nor an editing key): a clipboard slot, a shortcut or a character.
  int16_t TypeKey(VKeySwitch& key, int16_t type, bool shift, bool command);
  // A menu command (menu * 65536 + item); false when the editor does not answer it.
  bool DoCommand(int32_t command);
  // The band of a line redrawn, across the view.
  void InvalidateLine(int32_t line);
  // A click in the gutter of a line (from 0): the debugger's breakpoint there removed, or one set; with
  // properties, the mark's properties window instead (a new mark goes again when it is cancelled).
  void ClickGutter(int32_t line, bool properties);
  void InvalidateGutterCell(int32_t line);
  // The band of a line from the view's left edge, that wide.
  void InvalidateBand(int32_t line, int32_t width);

  // Drags of text: the selection dragged out of the view from a press inside it (false when it is
  // empty); while a drag passes over the view, the drop caret at the place under the mouse (content
  // coordinates), the view scrolled near its edges, -2 when the place is inside the selection the drag
  // started from; the feedback ended; the dragged text of a view put at a place, moved or copied in its
  // own document, copied from another; text from outside put at a place.
  bool StartTextDrag(const VClic& press);
  int32_t TrackDrop(int32_t x, int32_t y, bool control, bool fromHere);
  void EndDropFeedback();
  void DropText(ME_EditorView& source, int32_t dropPosition, bool copy);
  void InsertDroppedText(int32_t dropPosition, const std::u16string& text);
  // The selection's lines drawn stacked from the top, as the drag shows them.
  void DrawDragImage(VPainter& painter);
  int32_t DropPosition() const { return fDropPosition; }

  // Drawing of one line at a top y from a base x (print mode without the furniture of the screen).
  void DrawLine(VPainter& painter, int32_t line, int32_t top, int32_t baseX, bool printMode);
  void SetEditorFont(VPainter& painter) const;
  // The method printed on the pages of the document's print session, after its print dialog when asked;
  // false when the session could not be prepared or the dialog was cancelled.
  bool PrintMethod(bool askDialog);

  // Go to a line: the number asked, then the line (from 1; above the count the last, none or 0 the
  // first) selected; a beep when it cannot be.
  void GoToLineDialog();
  bool GoToLine(const std::string& answer);
  // After a closer is typed, the opening character it matches flashed (mode 1) or the text from it to
  // the caret (mode 2); nothing in the text changes.
  void FlashBracket(char16_t typed);
  static void SetBracketMode(int16_t mode);
  // F1: an unreadable line's reason in the error line with the language's help, else the help page of
  // the command under the caret (or whose parameters hold it); a beep when there is none.
  void ExplainError();
  // A file's text inserted at the caret (undo kind 10): chosen in the open dialog, or from a path.
  void ImportFile();
  bool ImportPath(const std::string& path);
  // The context menu at a right click: the editing commands, the clipboard history, the clipboard
  // slots and the macros.
  void HandleContextClick(const VClic& clic);
  std::vector<int32_t> ContextChoices() const;
  bool CommandEnabled(int32_t command) const;
  // A history entry (1401 + n), a clipboard slot (1450 + n) or a macro (4000 + its index) chosen.
  bool DoChoice(int32_t choice);
  // The command's name typed at the caret.
  void InsertCommand(int16_t command);
  void RunMacro(int32_t index);

  // Type-ahead: the candidates of the word before the caret offered (Tab), the selected one taken,
  // the list closed, the list kept with the word typed on (each idle pass).
  void OfferCompletions();
  void AcceptCompletion();
  void CloseCompletions();
  void TrackCompletions();
  void InsertCompletion(const ME_Candidate& candidate, int32_t prefixStart, int32_t caret);
  ME_TipsWindow* Completions() const { return fTips; }
  // The candidates of the word before the caret (its start in *prefixStart); null when it has none.
  std::unique_ptr<CTipInfoArray> CandidatesBeforeCaret(int32_t* prefixStart) const;
  // The help balloon's text for the word before the caret: a macro's first line, a command's syntax
  // or the whole name of the first candidate; empty for none.
  std::u16string CompleteWord() const;
  // Once the caret rested 90 ticks in a typing run, the balloon with CompleteWord's text below it.
  void IdleTip();
  const std::u16string& TipText() const { return fTipText; }

 private:
  void DrawGutter(VPainter& painter, int32_t top, int32_t bottom);
  void DrawSelection(VPainter& painter, int32_t firstLine, int32_t lastLine);
  void DrawBlockFurniture(VPainter& painter, int32_t line, int32_t top, int32_t baseX, bool printMode);
  // The width of a line's units [from, to) drawn from its start, faces switched by its style runs.
  int32_t MeasureSpan(VPainter& painter, int32_t line, int32_t to);
  int32_t WordEdge(int32_t position, int32_t direction) const;
  int32_t StepPosition(int32_t position, int32_t direction) const;
  void AfterCaretMove();
  void LeaveLineIfNeeded(int32_t newLine);
  void SelectWordAt(int32_t position);
  void SelectLineAt(int32_t line);

  ME_Document& fDocument;
  int32_t fLineHeight = 16;
  int32_t fAscent = 12;
  int32_t fDigitWidth = 7;
  int32_t fWideWidth = 11;
  int32_t fGoalX = -1;
  int16_t fClickMode = 0;
  bool fTracking = false;
  bool fSelectionShown = true;
  ME_Caret fCaret;
  ME_Caret fDropCaret;           // where a drag over the view would drop
  int32_t fDropPosition = -1;
  uint32_t fDropScrollTick = 0;  // the tick of the next scroll of a drag near an edge
  uint32_t fDropScrollWait = 10;
  bool fDroppedHere = false;     // the drag this view started was taken by an editor
  int32_t fCounterSeen = -1;
  ME_TipsWindow* fTips = nullptr;  // a child of the view while it is open
  static constexpr int64_t kTipDelay = 90;
  int64_t fTipTime = -1;  // ticks when the balloon is due; -1 none
  int32_t fTipCounterSeen = -1;
  std::u16string fTipText;
};
