/*
 * Runs a form as a dialog object: requests to the form travel as an EngineBlock through Call to
 * the engine's callback, and the form's events come back through EventCallback to the hooks. Open
 * runs its own loop until the dialog ends, while OpenWindow registers the dialog and takes its
 * events from outside through WindowEventCallback. Both start in OpenForm and finish in EndOfOpen.
 * Setters that go through Change retain the form first, and ReleaseContext lets it go after the
 * event or step. The set of live dialogs decides whether a context's bound pointer may be
 * followed.
 */
#include "toolbox/dialogs/VDialQ9.h"

#include "toolbox/dialogs/ToolboxBridge.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/DialogSelectorCodes.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/ToolboxBridge.h"
#include "toolbox/system/WindowTable.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VPlugIn.h"

namespace {

// The zero bytes that end a language picture's handle.

constexpr int16_t kSelCloseDialogWindow = 363;
// Used by OpenForm while fWindowType is still -1, that is, when no type has been set.
constexpr int16_t kDefaultWindowType = 5;
// Lengths in characters. A text in a block starts with a length byte, so no room given to PutText
// may exceed 255.
constexpr size_t kTextRoom = 255, kTitleRoom = 79, kElementRoom = 80;
// Goes in the block's fourth field when names are asked for with aliases; 0 goes there otherwise.
constexpr int32_t kAliasNumbering = 911;  // the user's numbering of tables and fields
constexpr int32_t kNoLimitKind = 5;
constexpr int32_t kLongTextRoom = 32000;
constexpr int16_t kEditMenu = 262;

// The form event codes the hooks answer to.
enum : int16_t {
  kOnOutsideCall = 10, kOnActivate = 11, kOnDeactivate = 12, kOnDoubleClick = 13, kOnLosingFocus = 14,
  kOnGettingFocus = 15, kOnDrop = 16, kOnBeforeKeystroke = 17, kOnMenuSelected = 18, kOnDataChange = 20,
  kOnDragOver = 21, kOnRowLoaded = 25, kOnTimer = 27, kOnAfterKeystroke = 28, kOnResize = 29,
  kOnSelectionChange = 31, kOnClick = 4, kOnArrowClick = 38,
};
// The edit menu's items that have hooks of their own.
enum : int16_t { kItemUndo = 1, kItemCut = 3, kItemCopy = 4, kItemPaste = 5, kItemClear = 6, kItemSelectAll = 7 };

// The dialogs alive in the program, so that a context's bound object is trusted only while it lives.
std::set<VDialQ9*>& LiveDialogs() { return LiveDialogTables().liveDialogs; }

// Writes a length byte and then the characters, cutting what does not fit: 300 characters with a
// room of 255 give a length byte of 255 and the first 255 characters. Nothing tells the caller of
// the cut.
void PutText(EngineBlock& block, const std::string& text, size_t room) {
  const size_t n = std::min(text.size(), room);
  block.text[0] = uint8_t(n);
  std::memcpy(block.text + 1, text.data(), n);
}

std::string TextOf(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// Takes ownership of the handle: the characters are copied out and the handle is disposed, so the
// caller must not use it afterwards. A null handle reads as an empty text.
std::string HandleText(TbHandle handle) {
  if (!handle) return std::string();
  std::string text(*handle, size_t(TbGetHandleSize(handle)));
  TbDisposeHandle(handle);
  return text;
}

}  // namespace

// The context is created here, before any form is opened, so that variables and areas can be set
// up ahead of OpenForm. A null form name is kept as an empty one. The object joins the live set
// last, and from then on GetBoundObject can answer it.
VDialQ9::VDialQ9(VFrame* owner, const char* formName, bool ownVariables) : fOwner(owner), fFormName(formName ? formName : "") {
  EngineBlock block;
  Call(ownVariables ? kSelDialogNewOwn : kSelDialogNewShared, block);
  fContext = reinterpret_cast<DialogContext*>(block.first);
  if (fContext) fContext->boundObject = this;
  LiveDialogs().insert(this);
}

// The callbacks are forgotten first, so that no area calls into a panel being deleted. The loop
// runs over a copy of the list because a panel that calls RemovePlugIn while it is deleted would
// otherwise change the vector being walked.
void VDialQ9::DeleteOpenPanels() {
  if (fContext) ForgetAreaCallbacks(fContext);
  for (VPlugIn* panel : std::vector<VPlugIn*>(fPlugIns)) delete panel;
  fPlugIns.clear();
}

// The order matters: events stop coming first, then the panels go, then the object leaves the live
// set, and the context is closed last. With a null context, as CloseAndDelete leaves it, the
// destructor returns before the close, so the context is not closed twice.
VDialQ9::~VDialQ9() {
  if (fWindowed && fContext) UnregisterDialog(fContext);
  // Panels whose areas never closed go with the dialog, and their areas stop calling it.
  DeleteOpenPanels();
  LiveDialogs().erase(this);
  if (!fContext) return;
  DisposeLists();
  EngineBlock block = Block();
  Call(kSelDialogClose, block);
  fContext = nullptr;
}

VDialQ9* VDialQ9::GetBoundObject(DialogContext* context) {
  if (!context) return nullptr;
  auto* bound = static_cast<VDialQ9*>(context->boundObject);
  // The pointer is looked up in the live set before it is followed, since the context may outlast
  // its dialog. Comparing fContext as well rejects a newer dialog that happens to have been
  // allocated at the same address.
  return LiveDialogs().count(bound) && bound->fContext == context ? bound : nullptr;
}

// Starts a request: the context in the first field and, when given, the object or variable name as
// a C string, cut to the size of the field.
EngineBlock VDialQ9::Block(const char* name) const {
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(fContext);
  if (name) std::strncpy(reinterpret_cast<char*>(block.secondText), name, sizeof block.secondText - 1);
  return block;
}

// The engine takes the selector negated: selector 363 is sent as -363. Without a callback the
// block comes back as it was filled in, apart from error, which is -1; a getter then returns
// whatever its result field already held.
void VDialQ9::Call(int16_t selector, EngineBlock& block) const {
  if (EngineCallBackProc entry = VEngine::GetCallBack()) entry(int16_t(-selector), &block);
  else block.error = -1;
}

// The way in for requests that alter the form. The first one after a release retains the context
// and the following ones find it retained, so a run of setters costs one retain and one release.
void VDialQ9::Change(int16_t selector, EngineBlock& block) {
  RetainContext();
  Call(selector, block);
}

// Does nothing unless the form is open and not yet retained, so values set before opening, as in
// BeforeOpen, are sent without a retain. The state changes together with the call, which keeps
// retains and releases paired one to one.
void VDialQ9::RetainContext() {
  if (fState != kOpen) return;
  fState = kOpenRetained;
  EngineBlock block = Block();
  Call(kSelDialogRetain, block);
}

// Can be called at the end of any event or step: with nothing retained it returns at once.
void VDialQ9::ReleaseContext() {
  if (fState < kOpenRetained) return;
  fState = kOpen;
  EngineBlock block = Block();
  Call(kSelDialogRelease, block);
}

// Gives two answers: opened tells whether the form has a window to close, the result whether the
// dialog should go on. They differ when AfterOpen refuses: the result is false but opened is true,
// and EndOfOpen then closes the window.
bool VDialQ9::OpenForm(int16_t windowKind, bool* opened) {
  if (fOwner) fOwner->SendMessage(nullptr, kDialogOpeningMessage, reinterpret_cast<intptr_t>(this));
  fAccepted = false;
  fState = kBeforeOpen;
  // When BeforeOpen refuses, BindAreas is not run and the form is not opened.
  fRunning = BeforeOpen() && BindAreas();
  fState = kIdle;
  *opened = false;
  if (fRunning) {
    EngineBlock block = Block();
    PutText(block, fFormName, kTextRoom);
    // A dialog given no title of its own shows its form's: the name, or the title listed for it.
    const std::string& title = fTitle.empty() ? fFormName : fTitle;
    std::strncpy(reinterpret_cast<char*>(block.secondText), title.c_str(), kTitleRoom);
    // The rectangle is a local passed by address, so it is good for the length of the open call.
    TbRect rect{fTop, fLeft, int16_t(fTop + fHeight), int16_t(fLeft + fWidth)};
    block.handle = reinterpret_cast<intptr_t>(&rect);
    block.second = fWindowType == -1 ? kDefaultWindowType : fWindowType;
    // Kinds outside 0 to 2 become 1: both -1 and 3 are sent as 1.
    block.third = windowKind < 0 || windowKind > 2 ? 1 : windowKind;
    block.flag = fTitleFlag;
    Call(kSelDialogOpenForm, block);
    *opened = block.first != 0;
    fRunning = *opened;
    if (*opened) {
      fContext = reinterpret_cast<DialogContext*>(block.first);
      fState = kOpen;
      EngineBlock window = Block();
      // The window is asked for before AfterOpen runs, so that the hook can already use fWindow.
      Call(kSelDialogWindow, window);
      fWindow = reinterpret_cast<TbWindowPtr>(window.handle);
      fRunning = AfterOpen();
      // Lets go of what AfterOpen retained through its setters, before the first event is taken.
      ReleaseContext();
    }
  }
  return fRunning;
}

// Modal use: returns once the dialog has ended, with true when it was accepted. EndOfOpen runs
// even when the form did not open, so the owner gets a closed message for each opening message.
// The Closed hook is not called on this path.
bool VDialQ9::Open(intptr_t /*parentReference*/, int16_t windowKind) {
  bool opened = false;
  if (OpenForm(windowKind, &opened)) RunLoop();
  EndOfOpen(opened);
  return fAccepted;
}

// Returns with the window open; true means open, not accepted. From here the dialog ends through
// FinishWindowIfEnded, which calls Accepted if need be, then EndOfOpen and Closed.
bool VDialQ9::OpenWindow(intptr_t /*parentReference*/, int16_t windowKind) {
  bool opened = false;
  if (!OpenForm(windowKind, &opened)) {
    EndOfOpen(opened);
    return false;
  }
  if (fWindow && !fHidden) {
    TbShowWindow(fWindow);
    TbSelectWindow(fWindow);
  }
  // Set before the dialog is registered, because WindowEventCallback refuses events for a dialog
  // that is not windowed.
  fWindowed = true;
  RegisterDialog(fContext, &VDialQ9::WindowEventCallback);
  // A loop that is not the caller's (a modal dialog a hook runs) draws its updates through this.
  if (fWindow) SetWindowHandlerPair(fWindow, &VDialQ9::WindowUpdateHandler, 0, nullptr, nullptr);
  return true;
}

// Goes from the window to its context and from there to the live dialog, and draws only if that
// dialog still runs as a window and owns this very window.
void VDialQ9::WindowUpdateHandler(TbWindowPtr window, int32_t) {
  DialogContext* context = GetWindowDialogContext(window);
  VDialQ9* dialog = context ? GetBoundObject(context) : nullptr;
  if (dialog && dialog->fWindowed && dialog->fWindow == window) dialog->DrawWindowUpdate();
}

void VDialQ9::DrawWindowUpdate() {
  DialogFormFields* fields = fContext && !fContext->closed ? DialogFields(fContext) : nullptr;
  if (!fields || !fWindow) return;
  // The update may come while an event of the dialog is being taken (its hook runs a loop): what that
  // event set in the fields is put back once the form has drawn.
  TbEventRecord* current = fields->currentEvent;
  const DialogStepCallback callback = fields->eventCallback;
  unsigned char last[sizeof fields->lastObject];
  std::memcpy(last, fields->lastObject, sizeof last);
  const uint8_t closing = fields->closing, cancelled = fields->cancelled;
  TbEventRecord update{};
  update.what = kTbUpdateEvt;
  update.message = fWindow->windowRef;
  // The name and the done flag are required by the dispatch but dropped afterwards: a redraw must
  // not count as a click or a close.
  unsigned char name[32] = {0};
  bool done = false;
  DispatchDialogEvent(fContext, &update, name, &done, callback ? callback : &VDialQ9::EventCallback);
  fields->currentEvent = current;
  fields->eventCallback = callback;
  std::memcpy(fields->lastObject, last, sizeof last);
  fields->closing = closing;
  fields->cancelled = cancelled;
}

// False means that the dialog did not take the event. True is answered even when the dialog was
// busy and TakeWindowEvent dropped the event.
bool VDialQ9::WindowEventCallback(TbEventRecord* event, DialogContext* context) {
  VDialQ9* dialog = GetBoundObject(context);
  if (!dialog || !dialog->fWindowed || !event) return false;
  dialog->TakeWindowEvent(event);
  return true;
}

// Handles one event for a windowed dialog in the same order as a step of RunLoop: dispatch, click
// hook, close check, release. fTakingEvents marks the dialog as busy meanwhile. Other than
// updates, events that arrive while it is busy are dropped, and updates for other windows are
// passed to the handlers of those windows.
void VDialQ9::TakeWindowEvent(TbEventRecord* event) {
  if (!fWindowed || !event) return;
  DialogFormFields* fields = fContext && !fContext->closed ? DialogFields(fContext) : nullptr;
  // Closed from elsewhere (another process's close): it ends as from code.
  if (!fields) {
    fRunning = false;
    return FinishWindowIfEnded();
  }
  // Taken while one of its own hooks runs a loop (a menu, a modal dialog): its window is only redrawn.
  if (fTakingEvents > 0) {
    if (event->what == kTbUpdateEvt && TbWindowFromMessage(event->message) == fWindow) DrawWindowUpdate();
    else if (event->what == kTbUpdateEvt) UpdateWindowByItsHandler(TbWindowFromMessage(event->message));
    return;
  }
  ++fTakingEvents;
  // fRunning is tested again after WindowEvent because that hook may end the dialog itself, and
  // the event must then not reach the form.
  if (fRunning && !WindowEvent(event) && fRunning) {
    // Cleared first, so that after the dispatch they tell what this event alone has asked for.
    fields->closing = 0;
    fields->cancelled = 0;
    const TbRect before = fWindow ? fWindow->port.portRect : TbRect{};
    unsigned char name[32] = {0};
    bool done = false;
    DispatchDialogEvent(fContext, event, name, &done, &VDialQ9::EventCallback);
    const TbRect after = fWindow ? fWindow->port.portRect : TbRect{};
    // A different port rectangle after the dispatch means that the event resized the window, so
    // the form is refreshed, unless it is closing anyway.
    if (std::memcmp(&before, &after, sizeof before) != 0 && !fields->closing) RefreshDialog(fContext, 0);
    const std::string object = TextOf(name);
    const int16_t page = GetCurrentPage();
    // Object names beginning with a plus sign are not reported as clicks; RunLoop applies the same
    // rule.
    if (!object.empty() && object[0] != '+') ObjectClicked(object, page);
    // If the click hook has already called Accept or Cancel, fRunning is false and its verdict
    // stands. Otherwise CanAccept or CanCancel may refuse the close, and the dialog keeps running.
    if (fields->closing && fRunning) {
      fAccepted = !fields->cancelled;
      fRunning = fAccepted ? !CanAccept(object, page) : !CanCancel(object, page);
    }
    ReleaseContext();
    if (!fContext || fContext->closed) fRunning = false;
  }
  // The count drops before the finish. While it is above zero FinishWindowIfEnded returns at once,
  // so an Accept or Cancel called from a hook takes effect here, when the event's work is over.
  --fTakingEvents;
  FinishWindowIfEnded();
}

// Ends a windowed dialog once, and not while one of its events is still being taken. Callers make
// it their last use of the object, and Closed comes last in here for the same reason: no member is
// touched after it.
void VDialQ9::FinishWindowIfEnded() {
  if (!fWindowed || fRunning || fTakingEvents > 0) return;
  // Cleared before the hooks run, so that an Accept or Cancel called from Accepted or Closed does
  // not finish the dialog a second time.
  fWindowed = false;
  // The window may already have left the window table when the form was closed from elsewhere, so
  // its handlers are removed only if it is still listed.
  if (fWindow && FindEntry(fWindow)) SetWindowHandlerPair(fWindow, nullptr, 0, nullptr, nullptr);
  UnregisterDialog(fContext);
  // Runs ahead of EndOfOpen, which disposes the lists and closes the window, so the hook can still
  // read the form's values after an ordinary accept.
  if (fAccepted) Accepted();
  EndOfOpen(true);
  Closed();
}

// One step of the form at a time until a close that the hooks let through.
void VDialQ9::RunLoop() {
  if (fWindow && !fHidden) {
    TbShowWindow(fWindow);
    TbSelectWindow(fWindow);
  }
  while (fRunning) {
    BeforeStep();
    // BeforeStep may end the dialog, and no further step must then be run.
    if (!fRunning) break;
    EngineBlock step = Block();
    step.handle = reinterpret_cast<intptr_t>(&VDialQ9::EventCallback);
    Call(kSelDialogRunStep, step);
    const std::string name = TextOf(step.text);
    const int16_t page = GetCurrentPage();
    if (!name.empty() && name[0] != '+') ObjectClicked(name, page);
    // The step reports a close in flag and a cancel in secondFlag. As with windows, a verdict
    // already given from code is not overwritten, and a refusal by the hook keeps the loop going.
    if (step.flag && fRunning) {
      fAccepted = !step.secondFlag;
      fRunning = fAccepted ? !CanAccept(name, page) : !CanCancel(name, page);
    }
    ReleaseContext();
    // The dialog may have been ended from code during the step or a hook.
    if (!fContext || fContext->closed) fRunning = false;
  }
  if (fAccepted) Accepted();
}

// Shared ending of both ways of opening. fWindow is cleared before the window is closed, so
// nothing later in the object uses the old pointer. The context itself stays for the destructor to
// close. With opened false there is no window to close, but the owner is still told.
void VDialQ9::EndOfOpen(bool opened) {
  CleanUp();
  DisposeLists();
  fWindow = nullptr;
  if (opened && fContext) {
    EngineBlock block = Block();
    Call(kSelCloseDialogWindow, block);
  }
  fState = kIdle;
  if (fOwner) fOwner->SendMessage(nullptr, kDialogClosedMessage, reinterpret_cast<intptr_t>(this));
}

// Clearing the names makes a repeated call harmless: EndOfOpen and the destructor both come here,
// and the second finds nothing to dispose.
void VDialQ9::DisposeLists() {
  for (const std::string& name : fListNames) {
    EngineBlock block = Block(name.c_str());
    Call(kSelDialogDisposeList, block);
  }
  fListNames.clear();
}

// Each list is recorded once in fListNames, so that DisposeLists can dispose it later. Filling the
// same name again disposes the old list first and leaves the record as it is.
void VDialQ9::FillWithFieldTree(const char* name, int16_t table, const std::string& excludedKinds) {
  if (std::find(fListNames.begin(), fListNames.end(), name) != fListNames.end()) {
    EngineBlock old = Block(name);
    Call(kSelDialogDisposeList, old);
  } else {
    fListNames.emplace_back(name);
  }
  EngineBlock block = Block(name);
  block.table = table;
  // The kinds are cut at the first zero character, so a string holding nothing before it counts as
  // no filter. The copy must live until the request is done, since the block carries its address.
  const std::string filter = excludedKinds.substr(0, excludedKinds.find('\0'));
  block.second = filter.empty() ? 0 : reinterpret_cast<intptr_t>(filter.c_str());
  Change(kSelDialogBuildStructureList, block);
}

// Table 0 means that nothing is selected. Both outputs are written even when the answer is false.
bool VDialQ9::GetListSelection(const char* name, int16_t* table, int16_t* field) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetListSelection, block);
  *table = block.table;
  *field = block.field;
  return block.table != 0;
}

