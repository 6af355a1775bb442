// VDialQ9: a dialog described by a form, driven by toolbox code. It never touches the dialog's form or
// variables itself: every operation goes by name through the engine call-back with a negative selector,
// the same door a plug-in uses, so a dialog behaves alike wherever its code runs. A subclass overrides the
// hooks to react to its objects. Changes made between two steps of the modal loop are batched: the first
// retains the dialog, the end of the step releases it, and the form shows them at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VObject.h"

class VFrame;
class VKeySwitch;
class VPicture;
class VPictureRecorder;
class VResourceFile;
class VPlugIn;
struct AreaCallData;
struct DialogContext;

// Messages the owner gets through its SendMessage around the time the dialog is open.
constexpr int32_t kDialogOpeningMessage = -998;
constexpr int32_t kDialogClosedMessage = -997;
constexpr uint32_t kDialogClassTag = 0x444C5139;  // 'DLQ9'

class VDialQ9 : public VObject {
 public:
  enum State : uint8_t { kIdle = 0, kBeforeOpen = 1, kOpen = 2, kOpenRetained = 3 };

  // ownVariables: the dialog gets a variable table of its own; else it shares the calling process's.
  VDialQ9(VFrame* owner, const char* formName, bool ownVariables);
  ~VDialQ9() override;
  VDialQ9(const VDialQ9&) = delete;
  VDialQ9& operator=(const VDialQ9&) = delete;

  // Runs the dialog to its end: true when it was accepted.
  bool Open(intptr_t parentReference, int16_t windowKind);
  // Opens the dialog as a window of the caller's event loop and returns: each event of its window then
  // comes through the dialog chain one at a time (TakeWindowEvent). When it ends (its close box, an
  // ending object, Accept or Cancel) Closed runs, which may delete the object. False when not opened.
  bool OpenWindow(intptr_t parentReference, int16_t windowKind);
  bool IsOpen() const { return fState > kBeforeOpen; }
  // Opened by OpenWindow and not ended yet.
  bool IsWindowOpen() const { return fWindowed; }
  // One event of the window of a dialog opened by OpenWindow, as a step of Open's loop takes it.
  void TakeWindowEvent(TbEventRecord* event);
  void Accept();
  void Cancel();
  // Ends the dialog and deletes the object (the window kept on screen by the second form).
  void CloseAndDelete();
  void CloseKeepWindowAndDelete();

  // Hooks.
  virtual void ReleaseResources() {}
  virtual bool Accepted() { return true; }
  virtual bool CanCancel(const std::string& /*name*/, int16_t /*page*/) { return true; }
  virtual bool CanAccept(const std::string& /*name*/, int16_t /*page*/) { return true; }
  virtual bool BeforeOpen() { return true; }
  virtual bool AfterOpen() { return true; }
  virtual void CleanUp() {}
  // Before each step of Open's loop, in the dialog's process: changes asked elsewhere since are made.
  virtual void BeforeStep() {}
  // A dialog opened by OpenWindow has ended and its window is closed.
  virtual void Closed() {}
  // An event of that dialog's window before its form gets it: true when the hook took it.
  virtual bool WindowEvent(TbEventRecord* /*event*/) { return false; }
  virtual void ObjectClicked(const std::string& /*name*/, int16_t /*page*/) {}
  // Also the hook of a data change (form event 20).
  void ClickObject(const std::string& name, int16_t page);

