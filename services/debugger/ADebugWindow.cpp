#include "services/debugger/ADebugWindow.h"

#include "language/core/MethodLineIndent.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "design/methods/LineTexts.h"
#include "language/commands/CommandHostServices.h"
#include "language/commands/CommandProcessState.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeCache.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/VQ9Variables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "platform/porting/TbWindows.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/APixButtonBG.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/DebuggerState.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/values/VStreamVIT.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kPaneGap = 6;
constexpr int16_t kEntryHeight = 20;
constexpr uint8_t kFunctionKey = 16;
constexpr uint8_t kKeyReturn = 13;
constexpr uint8_t kKeyEscape = 27;
constexpr int16_t kMinimumSide = 200;
constexpr int16_t kDebuggerTitleHeight = 18;
constexpr int16_t kMostSide = 10000;
// The splitters' percentages are measured from here down, 5 pixels inside the button bar.
constexpr int16_t kLayoutBaseLine = 30;

struct ButtonSpec {
  int32_t command;
  int16_t icon;
  int16_t tip;  // the item of the bar's tip list
};
// The bar from the left; a gap parts the ways to go on from the steps. The server has no method
// editor: it shows neither edit button.
const ButtonSpec kButtons[] = {{kDebugGo, 856, 4},         {kDebugAbort, 853, 1},       {kDebugAbortAndEdit, 857, 3},
                               {kDebugEdit, 862, 2},       {kDebugSaveLayout, 850, 9},  {kDebugStepOver, 855, 7},
                               {kDebugTrace, 854, 5},      {kDebugTraceNextMethod, 876, 6}, {kDebugStepOut, 863, 8}};
constexpr int16_t kStepsGap = 5;
constexpr int16_t kButtonSide = 22;
// The edit menu of the band while the window runs, at its items' numbers.
constexpr int16_t kEditMenu = 1701;
enum : int16_t { kEditMenuCut = 4, kEditMenuCopy, kEditMenuPaste, kEditMenuClear, kEditMenuSelectAll };
constexpr int16_t kButtonGap = 2;

// The function keys as the Command letters they stand for.
struct KeySpec {
  uint8_t keyCode;
  uint8_t letter;
};
const KeySpec kFunctionKeys[] = {{0x60, 'R'}, {0x61, 'K'}, {0x62, 'U'}, {0x64, 'T'},
                                 {0x6D, 'S'}, {0x76, 'S'}, {0x78, 'E'}};
constexpr uint8_t kKeyF3 = 0x63;
constexpr uint8_t kKeyF9 = 0x65;

struct LetterSpec {
  uint8_t letter;
  int32_t command;
};
const LetterSpec kLetters[] = {{'D', kDebugWatchSelection}, {'E', kDebugEdit}, {'K', kDebugAbort}, {'R', kDebugGo},
                               {'S', kDebugStepOver},       {'T', kDebugTrace}, {'U', kDebugStepOut}};


int32_t DepthOf(const AStack* stack, const MethodCall* frame) {
  const int32_t index = stack ? stack->IndexOfFrame(frame) : -1;
  return index < 0 ? 0 : index + 1;
}

constexpr TbTypeCode kLayoutType = TbFourCC("dbpr");
constexpr TbTypeCode kExpressionsType = TbFourCC("dbws");
constexpr int16_t kLayoutVersion = 1;

// The user's layout and expressions are numbered with the negated user number.
int16_t LayoutNumber() {
  const int16_t user = Installed<ApplicationServices>().currentUserId();
  return int16_t(user > 0 ? -user : -1);
}

// The window's rectangle, its three splitter percentages and the two lists' options. What a short
// stream leaves out keeps its default; the options count only when both were read.
class DebuggerLayout : public VStreamableObject {
 public:
  int32_t ReadContent(VStreamVIT& stream, int32_t) override {
    int16_t version = 0;
    int32_t err = stream.GetWord(&version);
    TbRect rect{};
    if (!err) err = stream.GetRect(&rect);
    if (err) return err;
    values.rect = rect;
    for (int16_t* split : {&values.splits.first, &values.splits.middle, &values.splits.upper}) {
      int16_t percent = 0;
      if (stream.GetWord(&percent) != 0) return 0;
      *split = std::clamp<int16_t>(percent, 0, 100);
    }
    int32_t expression = 0, category = 0;
    if (stream.GetLong(&expression) != 0 || stream.GetLong(&category) != 0) return 0;
    values.hasOptions = true;
    values.expressionOptions = uint32_t(expression);
    values.categoryOptions = uint32_t(category);
    return 0;
  }
  int32_t WriteContent(VStreamVIT& stream) const override {
    int32_t err = stream.PutWord(kLayoutVersion);
    if (!err) err = stream.PutRect(values.rect);
    for (int16_t split : {values.splits.first, values.splits.middle, values.splits.upper})
      if (!err) err = stream.PutWord(split);
    if (!err) err = stream.PutLong(int32_t(values.expressionOptions));
    if (!err) err = stream.PutLong(int32_t(values.categoryOptions));
    return err;
  }
  DebuggerLayoutValues values;
};