int32_t VDialQ9::GetListLineCount(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetListLineCount, block);
  return int32_t(block.second);
}

int32_t VDialQ9::GetListSelectedLine(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetListSelectedLine, block);
  return int32_t(block.second);
}

void VDialQ9::SetListSelectedLine(const char* name, int32_t line) {
  EngineBlock block = Block(name);
  block.second = line;
  Change(kSelDialogSetListSelectedLine, block);
}

// False when the engine reports an error, which includes the case of no engine callback.
bool VDialQ9::SelectListItem(const char* name, int16_t table, int16_t field, bool aliasOrder) {
  EngineBlock block = Block(name);
  block.table = table;
  block.field = field;
  if (aliasOrder) block.fourth = kUserStructure;
  Change(kSelDialogSelectListItem, block);
  return block.error == 0;
}

// Can be called at any time. The flags are set first, so that the loop or the event in progress
// sees the decision. A window with no event under way finishes right here and may have run its
// Closed hook by the time this returns.
void VDialQ9::Accept() {
  fRunning = false;
  fAccepted = true;
  if (IsOpen()) EndDialogFromCode(fContext, false);
  FinishWindowIfEnded();
}

void VDialQ9::Cancel() {
  fRunning = false;
  fAccepted = false;
  if (IsOpen()) EndDialogFromCode(fContext, true);
  FinishWindowIfEnded();
}