  // Hooks of the form events the dialog's form sends during a step, each with the object's variable
  // name and the page. Points are in the object's own coordinates (its rectangle's top left is 0, 0).
  virtual void TimerFired(int16_t /*page*/) {}                                    // 27
  virtual void WindowResized(int16_t /*page*/) {}                                 // 29
  virtual void FocusLost(const std::string& /*name*/, int16_t /*page*/) {}        // 14
  virtual void FocusGained(const std::string& /*name*/, int16_t /*page*/) {}      // 15
  // The edit menu's commands (form event 18 with menu 262, items 1, 3, 4, 5, 6 and 7), then the others.
  virtual void DoUndo() {}
  virtual void DoCut() {}
  virtual void DoCopy() {}
  virtual void DoPaste() {}
  virtual void DoClear() {}
  virtual void DoSelectAll() {}
  virtual void MenuCommand(int16_t /*menu*/, int16_t /*item*/) {}
  virtual void BeforeKeystroke(const std::string& /*name*/, int16_t /*page*/, const VKeySwitch& /*key*/) {}  // 17
  virtual void AfterKeystroke(const std::string& /*name*/, int16_t /*page*/, const VKeySwitch& /*key*/) {}   // 28
  // 4 and 38 (a click, a click on an arrow), then 25, with the shift, option and command keys.
  virtual void ObjectPressed(const std::string& /*name*/, int16_t /*page*/, TbPoint /*where*/, bool /*shift*/,
                             bool /*option*/, bool /*command*/) {}
  virtual void RowLoaded(const std::string& /*name*/, int16_t /*page*/, TbPoint /*where*/, bool /*shift*/,
                         bool /*option*/, bool /*command*/) {}
  virtual void ObjectDoubleClicked(const std::string& /*name*/, int16_t /*page*/, TbPoint /*where*/) {}  // 13
  virtual void OutsideCall() {}                                                   // 10
  virtual void Activated() {}                                                     // 11
  virtual void Deactivated() {}                                                   // 12
  // 21 and 16: the area's event as the window gave it (an empty record when none).
  virtual void DraggedOver(const std::string& /*name*/, int16_t /*page*/, const TbEventRecord& /*event*/) {}
  virtual void Dropped(const std::string& /*name*/, int16_t /*page*/, const TbEventRecord& /*event*/) {}
  virtual void SelectionChanged(const std::string& /*name*/, int16_t /*page*/) {}  // 31
  // The modifiers of the event whose hook runs now (0 outside the hooks).
  uint16_t RoutedModifiers() const { return fRoutedModifiers; }
  // A command that a frame of one of the dialog's plug-in panels sent up; false when not handled.
  virtual bool HandleCommand(VFrame* /*sender*/, int32_t /*code*/, intptr_t /*parameter*/) { return false; }
  // Binds the form's plug-in areas before it opens (false cancels the opening); binds nothing in the base.
  virtual bool BindAreas() { return true; }
  // The area call-back (DefaultAreaCallback when null) bound to the plug-in area of that name; a layout
  // editor given is recorded as the area's owner.
  void BindAreaCallback(const char* areaName, AreaCallback callback = nullptr, VObject* layoutEditor = nullptr);
  // The view of a plug-in area of the form, made when the area opens; null in the base.
  virtual VPlugIn* CreateAreaView(const std::string& /*areaName*/, AreaCallData* /*data*/) { return nullptr; }
  // The dialog's plug-in panels, in the order they were made; the panels register themselves.
  void AddPlugIn(VPlugIn* panel);
  void RemovePlugIn(VPlugIn* panel);
  const std::vector<VPlugIn*>& GetPlugIns() const { return fPlugIns; }
  // The panels whose areas never closed deleted, their areas no longer calling the dialog: what the
  // destructor does, for a dialog whose panels use members that go before the base does.
  void DeleteOpenPanels();
  bool IsClickFromCode() const { return fClickFromCode; }
  virtual void SetVisible(bool visible);
  virtual uint32_t GetClassTag() const { return kDialogClassTag; }

