// VFormObject_Control: the run-time object of fields and of the active objects whose kind has no
// class of its own. Buttons, check boxes and radio buttons (drawn by the form's look) change their
// variable on a click or a press (Space, Return for buttons) and raise the click event; radio
// buttons turn their group's partners off and the arrows move across the group, wrapping; a radio
// picture that is on turns off when pressed; enterable variables and fields take
// typed characters with the keystroke events around each (17 before, 28 after, 45 after an edit)
// and store the entered text when they lose the focus (20, data change). While one holds the focus
// in a window, its text is edited by a text-edit frame over its entry area: the keys reach it with
// their key types (arrows, Home and End move the caret, Backspace and Delete edit) and clicks place
// its caret, but the form's view keeps the keyboard so that every key passes the keystroke events.
// Without a window the typed characters go to a plain string.
#pragma once

#include <string>

#include "forms/runtime/EntryFilter.h"
#include "forms/runtime/PictureObjects.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormObject.h"

class VFormWindow;
class VFrameTextEdit;

class VFormObject_Control : public VFormObject {
 public:
  using VFormObject::VFormObject;

  void Draw(VPainter& painter) override;
  bool IsInteractive() const override;
  bool CanTakeFocus(int16_t how) const override;
  bool IsEnterable() const override;
  bool ClickTakesFocus(int16_t v, int16_t h) const override;
  // In a list's rows other than the one entered: what the object's own settings allow.
  bool AcceptsFocusBy(int16_t how, int32_t) const override { return CanTakeFocus(how); }
  bool IsEnterableInList(int32_t) const override { return IsInteractive(); }
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  void GainFocus(int16_t how) override;
  bool LoseFocus(bool validate) override;
  void LoadValue(bool applyDefaults) override;
  bool WantsMouseStillDown() const override { return fPicture.pressed || fThumbPressed; }
  void MouseStillDown(int16_t v, int16_t h) override;
  void MouseUp(int16_t v, int16_t h) override;
  void Idle(bool mouseDown) override;
  // A Boolean field becomes false and a picture empty, each with the data-change event; an area
  // being typed in loses its selection; then the after-edit event.
  bool RunClearCommand() override;
  // The text-edit frame's own undo, redo and clipboard; a picture's value as a whole.
  int32_t GetEditState() const override;
  bool DoEditCommand(int16_t item) override;