// The object must have been created with new, and the caller must not touch it afterwards. Setting
// the context to null before the delete keeps the destructor from closing it again.
void VDialQ9::CloseAndDelete() {
  CleanUp();
  DisposeLists();
  ReleaseResources();
  EngineBlock block = Block();
  Call(kSelDialogCloseAndDispose, block);
  fContext = nullptr;
  delete this;
}

// Differs from CloseAndDelete in the request sent: the context is forgotten rather than closed and
// disposed.
void VDialQ9::CloseKeepWindowAndDelete() {
  CleanUp();
  DisposeLists();
  ReleaseResources();
  EngineBlock block = Block();
  Call(kSelDialogForget, block);
  fContext = nullptr;
  delete this;
}

// Entry point for the form's events. Hooks may change the current port and may run loops that
// bring further events here, so the port and the outer event's modifiers are saved and put back. A
// null event is routed as a zeroed record.
void VDialQ9::EventCallback(TbEventRecord* event, DialogContext* context, const unsigned char* objectName,
                            int16_t code, bool) {
  VDialQ9* dialog = GetBoundObject(context);
  if (!dialog) return;
  TbPort* saved = TbGetPort();
  const std::string name = objectName ? TextOf(objectName) : std::string();
  const uint16_t outer = dialog->fRoutedModifiers;
  dialog->fRoutedModifiers = event ? event->modifiers : 0;
  dialog->RouteFormEvent(event ? *event : TbEventRecord{}, name, code);
  dialog->fRoutedModifiers = outer;
  TbSetPort(saved);
  // What the hooks changed is shown at once.
  dialog->ReleaseContext();
}