  // Variables by name (texts Mac Roman, cut as the dialog interface cuts them).
  int32_t GetVariableLong(const char* name);
  void SetVariableLong(const char* name, int32_t value);
  int32_t GetVariableFlag(const char* name) { return GetVariableLong(name); }
  void SetVariableFlag(const char* name, int32_t element) { SetVariableLong(name, element); }
  int32_t GetVariableState(const char* name) { return GetVariableLong(name); }
  double GetVariableReal(const char* name);
  void SetVariableReal(const char* name, double value);
  // The display format of the object that shows the variable.
  void SetVariableFormat(const char* name, const std::string& format) { SetObjectFormat(name, format); }
  std::string GetVariableText(const char* name);
  void SetVariableText(const char* name, const std::string& text);
  void ClearVariableText(const char* name) { SetVariableText(name, std::string()); }
  std::string GetVariableLongText(const char* name);
  void SetVariableLongText(const char* name, const std::string& text);
  void SetVariableDate(const char* name, const LangDatePayload& date);
  LangDatePayload GetVariableDate(const char* name);
  void SetVariableTime(const char* name, int32_t seconds);
  int32_t GetVariableTime(const char* name);
  // The caller keeps its handle (a PICT with its six-byte tail); null stores no picture.
  void SetVariablePicture(const char* name, TbHandle picture);
  // The same from a picture shape, a 'PICT' resource of a resource file, the clipboard's PICT, or what a
  // recording painter drew (its recording ends); none of them there stores no picture.
  void SetVariablePictureFromObject(const char* name, const VPicture* picture);
  void SetVariablePictureFromResource(const char* name, VResourceFile& file, int16_t number);
  void SetVariablePictureFromClipboard(const char* name);
  void SetVariablePictureFromDrawing(const char* name, VPictureRecorder& painter);
  // A new picture of the variable's (the caller's), null when it holds none.
  VPicture* GetVariablePicture(const char* name);
  void ClearStringArray(const char* name);
  void ClearTextArray(const char* name);
  // An element past the end appends.
  void SetArrayElementText(const char* name, int16_t element, const std::string& text);
  void SetTextArray(const char* name, const std::vector<std::string>& texts);
  // One element by its number, the zero element included. A variable of another kind or an element
  // out of range answers empty, 0 or false.
  std::string GetArrayElementText(const char* name, int16_t element);  // 80 characters at most
  std::string GetArrayElementLongText(const char* name, int16_t element);
  int32_t GetArrayElementNumber(const char* name, int16_t element);
  double GetArrayElementReal(const char* name, int16_t element);
  bool GetArrayElementBoolean(const char* name, int16_t element);
  // -1 when the variable is no array.
  int32_t GetArraySize(const char* name);
  std::string GetArrayElementPString(const char* name, int16_t element) { return GetArrayElementText(name, element); }
  void ClearLongArray(const char* name);
  void ClearRealArray(const char* name);
  void ClearPictureArray(const char* name);
  void ClearDateArray(const char* name);
  void ClearBooleanArray(const char* name);
  // Numbers, reals, dates and Booleans from the zero element; -1 or one past the end appends.
  void SetArrayElementNumber(const char* name, int16_t element, int32_t value);
  void SetArrayElementReal(const char* name, int16_t element, double value);
  void SetArrayElementDate(const char* name, int16_t element, const LangDatePayload& date);
  void SetArrayElementBoolean(const char* name, int16_t element, bool value);
  void SetArrayElementCString(const char* name, int16_t element, const char* text) {
    SetArrayElementText(name, element, text ? std::string(text) : std::string());
  }
  void SetArrayElementLongText(const char* name, int16_t element, const std::string& text);
  // The caller keeps its handle.
  void SetArrayElementPicture(const char* name, int16_t element, TbHandle picture);
  // The pictures of the 'PICT' resources of these numbers, appended.
  void AppendPictureResources(const char* name, const std::vector<int16_t>& numbers);
  void SetLongArray(const char* name, const std::vector<int32_t>& values);
  void SetRealArray(const char* name, const std::vector<double>& values);
  void DeleteArrayElements(const char* name, int16_t first, int16_t count);
  // The first element from start whose value is the one asked, -1 when none.
  int32_t FindLong(const char* name, int32_t value, int32_t start);
  int32_t FindReal(const char* name, double value, int32_t start);
  int32_t FindText(const char* name, const std::string& text, int32_t start);
  // Text arrays filled from a 'STR#', 'TXT#' or 'MENU' resource, from a text (by lines, the parts
  // before tabs, columns or the first line's fields: modes 0 to 3), or with the structure's names.
  void FillFromResource(const char* name, uint32_t kind, int16_t number);
  void FillFromText(const char* name, const std::string& text, int16_t mode);
  void FillWithTableNames(const char* name, bool useAliases);
  void FillWithFieldNames(const char* name, int16_t table, bool useAliases, const std::string& excludedKinds);

  // The structure's tables with their fields beneath as an outline list held by the variable, any
  // older list of this dialog's there disposed first: one table (below 1 every table), leaving out
  // the field kinds of the filter (each kind written as its number plus one; a table left with no
  // field goes too). The dialog disposes of the list when it ends.
  void FillWithFieldTree(const char* name, int16_t table, const std::string& excludedKinds);
  // The list's selected field (table -1 for a subtable's); false when nothing is selected.
  bool GetListSelection(const char* name, int16_t* table, int16_t* field);
  // Selects the field, opening its table; false when the list does not hold it. aliasOrder: the
  // numbers are those the user sees.
  bool SelectListItem(const char* name, int16_t table, int16_t field, bool aliasOrder);
  // The list's lines as shown (its open tables' fields counted), the selected one (0: none) and its
  // choice; a variable that holds no list answers 0.
  int32_t GetListLineCount(const char* name);
  int32_t GetListSelectedLine(const char* name);
  void SetListSelectedLine(const char* name, int32_t line);