// The handle becomes the user's resource of the type.
void StoreHandle(TbHandle written, TbTypeCode type) {
  if (!written) return;
  if (TbHandle existing = GetPseudoResource(type, LayoutNumber(), false)) {
    RemovePseudoResource(existing);
    TbDisposeHandle(existing);
  }
  if (!AddPseudoResource(written, type, LayoutNumber())) TbDisposeHandle(written);
}

void StoreResource(const VStreamableObject& object, TbTypeCode type) {
  TbHandle written = nullptr;
  if (WriteObjectToHandle(object, &written) != 0 || !written) return;
  StoreHandle(written, type);
}

bool ReadResource(VStreamableObject& object, TbTypeCode type) {
  TbHandle stored = GetPseudoResource(type, LayoutNumber(), false);
  return stored && ReadObjectFromHandle(object, stored) == 0;
}

// Hidden by itself, the window stays hidden when its process is shown again.
void HideDebuggerWindowRecord(TbWindowPtr window) {
  SetWindowHiddenByItself(window, true);
  TbHideWindow(window);
}

}  // namespace

ADebugWindow::ADebugWindow(AStack* stack) : fStack(stack) { TheBreakManager().AddListener(this); }

ADebugWindow::~ADebugWindow() { TheBreakManager().RemoveListener(this); }

void ADebugWindow::GetDefaultBounds(TbRect* out, int16_t* width, int16_t* height) {
  *out = CurrentDebuggerState().lastWindowRect;
  *width = 400;
  *height = 300;
}

// The base would end the run on Escape as a close, going on with the trace left on.
bool ADebugWindow::DefaultKey(uint8_t character, uint16_t modifiers) {
  if (character == kKeyEscape) return false;
  return AWindowDesc::DefaultKey(character, modifiers);
}

void ADebugWindow::CreateViews(const DebuggerSplits& splits) {
  const TbRect none{0, 0, 10, 10};
  const unsigned char empty[1] = {0};
  for (const ButtonSpec& b : kButtons) {
    if ((b.command == kDebugEdit || b.command == kDebugAbortAndEdit) && ProgramIsServer()) continue;
    auto* button = new APixButtonBG(b.icon, b.command, b.tip);
    button->Init(this, none, true, empty, nullptr, -1);
    fButtons.push_back({b.command, button});
  }
  fMethodItem = AddStaticText(this, none, true, empty, nullptr);
  fReasonItem = AddStaticText(this, none, true, empty, nullptr);
  fCategories = new AWatchView(fStack, true);
  fCategories->Init(this, none, true, empty, nullptr, -1);
  fCalls = new AStackView(fStack);
  fCalls->Init(this, none, true, empty, nullptr, -1);
  fWatches = new AWatchView(fStack, true, true);
  fWatches->Init(this, none, true, empty, nullptr, -1);
  fWatches->ClearRows();  // the categories are the other pane's
  fEntry = new ATextEditView;
  fEntry->Init(this, none, true, empty, nullptr, -1);
  fParameterEntry = new ATextEditView;
  fParameterEntry->Init(this, none, true, empty, nullptr, -1);
  fParameterEntry->SetVisible(false);
  fCode = new ACodeView(fStack);
  fCode->Init(this, none, true, empty, nullptr, -1);
  fLineEntry = new ATextEditView;
  fLineEntry->Init(this, none, true, empty, nullptr, -1);
  fLineEntry->SetVisible(false);
  fCode->SetLineEntry(fLineEntry);
  auto* vertical = new AScrollerView;
  vertical->Init(this, none, true, empty, nullptr, -1);
  fCode->SetVerticalBar(vertical);
  auto* horizontal = new AScrollerView;
  horizontal->Init(this, none, true, empty, nullptr, -1);
  fCode->SetHorizontalBar(horizontal);
  // Each splitter at its percentage: the first, then the middle, then the upper, which lies above the first.
  const TbRect content = fWindow ? fWindow->port.portRect : TbRect{};
  const int16_t base = int16_t(content.top + kLayoutBaseLine);
  const int16_t first = int16_t(base + (content.bottom - base) * splits.first / 100);
  const int16_t middle = int16_t(content.left + (content.right - content.left) * splits.middle / 100);
  const int16_t upper = int16_t(base + (first - base) * splits.upper / 100);
  fFirstSplit = new ASliderView;
  fFirstSplit->Init(this, TbRect{first, content.left, int16_t(first + kSliderThickness), content.right}, true, empty,
                    nullptr, -1);
  fMiddleSplit = new ASliderView;
  fMiddleSplit->Init(this, TbRect{int16_t(content.top + kButtonBarHeight), middle, first,
                                  int16_t(middle + kSliderThickness)}, true, empty, nullptr, -1);
  fUpperSplit = new ASliderView;
  fUpperSplit->Init(this, TbRect{upper, int16_t(middle + kSliderThickness), int16_t(upper + kSliderThickness),
                                 content.right}, true, empty, nullptr, -1);
  Layout();
}