// The point of a global event position inside the object of that name.
TbPoint VDialQ9::PointInObject(const std::string& name, TbPoint global) {
  TbPoint where = global;
  if (fWindow) {
    TbSetPort(&fWindow->port);
    TbGlobalToLocal(&where);
  }
  TbRect rect{};
  EngineBlock block = Block(name.c_str());
  block.second = reinterpret_cast<intptr_t>(&rect);
  Call(kSelDialogGetObjectRect, block);
  where.h = int16_t(where.h - rect.left);
  where.v = int16_t(where.v - rect.top);
  return where;
}

void VDialQ9::RouteFormEvent(const TbEventRecord& event, const std::string& name, int16_t code) {
  // Read before any hook runs, so the hook gets the page on which the event happened.
  const int16_t page = GetCurrentPage();
  const bool shift = event.modifiers & kTbShiftKey, option = event.modifiers & kTbOptionKey,
             command = event.modifiers & kTbCmdKey;
  switch (code) {
    case kOnTimer: TimerFired(page); break;
    case kOnResize: WindowResized(page); break;
    // A data change is reported as a click made from code, with fClickFromCode set, so
    // ObjectClicked can tell it from a user's click.
    case kOnDataChange: ClickObject(name, page); break;
    case kOnLosingFocus: FocusLost(name, page); break;
    case kOnGettingFocus: FocusGained(name, page); break;
    case kOnMenuSelected: {
      // The menu is in the high word and the item in the low one: 0x01060004 is menu 262, item 4,
      // which goes to DoCopy. Edit menu items without a hook of their own, such as 2, go to
      // MenuCommand.
      const int16_t menu = int16_t(event.message >> 16), item = int16_t(event.message & 0xFFFF);
      if (menu != kEditMenu) MenuCommand(menu, item);
      else if (item == kItemUndo) DoUndo();
      else if (item == kItemCut) DoCut();
      else if (item == kItemCopy) DoCopy();
      else if (item == kItemPaste) DoPaste();
      else if (item == kItemClear) DoClear();
      else if (item == kItemSelectAll) DoSelectAll();
      else MenuCommand(menu, item);
      break;
    }
    case kOnBeforeKeystroke:
    case kOnAfterKeystroke: {
      const VKeySwitch key(event, 0);
      if (code == kOnBeforeKeystroke) BeforeKeystroke(name, page, key);
      else AfterKeystroke(name, page, key);
      break;
    }
    case kOnClick:
    case kOnArrowClick: ObjectPressed(name, page, PointInObject(name, event.where), shift, option, command); break;
    case kOnRowLoaded: RowLoaded(name, page, PointInObject(name, event.where), shift, option, command); break;
    case kOnDoubleClick: ObjectDoubleClicked(name, page, PointInObject(name, event.where)); break;
    case kOnOutsideCall: OutsideCall(); break;
    case kOnActivate: Activated(); break;
    case kOnDeactivate: Deactivated(); break;
    case kOnDragOver: DraggedOver(name, page, event); break;
    case kOnDrop: Dropped(name, page, event); break;
    case kOnSelectionChange: SelectionChanged(name, page); break;
    default: break;
  }
}

