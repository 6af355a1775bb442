// VFormContext: the run-time state of one shown form: its form record with the page chains, one
// run-time object per object record (made by CreateFormObjects, owned here; the records stay the
// form's), the current page and focus object, the window that shows it, and the delivery of form
// events: with an entry context (data entry derives its contexts from this one) through its
// dispatcher, else to every object that wants the event and then to the form method.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime/FormEntry.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/core/KeptMethodLines.h"
#include "platform/porting/TbTypes.h"

class VFormObject;
struct ListFormMarkers;
class VFormWindow;
class VPainter;
class VQ9Variables;

class VFormContext {
 public:
  explicit VFormContext(VFormContext* parent = nullptr);
  virtual ~VFormContext();
  VFormContext(const VFormContext&) = delete;
  VFormContext& operator=(const VFormContext&) = delete;

  // Slots that the entry contexts replace, in their order.
  virtual FormEntry* GetEntryContext();
  virtual void* GetEntryHelper() { return nullptr; }
  virtual ObjectRect GetContentRect() const;
  // Told before the context's size changes by the differences; a list ends its entered row there.
  virtual void BeforeResize(int16_t widthChange, int16_t heightChange) { (void)widthChange, (void)heightChange; }
  virtual int16_t GetScrollStepA() const { return 10; }
  virtual int16_t GetScrollStepB() const { return 10; }
  virtual bool MustDeferRedraw() const { return fParent ? fParent->MustDeferRedraw() : false; }
  virtual void DrawContent(VPainter& painter);
  virtual ObjectRect LocalToWindow(const ObjectRect& rect, int32_t row) const;
  // Brings a rectangle of the form into view where the context scrolls; a form's window does not.
  virtual void ScrollIntoView(const ObjectRect&) {}
  // The markers of a form shown as a list; false for one that is not, whose objects lie in no area.
  virtual bool GetListMarkers(ListFormMarkers* markers) const { (void)markers; return false; }
  virtual void UpdateView();
  // The update pass of the window's idle time: every object is asked whether it must be drawn
  // again (it was marked for it, or its value changed since it was drawn).
  void UpdateObjects();
  // The structure entry describing the fields of a field object of that table index (0 the form's
  // table): the table's, but a subtable's for the form of a subtable that an entry context shows.
  virtual TbHandle GetFieldDescriptor(int16_t tableIndex) const;
  // The current record of the form's table in the running process; kNoRecord (-1) without one.
  virtual int32_t CurrentRecordNumber() const;
  // The table the objects' variables of that scope live in; null: the running process's.
  virtual VQ9Variables* GetObjectVariables(uint8_t scope) const {
    return fParent ? fParent->GetObjectVariables(scope) : nullptr;
  }

  // Takes the form (loaded by FormResources) and makes its run-time objects.
  void SetForm(std::unique_ptr<FormRecord> form, int16_t table);
  // Loads the form of the structure by number or by its table's form name; false when it cannot be
  // loaded (the error in *error). A form method that cannot be loaded leaves the form open.
  bool LoadFormObjects(int16_t number, int16_t table, int16_t* error);
  bool LoadFormObjects(int16_t table, const std::string& name, int16_t* error);
  void CreateFormObjects();
  // The form method's unpacked code, for forms whose method is not the structure's (a dialog's own
  // resource file); the context owns it from then on.
  void SetFormMethodCode(TbHandle code, int16_t lineCount);
  // A form of the structure whose resource changed since it was read (another user's design, on the
  // server) is read again and its objects made anew, on the same page; true when it was. The open
  // sequence asks first; an entry context that prepares its objects before asks before that.
  bool ReloadChangedForm();

  FormRecord* GetForm() const { return fForm.get(); }
  int16_t GetTable() const { return fTable; }
  VFormContext* GetParent() const { return fParent; }
  int16_t GetCurrentPage() const { return fCurrentPage; }
  int16_t SetCurrentPage(int16_t page);
  // Shows another page: the focus leaves an object of the old page for the first enterable one of
  // the new, and the form is drawn again. Pages outside the form are refused.
  bool ShowPage(int16_t page);
  // The page a method asked for, shown once the event it runs for has been handled (0 none).
  int16_t GetPendingPage() const { return fPendingPage; }
  void SetPendingPage(int16_t page) { fPendingPage = page; }
  // A character a method keeps with the form (0 none).
  uint8_t GetFormCharacter() const { return fFormCharacter; }
  // The item a method moved the focus to within its object (-1 none).
  int32_t GetFocusItem() const { return fFocusItem; }
  void SetFocusItem(int32_t item) { fFocusItem = item; }
  void SetFormCharacter(uint8_t character) { fFormCharacter = character; }
  void ShowPendingPage();
  // The objects of page 0 and the current page, in chain order.
  std::vector<VFormObject*> CurrentObjects() const;
  // The objects of every page.
  std::vector<VFormObject*> AllObjects() const;
  VFormObject* FindFormObjectByName(const std::string& name) const;
  VFormObject* FindFormObjectByVariable(const std::string& variable) const;
  VFormObject* ObjectAtPoint(int16_t v, int16_t h, bool enabledOnly) const;
  VFormObject* NextEnterableObject(VFormObject* from, bool forward) const;
  VFormObject* GetFocusObject() const { return fFocus; }
  // Moves the focus: the old object loses it (14 when validating), the new one gains it (15).
  bool SetFocusObject(VFormObject* object, int16_t how);
  // The form's width and height: its own, or the objects' extent with a margin.
  void GetFormSize(int16_t* width, int16_t* height) const;