  // The keyboard or a shortcut acting as a click: the value changes, then the click action.
  void Press() override;
  // A text area takes Return and Enter as its own.
  void GetFormKeys(FormKeySet* keys) const override;
  void HandleWheel(int32_t lines, int16_t v, int16_t h) override;
  // The value a press released inside gives, by kind: push buttons (and highlight buttons) take 1,
  // radio buttons take 1 and turn their partners off, radio pictures toggle and turn them off,
  // check boxes toggle. Each answers whether the object was clicked.
  bool TrackPushButton();
  bool TrackHighlightButton();
  bool TrackRadioButton();
  bool TrackRadioPicture();
  bool TrackCheckBox();
  bool HasEntryArea() const;
  // A field of Boolean type: a check box, or a pair of radio buttons when its format holds two labels
  // joined by ";" (true first); a click or Space sets it, never typing.
  bool IsBooleanField() const;
  // A field that may be entered now: neither its entry settings nor code made it not enterable.
  bool IsFieldEnterableNow() const;
  bool BooleanFieldValue() const;
  // In the rows of a list the field shows and sets the state of the row it stands in, which may be
  // undetermined: 0 undetermined, 1 true, 2 false. A row with no state of its own shows its value.
  int32_t BooleanFieldState() const;
  bool InListRows() const;
  bool EditedHere() const;
  // A text field or an area showing a text variable whose entry settings ask for a vertical scroll
  // bar: its text wraps into lines and the bar at its right scrolls them, drawn or being edited.
  bool HasTextScrollBar() const;
  BarPosition TextScrollPosition() const;
  // The most lines the text scrolls, the rectangle it is drawn in, its line height and whether an
  // editor holds it (live) or it is drawn.
  void ComputeTextScrollRange(int32_t* maximum, ObjectRect* textRect, int16_t* lineHeight, bool* live) const;
  // A text area whose entry settings ask for a horizontal bar: its lines break only at returns and
  // the bar along its bottom scrolls them sideways by pixels while the text is drawn.
  bool HasHorizontalTextBar() const;
  BarPosition HorizontalTextPosition() const;
  void ScrollTextLeftTo(int32_t left);
  // Shows the text from that line (kept within the range); the wheel's lines up (positive) or down.
  void ApplyTextScroll(int32_t first);
  void ScrollTextByWheel(int32_t lines);
  // A field of picture type, or an enterable variable holding a picture: it shows the picture.
  bool IsPictureObject() const;
  // The picture's offset and transfer mode written into its value, which is stored again.
  bool StorePictureTrailer(const PictureTrailer& trailer);
  bool IsEditing() const { return fEditing; }
  // An entry area in the password font: its text is shown masked and never leaves it.
  bool IsPasswordEntry() const;
  const std::string& EnteredText() const { return fEntered; }
  // The value as the form shows it when the area is not being entered: through the display format.
  std::string DisplayText() const;
  // A value text drawn in the rectangle with the object's font, size, style, colours and alignment
  // (0: the record's), and the size it needs wrapped at a width.
  virtual void DrawValueText(VPainter& painter, const std::string& text, const ObjectRect& rect,
                             int16_t alignment) const;
  virtual void MeasureValueText(VPainter& painter, const std::string& text, int32_t wrapAt, int32_t* width,
                                int32_t* height) const;
  // Printed in full: the area's box and its whole text wrapped at the area's width from its top,
  // every line, with no bar; and the height that needs, with its font's line height.
  void DrawWholeText(VPainter& painter);
  int16_t WholeTextHeight(VPainter& painter, int16_t* lineHeight);
  bool IsRadioPartner(const VFormObject_Control& other) const;
  // The radio button the arrows move to from this one: the next of its group in form order, or
  // with backwards the previous, wrapping; null when it is alone.
  VFormObject_Control* NextRadioInGroup(bool backwards) const;
  // Stores what was typed so far without leaving the object (a dialog's end of entry); false
  // when the entry refused it. An accepted entry checks the spelling first.
  bool CommitEntry(bool accepted = false) {
    if (accepted) SpellCheckOnLeave();
    return StoreEnteredText();
  }
  // The selection of the text being entered, 0-based from start to before end; false when the
  // area is not being entered. Setting keeps it within the text.
  bool GetEntrySelection(int32_t* start, int32_t* end) const;
  bool SetEntrySelection(int32_t start, int32_t end);
  // A method's spell check of the area being entered, whatever its entry settings ask: the text
  // typed so far goes through the spelling dialog and comes back corrected; false when the area is
  // not being entered or spelling is not available.
  bool CheckSpellingNow();
  // An entry area that code made not enterable keeps its value and takes no focus.
  void SetEnterable(bool enterable) { fNotEnterable = !enterable; }
  // The text frame of the entry under way, null when none is.
  VFrameTextEdit* GetTextEditor() const override { return fEditor; }
  bool HasOwnFrame() const override { return fEditor != nullptr; }
  // The text frame of an entry under way is hidden and shown with the object.
  void HiddenChanged(bool hidden) override;
  // The alignment is kept in the record and places the value drawn and typed from the next drawing;
  // the filter (at most 255 characters) and the list go in its entry settings, made when it has
  // none, and serve from the next entry.
  void SetAlignment(int16_t code) override;
  void SetEntryFilter(const std::string& text) override;
  void SetChoiceList(int16_t list) override;
  // Puts the text in the editor (or the plain string) as if typed, unmodified, all of it selected.
  void SetEditedText(const std::string& text) override;
  // A field's or variable's value changed: shown again, and taken into the entry under way unless
  // something was typed there since.
  bool RefreshValue(bool force) override;
  // The text frame being typed in follows the object's font and size.
  void SetFont(int16_t font) override;
  void SetFontSize(int16_t size) override;
  void SetFontStyle(uint8_t style) override;

 protected:
  void ClickAction(int16_t event);
  void TurnOffRadioPartners();
  bool AcceptRelatedValue();
  // The text the entry area shows, and where its text is stored when it is left; false when the
  // entry refused it.
  virtual std::string ValueText() const;
  // What a text area shows when it is not being edited: what was typed while it is entered, else its value.
  std::string ShownText() const;
  virtual bool StoreText(const std::string& text);
  // The part of the object that holds the entered text, in window coordinates.
  virtual ObjectRect EntryArea() const { return GetWindowRect(); }
  // The text frame the entry is typed in from now on (null: none), the previous one's state gone.
  void SetTextEditor(VFrameTextEdit* editor);
  // The parts given (null: left as they are) applied to the text frame being typed in; the frame
  // shows one style for its whole text, the record's, so a style needs no step of its own.
  void ApplyTextStyle(const int16_t* font, const uint8_t* style, const int16_t* size);
  void MarkModified() { fModified = true; }
  // The entry filter of the area being entered; empty when it has none.
  const CompiledFilter& GetEntryFilter() const { return fFilter; }