// Null and repeated panels are ignored. A panel listed twice would be deleted twice by
// DeleteOpenPanels.
void VDialQ9::AddPlugIn(VPlugIn* panel) {
  if (panel && std::find(fPlugIns.begin(), fPlugIns.end(), panel) == fPlugIns.end()) fPlugIns.push_back(panel);
}

// Takes the panel off the list without deleting it; the caller remains responsible for it.
void VDialQ9::RemovePlugIn(VPlugIn* panel) { std::erase(fPlugIns, panel); }

// The callback is registered under the current context, and DeleteOpenPanels forgets it by that
// context. The marker in second tells the engine that handle carries a layout editor; without an
// editor neither field is set.
void VDialQ9::BindAreaCallback(const char* areaName, AreaCallback callback, VObject* layoutEditor) {
  EngineBlock block = Block(areaName);
  block.fifth = RegisterAreaCallback(callback, fContext);
  if (layoutEditor) {
    block.second = kAreaLayoutEditorMarker;
    block.handle = reinterpret_cast<intptr_t>(layoutEditor);
  }
  Call(kSelDialogBindArea, block);
}

void VDialQ9::ClickObject(const std::string& name, int16_t page) {
  fClickFromCode = true;
  ObjectClicked(name, page);
  fClickFromCode = false;
}

// Before the form is open, only the wish is recorded; OpenWindow and RunLoop read it when they
// decide whether to show the window.
void VDialQ9::SetVisible(bool visible) {
  fHidden = !visible;
  if (!IsOpen() || !fWindow) return;
  if (visible) TbShowWindow(fWindow);
  else TbHideWindow(fWindow);
}

int32_t VDialQ9::GetVariableLong(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetLong, block);
  return int32_t(block.fifth);
}

void VDialQ9::SetVariableLong(const char* name, int32_t value) {
  EngineBlock block = Block(name);
  block.fifth = value;
  Change(kSelDialogSetLong, block);
}

double VDialQ9::GetVariableReal(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetReal, block);
  return block.real;
}

void VDialQ9::SetVariableReal(const char* name, double value) {
  EngineBlock block = Block(name);
  block.real = value;
  Change(kSelDialogSetReal, block);
}

// Holds at most 255 characters, as the text comes back behind a length byte. Longer values need
// GetVariableLongText.
std::string VDialQ9::GetVariableText(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetText, block);
  return TextOf(block.text);
}

void VDialQ9::SetVariableText(const char* name, const std::string& text) {
  EngineBlock block = Block(name);
  PutText(block, text, kTextRoom);
  Change(kSelDialogSetText, block);
}

// The engine hands over a handle that becomes ours; HandleText copies and disposes it.
std::string VDialQ9::GetVariableLongText(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetLongText, block);
  return HandleText(reinterpret_cast<TbHandle>(block.handle));
}

namespace {

// A handle of ours with the characters (cut to the long-text room) for the call; null for an empty
// text. False when memory runs short.
bool NewTextHandle(const std::string& text, TbHandle* handle) {
  // Longer texts are cut without notice: 40000 characters become 32000.
  const int32_t size = int32_t(std::min<size_t>(text.size(), kLongTextRoom));
  *handle = size > 0 ? TbNewHandle(size) : nullptr;
  if (size > 0 && !*handle) return false;
  if (*handle) std::memcpy(**handle, text.data(), size_t(size));
  return true;
}

}  // namespace

// When the handle cannot be allocated, the variable keeps its old value. The handle is ours and is
// disposed once the request returns. An empty text is sent as a null handle.
void VDialQ9::SetVariableLongText(const char* name, const std::string& text) {
  TbHandle handle = nullptr;
  if (!NewTextHandle(text, &handle)) return;
  EngineBlock block = Block(name);
  block.handle = reinterpret_cast<intptr_t>(handle);
  Change(kSelDialogSetLongText, block);
  if (handle) TbDisposeHandle(handle);
}

void VDialQ9::SetVariableDate(const char* name, const LangDatePayload& date) {
  EngineBlock block = Block(name);
  // Day, month and year travel in small[1] to small[3], in that order; GetVariableDate and
  // SetArrayElementDate use the same places.
  block.small[1] = date.day;
  block.small[2] = date.month;
  block.small[3] = date.year;
  Change(kSelDialogSetDate, block);
}

LangDatePayload VDialQ9::GetVariableDate(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetDate, block);
  return LangDatePayload{block.small[1], block.small[2], block.small[3]};
}

void VDialQ9::SetVariableTime(const char* name, int32_t seconds) {
  EngineBlock block = Block(name);
  block.fifth = seconds;
  Change(kSelDialogSetTime, block);
}

int32_t VDialQ9::GetVariableTime(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogGetTime, block);
  return int32_t(block.fifth);
}

// The handle remains the caller's: the methods below that make one dispose it after this call.
// Null is sent when there is no picture.
void VDialQ9::SetVariablePicture(const char* name, TbHandle picture) {
  EngineBlock block = Block(name);
  block.handle = reinterpret_cast<intptr_t>(picture);
  Change(kSelDialogSetPicture, block);
}

void VDialQ9::SetVariablePictureFromObject(const char* name, const VPicture* picture) {
  int32_t size = 0;
  TbHandle bytes = picture ? PictureToEngineHandle(*picture, &size, true) : nullptr;
  SetVariablePicture(name, bytes);
  if (bytes) TbDisposeHandle(bytes);
}

void VDialQ9::SetVariablePictureFromResource(const char* name, VResourceFile& file, int16_t number) {
  const VPicture picture(file, number, nullptr);
  SetVariablePictureFromObject(name, &picture);
}

void VDialQ9::SetVariablePictureFromClipboard(const char* name) {
  TbHandle scrap = TbNewHandle(0);
  const int32_t length = scrap ? TbGetScrap(scrap, kTbScrapPicture, nullptr) : 0;
  // The picture is taken only when the reported length is positive and matches the handle's size.
  // Otherwise the variable is given no picture, rather than keeping the one it had.
  if (length > 0 && TbGetHandleSize(scrap) == length) {
    // Built from the bytes inside the scrap handle, so the handle is disposed only after this
    // block has ended and the picture is gone.
    const VPicture picture(*scrap, length, kImageKindPict);
    SetVariablePictureFromObject(name, &picture);
  } else {
    SetVariablePicture(name, nullptr);
  }
  if (scrap) TbDisposeHandle(scrap);
}