// The bar across the top; below it, down to the first splitter, the category tree on the left of
// the middle splitter and on its right the call chain above the upper splitter and the expression
// list (with its entry field) below it; the code below the first splitter. Each splitter is held in
// its range, which is also where it may be dragged.
void ADebugWindow::Layout() {
  if (!fWindow || !fCode || !fFirstSplit) return;
  const TbRect content = fWindow->port.portRect;
  int16_t left = int16_t(content.left + kPaneGap);
  // The pictures centred in the bar's height.
  for (const auto& [command, button] : fButtons) {
    if (command == kDebugStepOver) left = int16_t(left + kStepsGap);
    const int16_t top = int16_t(content.top + (kButtonBarHeight - kButtonSide) / 2);
    button->SetBounds(TbRect{top, left, int16_t(top + kButtonSide), int16_t(left + kButtonSide)}, false);
    left = int16_t(left + kButtonSide + kButtonGap);
  }
  left = int16_t(left + kStepsGap);
  const int16_t barBottom = int16_t(content.top + kButtonBarHeight);
  SetItemRect(fMethodItem, TbRect{int16_t(content.top + 2), left, int16_t(content.top + 17), int16_t(content.right - 4)}, false);
  SetItemRect(fReasonItem, TbRect{int16_t(content.top + 18), left, int16_t(content.top + 33), int16_t(content.right - 4)}, false);
  const int16_t t = kSliderThickness;
  const auto hold = [](int16_t at, int16_t low, int16_t high) { return std::max(low, std::min(at, high)); };
  const int16_t first = hold(fFirstSplit->GetBounds().top, int16_t(barBottom + 20), int16_t(content.bottom - 20 - t));
  const int16_t middle = hold(fMiddleSplit->GetBounds().left, int16_t(content.left + 10), int16_t(content.right - 10 - t));
  const int16_t upper = hold(fUpperSplit->GetBounds().top, int16_t(barBottom + 5), int16_t(first - 5 - t));
  fFirstSplit->SetBounds(TbRect{first, content.left, int16_t(first + t), content.right}, false);
  fFirstSplit->SetLimits(TbRect{int16_t(barBottom + 20 - t), content.left, int16_t(content.bottom - 20 + t), content.right});
  fMiddleSplit->SetBounds(TbRect{barBottom, middle, first, int16_t(middle + t)}, false);
  fMiddleSplit->SetLimits(TbRect{barBottom, int16_t(content.left + 10 - t), first, int16_t(content.right - 10 + t)});
  fUpperSplit->SetBounds(TbRect{upper, int16_t(middle + t), int16_t(upper + t), content.right}, false);
  fUpperSplit->SetLimits(TbRect{int16_t(barBottom + 5 - t), int16_t(middle + t), int16_t(first - 5 + t), content.right});
  const int16_t right = int16_t(middle + t + kPaneGap);
  fCategories->SetBounds(TbRect{int16_t(barBottom + kPaneGap), int16_t(content.left + kPaneGap),
                                int16_t(first - kPaneGap), int16_t(middle - kPaneGap)}, false);
  fCalls->SetBounds(TbRect{int16_t(barBottom + kPaneGap), right, int16_t(upper - kPaneGap),
                           int16_t(content.right - kPaneGap)}, false);
  const int16_t entryTop = std::max<int16_t>(int16_t(upper + t + kPaneGap), int16_t(first - kPaneGap - kEntryHeight));
  fWatches->SetBounds(TbRect{int16_t(upper + t + kPaneGap), right, std::max<int16_t>(int16_t(upper + t + kPaneGap), int16_t(entryTop - 2)),
                             int16_t(content.right - kPaneGap)}, false);
  fEntry->SetBounds(TbRect{entryTop, right, int16_t(first - kPaneGap), int16_t(content.right - kPaneGap)}, false);
  // The code's bars at its right and bottom.
  const TbRect code{int16_t(first + t + kPaneGap), int16_t(content.left + kPaneGap), int16_t(content.bottom - kPaneGap),
                    int16_t(content.right - kPaneGap)};
  const int16_t barRight = int16_t(code.right - kBarWidth), barTop = int16_t(code.bottom - kBarWidth);
  fCode->GetVerticalBar()->SetBounds(TbRect{code.top, barRight, barTop, code.right}, false);
  fCode->GetHorizontalBar()->SetBounds(TbRect{barTop, code.left, code.bottom, barRight}, false);
  fCode->SetBounds(TbRect{code.top, code.left, barTop, barRight}, false);
}

