// VFormObject_Plugin: plug-in areas (active kinds 10, graph areas, and 11): an area drawn and driven by the plug-in
// command its format names ("%" and the area's name, the "%" may be left out). When the form
// opens the area is initialised (event 16, its time the form's table and its point's horizontal the
// area's page, whose answer gives the area's data; then 20, whose answer's low byte 101 says the area
// takes clicks, a second byte of 1 that it takes the keyboard) and told of the page shown (71); each
// drawing is event 6 with the window as message, into the form's painter; a click is event 1 at
// the point in the window, a key event 3 (a character without key code has bit 31 set); closing
// the form ends the area (event 17, message 130). Taking the focus selects it (21, then 40 active);
// losing it deselects it (22, whose answer 103 keeps the focus there; then 41), and its window's
// activation selects or deselects the area holding the focus. An area that takes no clicks raises the click
// event for every click. In a dialog's form an area the dialog bound by its name is driven the same way
// by the bound call-back. While active it also gets the idle passes (0), the mouse's moves over it
// (18), the wheel (39), a method's move of it (25) and, holding the focus, the edit menu's commands
// (30 to 36). Without either the area is a frame that takes nothing. On a web page
// the area is asked for its form (128), its picture (129), given back what it answered (130) and
// told of a click on its picture (131), with the record of AreaWebAnswer.h as the block's fifth word.
#pragma once

#include <cstdint>

#include "forms/runtime/BoundPluginArea.h"
#include "forms/runtime/VFormObject.h"
#include "language/callback/AreaDroppedData.h"
#include "language/callback/AreaWebAnswer.h"
#include "platform/porting/TbTypes.h"

// An active object of the graph-area or plug-in-area kind; false for a null record.
bool IsPluginAreaRecord(const RuntimeObjectRecord* record);

// The events of a drag over an area (it enters, moves, is dropped) and the answer by which an area
// takes a drag that enters it.
constexpr int16_t kAreaDragEnters = 80, kAreaDragMoves = 81, kAreaDragDropped = 82;
constexpr uint32_t kAreaTakesDrag = 20299;

class VFormObject_Plugin : public VFormObject {
 public:
  using VFormObject::VFormObject;
  ~VFormObject_Plugin() override;

  void Open() override { InitArea(); }
  void Close() override { DeinitArea(); }
  // The area is told which page the form shows (71: its time the page shown, its point's horizontal
  // the page left or shown), so that a view of its own shows on its page only; a hidden area is told
  // of none (time 0), and told again when it is shown.
  void PageShown(int16_t page) override;
  void PageLeft(int16_t page) override;
  void HiddenChanged(bool hidden) override;
  void Draw(VPainter& painter) override;
  bool IsInteractive() const override { return fActive; }
  bool IsPluginArea() const override { return true; }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  // An area that takes keys is offered Tab first; it moves on to the next object when the area says so.
  bool HandlesTab() const override { return fActive && fTakesKeys; }
  void GainFocus(int16_t how) override;
  // While active the area is told where the mouse moved over it (event 18, the point in the window).
  void MouseMove(int16_t v, int16_t h) override;
  // A press in an area that takes clicks is followed until the button goes up: each move is event 18
  // with the button down, the release event 18 with the button-up bit in its modifiers.
  bool WantsMouseStillDown() const override { return fHeld; }
  void MouseStillDown(int16_t v, int16_t h) override;
  void MouseUp(int16_t v, int16_t h) override;
  // A file or text dropped on the active area: its paste event (33) with the drop as the fifth
  // word; true when the area answers that it took it (message 1).
  bool TakeDrop(const AreaDroppedData& drop);
  // A drag of the form's objects over the area at a point of the form window: entering (80, the
  // message 1 when the drag comes from this same form), moving (81) or dropped (82); the area's answer.
  uint32_t SendDragEvent(int16_t what, uint32_t message, int16_t v, int16_t h);
  // The wheel over the active area: the wheel's event as it came (its signed line count, the point).
  void HandleWheel(int32_t lines, int16_t v, int16_t h) override;
  void Activate(bool active, bool) override { WindowActivated(active); }
  // A method moved or resized the area: while active it is told (event 25 with its new rectangle).
  void Moved(const ObjectRect& last, const ObjectRect& current) override;
  // The window's idle passes reach the active area as null events (0), so that it can animate.
  void Idle(bool mouseDown) override;
  bool LoseFocus(bool validate) override;
  // The update pass: the area is told when the form's record changed (69) and asked whether it
  // must be drawn again (72); a changed value, record or that answer redraws it, the record change
  // as a full redraw. Off its page it is told and asked the same, without being drawn.
  bool RefreshValue(bool force) override;
  void WhileOffPage() override;
  // Event 69 while the current record differs from the one the area acknowledged (its answer's
  // modifiers 1 acknowledges it); event 72, whose answer's modifiers 1 asks for a redraw.
  void RecordChanged();
  bool AskRefresh();
  // Event 70, its time 1 when the area holds the selection, else 0: only for the record the area
  // acknowledged, none being pending.
  void NotifySelection(bool selected);
  // The window of the area holding the focus became active or inactive.
  void WindowActivated(bool active);
  // Between taking the focus (or its window's activation) and losing it.
  bool IsSelected() const { return fSelected; }
  // The view of a dialog's area bound by its name (null before it is made, or for a command's area).
  const VPlugIn* BoundView() const { return fBound.panel; }