void VDialQ9::SetVariablePictureFromDrawing(const char* name, VPictureRecorder& painter) {
  TbHandle bytes = DrawingToEngineHandle(painter);
  SetVariablePicture(name, bytes);
  if (bytes) TbDisposeHandle(bytes);
}

// Returns a new picture that the caller must delete, or null when the variable holds no usable
// picture.
VPicture* VDialQ9::GetVariablePicture(const char* name) {
  LangValue value;
  EngineBlock block = Block(name);
  block.handle = reinterpret_cast<intptr_t>(&value);
  Call(kSelDialogGetValue, block);
  // The value read is the variable's own: the picture is made from a copy of its bytes.
  if (value.tag != kLangPicture || !value.sized.handle || !*value.sized.handle) return nullptr;
  const int32_t held = TbGetHandleSize(value.sized.handle);
  // The smaller of the two sizes is used, so the read stays within the handle: a stated size of
  // 500 in a handle of 480 bytes counts as 480. The tail bytes are then taken off, and nothing
  // left means no picture.
  const int32_t size = std::min(int32_t(value.sized.size), held) - kPictureTailBytes;
  if (size <= 0) return nullptr;
  VValue* made = PictureValueFromHandle(value.sized.handle, size, false, false);
  auto* image = dynamic_cast<VImageData*>(made);
  if (!image || !image->HasData()) {
    // The value is deleted here when it is not an image with data; deleting null does nothing.
    delete made;
    return nullptr;
  }
  return new VPicture(image);
}

void VDialQ9::ChangeNamed(int16_t selector, const char* name) {
  EngineBlock block = Block(name);
  Change(selector, block);
}
void VDialQ9::ClearStringArray(const char* name) { ChangeNamed(kSelDialogNewStringArray, name); }
void VDialQ9::ClearTextArray(const char* name) { ChangeNamed(kSelDialogNewTextArray, name); }

void VDialQ9::SetArrayElementText(const char* name, int16_t element, const std::string& text) {
  EngineBlock block = Block(name);
  block.second = element;
  PutText(block, text, kTextRoom);
  Change(kSelDialogSetTextElement, block);
}

// Replaces the whole array. Each text is sent with element -1 instead of a position, after the
// array has been made anew, so the texts are appended in the order of the vector.
void VDialQ9::SetTextArray(const char* name, const std::vector<std::string>& texts) {
  ClearTextArray(name);
  for (const std::string& text : texts) SetArrayElementText(name, -1, text);
}

// Common read of one array element. The whole block is returned because the answer's place depends
// on the selector: text, third, real or second. The into handle is needed for long texts only and
// is null otherwise.
EngineBlock VDialQ9::ElementRead(int16_t selector, const char* name, int16_t element, TbHandle into) const {
  EngineBlock block = Block(name);
  block.second = element;
  block.handle = reinterpret_cast<intptr_t>(into);
  Call(selector, block);
  return block;
}

std::string VDialQ9::GetArrayElementText(const char* name, int16_t element) {
  // Cut to 80 characters; GetArrayElementLongText reads an element without this limit.
  return TextOf(ElementRead(kSelDialogGetTextElement, name, element).text).substr(0, kElementRoom);
}

// The element's characters come into a handle of ours.
std::string VDialQ9::GetArrayElementLongText(const char* name, int16_t element) {
  TbHandle handle = TbNewHandle(0);
  if (!handle) return std::string();
  ElementRead(kSelDialogGetLongTextElement, name, element, handle);
  return HandleText(handle);
}

int32_t VDialQ9::GetArrayElementNumber(const char* name, int16_t element) {
  return int32_t(ElementRead(kSelDialogGetLongElement, name, element).third);
}

double VDialQ9::GetArrayElementReal(const char* name, int16_t element) {
  return ElementRead(kSelDialogGetRealElement, name, element).real;
}

bool VDialQ9::GetArrayElementBoolean(const char* name, int16_t element) {
  return ElementRead(kSelDialogGetBooleanElement, name, element).third != 0;
}

// -1 stays when no live dialog answers.
int32_t VDialQ9::GetArraySize(const char* name) {
  return int32_t(ElementRead(kSelDialogGetArraySize, name, -1).second);
}
// This and the methods below ask for a new array of the kind named in the selector, which is how
// the setters for whole arrays drop the old elements.
void VDialQ9::ClearLongArray(const char* name) { ChangeNamed(kSelDialogNewLongArray, name); }
void VDialQ9::ClearRealArray(const char* name) { ChangeNamed(kSelDialogNewRealArray, name); }
void VDialQ9::ClearPictureArray(const char* name) { ChangeNamed(kSelDialogNewPictureArray, name); }
void VDialQ9::ClearDateArray(const char* name) { ChangeNamed(kSelDialogNewDateArray, name); }
void VDialQ9::ClearBooleanArray(const char* name) { ChangeNamed(kSelDialogNewBooleanArray, name); }

void VDialQ9::SetArrayElementNumber(const char* name, int16_t element, int32_t value) {
  EngineBlock block = Block(name);
  block.second = element;
  block.third = value;
  Change(kSelDialogSetLongElement, block);
}

void VDialQ9::SetArrayElementReal(const char* name, int16_t element, double value) {
  EngineBlock block = Block(name);
  block.second = element;
  block.real = value;
  Change(kSelDialogSetRealElement, block);
}

void VDialQ9::SetArrayElementDate(const char* name, int16_t element, const LangDatePayload& date) {
  EngineBlock block = Block(name);
  block.second = element;
  block.small[1] = date.day;
  block.small[2] = date.month;
  block.small[3] = date.year;
  Change(kSelDialogSetDateElement, block);
}

void VDialQ9::SetArrayElementBoolean(const char* name, int16_t element, bool value) {
  EngineBlock block = Block(name);
  block.second = element;
  block.lastFlag = value ? 1 : 0;
  Change(kSelDialogSetBooleanElement, block);
}

// Same limits as SetVariableLongText: cut to 32000 characters, and nothing is changed when memory
// runs short.
void VDialQ9::SetArrayElementLongText(const char* name, int16_t element, const std::string& text) {
  TbHandle handle = nullptr;
  if (!NewTextHandle(text, &handle)) return;
  EngineBlock block = Block(name);
  block.second = element;
  block.handle = reinterpret_cast<intptr_t>(handle);
  Change(kSelDialogSetLongTextElement, block);
  if (handle) TbDisposeHandle(handle);
}