  // Objects by name.
  void EnableObject(const char* name, bool enabled);
  bool IsObjectEnabled(const char* name);
  void SetObjectVisible(const char* name, bool visible);
  void SetObjectEnterable(const char* name, bool enterable);
  void SetObjectTitle(const char* name, bool byVariableName, const std::string& title);
  void SetObjectVisibleByName(const char* objectName, bool visible);
  void SetObjectFilter(const char* name, const std::string& filter);  // 80 characters at most
  void SetObjectFormat(const char* name, const std::string& format);
  void SetObjectOption(const char* name, uint8_t state);
  void SetObjectWords(const char* name, int16_t first, int16_t second);
  void InvalidateObject(const char* objectName);
  // After its variable changed from code: the object bound to it drawn again.
  void UpdateObject(const char* variableName) { InvalidateObject(variableName); }
  // The rectangle of the object bound to the variable, else of the object of that name.
  TbRect GetObjectRect(const char* name);
  void MoveObject(const char* name, const TbRect& rect);
  void ClearFirstLimit(const char* name);
  void ClearSecondLimit(const char* name);
  void FocusObject(const char* objectName);
  std::string GetCurrentText();
  std::string GetCurrentObjectName();

  void GotoPage(int16_t page);
  int16_t GetCurrentPage();
  void SetTimer(int32_t period, uint32_t start);
  void StopTimer() { SetTimer(0, 0); }
  void SetHorizontallyResizable(bool resizable);
  void SetVerticallyResizable(bool resizable);
  void GetResizeLimits(int16_t limits[4]);
  void ResizeWindow(int16_t width, int16_t height);
  void SetTitle(const std::string& title);
  // Type 1-7 with its boxes, as the window kinds of the programs' dialogs; only while no window is open.
  void SetWindowType(int16_t type, bool closeBox, bool zoomBox, bool titleFlag);
  int16_t GetWindowType() const { return fWindowType; }
  void SetWindowBounds(int16_t left, int16_t top, int16_t width, int16_t height);
  void GetWindowSize(int16_t* width, int16_t* height);
  // The client area in screen coordinates while open, else the bounds kept for the next opening.
  TbRect GetWindowBounds();
  void BringToFront();
  TbWindowPtr GetNativeWindow() const { return IsOpen() ? fWindow : nullptr; }

  void RetainContext();
  void ReleaseContext();
  DialogContext* GetContext() const { return fContext; }
  // The live dialog bound to that context, null when none.
  static VDialQ9* GetBoundObject(DialogContext* context);

 private:
  EngineBlock Block(const char* name = nullptr) const;
  void Call(int16_t selector, EngineBlock& block) const;
  // A read of one element (or the count, with element -1), the answer left in the block.
  EngineBlock ElementRead(int16_t selector, const char* name, int16_t element, TbHandle into = nullptr) const;
  // Runs one changing operation with the context retained first.
  void Change(int16_t selector, EngineBlock& block);
  // A changing operation that takes only the name.
  void ChangeNamed(int16_t selector, const char* name);
  void RunLoop();
  // The form opened and AfterOpen run; false when the dialog does not run.
  bool OpenForm(int16_t windowKind, bool* opened);
  static bool WindowEventCallback(TbEventRecord* event, DialogContext* context);
  // The window's update handler while it is open by OpenWindow: its form draws the update.
  static void WindowUpdateHandler(TbWindowPtr window, int32_t data);
  void DrawWindowUpdate();
  // A dialog opened by OpenWindow whose end was asked: ended once no event of it is being taken.
  void FinishWindowIfEnded();
  // The call-back given to every step: the form's events turned into the hooks above.
  static void EventCallback(TbEventRecord* event, DialogContext* context, const unsigned char* objectName,
                            int16_t code, bool enabledActive);
  void RouteFormEvent(const TbEventRecord& event, const std::string& name, int16_t code);
  TbPoint PointInObject(const std::string& name, TbPoint global);
  void EndOfOpen(bool opened);
  void DisposeLists();

  VFrame* fOwner;
  std::string fFormName;
  std::string fTitle;
  std::vector<std::string> fListNames;  // the variables holding the lists this dialog made
  std::vector<VPlugIn*> fPlugIns;       // not owned: each area's call-back deletes its panel
  DialogContext* fContext = nullptr;
  int16_t fWindowType = -1;
  TbWindowPtr fWindow = nullptr;
  int16_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
  uint8_t fTitleFlag = 1;
  uint16_t fRoutedModifiers = 0;
  State fState = kIdle;
  bool fRunning = false;
  bool fAccepted = false;
  bool fHidden = false;
  bool fClickFromCode = false;
  bool fWindowed = false;
  int16_t fTakingEvents = 0;  // events of the window being taken, nested
};