  void InitArea();
  void DeinitArea();
  bool IsActive() const { return fActive; }
  bool TakesClicks() const { return fTakesClicks; }
  bool TakesKeyboard() const { return fTakesKeys; }
  int32_t AreaData() const { return fAreaData; }
  // Sends the shared area event as set, to the area's command; false without one.
  bool SendAreaEvent(void* extra = nullptr);
  // The same with another rectangle than the area's own (a piece of it being printed).
  bool SendAreaEventIn(const ObjectRect& place, void* extra = nullptr);

  // Printing a record's detail: the area is started for it (event 16 without modifiers, the form's
  // table as its time, then 27, whose answer 104 says the area reports its own height); true when
  // it does. Without its plug-in nothing is sent and it prints as a frame.
  bool StartPrinting();
  bool ReportsPrintHeight() const { return fPrinting && fReportsHeight; }
  // What the area has left to print (event 28), in pixels; 0 when done or when it reports none.
  int32_t RemainingPrintHeight();
  // The area's next piece, drawn into the painter in the rectangle given (event 29).
  void PrintPiece(VPainter& painter, const ObjectRect& piece);
  // After the record's detail: the area ends (17, message 130) and forgets its print state.
  void EndPrinting();
  // Sends an event of that code alone.
  bool SendCode(int16_t code);

  // The edit menu's commands, each an area event of its own (undo 30, redo 36, cut 31, copy 32,
  // paste 33, clear 34, select all 35); the plug-in does what it can. While the area is active and
  // takes the keyboard every item is offered.
  int32_t GetEditState() const override;
  bool DoEditCommand(int16_t item) override;
  void EditUndo();
  void EditRedo();
  void EditCut();
  void EditCopy();
  void EditPaste();
  void EditClear();
  void EditSelectAll();

  // The area's form in a web page and, for HTML, its bytes as the plug-in left them (not yet
  // checked); form none for an area without its plug-in or an answer out of range.
  AreaWebAnswer Publish();
  // The area's picture for a web page: the bytes as left (not yet checked) and the kind's answer.
  AreaWebAnswer AskPicture(int32_t* kind);
  // Hands back what Publish or AskPicture answered, for the plug-in to release.
  void Release(const AreaWebAnswer& answer);
  // A click on the area's picture at (v, h) from its top-left corner, kept inside the area.
  void ClickPicture(int32_t v, int32_t h);

 private:
  // The event's time is the tick count unless given.
  void SetEvent(int16_t what, uint32_t message, TbPoint where, uint16_t modifiers, int64_t when = -1);

  int16_t fCommand = 0;
  BoundPluginArea fBound;  // a dialog's area bound by its name, driven by its call-back instead of a command
  int32_t fAreaData = 0;
  bool fActive = false;
  bool fTakesClicks = false;
  bool fHeld = false;  // pressed and not released yet
  bool fTakesKeys = false;
  bool fSelected = false;
  bool BeginArea(TbPoint where, uint16_t modifiers, int64_t when);
  void TellPage(int16_t shown, int16_t other);
  // The area known to the call-back's area selectors as one of a form of this process.
  void RegisterArea();
  // Draws through the area: the painter's pixels under the rectangle are the area's port while the
  // event (set before) is sent, then go back to the painter.
  void DrawThroughArea(VPainter& painter, const ObjectRect& place);

  int32_t fAckedRecord = -1;   // the record number the area last acknowledged
  bool fPrinting = false;       // started for a record being printed
  bool fReportsHeight = false;  // and said that it reports its own height
  bool fRecordChanged = false;  // a full redraw is due at the next drawing
};

// Before an entry closes its areas are told whether they hold the selection (NotifySelection).
void TellPluginAreasBeforeClosing(VFormContext& context);

// Sends the shared area event to the plug-in of the area's command, with the area's rectangle, name
// and data; what the plug-in asks of the current form meanwhile is the area's form.
void CallPluginArea(int16_t command, VFormContext* context, const RuntimeObjectRecord& record, const TbRect& rect,
                    int32_t* areaData, void* extra);