 private:
  void OpenEditor();
  void CloseEditor();
  bool DragSelectedText(int16_t v, int16_t h);
  void PlaceCaret(int32_t clickCount, int16_t v, int16_t h);
  std::string EditorText() const;
  void TakeEditorText();
  bool StoreEnteredText();
  uint8_t FieldTypeOf() const;
  // The most characters the area takes: a text's length for text fields and text variables.
  size_t LongestEntry() const;
  bool TypeThroughFilter(uint8_t character);
  void TypeCharacter(uint8_t character, int16_t keyType, uint16_t modifiers);
  void ChooseFromList(int16_t list);
  void SpellCheckOnLeave();
  void CheckSpelling();
  void ClickPictureObject(int32_t clickCount, int16_t v, int16_t h);
  bool PictureEditCommand(int16_t item);
  bool PlainEditCommand(int16_t item);
  void FollowPicture(int16_t v, int16_t h);
  void EndPictureDrag();
  // The value a press at (v, h) gives a Boolean field, from which label it falls on; the keyboard
  // (h < 0) and a single check box turn it over.
  bool BooleanChoiceAt(int16_t v, int16_t h) const;
  void TrackBooleanField(int32_t clickCount, int16_t v, int16_t h);
  // The state a press gives a row: the label already chosen returns to undetermined, a single box
  // goes from false to true to undetermined and round again.
  int32_t NextBooleanLineState(int32_t now, int16_t v, int16_t h) const;
  bool IsTextArea() const;
  ObjectRect TextBarRect() const;
  ObjectRect HorizontalTextBarRect() const;
  // Where the text is drawn: the entry area less its bars.
  ObjectRect TextInside() const;
  void FollowThumb(int16_t v, int16_t h);
  void DrawTextArea(VPainter& painter, const RuntimeObjectRecord& r, const ObjectRect& place, int32_t state);
  // A press on the vertical bar at v, or on the horizontal one at h.
  void TrackTextScrollBar(bool sideways, int16_t at);
  // What a part of a bar does: a line or a page, up or down (left or right sideways).
  void TextScrollAction(bool sideways, int16_t part);
  // After the editor changed or scrolled its text: the bar takes its line count and first line.
  void SyncTextScrollBar();
  // After an edit command changed the text: the object is changed and its bars follow the editor.
  void AfterTextEditCommand();
  void ReleaseThumb();
  // A drawn text scrolled by lines (positive: towards its start).
  void ScrollTextBy(int32_t lines);
  static int32_t TextPage(const ObjectRect& textRect, int16_t lineHeight);
  // The entry settings' default value stored in the variable as the form opens.
  void ApplyDefaultValue();

  std::string fEntered;  // the text of the entry area while the object holds the focus
  CompiledFilter fFilter;   // a field's entry filter, compiled when it takes the focus
  int32_t fCaret = 0;    // the caret in a filter's template
  // Without an editor the plain text keeps a selection of its own, which typing replaces; -1 is
  // the end of the text.
  int32_t fPlainStart = -1, fPlainEnd = -1;
  bool fEditing = false;
  bool fModified = false;
  bool fNotEnterable = false;
  VFrameTextEdit* fEditor = nullptr;      // a child of the form's view while the object has the focus
  VFormWindow* fEditorWindow = nullptr;  // the window it was made in
  PictureTracking fPicture;               // a picture object's press and drag
  // A text area's scrolling: the first line shown, the lines its text makes and their height.
  int32_t fTextFirst = 0, fTextLines = 0;
  int16_t fTextLineHeight = 0;
  int32_t fTextLeft = 0, fTextWidest = 0;  // sideways: the pixels scrolled and the widest line
  bool fThumbPressed = false;
  bool fThumbHorizontal = false;
  int16_t fThumbGrab = 0;  // where in the thumb it was pressed
};

// A push-like object: a push, invisible, highlight, bevel or default button, a splitter, or a
// picture button that goes back to its first cell; the entry's end checks answer for these.
bool IsPushLikeObject(const VFormObject& object);
// Presses the first shown, enabled active object of the context's current objects whose action is
// the one given, as a click would (Escape pressing the cancelling button); false when none has it.
bool PressButtonWithAction(VFormContext& context, uint8_t action);
// Return in an entry area: presses the context's first shown, enabled default button; false when
// the focus has no entry area or there is none.
bool PressDefaultButtonFromEntry(VFormContext& context);
// Presses the context's first shown, enabled default button; false when there is none.
bool PressDefaultButton(VFormContext& context);