// Measured from the splitters as they stand, as the layout stores them.
DebuggerSplits ADebugWindow::MeasureSplits() const {
  DebuggerSplits splits;
  if (!fWindow || !fFirstSplit) return splits;
  const TbRect content = fWindow->port.portRect;
  const int32_t base = content.top + kLayoutBaseLine;
  const int32_t first = fFirstSplit->GetBounds().top;
  const auto percent = [](int32_t part, int32_t whole) {
    return int16_t(whole > 0 ? std::clamp<int32_t>(part * 100 / whole, 0, 100) : 50);
  };
  splits.first = percent(first - base, content.bottom - base);
  splits.middle = percent(fMiddleSplit->GetBounds().left - content.left, content.right - content.left);
  splits.upper = percent(fUpperSplit->GetBounds().top - base, first - base);
  return splits;
}

DebuggerLayoutValues ADebugWindow::CurrentLayout() const {
  DebuggerLayoutValues values;
  values.rect = ScreenRect();
  values.splits = MeasureSplits();
  values.hasOptions = fWatches && fCategories;
  values.expressionOptions = fWatches ? fWatches->Options() : 0;
  values.categoryOptions = fCategories ? fCategories->Options() : 0;
  return values;
}

void ADebugWindow::StoreLayout(bool writeResources) {
  DebuggerLayout layout;
  layout.values = CurrentLayout();
  if (writeResources) {
    StoreResource(layout, kLayoutType);
    StoreHandle(fWatches->WriteItems(false), kExpressionsType);
  }
  DebuggerState& state = CurrentDebuggerState();
  if (!fStack) return;
  auto own = state.processes.find(fStack->Owner());
  if (own == state.processes.end()) return;
  own->second.layout = layout.values;
  own->second.laidOut = true;
  state.lastWindowRect = layout.values.rect;
}

TbRect ADebugWindow::ScreenRect() const {
  if (!fWindow) return CurrentDebuggerState().lastWindowRect;
  TbRect content{};
  TbGetWindowContentRect(fWindow, &content);
  return content;
}

TbPoint ADebugWindow::ButtonPoint(int32_t command) const {
  for (const auto& [c, button] : fButtons) {
    if (c != command) continue;
    const TbRect r = button->GetBounds();
    return TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t((r.left + r.right) / 2)};
  }
  return TbPoint{};
}

void ADebugWindow::ShowFrame(MethodCall* frame, int16_t line) {
  if (!frame || !fStack) return;
  AStackDesc* entry = fStack->FindFrame(frame);
  if (!entry) return;
  const bool changed = fShownFrame != frame || fShownCall != entry->callNumber;
  fShownFrame = frame;
  fShownCall = entry->callNumber;
  SetDismissCode(0);
  fRunning = true;
  CurrentDebuggerState().traceNextMethod = false;
  fCode->SetFrame(frame, line);
  fWatches->SetContext(frame, line);
  fWatches->UpdateRows();
  fCategories->SetContext(frame, line);
  fCategories->UpdateRows();
  fCalls->RefillIfChanged();
  if (changed) {
    unsigned char name[256] = {0};
    if (entry->code) entry->code->GetName(name, 255, true);
    fMethodName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    unsigned char p[256];
    ToPString(fMethodName, p);
    SetItemText(fMethodItem, p);
  }
  fReason = fStack->GetStopReason();
  unsigned char p[256];
  ToPString(fReason, p);
  SetItemText(fReasonItem, p);
}

void ADebugWindow::Leave() {
  fRunning = false;
  fParameterRow = -1;
  if (fParameterEntry) fParameterEntry->SetVisible(false);
  if (fCode) fCode->Detach();
}

void ADebugWindow::MouseDown(const TbEventRecord& event) {
  if (fRunning) AWindowDesc::MouseDown(event);
}

void ADebugWindow::WheelEvent(const TbEventRecord& event) {
  if (fRunning) AWindowDesc::WheelEvent(event);
}

void ADebugWindow::Idle() {
  if (fRunning) AWindowDesc::Idle();
}

void ADebugWindow::AdjustCursor(TbPoint point, uint16_t modifiers) {
  if (fRunning) AWindowDesc::AdjustCursor(point, modifiers);
  else if (fWindow && TbFrontWindow() == fWindow) TbSetCursor(TbArrowCursor());
}

