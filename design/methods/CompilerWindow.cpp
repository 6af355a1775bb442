// CompilerWindow: both windows read the compiler (its task and error list) on the timer; the
// processes share one thread and switch only at yields, so each field is seen whole.
#include "design/methods/CompilerWindow.h"

#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CompiledState.h"
#include "language/core/CompilerBinding.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/PStrings.h"

namespace {

bool NoDesignChoice(int16_t, int16_t) { return false; }
void NoMenus() {}

}  // namespace

// Each entry is a function that does nothing, so the window can call these services without
// testing for null first.
template <>
const CompilerWindowServices ServiceHook<CompilerWindowServices>::kStandard = {
    .designMenuChoice = NoDesignChoice,
    .installDesignMenuBar = NoMenus,
    .updateDesignMenus = NoMenus,
};

namespace {

constexpr int16_t kCompilerTexts = 190;
// The object that shows the result, named, as every object of the form, by its variable.
constexpr char kResultText[] = "vCompilResult";
constexpr int16_t kNoMethodItem = 60;
constexpr int16_t kCompilerPreferencesPage = 9;
constexpr int16_t kTextLimit = 255;
constexpr int32_t kWindowSlice = 4, kWindowStack = 0x40000;
constexpr int16_t kMessageWidth = 300, kMessageHeight = 100;
constexpr int16_t kMessageFromRight = 310, kMessageFromBottom = 110;
// A message item's reference: the method's place in the tree above, the message's place below.
constexpr int32_t kMessagesPerMethod = 65536;
constexpr uint8_t kErrorStyle = 0, kWarningStyle = 2;

// Both functions return the shared pointer by reference, so a window registers and unregisters
// itself by plain assignment. Null means that no such window exists.
ACompilerWindow*& Window() { return TheMethodEditorState().compilerWindow; }
ACompilerMsgWindow*& MessageWindow() { return TheMethodEditorState().compilerMessageWindow; }

// Rebuilds the whole list from the compiler's error tree: one top item for each method, its
// messages below it, all expanded. Without a compiler the list is left empty. If an item cannot be
// made, the filling stops there and what was added so far stays.
void FillTree(HierList* list) {
  ClearHierList(list);
  ACompiler* compiler = GetCompiler();
  if (!compiler) return;
  const auto& tree = compiler->errors.Tree();
  for (size_t m = 0; m < tree.size(); ++m) {
    const CompilerTreeItem& item = tree[m];
    unsigned char text[256];
    ToPString(item.name, text);
    HierItem method = AppendHierListTopItem(list, text, 0);
    if (!method) return;
    // The cast to 16 bits keeps a method's reference from 0 to 65535 (-1 becomes 65535), below the
    // lowest message reference, 65537. That is how ErrorOfReference tells the two kinds apart.
    SetHierListItemReference(method, uint16_t(item.reference));
    // A method with an error stands out from one with warnings only.
    reinterpret_cast<HierListItem*>(*method)->style = item.style;
    for (size_t k = 0; k < item.children.size(); ++k) {
      const ACompilerError& e = *item.children[k];
      ToPString((std::to_string(e.line) + ": " + e.message), text);
      HierItem message = AppendHierListChild(list, method, text, 0);
      if (!message) return;
      reinterpret_cast<HierListItem*>(*message)->style = e.isError ? kErrorStyle : kWarningStyle;
      // Both places count from 1. The third message of the second method gets 2 * 65536 + 3 =
      // 131075, which ErrorOfReference divides back into 2 and 3.
      SetHierListItemReference(message, int32_t(m + 1) * kMessagesPerMethod + int32_t(k + 1));
    }
    SetHierListItemExpanded(method, list, true);
  }
}

// A reference is a position, so it has a meaning only for the tree the list was filled from. A
// method's own item, a place of 0 or a position past the end gives null. The pointer returned
// belongs to the tree and must not be kept across a change of it.
const ACompilerError* ErrorOfReference(int32_t reference) {
  ACompiler* compiler = GetCompiler();
  if (!compiler || reference < kMessagesPerMethod) return nullptr;
  const size_t method = size_t(reference / kMessagesPerMethod), place = size_t(reference % kMessagesPerMethod);
  const auto& tree = compiler->errors.Tree();
  if (method > tree.size() || place < 1 || place > tree[method - 1].children.size()) return nullptr;
  return tree[method - 1].children[place - 1].get();
}

// The body of the compiler window's process. The window lives on this stack and Open returns when
// it closes. Clearing the process number then lets ShowCompilerWindow start another.
void RunCompilerWindow() {
  LanguageProcessStarted();
  ACompilerWindow window;
  // Taken by the window Open makes; no other window is made before it.
  SetNextWindowIcon(kCompilerWindowIcon);
  window.Open(0, 0);
  TheMethodEditorState().compilerWindowProcess = 0;
}

void RunMessageWindow() {
  LanguageProcessStarted();
  TbRect client{};
  GetMainClientBounds(&client, false);
  ACompilerMsgWindow window(TheMethodEditorState().pendingCompilerMessage);
  // Measured from the lower right corner: in a client area of 1000 by 700 the window starts at
  // 690, 590, which leaves a margin of 10 on both sides.
  window.SetWindowBounds(int16_t(client.right - kMessageFromRight), int16_t(client.bottom - kMessageFromBottom),
                         kMessageWidth, kMessageHeight);
  window.Open(0, 0);
  TheMethodEditorState().compilerMessageProcess = 0;
}

}  // namespace

