// VFormObject: the run-time object of one object record of a shown form. The base serves the static
// objects (shapes, lines, texts, pictures, group boxes, matrices) and what every kind shares: the
// record's geometry in the window, the events its method wants and the running of that method, and
// the value of the field or variable it is bound to. The context reaches an object only through its
// record's run-time slot and these virtual operations.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/core/KeptMethodLines.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

class VFormContext;
class VFormObjectRef;
class VFrameTextEdit;
class VPainter;

// How an object takes the focus.
enum : int16_t { kFocusByCode = 0, kFocusByClick = 1, kFocusByTab = 2 };

// The keys of the character set that the form handles instead of the object.
using FormKeySet = std::bitset<256>;
inline constexpr uint8_t kFormKeyEnter = 3, kFormKeyTab = 9, kFormKeyReturn = 13;

// Why an object is asked to validate what was entered in it.
enum : int16_t { kValidateLeaving = 1 };

class VFormObject {
 public:
  VFormObject(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
  virtual ~VFormObject();
  VFormObject(const VFormObject&) = delete;
  VFormObject& operator=(const VFormObject&) = delete;

  RuntimeObjectRecord* GetRecord() const { return fRecord; }
  VFormContext* GetContext() const { return fContext; }
  int32_t GetPage() const { return fPage; }
  // Whether the object is one of those the reference names (VFormObjectRef.cpp).
  bool IsReferencedBy(const VFormObjectRef* reference) const;
  // The object has its context's focus.
  bool IsFocusObject() const;

  virtual void Draw(VPainter& painter);
  virtual bool IsInteractive() const;
  virtual bool CanTakeFocus(int16_t how) const;
  virtual bool IsEnterable() const { return false; }
  // Whether a press at (v, h) gives the object the focus first (a press on its own scroll bar does not).
  virtual bool ClickTakesFocus(int16_t, int16_t) const { return true; }
  // A press at (v, h) of the form.
  virtual void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h);
  // The key's Macintosh character, its key type (138 up for the navigation and editing keys; 0 when
  // it came without one) and the event modifiers.
  virtual bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers);
  // Tab is given to the object first (it moves through an entry of its own, such as a subform's
  // entered row); false: Tab moves the form's focus.
  virtual bool HandlesTab() const { return false; }
  virtual void GainFocus(int16_t how);
  virtual bool LoseFocus(bool validate);
  virtual void LoadValue(bool) {}
  // The clear command on the object: false when it has nothing to clear.
  virtual bool RunClearCommand() { return false; }
  // The edit menu's commands (FormEditCommands.h): what the object can do now, and an item done.
  virtual int32_t GetEditState() const { return 0; }
  virtual bool DoEditCommand(int16_t) { return false; }
  // The form opens and closes (plug-in areas start and end with it).
  virtual void Open() {}
  virtual void Close() {}
  // The page's part of them: every object is told of the page shown as the form opens or another
  // page comes, and of the page left before that or as the form closes.
  virtual void PageShown(int16_t) {}
  virtual void PageLeft(int16_t) {}
  // A press by code or by a key (a button's action); the window's activation; whether what was entered
  // may stand; the mouse wheel over the object at (v, h) of the window.
  virtual void Press() {}
  virtual void Activate(bool, bool) {}
  virtual bool Validate(int16_t) { return true; }
  virtual void HandleWheel(int32_t, int16_t, int16_t) {}
  // The keys the form handles instead of the object: Enter, Tab and Return.
  virtual void GetFormKeys(FormKeySet* keys) const;
  bool IsFormKey(uint8_t character) const;

  // What the form context and the entry context call instead of the operations above: each runs
  // with the form's window port current and clipped to GetClipRect (opening and closing unclipped),
  // the port and clip put back after.
  bool DoHandleKey(uint8_t character, int16_t keyType, uint16_t modifiers);
  void DoHandleWheel(int32_t lines, int16_t v, int16_t h);
  void DoPress();
  void DoActivate(bool active, bool windowChange);
  bool DoValidate(int16_t reason);
  void DoGainFocus(int16_t how);
  // Validates first when asked; false when the object keeps the focus.
  bool DoLoseFocus(bool validate);
  void DoOpen();
  void DoClose();
  // Where the object may draw, in window coordinates: the context's content; in a list form the rows
  // area for the detail and break areas, above it for the header, below it for the footer.
  void GetClipRect(ObjectRect* out) const;
  // The object brought into view: in a subform's rows, the subform first within its own form.
  void ScrollObjectIntoView();
  virtual int16_t GetMethodId() const;
  // What the language's reference to the current object designates while the object's method runs:
  // the field or variable it shows; nil for an object that shows none.
  virtual void GetBoundReference(PointerRecord* out) const;
  virtual bool GetEventMask(uint32_t words[kStoredEventWords]) const;
  // Whether the object wants the event, and the event it then gets: 0 and 2 always, as they are; an
  // object without a method none other; a double click it does not take arrives as a click when it
  // takes those.
  bool IsEventEnabled(int32_t event, int32_t* effective) const;
  // The text frame the object is entered through; none for the static objects.
  virtual VFrameTextEdit* GetTextEditor() const { return nullptr; }

  // Runs the object method for the event when it wants it; its result (0 for events run without one).
  int32_t CallObjectMethod(int32_t event);
  // The event through the entry context's dispatcher, or to the object method and the form method.
  int32_t PostFormEvent(int16_t event, int16_t mode);
  virtual bool HitTestVisible(int16_t v, int16_t h) const;
  virtual bool IsPluginArea() const { return false; }
  // Fields, active objects and list boxes: their record's drag-and-drop properties; null otherwise.
  const AreaDragDropRecord* GetDragDropProperties() const;
  // An object whose list or menu is open over the form: drawn last and hit first.
  virtual bool IsPoppedUp() const { return false; }
  // The mouse came over the object, or left it (the window's idle pass finds it): the object's own
  // roll-over drawing.
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // The mouse moved over the object to (v, h) of the window.
  virtual void MouseMove(int16_t, int16_t) {}
  // What the idle pass calls: the roll-over drawing, then the form event (35 enter, 36 leave, 37 a
  // move over the object) through the entry's dispatcher when the object's or the form's event set
  // has it.
  void DoMouseEnter();
  void DoMouseLeave();
  void DoMouseMove(int16_t v, int16_t h);
  // The window's idle pass, with the mouse button down or up.
  virtual void Idle(bool) {}
  // An object that follows the mouse after a press: it gets the mouse's place while the button
  // stays down, then the release, both in form coordinates.
  virtual bool WantsMouseStillDown() const { return false; }
  virtual void MouseStillDown(int16_t, int16_t) {}
  virtual void MouseUp(int16_t, int16_t) {}
  ObjectRect GetWindowRect() const;
  // The record's rectangle in form coordinates.
  void GetRecordRect(ObjectRect* out) const { *out = fRecord->rect; }
  void Invalidate();
  // The port's text and background colours for drawing the object: its record's foreground and
  // background (the palette's, or the RGB a method gave), black on white where it gives none, for the objects that have colours (fields,
  // shapes, lines, texts, group boxes, active objects, matrices); false, the port left, for the
  // others. A list's selected rows are not coloured here: the list inverts them after its row pass.
  bool PrepareColors(VPainter& painter) const;
  // The redraw pass: the context's update pass calls UpdateIfNeeded for every object. An object
  // marked for redraw, or whose field or variable changed since the last pass, is drawn again, so
  // what code changes outside the form's own events (another process, a timer) shows by itself.
  void MarkForRedraw(bool evenIfHidden = false);
  void UpdateIfNeeded();
  // The shown value taken again when it changed, or always when forced; true when the object
  // redrew or invalidated itself. The base does it for texts with references and for the objects
  // that draw their field or variable as they find it.
  virtual bool RefreshValue(bool force);
  // The update pass on an object of a page that is not shown.
  virtual void WhileOffPage() {}
  // Whether the bound field's or variable's value changed since the stamp was remembered.
  bool HasValueChanged(bool remember);
  // A static text or group box with references computed again; *changed when it differs from the
  // text shown.
  void RecomputeText(bool* changed);
  // The window rectangle compared with the one seen last: Moved when it differs.
  void CheckMoved();
  virtual void Moved(const ObjectRect&, const ObjectRect&) {}
  // In a list form: the object lies between the header and detail markers (with overlapping: any
  // part of it does); the same between the detail and break markers; the header's objects end (by
  // top: start) above its marker; the footer's start (by bottom: end) below the break marker and,
  // unless its end is ignored, end above the footer marker. False in a form not shown as a list.
  bool IsInDetailArea(bool overlapping) const;
  bool IsInBreakArea(bool overlapping) const;
  bool IsInHeaderArea(bool byTop) const;
  bool IsInFooterArea(bool byBottom, bool ignoreEnd) const;
  // The object paints its whole rectangle (what lies behind it need not be drawn).
  bool IsOpaque() const;
  // A splitter; *tallerThanWide (when given) tells its direction.
  bool IsSplitter(bool* tallerThanWide) const;
  // The object's record is the entry context's current object.
  bool IsEntryObject() const;
  // In a list form's row (-1 the current one): shown, of the shown page, and active there.
  bool IsActiveInRow(int32_t row) const;
  bool CanTakeFocusInRow(int16_t how, int32_t row) const;
  // Whether the object takes the focus in a row other than the current one of a list form.
  virtual bool AcceptsFocusBy(int16_t, int32_t) const { return false; }
  virtual bool IsEnterableInList(int32_t) const { return false; }
  // 0 to 7, the record's border style.
  int16_t GetBorderStyle() const;
  // Fields and active objects: their entry settings, made empty when missing and asked for; null
  // for the other kinds.
  EntryControls* GetEntrySettings(bool create);
  // Field objects: the descriptor of the field's table, the field number and the table number;
  // false with null outputs for every other object.
  bool GetFieldBinding(TbHandle* descriptor, int16_t* field, int16_t* table) const;
  // Shows or hides the object: the record's flag, a redraw unless told not to, HiddenChanged.
  void SetHidden(bool hidden, bool noRedraw = false);
  virtual void HiddenChanged(bool) {}
  // What the object-property commands set: the alignment code (0 default, 8 left, 9 right, 11
  // centre), which the base keeps for static texts and group boxes only; the entry filter and the
  // choice list (-1 none), which only controls keep.
  virtual void SetAlignment(int16_t code);
  virtual void SetEntryFilter(const std::string&) {}
  virtual void SetChoiceList(int16_t) {}
  // A method changes the object's font, style or size (redrawn when it differs).
  virtual void SetFont(int16_t font);
  virtual void SetFontStyle(uint8_t style);
  virtual void SetFontSize(int16_t size);
  // The object shows its text through a text frame of its own (an entry area being typed in).
  virtual bool HasOwnFrame() const { return false; }
  // Replaces the text being entered, as typed.
  virtual void SetEditedText(const std::string&) {}
  bool IsDisabled() const;
  // Disabled by code (a dialog's variable), on top of what the record says.
  void SetDisabledByCode(bool disabled) { fDisabledByCode = disabled; }
  bool IsDisabledByCode() const { return fDisabledByCode; }

  // The record's format (a button's title, an indicator's range) as a length-prefixed text.
  const unsigned char* FormatPString() const;

  // The bound variable's value (active objects; process or interprocess scope).
  bool GetValue(LangValue& value) const;
  // False when the entry refused the value for a field (the field keeps its old value).
  bool SetValue(const LangValue& value);
  // The value's type (kLangUndefined when there is none) and the value as a number: a real, a
  // Boolean as 0 or 1, the integers as they are; a 64-bit integer and the other types 0.
  uint8_t GetValueType() const;
  int32_t GetLongValue() const;
  double GetRealValue() const;
  void SetLongValue(int32_t number);
  void SetRealValue(double number);
  // Stores the text as a text value (its characters copied).
  bool SetTextValue(const std::string& text);
  // An alphanumeric, text or fixed-string value as its characters; false (and empty) for other types.
  bool GetValueString(std::string* out) const;
  // The value as a Boolean: a number other than 0; set as the long 1 or 0.
  bool GetBooleanValue() const { return GetLongValue() != 0; }
  void SetBooleanValue(bool on) { SetLongValue(on ? 1 : 0); }
  // The bound array's current element set to item and the array stored back (objects that show an
  // array of choices, and a browser's choice in one); false when the variable is no such array.
  bool StoreArrayCurrentElement(int32_t item);

 protected:
  // Draws the object as an interface object of the form's look, in that state when one is given
  // (0 or more); false when no look can draw it.
  bool DrawInFormLook(VPainter& painter, int16_t margin = 4, int32_t state = -1);
  // The picture (with its mask, or null) stretched into the rectangle of the current port through
  // a bitmap of it that the object keeps as its owned object, made again when missing, when the
  // picture's bytes or the rectangle's size changed, or when `fresh`. Printing, a picture recording
  // and a bitmap that cannot be made draw the picture directly.
  void DrawCachedPicture(const VPainter& painter, TbHandle picture, TbHandle mask, const TbRect& rect, bool fresh) const;
  // The owned object forgotten (its format changed).
  void ReleaseOwnedObject();
  const unsigned char* VariableName(unsigned char buffer[32]) const;
  uint8_t VariableScope() const;

 private:
  void ReleaseMethodCode();
  bool WantsMouseEvent(int16_t event) const;
  bool HasTextTemplate() const;
  // The bound value's change stamp: a variable's own, a hash of a field's value; false when unbound.
  bool ValueStamp(int64_t* stamp) const;

  RuntimeObjectRecord* fRecord;
  VFormContext* fContext;
  int32_t fPage;
  TbHandle fMethodCode = nullptr;
  int16_t fMethodCodeCount = 0;
  KeptMethodLines fMethodLines;  // the method's lines as the runner reads them, kept between events
  int16_t fMethodNesting = 0;
  bool fDisabledByCode = false;
  bool fRedrawPending = false;
  bool fRectSeen = false;
  ObjectRect fLastWindowRect{};
  int64_t fValueStamp = -1;           // the bound value's stamp at the last refresh
  std::string fComputedText;          // a text with references as last computed
  struct CachedPicture;
  mutable std::unique_ptr<CachedPicture> fOwnedObject;  // the bitmap of DrawCachedPicture, a cache
  bool fTextComputed = false;
  mutable unsigned char fFormatP[256] = {};
};

// What lies under the object is drawn again at the window's next update: the form's background and
// the other objects there, whether the object itself is shown or not (it is being hidden or moved).
void RedrawUnderObject(const RuntimeObjectRecord& record);

struct ReferenceSources;
// What references in the form's texts read: its variables and its entry's fields.
ReferenceSources FormTextSources(VFormContext& context);

// The run-time object the record's type and kind select.
VFormObject* NewFormObject(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