// The close box goes on without trace; left up between stops, the window only hides.
void ADebugWindow::Close(const TbEventRecord&) {
  if (fRunning) DoCommand(kDebugGo, 0, 0);
  else if (HasWindow()) HideDebuggerWindowRecord(fWindow);
}

// Nothing else runs while the window runs: the edit menu's items act on the pane with the keyboard,
// every other menu is taken without effect.
bool ADebugWindow::MenuCommand(int16_t menu, int16_t item, uint16_t) {
  if (menu == 1 || !fRunning) return true;
  if (fWindow && TbFrontWindow() != fWindow) SelectWindowForProcess(fWindow);
  if (menu != kEditMenu) return true;
  switch (item) {
    case kEditMenuCut: return CutFocused();
    case kEditMenuCopy: return CopyFocused();
    case kEditMenuPaste: return PasteFocused();
    case kEditMenuClear: return ClearFocused();
    case kEditMenuSelectAll: return SelectAllFocused();
    default: return false;
  }
}

bool ADebugWindow::ReceiveMessage(VObject*, int32_t code, intptr_t item, intptr_t) {
  // A row of the categories double-clicked: watched in the expression list.
  if (code == kMsgWatchItem && item) {
    fWatches->AddItem(*reinterpret_cast<const AWatch*>(item));
    return true;
  }
  if (code != kMsgBreakpointsChanged) return false;
  if (fCode && HasWindow()) fCode->Invalidate();
  return true;
}

// Stepping keeps the trace on and lets the lines of deeper calls pass (ShowDebugger skips them), so
// that a breakpoint in a called method still stops it.
void ADebugWindow::StepOver() {
  const int32_t depth = DepthOf(fStack, fStack->Top() ? fStack->Top()->frame : nullptr);
  if (depth > 0) fStack->SetStopDepth(depth);
}

// The method editor opens the shown method at the line that runs next, whatever code it is (a project
// method, a form's or an object's method, a trigger, a database method): the frame runs that method's
// stored code. The window stays. The server has no method editor. A job printed to the preview is
// ended first, as an abort ends it: its modal preview would stand over the editor.
void ADebugWindow::Edit() {
  if (ProgramIsServer()) return;
  if (CommandState().printPreview) Installed<CommandHostServices>().endPrintJobWithOpenPage();
  if (!fShownFrame || !fStack->FindFrame(fShownFrame)) return;
  OpenMethodAtLine(fShownFrame->methodNumber, fCode->NextLine());
}

void ADebugWindow::StepOut() {
  const int32_t depth = DepthOf(fStack, fStack->Top() ? fStack->Top()->frame : nullptr);
  if (depth >= 2) fStack->SetStopDepth(depth - 1);
  else SetInterruptFlag(CurrentLanguageTask(), InterruptFlag::kTraceMode, 0);
}

bool ADebugWindow::DoCommand(int32_t command, intptr_t argument, intptr_t object) {
  LanguageTask* task = CurrentLanguageTask();
  switch (command) {
    case kDebugAbort:
      fStack->ClearStopReason();
      Installed<CommandHostServices>().endPrintJobWithOpenPage();
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      PendingRuntimeError() = kErrorAbortAsked;
      Continue();
      return true;
    case kDebugEdit:
      Edit();
      return true;
    case kDebugAbortAndEdit:
      if (ProgramIsServer()) return true;
      fStack->ClearStopReason();
      Installed<CommandHostServices>().endPrintJobWithOpenPage();
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      Edit();
      PendingRuntimeError() = kErrorAbortAsked;
      Continue();
      return true;
    case kDebugTrace:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      Continue();
      return true;
    case kDebugTraceNextMethod:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      CurrentDebuggerState().traceNextMethod = true;
      Continue();
      return true;
    case kDebugStepOut:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      StepOut();
      Continue();
      return true;
    case kDebugStepOver:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      StepOver();
      Continue();
      return true;
    case kDebugGo:
      PendingRuntimeError() = 0;
      fStack->ClearStopReason();
      if (VSystem::IsShiftKeyDown()) fStack->IgnoreTrace() = true;
      SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
      Continue();
      return true;
    case kDebugShowLevel: {
      auto* frame = reinterpret_cast<MethodCall*>(object);
      ShowFrame(frame, frame ? frame->lineNumber : 0);
      return true;
    }
    case kDebugAddWatch:
      if (object) fWatches->AddItem(*reinterpret_cast<const AWatch*>(object));
      return true;
    case kDebugAddWatchText:
      if (object) fWatches->AddItemFromText(*reinterpret_cast<const std::string*>(object));
      return true;
    case kDebugRefreshWatches:
      fWatches->UpdateRows();
      fCategories->UpdateRows();
      return true;
    case kDebugWatchSelection:
      if (!fCode->SelectedText().empty()) {
        // The selection's tokens: a name becomes its object's row, anything else an expression.
        std::unique_ptr<AWatch> item = WatchItemFromTokens(TokeniseDebugText(fCode->SelectedText(), fCode->Frame()));
        if (item) fWatches->AddItem(*item);
      }
      return true;
    case kDebugEditParameter:
      EditParameter(int32_t(argument));
      return true;
    case kDebugSaveLayout:
      StoreLayout(true);
      return true;
    default:
      return false;
  }
}

