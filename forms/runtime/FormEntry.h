// FormEntry: the entry context as the forms runtime sees it. Data entry sits above the runtime and
// derives its entry contexts from a form context; the runtime reaches what they hold only through
// these slots, which a form context's GetEntryContext answers. Without one (a form that is only
// shown), events go to the object and form methods directly (BroadcastFormEvent's road).
#pragma once

#include <cstdint>
#include <string>

class VFormObject;
class VFormObjectRef;
struct LangValue;
struct RuntimeObjectRecord;

class FormEntry {
 public:
  virtual ~FormEntry() = default;
  // The dispatcher of form events: object method, then form method, as its rules say; the answer
  // is the object method's result.
  virtual int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) = 0;
  // A click on the object: false when the entry refuses it (it may move the focus instead).
  virtual bool AcceptClick(VFormObject* object) = 0;
  virtual RuntimeObjectRecord* CurrentObject() const = 0;
  virtual void SetCurrentObject(RuntimeObjectRecord* record) = 0;
  // The two update flags (states and menus) set after a focus change.
  virtual void SetUpdateFlags() = 0;
  // The keystroke cell: the character of events 17 and 28; 0 cancels it.
  virtual uint8_t& KeystrokeCell() = 0;
  virtual void SetValidating(bool validating) = 0;
  virtual bool InEntry() const = 0;
  // The end of the entry: kActionAccept or kActionCancel.
  virtual void RequestEnd(int16_t mode) = 0;
  // A standard entry action a button carries besides accept and cancel (moves between records,
  // delete, pages); false when this entry has none of it.
  virtual bool RunEntryAction(int16_t) { return false; }
  // A field object's value in the record being entered; false when this entry has no record (a
  // dialog's form), and the field then shows nothing.
  virtual bool ReadFieldValue(const RuntimeObjectRecord&, LangValue&) { return false; }
  virtual bool WriteFieldValue(const RuntimeObjectRecord&, const LangValue&) { return false; }
  // Whether the last write refused the value as the field's entry settings or type would not take
  // it (the area then keeps the focus and what was typed), rather than for want of a record.
  virtual bool LastWriteRefused() const { return false; }
  // A field's typed value was stored as the user left it: what its relation to another table does
  // then; false refuses the value (the user stays in the field).
  virtual bool AcceptLeftFieldValue(const RuntimeObjectRecord&) { return true; }
  // A focus move a method asks for (to an element of the object, -1 none), kept until the events in
  // progress are over, as the object losing the focus may send it back; false when this entry
  // moves the focus at once.
  virtual bool RequestFocusAt(VFormObjectRef*, int32_t) { return false; }
  // A text selection a method sets while such a move waits: kept for the object that takes the
  // focus (true), or false when no move waits and the selection is the focus object's now.
  virtual bool DeferEntrySelection(int32_t, int32_t) { return false; }
  // The text of the focus object before its last edit, kept for its undo where no editor of its
  // own undoes it (null keeps only the mark that the object's editor can undo); TakeUndoText drops
  // it, handing the text over when asked, and answers whether there was one.
  virtual void SaveUndoText(const std::string*) {}
  virtual bool TakeUndoText(std::string* = nullptr) { return false; }
  virtual bool HoldsUndoText() const { return false; }
  // The event a clicked object raises: sent to its methods, and then the entry's end checks; true
  // when a push-like object's event ended the entry.
  virtual bool RaiseObjectEvent(VFormObject* object, int16_t event) {
    SendFormEvent(object, event, 0);
    return false;
  }
  // The value a list box last took (its current row, 0 none), by the user or by a method.
  virtual void SetFrameValue(int32_t) {}
};

// The cells every entry context keeps alike: the current object, the keystroke and the validating
// flag; a click is taken and a focus change needs no update.
class FormEntryCells : public FormEntry {
 public:
  bool AcceptClick(VFormObject*) override { return true; }
  RuntimeObjectRecord* CurrentObject() const override { return fCurrent; }
  void SetCurrentObject(RuntimeObjectRecord* record) override { fCurrent = record; }
  void SetUpdateFlags() override {}
  uint8_t& KeystrokeCell() override { return fKeystroke; }
  void SetValidating(bool validating) override { fValidating = validating; }
  bool Validating() const { return fValidating; }
  void SetFrameValue(int32_t value) override { fFrameValue = value; }
  // -1 until a list box of the form took a value.
  int32_t FrameValue() const { return fFrameValue; }

 private:
  RuntimeObjectRecord* fCurrent = nullptr;
  uint8_t fKeystroke = 0;
  bool fValidating = false;
  int32_t fFrameValue = -1;
};