  // The form's timer: event 27 to the form when more than that many ticks have passed since it was
  // set or last sent (-1 on every idle pass, 0 none).
  virtual void SetFormTimer(int32_t ticks);
  int32_t GetFormTimer() const { return fTimerPeriod; }
  // The window's idle pass: the timer's event when it is due.
  void TimerIdle();
  // The mouse at (v, h) of the form in an idle pass (inside: over the form's view): the object it
  // left and the one it entered are told; a move over the same object is that object's move, a move
  // over no object the form's.
  void TrackMouse(int16_t v, int16_t h, bool inside = true);

  // Events.
  void BroadcastFormEvent(int16_t event);
  int32_t RunFormMethodForEvent(int16_t event);
  // An object's event where no entry context dispatches: its method, then the form's.
  int32_t DeliverObjectEvent(VFormObject* object, int16_t event);
  bool FormWantsEvent(int16_t event) const;
  // The open sequence: every object loads its value, 1 to the objects and the form, focus to the
  // first enterable object.
  void OpenForm();
  void CloseForm();
  // From the objects' opening to the end of their values' loading in OpenForm, the number of that
  // opening (0 outside one): what an object read as it opened is still what its value would read.
  uint32_t FormOpening() const { return fOpeningForm ? fOpenings : 0; }
  // The error left by the last form method that could not be loaded (0 none).
  int16_t GetMethodError() const { return fMethodError; }

  // The window that shows the form, or the nearest parent's.
  VFormWindow* FindWindow() const;
  // The look its objects are drawn in (a look number; 0 the database's).
  int16_t GetFormLook() const { return fLook; }
  void SetFormLook(int16_t look) { fLook = look; }
  void SetFormWindow(VFormWindow* window) { fWindow = window; }
  void InvalidateFormRect(const ObjectRect& rect);

  // Input from the form's window, in form coordinates.
  virtual void Click(int16_t v, int16_t h, int32_t clickCount);
  // What the form keeps of the last drop onto one of its objects.
  FormDropRecord& GetDropRecord() { return fDropRecord; }
  // A drag starts from one of the form's objects (the row of a list box, else -1).
  virtual void NoteDragSource(const VFormObject&, int32_t) {}
  // The content starts this far right of the window's left edge (an entry palette lies before it).
  void SetContentLeft(int16_t left) { fContentLeft = left; }
  int16_t GetContentLeft() const { return fContentLeft; }
  // The content is at least this high (the palette's buttons).
  void SetMinimumHeight(int16_t height) { fMinimumHeight = height; }
  // keyType: the key switch's (0 when only the character is known).
  bool Key(uint8_t character, uint16_t modifiers, int16_t keyType = 0);

 private:
  // The window's external controls follow the page now shown.
  void FollowPageWithControls();
  // Every object told that the current page is left (before the page changes) or shown (after).
  void TellPageLeft();
  void TellPageShown();

  VFormContext* fParent;
  FormDropRecord fDropRecord;
  VFormWindow* fWindow = nullptr;
  int16_t fContentLeft = 0;
  int16_t fMinimumHeight = 0;
  std::unique_ptr<FormRecord> fForm;
  int16_t fTable = 0;
  int16_t fCurrentPage = 1;
  int16_t fLook = 0;
  int16_t fPendingPage = 0;
  uint8_t fFormCharacter = 0;
  int32_t fFocusItem = -1;
  VFormObject* fMouseObject = nullptr;  // the object under the mouse at the last idle pass
  bool fMouseKnown = false;             // fMouseV, fMouseH: where the mouse was then, inside the view
  int16_t fMouseV = 0, fMouseH = 0;
  int32_t fTimerPeriod = 0;
  uint32_t fTimerStart = 0;
  VFormObject* fFocus = nullptr;
  TbHandle fMethodCode = nullptr;
  int16_t fMethodCodeCount = 0;
  // The method's lines as the runner reads them, kept from one event to the next.
  KeptMethodLines fMethodLines;
  void DisposeFormObjects();

  bool fOpeningForm = false;
  uint32_t fOpenings = 0;
  bool fMethodLoaded = false;
  bool fMethodOwn = false;  // given by SetFormMethodCode, not read from the structure
  uint32_t fMethodStamp = 0;
  int16_t fMethodError = 0;
};

// The form limits the size of its window: a minimum above 0 or a maximum below the unlimited one.
bool HasSizeLimits(const VFormContext& context);