bool ADebugWindow::KeyDown(const TbEventRecord& event) {
  if (!fRunning) return true;
  uint8_t character = uint8_t(event.message & 0xFF);
  const uint8_t keyCode = uint8_t((event.message >> 8) & 0xFF);
  bool command = (event.modifiers & kTbCmdKey) != 0;
  if (character == kFunctionKey) {
    if (keyCode == kKeyF3) return DoCommand(kDebugSaveLayout, 0, 0);
    if (keyCode == kKeyF9) return DoCommand(kDebugRefreshWatches, 0, 0);
    for (const KeySpec& k : kFunctionKeys)
      if (k.keyCode == keyCode) {
        character = k.letter;
        command = true;
      }
  }
  // Return in the parameter's field stores what was typed; Escape leaves the value as it was.
  if (!command && fParameterRow >= 0 && GetFocusedItem() == fParameterEntry &&
      (character == kKeyReturn || character == kKeyEscape)) {
    EndParameterEdit(character == kKeyReturn);
    return true;
  }
  // Return in the code's line being edited puts it in the method; Escape drops it.
  if (!command && fCode->EditingLine() && GetFocusedItem() == fLineEntry &&
      (character == kKeyReturn || character == kKeyEscape)) {
    return fCode->DoCommand(character == kKeyReturn ? kCodeEditApply : kCodeEditDrop, 0, 0);
  }
  // Return in the entry field adds its text to the expression list.
  if (!command && character == kKeyReturn && GetFocusedItem() == fEntry) {
    const std::string text = fEntry->GetText();
    if (fWatches->AddItemFromText(text) != -1) {
      const unsigned char empty[1] = {0};
      fEntry->SetText(empty);
    }
    return true;
  }
  if (command) {
    const uint8_t upper = uint8_t(character >= 'a' && character <= 'z' ? character - 32 : character);
    for (const LetterSpec& l : kLetters)
      if (l.letter == upper) return DoCommand(l.command, 0, 0);
    // The editing letters act on the view that has the keyboard.
    switch (upper) {
      case 'A': return SelectAllFocused();
      case 'C': return CopyFocused();
      case 'V': return PasteFocused();
      case 'X': return CutFocused();
      default: break;
    }
  }
  return AWindowDesc::KeyDown(event);
}

void ADebugWindow::EditParameter(int32_t row) {
  if (!fCalls->MayRetype(row)) return;
  std::string value;
  for (const AStackView::Row& r : fCalls->Rows())
    if (r.item == row) value = r.value;
  fParameterRow = row;
  fParameterEntry->SetBounds(fCalls->ValueRect(row), false);
  fParameterEntry->SetText(reinterpret_cast<const unsigned char*>(value.substr(0, 255).c_str()));
  fParameterEntry->SetVisible(true);
  SetFocus(fParameterEntry);
  fParameterEntry->Invalidate();
}

void ADebugWindow::EndParameterEdit(bool store) {
  const int32_t row = std::exchange(fParameterRow, -1);
  if (store) fCalls->StoreValue(row, fParameterEntry->GetText());
  fParameterEntry->SetVisible(false);
  SetFocus(fCalls);
  fCalls->Fill();
  fWatches->UpdateRows();
  fCategories->UpdateRows();
}

ADebugWindow* ShownDebugWindow(int16_t processNumber) {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(processNumber);
  return it == processes.end() ? nullptr : it->second.shown;
}

int32_t DebugStops(int16_t processNumber) {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(processNumber);
  return it == processes.end() ? 0 : it->second.stops;
}