// Byte 0 of the buffer is the length and starts at 0, so if nothing is written into it the result
// is an empty string.
std::string CompilerText(int16_t item) {
  unsigned char text[256] = {0};
  GetIndexedString(text, kCompilerTexts, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

bool IsDialogOpen(const VDialQ9* dialog) { return dialog && dialog->IsOpen(); }

// Both windows are named after the menu item that opens them, without its ellipsis.
static std::string CompilerWindowTitle() {
  std::string title = CompilerText(6);
  while (!title.empty() && title.back() == '.') title.pop_back();
  return title.empty() ? std::string("Compiler") : title;
}

ACompilerWindow::ACompilerWindow() : VDialQ9(nullptr, "Compilation", true) {
  // Registered on construction, before Open, so a pointer that is not null does not prove that the
  // window is on screen. GoToCompilerError tests IsDialogOpen for that reason.
  Window() = this;
  // A document window with its close box: the dialogs' own default is a modal one, whose layer would keep
  // the method editors it opens behind it.
  SetWindowType(5, true, false, true);
  SetTitle(CompilerWindowTitle());
}

ACompilerWindow::~ACompilerWindow() {
  // The pointer may have been cleared by ForgetCompilerWindow or taken by another window, so only
  // this window's own entry is removed. That happens before the menus are updated, so that they no
  // longer find this window.
  if (Window() == this) Window() = nullptr;
  Installed<CompilerWindowServices>().updateDesignMenus();
  // The list is made in BeforeOpen, so it is null for a window that was never opened.
  // DisposeHierList gives up the contents; the HierList itself came from new and needs its own
  // delete.
  if (fList) {
    DisposeHierList(fList);
    delete fList;
  }
}

// Refilling replaces every item, so item handles taken earlier are no longer good and a selection
// has to be made again afterwards.
void ACompilerWindow::ShowTree() {
  if (!fList) return;
  FillTree(fList);
  MarkHierListChanged(fList);
  SetVariableLong("vErrors", int32_t(HierListReference(fList)));
  InvalidateObject("vErrors");
}

// Finds the error by its address in the compiler's tree, works out the reference FillTree gives
// that position, and selects the item carrying it. The list must therefore have been filled from
// the present tree, so call ShowTree first. An error that is not in the tree leaves the selection
// as it was.
void ACompilerWindow::SelectError(const ACompilerError* error) {
  ACompiler* compiler = GetCompiler();
  if (!fList || !compiler || !error) return;
  const auto& tree = compiler->errors.Tree();
  for (size_t m = 0; m < tree.size(); ++m)
    for (size_t k = 0; k < tree[m].children.size(); ++k) {
      if (tree[m].children[k].get() != error) continue;
      const int32_t wanted = int32_t(m + 1) * kMessagesPerMethod + int32_t(k + 1);
      for (HierItem method = fList->firstItem; method; method = reinterpret_cast<HierListItem*>(*method)->next)
        for (HierItem c = GetHierListItemChildren(method); c; c = reinterpret_cast<HierListItem*>(*c)->next)
          if (GetHierListItemReference(c) == wanted) {
            SelectHierListItem(fList, c, true, nullptr);
            InvalidateObject("vErrors");
            return;
          }
      return;
    }
}

bool ACompilerWindow::BeforeOpen() {
  // Made before the window opens because AfterOpen calls ShowTree, which does nothing without a
  // list.
  fList = new HierList;
  InitHierList(fList, false, kTextLimit);
  SetVariableLong("vCountWarnings", 0);
  SetVariableLong("vCountErrors", 0);
  SetVariableText("vCompilResult", std::string());
  return true;
}

bool ACompilerWindow::AfterOpen() {
  // The process's menus stay in the bar while the window is in front, as they do for the explorer.
  SetWindowMenuBarFlag(GetNativeWindow(), false);
  ACompiler* compiler = GetCompiler();
  if (compiler) compiler->errors.ShowFiltered();
  ShowTree();
  SetVariableText("mPictErrorsTrue", "!");
  SetVariableText("mPictWarningTrue", "!");
  // Without a compiler both boxes are shown checked.
  SetVariableLong("bErrors", !compiler || compiler->errors.ShowsErrors() ? 1 : 0);
  SetVariableLong("bWarnings", !compiler || compiler->errors.ShowsWarnings() ? 1 : 0);
  SetVariableText("vCompilResult", std::string());
  EnableObject("bAbort", false);
  EnableObject("bCompile", false);
  EnableObject("bCleanObjects", HasCompiledCode());
  if (compiler && compiler->task) {
    compiler->task->progress = 0;
    compiler->task->progressTotal = 0;
  }
  // Results reported before the window opened count as already shown; ShowResult acts only once
  // the count moves on from here.
  fShownResult = compiler ? compiler->reportCount : 0;
  SetTimer(kCompilerTimerTicks, 0);
  // Hidden before the first tick, because TimerTick returns early when there is no task and would
  // leave the thermometer as it stands. The direct call then fills the window without waiting for
  // the timer.
  SetObjectVisible("vThermo", false);
  TimerTick();
  RegisterWindowKind(GetNativeWindow(), kCompilerWindowKind);
  Installed<CompilerWindowServices>().updateDesignMenus();
  return true;
}

void ACompilerWindow::MenuCommand(int16_t menu, int16_t item) {
  if (menu == kCompilerFileMenu && item == kCompilerCloseItem) return Accept();
  Installed<CompilerWindowServices>().designMenuChoice(menu, item);
}

// Answers 1 for an event it handled and 0 for the rest, including each event of a window other
// than the open compiler window.
int16_t CompilerWindowEvents(TbWindowPtr window, int32_t, int16_t event, const unsigned char*, intptr_t data) {
  ACompilerWindow* open = Window();
  if (!open || !window || open->GetNativeWindow() != window) return 0;
  switch (event) {
    // The window's process owns the object, which goes when its Open returns.
    case 2:
    case 7:
    case kWindowKindEventClose: open->Cancel(); return 1;
    // The design menus are put back and brought up to date first; the event then goes on to the
    // dialog like the others below.
    case 3:
      Installed<CompilerWindowServices>().installDesignMenuBar();
      Installed<CompilerWindowServices>().updateDesignMenus();
      [[fallthrough]];
    case 1:
    case 4:
    case 6: {
      auto* record = reinterpret_cast<TbEventRecord*>(data);
      return record && RouteEventToDialog(record) ? 1 : 0;
    }
    default: return 0;
  }
}

void ACompilerWindow::ObjectClicked(const std::string& name, int16_t) {
  ACompiler* compiler = GetCompiler();
  if (name == "bCompile" || name == "bCheckSyntax" || name == "bGenerateCompilerMethods") {
    if (!compiler || !compiler->IsBound() || !compiler->IsCompilerIdle()) return;
    // Saved before the start, so that the compiler does not work from methods older than what the
    // open editors show.
    SaveOpenMethodEditors();
    const bool started = name == "bCompile"       ? compiler->CompileDatabase(true)
                         : name == "bCheckSyntax" ? compiler->CheckSyntax()
                                                  : compiler->GenerateDeclarations();
    // A request that was refused leaves the earlier counts, result and message window in place.
    if (started) {
      CloseCompilerMessageWindow();
      ResetCompilerWindowCounters();
    }
    return;
  }
  if (name == "bErrors" || name == "bWarnings") {
    if (!compiler) return;
    if (name == "bErrors") compiler->errors.ShowErrors(GetVariableLong("bErrors") != 0);
    else compiler->errors.ShowWarnings(GetVariableLong("bWarnings") > 0);
    return ShowTree();
  }
  if (name == "bCleanObjects") {
    if (compiler) {
      compiler->CleanCompiledCode();
      compiler->errors.Clear();
    }
    // With the errors cleared, or with no compiler at all, this empties the list.
    ShowTree();
    SetVariableText("vCompilResult", std::string());
    InvalidateObject(kResultText);
    EnableObject("bCleanObjects", false);
    return;
  }
  if (name == "bExpandCompilo") {
    int16_t width = 0, height = 0;
    GetWindowSize(&width, &height);
    // The growth is added or taken off the present height, so a height the user changed in between
    // is kept. CleanUp uses the same toggle to fold an expanded window.
    height = int16_t(fExpanded ? height - kCompilerWindowGrowth : height + kCompilerWindowGrowth);
    fExpanded = !fExpanded;
    ResizeWindow(width, height);
    return;
  }
  // A stop the window offers while a step runs: the task stops between the library's steps.
  if (name == "bAbort") {
    // The click only asks for the stop; TimerTick disables the button once the request is noted.
    if (compiler && compiler->task) compiler->task->Stop();
    return;
  }
  if (name == "hPrefs") {
    if (auto show = Installed<ApplicationServices>().showPreferencesPage) show(kCompilerPreferencesPage);
    return;
  }
  // The list answers a double click by forgetting the click before it.
  if (name == "vErrors" && fList && fList->lastClickTick == 0) ListEvent();
}

void ACompilerWindow::CleanUp() {
  if (fExpanded) ObjectClicked("bExpandCompilo", 0);
}

// Opens the method at the selected message. A method's own item has no error behind its reference,
// so choosing it does nothing.
void ACompilerWindow::ListEvent() {
  HierItem selected = GetHierListSelectedItem(fList);
  if (!selected) return;
  const ACompilerError* error = ErrorOfReference(GetHierListItemReference(selected));
  if (!error) return;
  // An error that belongs to no method has no place to go to, so an alert is shown instead.
  if (error->Method() == -1) return CompilerAlert(kNoMethodItem);
  // Made current before the jump, so that going to the next or previous error continues from the
  // one chosen here. The compiler needs no null test, since ErrorOfReference found the error
  // through it.
  GetCompiler()->errors.SetCurrent(error);
  error->GoTo();
}

// False without a compiler, while it is working, or when there is no error in that direction.
bool CompilerErrorToGoTo(bool next) {
  ACompiler* compiler = GetCompiler();
  if (!compiler || !compiler->IsCompilerIdle()) return false;
  return (next ? compiler->errors.NextError() : compiler->errors.PreviousError()) != nullptr;
}

void GoToCompilerError(bool next) {
  if (!CompilerErrorToGoTo(next)) return;
  ACompiler* compiler = GetCompiler();
  if (!(next ? compiler->GoToNextError() : compiler->GoToPreviousError())) return;
  if (ACompilerWindow* window = OpenCompilerWindow(); IsDialogOpen(window)) {
    // The order matters: SelectError looks for a position in the list, which has to match the tree
    // by then.
    window->ShowTree();
    window->SelectError(compiler->errors.Current());
  }
}

// A request started without notify reports nothing, and the window keeps its text.
void ACompilerWindow::ShowResult() {
  ACompiler* compiler = GetCompiler();
  // The count is compared, not the message, so a second run that ends with the same message is
  // still noticed.
  if (!compiler || compiler->reportCount == fShownResult) return;
  fShownResult = compiler->reportCount;
  // A message number of 0 or less stands for no text and clears the result.
  SetVariableText("vCompilResult",
                  compiler->reportedMessage > 0 ? CompilerText(compiler->reportedMessage) : std::string());
  InvalidateObject(kResultText);
}

// Brings the window up to date with the running task. AfterOpen calls it once directly, and it
// leaves the window untouched when there is no task or the task is ending.
void ACompilerWindow::TimerTick() {
  ACompiler* compiler = GetCompiler();
  if (!compiler || !compiler->task || compiler->task->ending) return;
  const ACompilerTask& task = *compiler->task;
  compiler->errors.ShowFiltered();
  // The list is rebuilt only when the errors have changed; doing it on every tick would drop the
  // user's selection each time.
  if (compiler->errors.ChangeCount() != fShownChangeCount) {
    fShownChangeCount = compiler->errors.ChangeCount();
    ShowTree();
  }
  SetVariableText("vPathName", task.stepText);
  // Offered only while a step runs and neither a pause nor a stop has been requested, so one stop
  // is not asked for twice.
  EnableObject("bAbort", task.step != 0 && !task.pauseRequested && !task.stopRequested);
  const int32_t errors = compiler->errors.Errors(), warnings = compiler->errors.Warnings();
  SetVariableLong("vCountWarnings", warnings);
  SetVariableLong("vCountErrors", errors);
  InvalidateObject("mTextWarning");
  InvalidateObject("mTextError");
  SetObjectVisible("mPictErrorsTrue", errors > 0);
  SetObjectVisible("mPictWarningTrue", warnings > 0);
  // The product is taken in 64 bits because progress times the top could overflow 32. A total
  // below 1 gives 0 and avoids a division by zero. Progress 1 of 4 shows a quarter of the top,
  // rounded down.
  SetVariableLong("vThermo", task.progressTotal < 1 ? 0 : int32_t(int64_t(task.progress) * kCompilerThermometerTop /
                                                                    task.progressTotal));
  SetObjectVisible("vThermo", !task.IsIdle());
  // The result waits until the task is idle, so a run still going does not show one.
  if (task.IsIdle()) ShowResult();
}

ACompilerMsgWindow::ACompilerMsgWindow(const std::string& message)
    : VDialQ9(nullptr, "CompilationMsg", true), fMessage(message) {
  MessageWindow() = this;
  SetTitle(CompilerWindowTitle());
}

ACompilerMsgWindow::~ACompilerMsgWindow() {
  if (MessageWindow() == this) MessageWindow() = nullptr;
}

bool ACompilerMsgWindow::AfterOpen() {
  SetVariableText("vMsg", fMessage);
  return true;
}

// The text is kept in fMessage as well, so a message that arrives before AfterOpen is the one it
// shows.
void ACompilerMsgWindow::Notify(const std::string& message) {
  fMessage = message;
  SetVariableText("vMsg", fMessage);
}

void ACompilerMsgWindow::ObjectClicked(const std::string& name, int16_t) {
  if (name != "bShowCompilerWindow") return;
  ShowCompilerWindow();
  Cancel();
}

ACompilerWindow* OpenCompilerWindow() { return Window(); }
ACompilerMsgWindow* OpenCompilerMessageWindow() { return MessageWindow(); }

// Answers the number of the process it started, or 0 when the window exists already or is on its
// way.
int16_t ShowCompilerWindow() {
  if (ACompilerWindow* open = Window()) {
    open->BringToFront();
    return 0;
  }
  int16_t& starting = TheMethodEditorState().compilerWindowProcess;
  // Covers the time between starting the process and constructing the window, when Window() is
  // still null; without it a second call would start a second process. A number left by a process
  // that has died does not block a new start.
  if (starting > 0 && ProcessIsAlive(starting)) return 0;
  // The length byte stands in a literal of its own: joined to the name, the hexadecimal escape
  // would take the C of Compiler as another digit.
  static const unsigned char kName[] = "\x08" "Compiler";
  starting = NewLanguageProcess(RunCompilerWindow, kWindowSlice, kWindowStack, kName, 0, 0);
  return starting;
}

int16_t ShowCompilerWindowIfCompiler() { return GetCompiler() ? ShowCompilerWindow() : 0; }

// Cancel only ends the dialog; the object is destroyed by its own process, so the pointer must not
// be deleted here.
void CloseCompilerWindow() {
  if (ACompilerWindow* open = Window()) open->Cancel();
}
void CloseCompilerWindowIfCompiler() {
  if (GetCompiler()) CloseCompilerWindow();
}
void CloseCompilerMessageWindow() {
  if (ACompilerMsgWindow* open = MessageWindow()) open->Cancel();
}
// Drops the pointer without closing the window. The destructor compares before it clears, so a
// window forgotten here can still go in the normal way.
void ForgetCompilerWindow() { Window() = nullptr; }
void ForgetCompilerMessageWindow() { MessageWindow() = nullptr; }

// Chooses where a result appears: an open compiler window comes to the front, one that is starting
// is left to show it, an open message window takes the new text, and only otherwise is a message
// window started.
void ShowCompilerMessage(const std::string& message) {
  if (ACompilerWindow* open = Window()) return open->BringToFront();
  // A compiler window on its way shows the result itself.
  if (const int16_t starting = TheMethodEditorState().compilerWindowProcess; starting > 0 && ProcessIsAlive(starting))
    return;
  if (ACompilerMsgWindow* open = MessageWindow()) {
    open->BringToFront();
    return open->Notify(message);
  }
  // Stored before the test for a process on its way, so that if several messages come while the
  // window starts, it opens with the latest.
  TheMethodEditorState().pendingCompilerMessage = message;
  int16_t& starting = TheMethodEditorState().compilerMessageProcess;
  if (starting > 0 && ProcessIsAlive(starting)) return;
  static const unsigned char kName[] = "\x10" "Compiler message";
  starting = NewLanguageProcess(RunMessageWindow, kWindowSlice, kWindowStack, kName, 0, 0);
}

// Clears what the last run left in the window; the ticks that follow fill in the new counts.
// Without an open window there is nothing to reset.
void ResetCompilerWindowCounters() {
  ACompilerWindow* open = Window();
  if (!open) return;
  open->SetVariableLong("vCountWarnings", 0);
  open->SetVariableLong("vCountErrors", 0);
  open->SetVariableLong("vThermo", 0);
  open->SetVariableText("vCompilResult", std::string());
  open->InvalidateObject("mTextWarning");
  open->InvalidateObject("mTextError");
  open->InvalidateObject(kResultText);
}