void VDialQ9::SetArrayElementPicture(const char* name, int16_t element, TbHandle picture) {
  EngineBlock block = Block(name);
  block.second = element;
  block.handle = reinterpret_cast<intptr_t>(picture);
  Change(kSelDialogSetPictureElement, block);
}

void VDialQ9::AppendPictureResources(const char* name, const std::vector<int16_t>& numbers) {
  EngineBlock block = Block(name);
  // The count is held to what 16 bits can carry: of 40000 numbers the first 32767 are sent. The
  // block points into the caller's vector, which is not copied here.
  block.second = int16_t(std::min<size_t>(numbers.size(), INT16_MAX));
  block.handle = reinterpret_cast<intptr_t>(numbers.data());
  Change(kSelDialogAppendPictures, block);
}

void VDialQ9::SetLongArray(const char* name, const std::vector<int32_t>& values) {
  ClearLongArray(name);
  for (int32_t value : values) SetArrayElementNumber(name, -1, value);
}

void VDialQ9::SetRealArray(const char* name, const std::vector<double>& values) {
  ClearRealArray(name);
  for (double value : values) SetArrayElementReal(name, -1, value);
}

void VDialQ9::DeleteArrayElements(const char* name, int16_t first, int16_t count) {
  EngineBlock block = Block(name);
  block.second = first;
  block.third = count;
  Change(kSelDialogDeleteElements, block);
}

// The second field carries the start position in and the found position out; the searches for
// reals and texts work the same way.
int32_t VDialQ9::FindLong(const char* name, int32_t value, int32_t start) {
  EngineBlock block = Block(name);
  block.fifth = value;
  block.second = start;
  Call(kSelDialogFindLong, block);
  return int32_t(block.second);
}

int32_t VDialQ9::FindReal(const char* name, double value, int32_t start) {
  EngineBlock block = Block(name);
  block.real = value;
  block.second = start;
  Call(kSelDialogFindReal, block);
  return int32_t(block.second);
}

int32_t VDialQ9::FindText(const char* name, const std::string& text, int32_t start) {
  EngineBlock block = Block(name);
  PutText(block, text, kTextRoom);
  block.second = start;
  Call(kSelDialogFindText, block);
  return int32_t(block.second);
}

void VDialQ9::FillFromResource(const char* name, uint32_t kind, int16_t number) {
  EngineBlock block = Block(name);
  block.second = int32_t(kind);
  block.third = number;
  Change(kSelDialogFillArrayFromResource, block);
}

// The text is cut to 32000 characters like other long texts, and the array stays as it was when no
// handle can be had.
void VDialQ9::FillFromText(const char* name, const std::string& text, int16_t mode) {
  TbHandle handle = nullptr;
  if (!NewTextHandle(text, &handle)) return;
  EngineBlock block = Block(name);
  block.handle = reinterpret_cast<intptr_t>(handle);
  block.second = mode;
  Change(kSelDialogFillArrayFromText, block);
  if (handle) TbDisposeHandle(handle);
}

void VDialQ9::FillWithTableNames(const char* name, bool useAliases) {
  EngineBlock block = Block(name);
  block.fourth = useAliases ? kAliasNumbering : 0;
  Change(kSelDialogFillTableNames, block);
}

void VDialQ9::FillWithFieldNames(const char* name, int16_t table, bool useAliases, const std::string& excludedKinds) {
  EngineBlock block = Block(name);
  block.table = table;
  block.fourth = useAliases ? kAliasNumbering : 0;
  // The address of the caller's own string is passed, so that string must last through the call; 0
  // stands for no exclusion.
  block.second = excludedKinds.empty() ? 0 : reinterpret_cast<intptr_t>(excludedKinds.c_str());
  Change(kSelDialogFillFieldNames, block);
}

void VDialQ9::EnableObject(const char* name, bool enabled) {
  EngineBlock block = Block(name);
  block.flag = enabled ? 1 : 0;
  Change(kSelDialogEnableObject, block);
}

bool VDialQ9::IsObjectEnabled(const char* name) {
  EngineBlock block = Block(name);
  Call(kSelDialogIsObjectEnabled, block);
  return block.flag != 0;
}

// The name may be that of a variable or of a form object, so both requests are sent. The second
// gets a block of its own because the engine may write its answer into the first.
// SetObjectVisibleByName sends the second request alone.
void VDialQ9::SetObjectVisible(const char* name, bool visible) {
  EngineBlock byVariable = Block(name);
  byVariable.second = visible ? 1 : 0;
  Change(kSelDialogShowObject, byVariable);
  EngineBlock byName = Block(name);
  byName.second = visible ? 1 : 0;
  Change(kSelDialogShowNamedObject, byName);
}

void VDialQ9::SetObjectEnterable(const char* name, bool enterable) {
  EngineBlock block = Block(name);
  block.flag = enterable ? 1 : 0;
  Change(kSelDialogSetEnterable, block);
}

// The flag tells whether the name is a variable's or an object's. Titles are cut to 80 characters.
void VDialQ9::SetObjectTitle(const char* name, bool byVariableName, const std::string& title) {
  EngineBlock block = Block(name);
  block.flag = byVariableName ? 1 : 0;
  PutText(block, title, kElementRoom);
  Change(kSelDialogSetTitle, block);
}

void VDialQ9::SetObjectVisibleByName(const char* objectName, bool visible) {
  EngineBlock block = Block(objectName);
  block.second = visible ? 1 : 0;
  Change(kSelDialogShowNamedObject, block);
}

void VDialQ9::SetObjectFilter(const char* name, const std::string& filter) {
  EngineBlock block = Block(name);
  PutText(block, filter, kElementRoom);
  Change(kSelDialogSetEntryFilter, block);
}

void VDialQ9::SetObjectFormat(const char* name, const std::string& format) {
  EngineBlock block = Block(name);
  PutText(block, format, kTextRoom);
  Change(kSelDialogSetFormat, block);
}

void VDialQ9::SetObjectOption(const char* name, uint8_t state) {
  EngineBlock block = Block(name);
  block.second = state;
  Change(kSelDialogSetObjectState, block);
}