// The title names the process, or the database method that stopped (it runs in a process of the
// program's own).
std::string DebuggerTitle(AStack* stack, MethodCall* frame) {
  unsigned char text[256] = {0};
  GetIndexedString(text, kDebuggerTitleList, 1);
  std::string title(reinterpret_cast<const char*>(text + 1), text[0]);
  const AStackDesc* entry = stack ? stack->FindFrame(frame) : nullptr;
  if (entry && entry->code && entry->code->GetKind() == kCodeDatabaseMethod) {
    unsigned char name[256] = {0};
    entry->code->GetName(name, 255, true);
    return title + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  const TaskUserBasic* record = GetProcessRecord(CurrentProcessNumber());
  return title + (record ? std::string(reinterpret_cast<const char*>(record->fName + 1), record->fName[0]) : std::string());
}

namespace {

ProcessDebugState* OwnDebugState() {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(CurrentProcessNumber());
  return it == processes.end() ? nullptr : &it->second;
}

// The layout the process's window opens with: the one its last window left, else at its first stop
// the user's saved one (unless Shift is held), else the defaults at the last debugger rectangle.
DebuggerLayout GetSavedLayout(const ProcessDebugState& own, bool firstStop) {
  DebuggerLayout layout;
  layout.values.rect = CurrentDebuggerState().lastWindowRect;
  if (own.laidOut) layout.values = own.layout;
  else if (firstStop && !ReadResource(layout, kLayoutType)) layout.values.rect = CurrentDebuggerState().lastWindowRect;
  return layout;
}

// A new window for the process's first stop, or after its window was closed: it opens as the
// process's last window was left, the first stop taking the user's saved layout and expressions
// unless Shift is held. It lies in the layer of the window in front of it, so that a stop under a
// modal dialog stays within reach.
ADebugWindow* OpenDebuggerWindow(AStack* stack, MethodCall* frame, int16_t line) {
  unsigned char title[256] = {0};
  ToPString(DebuggerTitle(stack, frame), title);
  DebuggerState& state = CurrentDebuggerState();
  ProcessDebugState& own = state.processes[CurrentProcessNumber()];
  const bool firstStop = !VSystem::IsShiftKeyDown() && own.stops == 0;
  DebuggerLayout layout = GetSavedLayout(own, firstStop);
  state.lastWindowRect = layout.values.rect;
  TbRect bounds = state.lastWindowRect;
  bounds.bottom = int16_t(bounds.top + std::clamp<int32_t>(bounds.bottom - bounds.top, kMinimumSide, kMostSide));
  bounds.right = int16_t(bounds.left + std::clamp<int32_t>(bounds.right - bounds.left, kMinimumSide, kMostSide));
  // Its title bar shows below the design toolbar, however the place was kept.
  KeepTitleBelowToolbar(&bounds, kDebuggerTitleHeight);
  const int32_t layer = GetFrontLayeredKind(nullptr);
  TbWindowPtr window = NewProcessWindow(bounds, true, title, true, 0, kTbInFrontOfAll, true, 0);
  if (!window) return nullptr;
  if (layer > kLayerDocument && layer != FindWindowEntry(window)) ChangeWindowKind(window, layer);
  auto* desc = new ADebugWindow(stack);
  desc->Open(window);
  own.window.reset(desc);
  own.windowLayer = FindWindowEntry(window);
  TbSetPort(&window->port);
  desc->CreateViews(layout.values.splits);
  AWatchView* expressions = desc->GetWatchView();
  // A layout stored before the lists' options were kept holds no expression list's option word.
  if (layout.values.hasOptions && (layout.values.expressionOptions & kWatchExpressionMode)) {
    expressions->SetOptions(layout.values.expressionOptions);
    desc->GetCategoryView()->SetOptions(layout.values.categoryOptions);
  }
  // Each row added comes first: the kept rows go in from the last, so that they keep their order.
  for (auto it = own.watches.rbegin(); it != own.watches.rend(); ++it) expressions->AddItem(**it);
  own.watches.clear();
  if (expressions->ChildRows(-1).empty() && firstStop)
    if (TbHandle saved = GetPseudoResource(kExpressionsType, LayoutNumber(), false)) expressions->ReadItems(saved);
  desc->ShowFrame(frame, line);
  return desc;
}

// The process's window, reused when it has one whose layer is that of the window in front now; it
// is brought forward and shows the frame.
ADebugWindow* GetDebuggerWindow(AStack* stack, MethodCall* frame, int16_t line) {
  ProcessDebugState& own = CurrentDebuggerState().processes[CurrentProcessNumber()];
  // A stop brings its process's windows forward and its window active, whatever the user was in.
  BringProcessToFront(CurrentProcessNumber());
  if (own.window && !own.window->HasWindow()) own.window.reset();
  if (own.window && GetFrontLayeredKind(nullptr) != own.windowLayer) CloseDebuggerWindow(own);
  if (!own.window) {
    ADebugWindow* opened = OpenDebuggerWindow(stack, frame, line);
    if (opened) TbSelectWindow(opened->GetWindowRecord());
    return opened;
  }
  ADebugWindow* desc = own.window.get();
  TbWindowPtr window = desc->GetWindowRecord();
  // The title names what stopped this time: a database method, or the process.
  unsigned char title[256] = {0};
  ToPString(DebuggerTitle(stack, frame), title);
  TbSetWTitle(window, title);
  TbSetPort(&window->port);
  desc->ShowFrame(frame, line);
  if (!TbIsWindowVisible(window)) ShowProcessWindow(window);
  TbSelectWindow(window);
  return desc;
}

}  // namespace

bool ADebugWindow::HasWindow() const { return fWindow && TbIsWindow(fWindow) && WindowDescOfRecord(fWindow) == this; }

// What the window held goes to the process's record, for the window that may open again.
void CloseDebuggerWindow(ProcessDebugState& own) {
  ADebugWindow* desc = own.window.get();
  if (!desc) return;
  if (desc->HasWindow()) {
    desc->StoreLayout(false);
    own.watches.clear();
    AWatchView* expressions = desc->GetWatchView();
    for (int32_t row : expressions->ChildRows(-1))
      if (const AWatch* item = expressions->ItemOfRow(row)) own.watches.emplace_back(item->Clone());
  }
  own.window.reset();
}

void ProcessDebugState::WindowCloser::operator()(ADebugWindow* desc) const {
  if (!desc) return;
  TbWindowPtr window = desc->HasWindow() ? desc->GetWindowRecord() : nullptr;
  // A window gone with its process may have left its place to another window.
  if (!window) desc->ForgetWindow();
  delete desc;
  if (window) TbDisposeWindow(window);
}

// Left between stops, the window goes from the screen when the process puts up a window or a dialog
// of its own, or has run on for a while; the next stop shows it again.
void HideDebugWindow() {
  if (LanguageTask* task = CurrentLanguageTask()) task->debuggerPending = 0;
  ProcessDebugState* own = OwnDebugState();
  if (!own || !own->window || own->shown) return;
  ADebugWindow* desc = own->window.get();
  if (!desc->HasWindow()) {
    own->window.reset();
    return;
  }
  CurrentDebuggerState().lastWindowRect = desc->ScreenRect();
  HideDebuggerWindowRecord(desc->GetWindowRecord());
}

bool DebugWindowOnScreen() {
  ProcessDebugState* own = OwnDebugState();
  return own && own->window && own->window->HasWindow() && TbIsWindowVisible(own->window->GetWindowRecord());
}

void ShowDebugWindowAgain() {
  ProcessDebugState* own = OwnDebugState();
  if (!own || !own->window || !own->window->HasWindow()) return;
  TbWindowPtr window = own->window->GetWindowRecord();
  if (TbIsWindowVisible(window)) return;
  ShowProcessWindow(window);
  if (LanguageTask* task = CurrentLanguageTask()) task->debuggerPending = own->shown ? 0 : 1;
  if (own->shown) TbSelectWindow(window);
}

void DebugProcessEnded(int16_t process) {
  if (LanguageTask* task = LanguageTaskOfProcess(process)) SetInterruptFlag(task, InterruptFlag::kTraceMode, 0);
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(process);
  if (it == processes.end() || !it->second.window || it->second.shown) return;
  // What was set while the process was debugged is kept in the structure, as the explorer keeps it.
  TheBreakManager().SaveBreakpoints();
  TheBreakManager().SaveCatches();
  CloseDebuggerWindow(it->second);
}

ADebugWindow* OwnDebuggerWindow(int16_t processNumber) {
  auto& processes = CurrentDebuggerState().processes;
  auto it = processes.find(processNumber);
  return it == processes.end() ? nullptr : it->second.window.get();
}

void ShowDebugger(int16_t line, bool withoutMarks, bool atEnd, MethodCall* frame) {
  AStack* stack = CurrentStack();
  LanguageTask* task = CurrentLanguageTask();
  if (withoutMarks || !stack || !frame || !stack->FindFrame(frame)) return;
  if (stack->StopDepth() > 0 && DepthOf(stack, frame) > stack->StopDepth()) return;
  stack->SetStopDepth(0);
  (void)atEnd;
  TbPort* savedPort = TbGetPort();
  ADebugWindow* desc = GetDebuggerWindow(stack, frame, line);
  if (!desc) {
    TbSetPort(savedPort);
    return;
  }
  ProcessDebugState& process = CurrentDebuggerState().processes[CurrentProcessNumber()];
  process.shown = desc;
  DebuggerMayHaveWork() = true;
  ++process.stops;
  // While it runs the band holds the edit menu, whose choices act on the pane with the keyboard.
  DialogContext bar;
  InstallDialogMenuBar(&bar);
  task->debuggerRunning = 1;
  RunWindowModal(desc);
  task->debuggerRunning = 0;
  task->lastDebuggerTick = TbTickCount();
  RestoreDialogMenuBar(&bar);
  process.shown = nullptr;
  if (desc->HasWindow()) {
    // The next stop opens where this one was left, also when the window has to open again.
    desc->StoreLayout(false);
    desc->Leave();
    task->debuggerPending = 1;
  } else {
    process.window.reset();
  }
  TbSetPort(savedPort);
}