void VDialQ9::SetObjectWords(const char* name, int16_t first, int16_t second) {
  EngineBlock block = Block(name);
  block.second = first;
  block.third = second;
  Change(kSelDialogSetWords, block);
}

void VDialQ9::InvalidateObject(const char* objectName) { ChangeNamed(kSelDialogRedrawObject, objectName); }

// The engine writes into the local rectangle through its address; if nothing answers, the result
// is an empty rectangle at 0, 0.
TbRect VDialQ9::GetObjectRect(const char* name) {
  TbRect rect{};
  EngineBlock block = Block(name);
  block.second = reinterpret_cast<intptr_t>(&rect);
  Call(kSelDialogGetObjectRect, block);
  return rect;
}

void VDialQ9::MoveObject(const char* name, const TbRect& rect) {
  EngineBlock block = Block(name);
  block.second = reinterpret_cast<intptr_t>(&rect);
  Change(kSelDialogSetObjectRect, block);
}

// Sets the limit to the kind that stands for none; ClearSecondLimit does the same for the other
// end.
void VDialQ9::ClearFirstLimit(const char* name) {
  EngineBlock block = Block(name);
  block.second = kNoLimitKind;
  Change(kSelDialogSetLimitHigh, block);
}

void VDialQ9::ClearSecondLimit(const char* name) {
  EngineBlock block = Block(name);
  block.second = kNoLimitKind;
  Change(kSelDialogSetLimitLow, block);
}

void VDialQ9::FocusObject(const char* objectName) {
  EngineBlock block = Block(objectName);
  Change(kSelDialogFocusObject, block);
}

std::string VDialQ9::GetCurrentText() {
  EngineBlock block = Block();
  Call(kSelDialogGetCurrentText, block);
  return HandleText(reinterpret_cast<TbHandle>(block.handle));
}

std::string VDialQ9::GetCurrentObjectName() {
  EngineBlock block = Block();
  Call(kSelDialogCurrentObjectName, block);
  return TextOf(block.text);
}

// Sent through Call and not Change, so turning the page does not retain the form.
void VDialQ9::GotoPage(int16_t page) {
  EngineBlock block = Block();
  block.second = page;
  Call(kSelDialogGotoPage, block);
}

int16_t VDialQ9::GetCurrentPage() {
  EngineBlock block = Block();
  Call(kSelDialogGetPage, block);
  return int16_t(block.second);
}

void VDialQ9::SetTimer(int32_t period, uint32_t start) {
  EngineBlock block = Block();
  block.second = period;
  block.third = start;
  Call(kSelDialogSetTimer, block);
}

void VDialQ9::SetHorizontallyResizable(bool resizable) {
  EngineBlock block = Block();
  block.second = resizable ? 1 : 0;
  Call(kSelDialogSetHorizontalResize, block);
}

void VDialQ9::SetVerticallyResizable(bool resizable) {
  EngineBlock block = Block();
  block.second = resizable ? 1 : 0;
  Call(kSelDialogSetVerticalResize, block);
}

// The caller must provide room for four values. The first field, which carries the context on the
// way in, holds the first limit on the way out.
void VDialQ9::GetResizeLimits(int16_t limits[4]) {
  EngineBlock block = Block();
  Call(kSelDialogGetSizeLimits, block);
  limits[0] = int16_t(block.first);
  limits[1] = int16_t(block.second);
  limits[2] = int16_t(block.third);
  limits[3] = int16_t(block.fourth);
}

void VDialQ9::ResizeWindow(int16_t width, int16_t height) {
  EngineBlock block = Block();
  block.second = width;
  block.third = height;
  Call(kSelDialogResizeWindow, block);
}

void VDialQ9::SetTitle(const std::string& title) {
  // The cut to 79 characters guarantees that the title fits the buffer below, which has 80 bytes
  // with the length byte. Before opening, the title is only kept, and OpenForm uses it.
  fTitle = title.substr(0, kTitleRoom);
  if (!IsOpen() || !fWindow) return;
  unsigned char pascal[kTitleRoom + 1];
  pascal[0] = uint8_t(fTitle.size());
  std::memcpy(pascal + 1, fTitle.data(), fTitle.size());
  TbSetWTitle(fWindow, pascal);
}

// The window definitions the dialog's types stand for: 5 has four forms by its boxes, 6 and 7 are the
// floating kinds.
void VDialQ9::SetWindowType(int16_t type, bool closeBox, bool zoomBox, bool /*titleFlag*/) {
  // The type is consumed when the window is made, so a change while the form is open is ignored.
  if (IsOpen()) return;
  switch (type) {
    case 1: fWindowType = 1; break;
    case 2: fWindowType = 5; break;
    case 3: fWindowType = 2; break;
    case 4: fWindowType = 3; break;
    // With both boxes the result is 0, with the close box alone 8, with the zoom box alone 12,
    // with neither 4.
    case 5: fWindowType = closeBox ? (zoomBox ? 0 : 8) : (zoomBox ? 12 : 4); break;
    case 6:
    // The close box picks 726 over 722 and the zoom box adds 8, so a window with both gets 734.
    case 7: fWindowType = int16_t((closeBox ? 726 : 722) + (zoomBox ? 8 : 0)); break;
    // An unknown type leaves the earlier choice, or the default, in force.
    default: break;
  }
}

// Records the bounds for the next OpenForm; a window already open is not moved.
void VDialQ9::SetWindowBounds(int16_t left, int16_t top, int16_t width, int16_t height) {
  fLeft = left;
  fTop = top;
  fWidth = width;
  fHeight = height;
}

TbRect VDialQ9::GetWindowBounds() {
  if (IsOpen() && fWindow) {
    TbRect content{};
    TbGetWindowContentRect(fWindow, &content);
    return content;
  }
  // Without an open window the recorded bounds answer: left 40, top 60, width 300 and height 200
  // give a right edge of 340 and a bottom of 260.
  return TbRect{fTop, fLeft, int16_t(fTop + fHeight), int16_t(fLeft + fWidth)};
}

// Either pointer may be null when that measure is not wanted.
void VDialQ9::GetWindowSize(int16_t* width, int16_t* height) {
  const TbRect r = GetWindowBounds();
  if (width) *width = int16_t(r.right - r.left);
  if (height) *height = int16_t(r.bottom - r.top);
}

// Does nothing for a hidden dialog, so selecting cannot bring up a window that SetVisible has put
// away.
void VDialQ9::BringToFront() {
  if (IsOpen() && !fHidden && fWindow) TbSelectWindow(fWindow);
}
